/*
 * Parses the program's arguments and hands them to one sub-command. The command application is set
 * up first, the arguments become paths with their bytes kept, and a parser checks only the options
 * before the first word. Help, then parse errors, then --version, then the command's name are
 * looked at in that order. Each sub-command gets the words after its name, and its status becomes
 * the process's.
 */
#include "cli/commandline.h"

#include "cli/cli_cards.h"
#include "cli/cli_frame.h"
#include "cli/cli_generate.h"
#include "cli/cli_import.h"
#include "cli/cli_options.h"
#include "cli/cli_rosterfromphotos.h"
#include "cli/cli_rotate.h"
#include "cli/cli_session.h"
#include "cli/commandapplication.h"
#include "cli/consoletext.h"
#include "roster/nativenames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QString>
#include <QStringList>
#include <cstdio>

namespace vizaro {

namespace {

// Gives tr() the context "CommandLine", the same as the help text's, so one catalogue section
// translates both.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CommandLine)
};

// Only marked for translation here; it is translated when printed with the same context, so a
// translation is found only while its source matches this text exactly.
const char kGeneralHelp[] =
    QT_TRANSLATE_NOOP("CommandLine", R"(Utilisation : vizaro [COMMANDE [OPTIONS]]

Sans argument, Vizaro ouvre sa fenêtre principale ; avec un fichier CSV ou TXT pour seul
argument (vizaro classe.csv), il l'ouvre avec cette liste de noms chargée. Avec une commande,
il travaille sans fenêtre (et sans écran) :

  vizaro generate --roster FICHIER --photos DOSSIER --output FICHIER [options]
      construit le trombinoscope (PDF, PNG, JPG ou BMP) d'une liste de noms et d'un dossier
      de photos ; --dry-run affiche les associations photo/nom sans rien écrire,
      --check-names celles dont le nom de la photo n'est pas celui de la personne.
      Détails : vizaro generate --help

  vizaro roster-from-photos DOSSIER SORTIE.csv
      écrit une liste de noms à partir des photos « NOM Prénom.jpg » d'un dossier.

  vizaro rotate --right|--left FICHIER...
      fait pivoter des photos JPEG ou PNG d'un quart de tour, sur place (sans perte quand
      la photo JPEG le permet). Détails : vizaro rotate --help

  vizaro frame [--ratio R] [--ignore-first-name] [--dry-run] PHOTO...
      cadre chaque portrait sur son visage, sur place, aux proportions des cases du
      trombinoscope ; --dry-run affiche les cadres sans rien écrire.
      Détails : vizaro frame --help

  vizaro import --to DOSSIER [--dry-run] PHOTO_OU_DOSSIER...
      importe les photos d'un téléphone (JPEG, PNG, HEIC, WebP) dans un dossier, droites et
      en JPEG, dans l'ordre de prise de vue. Détails : vizaro import --help

  vizaro cards --roster FICHIER --output FICHIER.pdf [--code-column N] [--photos DOSSIER]
      écrit les cartes (ou badges, avec les photos) à imprimer : le nom, le prénom et un code
      QR par personne. Détails : vizaro cards --help

  vizaro session --roster FICHIER --watch DOSSIER --to DOSSIER [--code-column N]
      une séance photo : chaque photo qui arrive dans --watch est classée dans --to sous le
      nom de l'élève devant l'appareil. Détails : vizaro session --help

  vizaro --help
      affiche cette aide ; vizaro --version affiche la version.

Codes de sortie : 0 terminé, 1 refusé, 2 erreur d'utilisation, 3 écriture impossible,
4 associations douteuses (vizaro generate --check-names).
)");

// Every error at this level is reported under the program's name rather than a command's.
int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro"), error);
}

} // namespace

int runCommandLine(int argc, char** argv) {
    // Made before anything else, because the translated messages need the application and its
    // catalogue; it lives until the command returns.
    const CommandApplication application;
    // Paths keep their exact bytes, also when they are not UTF-8.
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args.append(fileNameFromNative(argv[i]));
    // Without any argument nothing is parsed: the usage status is returned and no message is
    // written.
    if (args.isEmpty())
        return kExitUsage;

    // Options before the command are the program's own; everything from the command on is the
    // command's.
    QCommandLineParser parser;
    // In this mode `vizaro frame --dry-run a.jpg` gives the words frame, --dry-run, a.jpg: only
    // options before "frame" are checked here, and the frame command receives --dry-run and a.jpg.
    parser.setOptionsAfterPositionalArgumentsMode(QCommandLineParser::ParseAsPositionalArguments);
    const QCommandLineOption help = helpOption();
    const QCommandLineOption version(QStringLiteral("version"));
    const Result<void> parsed = parseOptions(parser, {help, version}, args);
    const QStringList words = parser.positionalArguments();
    const QString command = words.value(0);
    // Help is looked at before the parse result, so a help request the parser recorded is answered
    // with status 0 even when another option was refused.
    if (parser.isSet(help) || command == u"help") {
        writeTo(stdout, QCoreApplication::translate("CommandLine", kGeneralHelp));
        return kExitDone;
    }
    if (!parsed)
        return usageError(parsed.error().message);
    // Checked before the command, so `vizaro --version generate` prints the version and runs
    // nothing.
    if (parser.isSet(version)) {
        writeTo(stdout, QStringLiteral("Vizaro " VIZARO_VERSION "\n"));
        return kExitDone;
    }
    if (command.isEmpty())
        return usageError(Text::tr("il manque la commande"));
    if (command == u"generate")
        return runGenerateCommand(words.mid(1));
    if (command == u"roster-from-photos")
        return runRosterFromPhotosCommand(words.mid(1));
    if (command == u"rotate")
        return runRotateCommand(words.mid(1));
    if (command == u"frame")
        return runFrameCommand(words.mid(1));
    if (command == u"import")
        return runImportCommand(words.mid(1));
    if (command == u"cards")
        return runCardsCommand(words.mid(1));
    if (command == u"session")
        return runSessionCommand(words.mid(1));
    // Any other first word, a misspelt command included, is a usage error naming it.
    return usageError(Text::tr("commande inconnue « %1 »").arg(command));
}

} // namespace vizaro
