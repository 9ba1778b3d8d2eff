/*
 * Runs the roster-from-photos sub-command. It reads the arguments with the shared option parser
 * and checks that exactly a folder and an output path are given and that the folder exists. It
 * then hands the folder's JPEG list to createRosterFromPhotos. Success prints the roster-created
 * message and returns 0; a failure prints the failure's own message and maps its kind onto an exit
 * status.
 */
#include "cli/cli_rosterfromphotos.h"

#include "cli/cli_options.h"
#include "cli/commandline.h"
#include "cli/consoletext.h"
#include "roster/photofiles.h"
#include "roster/rostercreation.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CliRosterFromPhotos)
};

// Marked for translation here but translated only when printed, under the same
// "CliRosterFromPhotos" context, so both context strings must stay identical.
const char kHelp[] = QT_TRANSLATE_NOOP("CliRosterFromPhotos",
                                       R"(Utilisation : vizaro roster-from-photos DOSSIER SORTIE.csv

Écrit dans SORTIE.csv une ligne « NOM;Prénom » par photo JPG (.jpg ou .jpeg) du DOSSIER,
dans l'ordre naturel des noms de fichiers, qui est celui dans lequel le trombinoscope prend
les photos. Les noms de fichiers doivent être au format « NOM Prénom.jpg » : le texte après
le dernier espace devient le prénom, le reste le nom de famille (en majuscules). Un nom qui
ne peut pas être découpé donne une ligne « ; » (deux champs vides), pour que lignes et
photos restent associées une à une. Les images PNG et les sous-dossiers ne sont pas pris.
Un fichier SORTIE.csv existant est remplacé ; il est écrit en UTF-8, lignes terminées par
CR LF. Un nom qui commence par « - » se donne après « -- » :
  vizaro roster-from-photos -- -photos/ sortie.csv

Codes de sortie : 0 fichier créé, 1 aucune image JPG trouvée, 2 erreur d'utilisation,
3 fichier impossible à écrire.
)");

// Puts the command as the user types it in front of every usage error, so callers give only the
// message.
int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro roster-from-photos"), error);
}

} // namespace

int runRosterFromPhotosCommand(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const Result<void> parsed = parseOptions(parser, {help}, args);
    // Help is looked at before the parse result, so a recorded -h is answered with the help text
    // rather than a usage error.
    if (parser.isSet(help)) {
        writeTo(stdout, QCoreApplication::translate("CliRosterFromPhotos", kHelp));
        return kExitDone;
    }
    // The messages from parseOptions end without a full stop, while this command's own usage
    // messages carry one, so one is added here.
    if (!parsed)
        return usageError(parsed.error().message + u'.');
    const QStringList paths = parser.positionalArguments();
    // Exactly two positional arguments; a path starting with a dash reaches this list only after
    // "--".
    if (paths.size() != 2)
        return usageError(Text::tr("il faut un dossier de photos et un fichier de sortie."));
    const QString folder = paths.at(0);
    const QString output = paths.at(1);
    // Only the folder is checked up front; an output that cannot be written is found by
    // createRosterFromPhotos and ends with status 3.
    if (!QFileInfo(folder).isDir())
        return usageError(Text::tr("le dossier « %1 » n'existe pas.").arg(folder));

    const auto result = createRosterFromPhotos(listJpegFiles(folder), output);
    if (result.ok()) {
        writeMessage(kRosterCreatedMessage);
        return kExitDone;
    }
    writeMessage(result.error().message);
    // NoJpeg gives status 1; both write failures give status 3.
    switch (result.error().kind) {
    case RosterCreationError::NoJpeg:
        return kExitRefused;
    case RosterCreationError::CannotCreate:
    case RosterCreationError::WriteFailed:
        return kExitCannotWrite;
    }
    // Reached only for a kind value outside the listed enumerators, which is treated like a write
    // failure.
    return kExitCannotWrite;
}

} // namespace vizaro
