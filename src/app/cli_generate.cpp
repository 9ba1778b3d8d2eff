// `vizaro generate`: reads the roster as the window does after a load (sorted by column 1,
// ascending, unless told otherwise), pairs it with the photos and runs the board pipeline.
#include "app/cli_generate.h"

#include "app/consoletext.h"
#include "board/boardgeneration.h"
#include "roster/rosterfile.h"
#include "roster/rostermodel.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <cstdio>
#include <memory>
#include <unistd.h>

namespace vizaro {

namespace {

int usageError(const QString& error) {
    writeTo(stderr, QStringLiteral("vizaro generate : %1\n"
                                   "Essayez « vizaro generate --help ».\n")
                        .arg(error));
    return kExitUsage;
}

int refusal(const QString& message) {
    writeMessage(message);
    return kExitRefused;
}

// Qt's own notes (such as a missing XDG_RUNTIME_DIR) mean nothing to the user of a command;
// only its critical and fatal messages reach stderr.
void keepSeriousQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        writeTo(stderr, text + u'\n');
}

// A QGuiApplication for fonts and painting, always on the offscreen platform, kept alive for
// the scope. Qt sees no argument of ours (none could pass for its own).
class GuiScope {
public:
    GuiScope() {
        if (QCoreApplication::instance())
            return;
        qInstallMessageHandler(keepSeriousQtMessages);
        // The command never shows anything: a display chosen in the environment could only make
        // it fail (an X platform over SSH aborts without a display).
        qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    }

private:
    int m_argc = 1;
    char m_name[7] = "vizaro";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
};

// An explicit column must exist in the roster; the defaults may name a missing field.
QString checkColumns(const GenerateOptions& options, int columnCount) {
    const std::pair<const char*, std::optional<int>> columns[] = {
        {"--name-column", options.nameColumn},
        {"--first-name-column", options.firstNameColumn},
        {"--sort-column", options.sortColumn},
    };
    for (const auto& [name, column] : columns)
        if (column && *column > columnCount)
            return QStringLiteral("%1 %2 : le fichier de noms n'a que %3 colonne(s)")
                .arg(QLatin1String(name))
                .arg(*column)
                .arg(columnCount);
    return {};
}

BoardSettings settingsFrom(const GenerateOptions& options) {
    BoardSettings settings;
    settings.Title = options.title;
    settings.Subtitle = options.subtitle;
    settings.CellRatio = options.ratio;
    settings.orientation = options.portrait ? Orientation::Portrait : Orientation::Paysage;
    settings.PhotoBackground = options.background;
    settings.PhotoFolder = options.photoFolder;
    settings.NameColumn = options.nameColumn.value_or(1) - 1;
    settings.FirstNameColumn = options.firstNameColumn.value_or(2) - 1;
    settings.IgnoreFirstName = options.ignoreFirstName;
    return settings;
}

// Why the output cannot be written, or the empty text.
QString outputProblem(const QString& outputPath) {
    const QFileInfo output(outputPath);
    const QFileInfo folder(output.absolutePath());
    if (!folder.isDir())
        return QStringLiteral("le dossier « %1 » n'existe pas").arg(folder.filePath());
    if (output.isDir())
        return QStringLiteral("« %1 » est un dossier").arg(outputPath);
    if (output.exists() ? !output.isWritable() : !folder.isWritable())
        return QStringLiteral("« %1 » ne peut pas être écrit").arg(outputPath);
    return {};
}

int printDryRun(const BoardSettings& settings, const GenerationPlan& plan,
                const QList<QStringList>& selectedRows) {
    QString listing;
    for (const PhotoPairing& pair : pairPhotos(settings, plan.photoFiles, selectedRows))
        listing += pair.photoFile + u'\t' + pair.name + u'\t' + pair.firstName + u'\n';
    const GridLayout grid = boardGrid(settings, int(plan.photoFiles.size()), plan.ratio);
    if (grid.isEmpty())
        return refusal(kEmptyGridMessage);
    listing += QStringLiteral("grille : %1 x %2, case %3 x %4\n")
                   .arg(grid.columns)
                   .arg(grid.rows)
                   .arg(grid.cellWidth)
                   .arg(grid.cellHeight);
    writeTo(stdout, listing);
    return kExitDone;
}

GenerationProgress terminalProgress() {
    if (!isatty(STDERR_FILENO))
        return {};
    return [](int current, int total) {
        writeTo(stderr, QStringLiteral("\rPhoto %1/%2").arg(current).arg(total));
        if (current == total)
            writeTo(stderr, QStringLiteral("\n"));
    };
}

int generate(const BoardSettings& settings, const GenerationPlan& plan,
             const QList<QStringList>& selectedRows, const GenerateOptions& options) {
    if (const QString problem = outputProblem(options.outputPath); !problem.isEmpty()) {
        writeTo(stderr, QStringLiteral("vizaro generate : %1\n").arg(problem));
        return kExitCannotWrite;
    }
    const GenerationResult result = generateBoard(settings, plan, selectedRows, options.outputPath,
                                                  options.copies, terminalProgress());
    if (result.refusal == Refusal::SavingFailed) {
        writeMessage(result.message);
        if (!result.detail.isEmpty())
            writeTo(stderr, QStringLiteral("(%1)\n").arg(result.detail));
        return kExitCannotWrite;
    }
    if (!result.ok())
        return refusal(result.message);
    if (result.copiesSkipped > 0)
        writeTo(stderr, QStringLiteral("vizaro generate : %1 copie(s) nommée(s) non écrite(s)\n")
                            .arg(result.copiesSkipped));
    return kExitDone;
}

} // namespace

int runGenerateCommand(const QStringList& args) {
    const GenerateArguments parsed = parseGenerateArguments(args);
    if (parsed.options.help) {
        writeTo(stdout, generateHelpText());
        return kExitDone;
    }
    if (!parsed.ok())
        return usageError(parsed.error);
    const GenerateOptions& options = parsed.options;

    const auto roster = readRosterFile(options.rosterPath, options.separator);
    if (!roster)
        return usageError(QStringLiteral("le fichier de noms « %1 » ne peut pas être lu")
                              .arg(options.rosterPath));
    if (!roster->fileFound)
        return usageError(
            QStringLiteral("le fichier de noms « %1 » est introuvable").arg(options.rosterPath));
    const int columnCount = roster->columnCount;
    if (const QString error = checkColumns(options, columnCount); !error.isEmpty())
        return usageError(error);

    // The list as the window holds it after a load: sorted by the first column, ascending.
    RosterModel list;
    list.setRoster(roster->lines, options.separator, columnCount);
    if (!options.noSort)
        list.SortRoster(std::min(options.sortColumn.value_or(1), columnCount) - 1,
                        options.descending ? SortDirection::Descending : SortDirection::Ascending);

    QList<int> positions;
    if (options.rows.isEmpty()) {
        for (int row = 0; row < list.rowCount(); ++row)
            positions.append(row);
    } else {
        QString error;
        const std::optional<QList<int>> chosen =
            parseRowSelection(options.rows, list.rowCount(), &error);
        if (!chosen)
            return usageError(error);
        positions = *chosen;
    }
    if (positions.isEmpty())
        return refusal(QStringLiteral("Aucune ligne retenue : le fichier de noms « %1 » est vide.")
                           .arg(options.rosterPath));
    QList<QStringList> selectedRows;
    for (int row : positions)
        selectedRows.append(list.rowFields(row));

    const GuiScope gui;
    const BoardSettings settings = settingsFrom(options);
    const GenerationPlan plan = prepareGeneration(settings, int(selectedRows.size()));
    if (!plan.ok())
        return refusal(plan.message);
    if (options.dryRun)
        return printDryRun(settings, plan, selectedRows);
    return generate(settings, plan, selectedRows, options);
}

} // namespace vizaro
