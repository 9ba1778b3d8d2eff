#pragma once
// `vizaro generate`: the board of a roster file and a photo folder, without any window.
// Exit status: 0 done; 1 refused (ratio out of range, photo count mismatch, nothing to place);
// 2 usage error (bad option, roster file missing or unreadable, column or row out of range);
// 3 the output or its folder cannot be written, or the output is one of the run's photos;
// 4 with --check-names alone (no --dry-run, no --output): at least one pair looks wrong.
#include "board/boardsettings.h"
#include "board/printpdf.h"
#include "cli/commandline.h"
#include "roster/result.h"

#include <QColor>
#include <QCommandLineParser>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace vizaro {

// The options of `vizaro generate` as typed; columns and rows count from 1 here.
struct GenerateOptions {
    QString rosterPath;
    QString photoFolder;
    QString outputPath;
    QChar separator = u';';
    std::optional<int> nameColumn;      // default 1
    std::optional<int> firstNameColumn; // default 2
    std::optional<int> sortColumn;      // default 1
    bool ignoreFirstName = false;
    bool noSort = false;
    bool descending = false;
    QString rows; // "2-31", "1,3,5-9"; empty: every row
    QString title;
    QString subtitle;
    QString ratio = QStringLiteral("0,75"); // read like the window's field
    bool portrait = false;
    QColor background = Qt::white;
    bool copies = false;
    bool print = false;             // the print PDF instead of the output's extension
    std::optional<PaperSize> paper; // with --print; A4 when not given
    bool dryRun = false;
    bool checkNames = false;    // the pairing check: alone, lists suspect pairs; else warns
    bool pairByName = false;    // each row takes the photo named after it (no count check)
    std::optional<int> groupBy; // a board per value of that column (the class), from 1
    bool keepGoing = false;     // with groupBy: the classes that can be made are made
    bool help = false;

    bool operator==(const GenerateOptions&) const = default;
};

// Reads the arguments after "generate". Accepts "--option value" and "--option=value"; a value
// is taken as typed even when it starts with a dash; the last of a repeated option counts.
// With -h or --help anywhere among the options, only `help` is set. Otherwise the French usage
// error of the first fault: an unknown option, a missing or malformed value, an argument that is
// not an option, a missing file option or two options that cannot go together.
Result<GenerateOptions> parseGenerateArguments(const QStringList& args);

// The 0-based row positions of a list such as "1,3,5-9" (1-based, inclusive ranges) for a
// roster of `rowCount` rows, ascending and without repeats. A failure when the text is malformed
// or names a row outside 1 ... rowCount.
Result<QList<int>> parseRowSelection(const QString& text, int rowCount);

// The French help of `vizaro generate`.
QString generateHelpText();

// The rows a roster's options select, in the list's order (sorted as asked), each as its fields:
// what `generate` pairs with the photos, and what `import` names them after. A failure carries
// its French message and the exit status it gives (usage error, or refused for no row).
struct RosterRowsFailure : Failure {
    int status = 2;
};
Result<QList<QStringList>, RosterRowsFailure> selectedRosterRows(const GenerateOptions& options);

// The roster options of `generate` (--roster, --separator, --name-column, --first-name-column,
// --sort-column, --no-sort, --descending, --rows) read from `args` beside a command's own
// `options`, into `parser` (whose positional arguments and own options the caller reads). A
// failure describes the first faulty argument.
Result<GenerateOptions> parseRosterOptions(QCommandLineParser& parser,
                                           const QList<QCommandLineOption>& options,
                                           const QStringList& args);

// The board settings of the options (columns from 0, -1 for none given).
BoardSettings boardSettingsFrom(const GenerateOptions& options);

// Runs `vizaro generate` with the arguments after the sub-command's name. Creates the command's
// application object (CommandApplication) unless one exists. Returns the exit status.
int runGenerateCommand(const QStringList& args);

} // namespace vizaro
