// `vizaro generate`: reads the roster as the window does after a load (sorted by column 1,
// ascending, unless told otherwise), pairs it with the photos and runs the board pipeline.
#include "cli/cli_generate.h"

#include "board/boardgeneration.h"
#include "board/schoolgeneration.h"
#include "cli/cli_options.h"
#include "cli/commandapplication.h"
#include "cli/consoletext.h"
#include "roster/nativenames.h"
#include "roster/pairingcheck.h"
#include "roster/rosterfile.h"
#include "roster/rostermodel.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace vizaro {

namespace {

// Gives tr() the "CliGenerate" context for every message of this command.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(CliGenerate)
};

// Usage errors are reported under the name "vizaro generate"; the helper's return value is the
// exit status.
int usageError(const QString& error) {
    return vizaro::usageError(QStringLiteral("vizaro generate"), error);
}

// A refusal prints its message and exits 1 (kExitRefused).
int refusal(const QString& message) {
    writeMessage(message);
    return kExitRefused;
}

// An explicit column must exist in the roster; the defaults may name a missing field.
QString checkColumns(const GenerateOptions& options, int columnCount) {
    // Only options the user gave hold a value, so defaulted columns are never refused here. The
    // first failure wins, in this order. For example, with 3 columns and --sort-column 4 the
    // message is "--sort-column 4 : le fichier de noms n'a que 3 colonne(s)".
    const std::pair<const char*, std::optional<int>> columns[] = {
        {"--name-column", options.nameColumn},
        {"--first-name-column", options.firstNameColumn},
        {"--sort-column", options.sortColumn},
        {"--group-by", options.groupBy},
    };
    for (const auto& [name, column] : columns)
        if (column && *column > columnCount)
            return Text::tr("%1 %2 : le fichier de noms n'a que %n colonne(s)", nullptr,
                            columnCount)
                .arg(QLatin1String(name))
                .arg(*column);
    return {};
}

} // namespace

// Copies the options into board settings. The 1-based column numbers become 0-based, with name
// defaulting to column 1 (0) and first name to column 2 (1). The page is landscape unless portrait
// was asked for.
BoardSettings boardSettingsFrom(const GenerateOptions& options) {
    BoardSettings settings;
    settings.Title = options.title;
    settings.Subtitle = options.subtitle;
    settings.CellRatio = options.ratio;
    settings.Orientation =
        options.portrait ? PageOrientation::Portrait : PageOrientation::Landscape;
    settings.PhotoBackground = options.background;
    settings.PhotoFolder = options.photoFolder;
    settings.NameColumn = options.nameColumn.value_or(1) - 1;
    settings.FirstNameColumn = options.firstNameColumn.value_or(2) - 1;
    settings.IgnoreFirstName = options.ignoreFirstName;
    settings.PairByName = options.pairByName;
    return settings;
}

namespace {

// Why the output cannot be written, or the empty text.
QString outputProblem(const QString& outputPath) {
    // Checked in order: the parent folder must exist, the output must not be a folder, then
    // writing must be allowed. An existing file must itself be writable; a new file needs a
    // writable folder.
    const QFileInfo output(outputPath);
    const QFileInfo folder(output.absolutePath());
    if (!folder.isDir())
        return Text::tr("le dossier « %1 » n'existe pas").arg(folder.filePath());
    if (output.isDir())
        return Text::tr("« %1 » est un dossier").arg(outputPath);
    if (output.exists() ? !output.isWritable() : !folder.isWritable())
        return Text::tr("« %1 » ne peut pas être écrit").arg(outputPath);
    return {};
}

// The pairs of the run whose photo seems to show someone else.
QList<PhotoPairing> suspectPairs(const BoardSettings& settings, const GenerationPlan& plan,
                                 const QList<QStringList>& selectedRows) {
    // Pairs every photo of the plan with its row as a board run would, and keeps the pairs
    // pairLooksWrong flags, in pairing order.
    QList<PhotoPairing> suspects;
    for (const PhotoPairing& pair : pairPhotos(settings, plan.photoFiles, selectedRows))
        if (pairLooksWrong(pair.photoFile, pair.name))
            suspects.append(pair);
    return suspects;
}

// The pairing check on its own: the suspect pairs on stdout, one a line.
int printSuspectPairs(const QList<PhotoPairing>& suspects) {
    // One line per suspect pair: photo, name and first name, separated by tabs. With no suspects
    // an empty listing is written and the exit is kExitDone; otherwise it is kExitSuspectPairs.
    QString listing;
    for (const PhotoPairing& pair : suspects)
        listing += displayName(pair.photoFile) + u'\t' + pair.name + u'\t' + pair.firstName + u'\n';
    writeTo(stdout, listing);
    return suspects.isEmpty() ? kExitDone : kExitSuspectPairs;
}

// The pairing check beside another run: one warning on stderr per suspect pair.
void warnAboutSuspectPairs(const QList<PhotoPairing>& suspects) {
    for (const PhotoPairing& pair : suspects) {
        // Trimmed so that a person with no first name is quoted without a trailing space.
        const QString person = (pair.name + u' ' + pair.firstName).trimmed();
        writeTo(stderr, Text::tr("vizaro generate : la photo « %1 » semble ne pas "
                                 "correspondre à « %2 »\n")
                            .arg(displayName(pair.photoFile), person));
    }
}

// Paired by name: who has no photo and which photos no one took, on stderr.
void tellUnpaired(const GenerationPlan& plan) {
    for (const QString& line : unpairedLines(plan))
        writeTo(stderr, line + u'\n');
}

// The listing is built first but written only if the grid is not empty. An empty grid prints
// nothing on stdout and exits 1 with kEmptyGridMessage.
int printDryRun(const BoardSettings& settings, const GenerationPlan& plan,
                const QList<QStringList>& selectedRows) {
    QString listing;
    for (const PhotoPairing& pair : pairPhotos(settings, plan.photoFiles, selectedRows)) {
        // A row with no photo is listed with "-" in the photo column.
        const QString photo =
            pair.photoFile.isEmpty() ? QStringLiteral("-") : displayName(pair.photoFile);
        listing += photo + u'\t' + pair.name + u'\t' + pair.firstName + u'\n';
    }
    const GridLayout grid = layoutBoard(settings, int(plan.photoFiles.size()), plan.ratio).grid;
    if (grid.isEmpty())
        return refusal(kEmptyGridMessage);
    listing += Text::tr("grille : %1 x %2, case %3 x %4\n", "columns x rows, cell width x height")
                   .arg(grid.columns)
                   .arg(grid.rows)
                   .arg(grid.cellWidth)
                   .arg(grid.cellHeight);
    writeTo(stdout, listing);
    return kExitDone;
}

// The progress bar of a run on stderr, redrawn in place after each cell, when stderr is a
// terminal; nothing otherwise. A bar left unfinished (the run stopped) is closed by a line break,
// so that the message that follows starts on a line of its own.
class TerminalProgress {
public:
    // Whether stderr is a terminal is decided once, at construction. When it is not, control()
    // returns a WorkControl with no progress callback, so nothing is drawn.
    TerminalProgress() : m_shown(isatty(STDERR_FILENO) == 1) {}
    TerminalProgress(const TerminalProgress&) = delete;
    TerminalProgress& operator=(const TerminalProgress&) = delete;
    ~TerminalProgress() { finishLine(); }

    // The callback captures `this`, so this object must outlive the run that uses the control.
    // When done reaches total, the bar's line is closed at once.
    WorkControl control() {
        WorkControl control;
        if (m_shown)
            control.progress = [this](int done, int total) {
                draw(done, total);
                if (done >= total)
                    finishLine();
            };
        return control;
    }

    // Ends the bar's line if a bar is on it.
    void finishLine() {
        if (m_lineOpen)
            writeTo(stderr, QStringLiteral("\n"));
        m_lineOpen = false;
    }

private:
    void draw(int done, int total) {
        if (!m_shown)
            return;
        // The carriage return sends the cursor back to the start of the line, so each drawing
        // overwrites the previous bar.
        writeTo(stderr, u'\r' + progressBarText(done, total));
        m_lineOpen = true;
    }

    bool m_shown;
    bool m_lineOpen = false;
};

// The exit status of a run that stopped, its message told on stderr.
int failureStatus(const GenerationFailure& failure) {
    // Only SavingFailed and OutputIsPhoto are write failures: they exit 3, with the detail in
    // parentheses on a line of its own. Every other refusal exits 1 with its message alone.
    if (failure.refusal != Refusal::SavingFailed && failure.refusal != Refusal::OutputIsPhoto)
        return refusal(failure.message);
    writeMessage(failure.message);
    if (!failure.detail.isEmpty())
        writeTo(stderr, QStringLiteral("(%1)\n").arg(failure.detail));
    return kExitCannotWrite;
}

// What a finished run could not do: copies not written, photos not read (named as given).
void tellLeftOvers(int copiesSkipped, const QStringList& unreadablePhotos) {
    // %n selects the plural form from copiesSkipped.
    if (copiesSkipped > 0)
        writeTo(stderr, Text::tr("vizaro generate : %n copie(s) nommée(s) non écrite(s)\n", nullptr,
                                 copiesSkipped));
    for (const QString& photo : unreadablePhotos)
        writeTo(stderr, Text::tr("vizaro generate : la photo « %1 » n'a pas pu être lue ; "
                                 "sa case reste sans photo.\n")
                            .arg(displayName(photo)));
}

int generate(const BoardSettings& settings, const GenerationPlan& plan,
             const QList<QStringList>& selectedRows, const GenerateOptions& options) {
    // The output is checked before anything is drawn, so a bad path exits 3 without starting the
    // run.
    if (const QString problem = outputProblem(options.outputPath); !problem.isEmpty()) {
        writeTo(stderr, Text::tr("vizaro generate : %1\n").arg(problem));
        return kExitCannotWrite;
    }
    TerminalProgress progress;
    // --print without --paper prints on A4. Without --print, printPaper is nullopt and the
    // output's own format is used.
    const std::optional<PaperSize> printPaper =
        options.print ? std::optional(options.paper.value_or(PaperSize::A4)) : std::nullopt;
    const GenerationResult result = generateBoard(settings, plan, selectedRows, options.outputPath,
                                                  options.copies, progress.control(), printPaper);
    // The bar's line is closed before any message is printed, so the message starts on a fresh
    // line.
    progress.finishLine();
    if (!result)
        return failureStatus(result.error());
    tellLeftOvers(result->copiesSkipped, result->unreadablePhotos);
    return kExitDone;
}

// A whole school: the classes that cannot be made are named first; then, unless one could not
// be made and --keep-going was not given, the boards of the others.
int generateSchoolBoards(const BoardSettings& settings, const QList<SchoolClass>& classes,
                         const GenerateOptions& options) {
    // Refused classes and unpaired photos are told before anything is decided, so dry runs report
    // them too.
    const SchoolPlan school = planSchool(settings, classes);
    for (const QString& refused : school.refused)
        writeTo(stderr, Text::tr("Classe impossible à faire : %1\n").arg(refused));
    for (const QString& line : unpairedLines(school))
        writeTo(stderr, line + u'\n');
    // A refused class stops a real run unless --keep-going is given. A dry run always goes on and
    // lists the classes that can be made.
    if (!school.refused.isEmpty() && !options.keepGoing && !options.dryRun)
        return refusal(Text::tr("Rien n'a été écrit : %n classe(s) ne peuvent pas être "
                                "faites (--keep-going fait les autres).",
                                nullptr, int(school.refused.size())));
    if (options.dryRun) {
        QString listing;
        for (const SchoolBoard& board : school.boards) {
            listing += Text::tr("classe : %1 (%2)\n", "class name (its photo folder)")
                           .arg(board.schoolClass.name, board.settings.PhotoFolder);
            for (const PhotoPairing& pair :
                 pairPhotos(board.settings, board.plan.photoFiles, board.schoolClass.rows)) {
                const QString photo =
                    pair.photoFile.isEmpty() ? QStringLiteral("-") : displayName(pair.photoFile);
                listing += photo + u'\t' + pair.name + u'\t' + pair.firstName + u'\n';
            }
        }
        writeTo(stdout, listing);
        // A dry run still exits 1 when a class was refused, even though it printed its listing.
        return school.refused.isEmpty() ? kExitDone : kExitRefused;
    }
    // With --keep-going, the run is refused when every class was refused, before the output is
    // checked.
    if (school.boards.isEmpty())
        return refusal(Text::tr("Aucune classe ne peut être faite."));
    if (const QString problem = outputProblem(options.outputPath); !problem.isEmpty()) {
        writeTo(stderr, Text::tr("vizaro generate : %1\n").arg(problem));
        return kExitCannotWrite;
    }
    TerminalProgress progress;
    const std::optional<PaperSize> printPaper =
        options.print ? std::optional(options.paper.value_or(PaperSize::A4)) : std::nullopt;
    const auto result =
        generateSchool(school, options.outputPath, options.copies, progress.control(), printPaper);
    progress.finishLine();
    if (!result)
        return failureStatus(result.error());
    tellLeftOvers(result->copiesSkipped, result->unreadablePhotos);
    // With --keep-going, the boards are written but the exit is still 1 when any class was
    // refused.
    return school.refused.isEmpty() ? kExitDone : kExitRefused;
}

} // namespace

Result<QList<QStringList>, RosterRowsFailure> selectedRosterRows(const GenerateOptions& options) {
    // Every failure made with this lambda is a usage error (exit 2). Only the empty selection
    // below is a refusal.
    const auto usage = [](const QString& message) {
        return RosterRowsFailure{{message, {}}, kExitUsage};
    };
    // Two cases are told apart: a file that exists but cannot be read, and a file that cannot be
    // found.
    const auto roster = readRosterFile(options.rosterPath, options.separator);
    if (!roster)
        return usage(
            Text::tr("le fichier de noms « %1 » ne peut pas être lu").arg(options.rosterPath));
    if (!roster->fileFound)
        return usage(Text::tr("le fichier de noms « %1 » est introuvable").arg(options.rosterPath));
    const int columnCount = roster->columnCount;
    if (const QString error = checkColumns(options, columnCount); !error.isEmpty())
        return usage(error);

    // The list as the window holds it after a load: sorted by the first column, ascending.
    RosterModel list;
    // Explicit columns past the count were refused above, so the min only clamps the default sort
    // column 1. That number is then made 0-based.
    list.setRoster(roster->lines, options.separator, columnCount);
    if (!options.noSort)
        list.SortRoster(std::min(options.sortColumn.value_or(1), columnCount) - 1,
                        options.descending ? SortDirection::Descending : SortDirection::Ascending);

    QList<int> positions;
    // Without --rows, every row is taken, in the list's (sorted) order. Otherwise
    // parseRowSelection picks positions within the row count.
    if (options.rows.isEmpty()) {
        for (int row = 0; row < list.rowCount(); ++row)
            positions.append(row);
    } else {
        const Result<QList<int>> chosen = parseRowSelection(options.rows, list.rowCount());
        if (!chosen)
            return usage(chosen.error().message);
        positions = *chosen;
    }
    // No selected row is a refusal (exit 1), not a usage error.
    if (positions.isEmpty())
        return RosterRowsFailure{
            {Text::tr("Aucune ligne retenue : le fichier de noms « %1 » est vide.")
                 .arg(options.rosterPath),
             {}},
            kExitRefused};
    QList<QStringList> selectedRows;
    for (int row : positions)
        selectedRows.append(list.rowFields(row));
    return selectedRows;
}

int runGenerateCommand(const QStringList& args) {
    // Parse errors are tested before help, so a bad argument is reported even when --help was also
    // given.
    const Result<GenerateOptions> parsed = parseGenerateArguments(args);
    if (!parsed)
        return usageError(parsed.error().message);
    const GenerateOptions& options = *parsed;
    if (options.help) {
        writeTo(stdout, generateHelpText());
        return kExitDone;
    }

    const Result<QList<QStringList>, RosterRowsFailure> rows = selectedRosterRows(options);
    if (!rows) {
        if (rows.error().status == kExitUsage)
            return usageError(rows.error().message);
        return refusal(rows.error().message);
    }
    const QList<QStringList>& selectedRows = *rows;

    const CommandApplication application;
    const BoardSettings settings = boardSettingsFrom(options);
    // Only a warning: the run goes on.
    if (const QString same = sameNameColumnsWarning(settings); !same.isEmpty())
        writeTo(stderr, Text::tr("vizaro generate : %1\n").arg(same));
    // With --group-by, the school path handles the rest of the run and its status is returned as
    // it is; the column is made 0-based for grouping.
    if (options.groupBy)
        return generateSchoolBoards(settings, groupRowsByClass(selectedRows, *options.groupBy - 1),
                                    options);
    // A plan that cannot be made (ratio, photo count or grid) exits 1 before anything is written.
    const auto plan = planGeneration(settings, selectedRows);
    if (!plan)
        return refusal(plan.error().message);
    tellUnpaired(*plan);
    // --check-names with neither --dry-run nor --output makes the check the whole run: the suspect
    // pairs go to stdout. Otherwise they go to stderr as warnings and the run goes on.
    if (options.checkNames) {
        const QList<PhotoPairing> suspects = suspectPairs(settings, *plan, selectedRows);
        if (!options.dryRun && options.outputPath.isEmpty())
            return printSuspectPairs(suspects);
        warnAboutSuspectPairs(suspects);
    }
    // A dry run lists the pairing and the grid instead of writing a board.
    if (options.dryRun)
        return printDryRun(settings, *plan, selectedRows);
    return generate(settings, *plan, selectedRows, options);
}

} // namespace vizaro
