/*
 * Turns argv (without the program name) into strings in the local 8-bit encoding and dispatches on
 * the first word. That word can run generate or roster-from-photos with the remaining arguments,
 * print the general help or the version, or report an unknown command. The value returned is the
 * process exit status.
 */
#include "app/commandline.h"

#include "app/cli_generate.h"
#include "app/cli_rosterfromphotos.h"
#include "app/consoletext.h"

#include <QString>
#include <QStringList>
#include <cstdio>

namespace vizaro {

namespace {

const char kGeneralHelp[] = R"(Utilisation : vizaro [COMMANDE [OPTIONS]]

Sans argument, Vizaro ouvre sa fenêtre principale. Avec une commande, il travaille sans
fenêtre (et sans écran) :

  vizaro generate --roster FICHIER --photos DOSSIER --output FICHIER [options]
      construit le trombinoscope (PDF, PNG, JPG ou BMP) d'une liste de noms et d'un dossier
      de photos ; --dry-run affiche les associations photo/nom sans rien écrire.
      Détails : vizaro generate --help

  vizaro roster-from-photos DOSSIER SORTIE.csv
      écrit une liste de noms à partir des photos « NOM Prénom.jpg » d'un dossier.

  vizaro --help
      affiche cette aide ; vizaro --version affiche la version.

Codes de sortie : 0 terminé, 1 refusé, 2 erreur d'utilisation, 3 écriture impossible.
)";

} // namespace

int runCommandLine(int argc, char** argv) {
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(QString::fromLocal8Bit(argv[i]));
    // No arguments at all gives the usage status without printing anything.
    if (args.isEmpty())
        return kExitUsage;

    // takeFirst removes the command word, so each sub-command sees only its own options.
    const QString command = args.takeFirst();
    if (command == u"generate")
        return runGenerateCommand(args);
    if (command == u"roster-from-photos")
        return runRosterFromPhotosCommand(args);
    // Help is accepted with or without dashes.
    if (command == u"--help" || command == u"-h" || command == u"help") {
        writeTo(stdout, QString::fromUtf8(kGeneralHelp));
        return kExitDone;
    }
    if (command == u"--version") {
        // VIZARO_VERSION is pasted between the string literals, so it has to expand to a string
        // literal.
        writeTo(stdout, QStringLiteral("Vizaro " VIZARO_VERSION "\n"));
        return kExitDone;
    }
    // The unknown word is shown as typed, followed by a hint to run --help.
    writeTo(stderr, QStringLiteral("vizaro : commande inconnue « %1 »\n"
                                   "Essayez « vizaro --help ».\n")
                        .arg(command));
    return kExitUsage;
}

} // namespace vizaro
