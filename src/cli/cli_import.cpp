/*
 * Runs `vizaro import`, which reads --to, --dry-run and generate's roster options, gathers the
 * photo files named on the command line, and with a roster names the k-th photo in taking order
 * after the k-th selected row. A list of source and target steps is planned once, then either
 * printed for a dry run or carried out in parallel by BatchRunner. Failures are written to the
 * error output in photo order. Usage faults, refusals and write failures each end with their own
 * exit status.
 */
#include "cli/cli_import.h"

#include "board/boardgeneration.h"
#include "cli/cli_generate.h"
#include "cli/cli_options.h"
#include "cli/commandline.h"
#include "cli/consoletext.h"
#include "photoedit/photoimport.h"
#include "roster/batchrunner.h"
#include "roster/nativenames.h"
#include "roster/textrules.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFileInfo>
#include <algorithm>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CliImport)
};

// QT_TRANSLATE_NOOP only marks the text for translation under CliImport; it is translated when
// shown, through QCoreApplication::translate.
const char kHelp[] = QT_TRANSLATE_NOOP(
    "CliImport",
    R"(Utilisation : vizaro import --to DOSSIER [--roster FICHIER [options de liste]] [--dry-run]
                     PHOTO_OU_DOSSIER...

Importe dans DOSSIER les photos d'un téléphone ou d'un appareil, dans l'ordre où elles ont été
prises (date de prise de vue EXIF, puis date du fichier, puis nom) : les fichiers JPEG, PNG,
HEIC/HEIF et WebP donnés, et ceux des dossiers donnés (pas de leurs sous-dossiers).
  - une photo JPEG déjà droite est copiée telle quelle ; une photo JPEG qui porte une
    orientation est redressée sans perte quand c'est possible, réenregistrée sinon ;
  - une photo PNG est copiée ;
  - une photo HEIC/HEIF ou WebP devient une photo JPEG (qualité 92), redressée.
Avec --roster, la k-ième photo prise reçoit le nom de la k-ième ligne retenue de la liste,
« NOM Prénom.jpg » : il faut autant de photos que de lignes, sinon rien n'est écrit et les deux
nombres sont donnés. Les options de liste sont celles de vizaro generate : --separator,
--name-column, --first-name-column, --sort-column, --no-sort, --descending, --rows.
Sans --roster, chaque photo garde son nom, avec la nouvelle extension. Rien n'est jamais
remplacé : un nom déjà pris reçoit « (2) », « (3) »... ; chaque fichier est écrit à côté de sa
cible puis renommé. Les photos d'origine ne sont jamais modifiées.
  --to DOSSIER   le dossier où mettre les photos (créé s'il n'existe pas)
  --dry-run      n'écrit rien ; affiche pour chaque photo sa source et sa cible, séparées par
                 une tabulation

Codes de sortie : 0 toutes les photos sont importées, 1 refusé (nombre de photos différent du
nombre de lignes, aucune ligne retenue, une photo illisible ou vide), 2 erreur d'utilisation,
3 une ou plusieurs n'ont pas pu être écrites (elles sont nommées sur la sortie d'erreur).
)");

// Puts the command name "vizaro import" in front of the message for the shared usage-error output
// and returns that function's status.
int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro import"), error);
}

// The name of the photo of the person of a row.
QString personFileName(const QStringList& fields, const GenerateOptions& options) {
    // The columns default to 1 and 2 as in generate and become 0-based here, so --name-column 3
    // reads field index 2.
    return importedPhotoName(
        trimLowCodes(rowField(fields, options.nameColumn.value_or(1) - 1)),
        trimLowCodes(rowField(fields, options.firstNameColumn.value_or(2) - 1)));
}

} // namespace

int runImportCommand(const QStringList& args) {
    QCommandLineParser parser;
    const QCommandLineOption help = helpOption();
    const QCommandLineOption to(QStringLiteral("to"), QString(), QStringLiteral("DOSSIER"));
    const QCommandLineOption dryRun(QStringLiteral("dry-run"));
    const Result<GenerateOptions> parsed = parseRosterOptions(parser, {help, to, dryRun}, args);
    // Help is looked at before the parse result, so it is shown even when other arguments are
    // faulty.
    if (parser.isSet(help)) {
        writeTo(stdout, QCoreApplication::translate("CliImport", kHelp));
        return kExitDone;
    }
    // The period is added here because the shared roster parser returns its messages without one.
    if (!parsed)
        return usageError(parsed.error().message + u'.');
    if (!parser.isSet(to))
        return usageError(Text::tr("l'option --to DOSSIER est obligatoire."));
    const QString folder = parser.value(to);
    if (parser.positionalArguments().isEmpty())
        return usageError(Text::tr("il manque les photos à importer."));
    const Result<QStringList> sources = importSources(parser.positionalArguments());
    if (!sources)
        return usageError(sources.error().message);

    // With a roster, the k-th photo taken is named after the k-th selected row.
    QStringList names;
    // Without --roster, `names` stays empty and is passed to planImport as it is.
    if (!parsed->rosterPath.isEmpty()) {
        const auto rows = selectedRosterRows(*parsed);
        if (!rows) {
            // Usage faults get the command's usage-error output; other failures, such as no row
            // selected, are printed bare and keep their own status.
            if (rows.error().status == kExitUsage)
                return usageError(rows.error().message);
            writeTo(stderr, rows.error().message + u'\n');
            return rows.error().status;
        }
        for (const QStringList& fields : *rows)
            names.append(personFileName(fields, *parsed));
        // The count mismatch is refused before any folder is created, so nothing is written; the
        // carriage returns of photoCountMessage become line breaks for the terminal.
        if (names.size() != sources->size()) {
            QString message = photoCountMessage(int(names.size()), int(sources->size()));
            writeTo(stderr, message.replace(u'\r', u'\n') + u'\n');
            return kExitRefused;
        }
    }
    // The target folder is created only when writing, so a dry run leaves the disk untouched.
    if (!parser.isSet(dryRun)) {
        if (const Result<void> made = makeFolderWithParents(folder); !made) {
            writeTo(stderr, made.error().message + u'\n');
            return kExitCannotWrite;
        }
    }
    // The sources are put in taking order before planning, so that the k-th step pairs the k-th
    // photo taken with the k-th name.
    const QList<ImportStep> steps = planImport(inTakingOrder(*sources), folder, names);
    if (parser.isSet(dryRun)) {
        for (const ImportStep& step : steps)
            writeTo(stdout, displayName(step.source) + u'\t' + displayName(step.target) + u'\n');
        return kExitDone;
    }
    // One photo per core at a time (each target is its own: the plan gave every photo another
    // name); failures are told in the order of the photos. A photo that cannot be read is
    // refused; one that cannot be written is the folder's fault.
    int status = kExitDone;
    BatchRunner runner;
    runner.runInOrder(
        int(steps.size()), [&steps](int i, int) { return importPhoto(steps.at(i)); },
        [&status](int, Result<ImportMethod, ImportFailure>&& done) {
            if (!done) {
                writeTo(stderr, done.error().message + u'\n');
                // std::max makes a write failure outrank a refusal, so one unwritable photo among
                // unreadable ones gives the cannot-write status.
                status = std::max(status, done.error().written ? kExitCannotWrite : kExitRefused);
            }
        });
    return status;
}

} // namespace vizaro
