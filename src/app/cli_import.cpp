/*
 * Runs the `vizaro import` sub-command. It reads the --to folder, the --dry-run switch and the
 * photo arguments, then turns the arguments into a list of source files and sorts it into taking
 * order. planImport turns that list into one step per photo, each with a source and a target. In a
 * dry run each step is printed. Otherwise each photo is imported, and a failure is reported on
 * stderr while the remaining photos are still tried.
 */
#include "app/cli_import.h"

#include "app/cli_options.h"
#include "app/commandline.h"
#include "app/consoletext.h"
#include "photoedit/photoimport.h"
#include "roster/nativenames.h"

#include <QCommandLineParser>
#include <QFileInfo>
#include <algorithm>

namespace vizaro {

namespace {

const char kHelp[] =
    R"(Utilisation : vizaro import --to DOSSIER [--dry-run] PHOTO_OU_DOSSIER...

Importe dans DOSSIER les photos d'un téléphone ou d'un appareil, dans l'ordre où elles ont été
prises (date de prise de vue EXIF, puis date du fichier, puis nom) : les fichiers JPEG, PNG,
HEIC/HEIF et WebP donnés, et ceux des dossiers donnés (pas de leurs sous-dossiers).
  - une photo JPEG déjà droite est copiée telle quelle ; une photo JPEG qui porte une
    orientation est redressée sans perte quand c'est possible, réenregistrée sinon ;
  - une photo PNG est copiée ;
  - une photo HEIC/HEIF ou WebP devient une photo JPEG (qualité 92), redressée.
Chaque photo garde son nom, avec la nouvelle extension. Rien n'est jamais remplacé : un nom déjà
pris reçoit « (2) », « (3) »... ; chaque fichier est écrit à côté de sa cible puis renommé. Les
photos d'origine ne sont jamais modifiées.
  --to DOSSIER   le dossier où mettre les photos (il doit exister)
  --dry-run      n'écrit rien ; affiche pour chaque photo sa source et sa cible, séparées par
                 une tabulation

Codes de sortie : 0 toutes les photos sont importées, 2 erreur d'utilisation, 3 une ou
plusieurs n'ont pas pu être importées (elles sont nommées sur la sortie d'erreur).
)";

int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro import"), error);
}

} // namespace

int runImportCommand(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("DOSSIER"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    // The parse result is kept, but it is checked only after --help, so help still answers when
    // other arguments are wrong.
    const Result<void> parsed = parseOptions(parser, {help, to, dryRun}, args);
    if (parser.isSet(help)) {
        writeTo(stdout, QString::fromUtf8(kHelp));
        return kExitDone;
    }
    // Parser messages get a final full stop here.
    if (!parsed)
        return usageError(parsed.error().message + u'.');
    if (!parser.isSet(to))
        return usageError(QStringLiteral("l'option --to DOSSIER est obligatoire."));
    const QString folder = parser.value(to);
    // A folder that does not exist is refused before any source is read.
    if (!QFileInfo(folder).isDir())
        return usageError(QStringLiteral("le dossier « %1 » n'existe pas.").arg(folder));
    if (parser.positionalArguments().isEmpty())
        return usageError(QStringLiteral("il manque les photos à importer."));
    // A problem while expanding the sources counts as a usage error, not as a failed import.
    const Result<QStringList> sources = importSources(parser.positionalArguments());
    if (!sources)
        return usageError(sources.error().message);

    // planImport receives the photos already in taking order, so their targets are decided in that
    // order.
    const QList<ImportStep> steps = planImport(inTakingOrder(*sources), folder);
    int status = kExitDone;
    for (const ImportStep& step : steps) {
        // Tested for each step: in a dry run every step prints "source<TAB>target" and nothing is
        // written.
        if (parser.isSet(dryRun)) {
            writeTo(stdout, step.source + u'\t' + step.target + u'\n');
            continue;
        }
        if (const Result<ImportMethod> done = importPhoto(step); !done) {
            writeTo(stderr, done.error().message + u'\n');
            // std::max keeps the worst status, so one failed photo leaves kExitCannotWrite as the
            // result even if later photos succeed.
            status = std::max(status, kExitCannotWrite);
        }
    }
    return status;
}

} // namespace vizaro
