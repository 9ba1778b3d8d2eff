// The "&Générer" command of the main window: the questions and boxes around the board pipeline,
// which itself runs in the background while the window stays alive.
#include "app/mainwindow.h"
#include "board/boardgeneration.h"
#include "board/outputguard.h"
#include "board/schoolgeneration.h"
#include "roster/nativenames.h"
#include "ui/prompts.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QUrl>

namespace vizaro {

namespace {

QString copyQuestion() {
    return MainWindow::tr(
        "\rSouhaitez-vous également créer une copie des images au format NOM.Prénom ?");
}
// The second file type of the save dialog: the board for print instead of the page image.
QString printPdfType() {
    return MainWindow::tr("PDF pour impression (*.pdf)");
}
QString generateAnywayQuestion() {
    return MainWindow::tr("\r\rGénérer le trombinoscope quand même ?");
}

// The question after saving: the board is saved; the photos that could not be read (their cells
// stay without photo) and the named copies not written are said before it is offered to open.
QString savedQuestion(const QStringList& unreadablePhotos, int copiesSkipped) {
    if (unreadablePhotos.isEmpty() && copiesSkipped == 0)
        return MainWindow::tr(
            "Trombinoscope correctement enregistré !\r\rSouhaitez-vous l'ouvrir ?");
    QStringList lines{MainWindow::tr("Trombinoscope enregistré, mais incomplet :")};
    if (!unreadablePhotos.isEmpty()) {
        lines.append(unreadablePhotos.size() == 1
                         ? MainWindow::tr("Cette photo n'a pas pu être lue ; sa case reste sans "
                                          "photo :")
                         : MainWindow::tr("Ces photos n'ont pas pu être lues ; leurs cases restent "
                                          "sans photo :"));
        for (const QString& photo : unreadablePhotos)
            lines.append(displayName(photo));
    }
    if (copiesSkipped == 1)
        lines.append(MainWindow::tr("1 copie nommée n'a pas pu être écrite."));
    else if (copiesSkipped > 1)
        lines.append(
            MainWindow::tr("%n copies nommées n'ont pas pu être écrites.", nullptr, copiesSkipped));
    return lines.join(u'\r') + MainWindow::tr("\r\rSouhaitez-vous l'ouvrir ?");
}

FileDialogOptions boardSaveDialog(const QString& lastFileName, const QString& startFolder) {
    FileDialogOptions options;
    options.title = MainWindow::tr("Choix du fichier à enregistrer");
    options.nameFilters = {
        MainWindow::tr("Fichiers PDF (*.pdf)"), printPdfType(),
        MainWindow::tr("Images PNG (*.png)"),   MainWindow::tr("Images JPG (*.jpg *.jpeg)"),
        MainWindow::tr("Images BMP (*.bmp)"),
    };
    options.defaultSuffix = QStringLiteral("PDF");
    options.directory = lastFileName.isEmpty() ? startFolder : QFileInfo(lastFileName).path();
    options.fileName = lastFileName.isEmpty() ? QStringLiteral("*.pdf") : lastFileName;
    options.confirmOverwrite = true;
    return options;
}

// The people without a photo and the photos without a person of a run paired by name, one a
// line; empty when there are none.
QString unpairedPhotosMessage(const QStringList& unpaired) {
    if (unpaired.isEmpty())
        return {};
    return MainWindow::tr("Photos associées par nom :\r%1").arg(unpaired.join(u'\r'));
}

// The print type writes the print PDF; a name given another extension in it keeps the format of
// its extension, as with every other type.
std::optional<PaperSize> printPaperFor(const SaveChoice& chosen) {
    return chosen.nameFilter == printPdfType() &&
                   QFileInfo(chosen.path).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0
               ? std::optional(PaperSize::A4)
               : std::nullopt;
}

// A run's control on the background job: its progress reported to the window (and to `hook`,
// when set), its cancellation the job's.
WorkControl generationControl(const JobControl& job, const std::function<void(int, int)>& hook) {
    WorkControl control;
    control.progress = [&job, hook](int done, int total) {
        job.progress(done, total);
        if (hook)
            hook(done, total);
    };
    control.isCancelled = [&job] { return job.isCancelled(); };
    return control;
}

// "Classe 2 sur 10 (5e2) : photo 12 sur 30", from the cells done over the whole school.
QString schoolProgressText(const QList<int>& classEnds, const QStringList& names, int done) {
    int index = 0;
    while (index + 1 < classEnds.size() && done >= classEnds.at(index))
        ++index;
    const int start = index > 0 ? classEnds.at(index - 1) : 0;
    return MainWindow::tr("Classe %1 sur %2 (%3) : photo %4 sur %5")
        .arg(index + 1)
        .arg(classEnds.size())
        .arg(names.value(index))
        .arg(std::min(done - start + 1, classEnds.value(index) - start))
        .arg(classEnds.value(index) - start);
}

} // namespace

bool MainWindow::namesFromTwoColumnsOrAccepted(const BoardSettings& settings) {
    // The same column for both names is most likely a choice not made yet.
    const QString same = sameNameColumnsWarning(settings);
    if (same.isEmpty() || m_prompts.askYesNo(this, same + generateAnywayQuestion()))
        return true;
    m_nameColumnChooser->setFocus();
    return false;
}

std::optional<MainWindow::BoardTarget> MainWindow::askBoardTarget() {
    const bool copies = m_prompts.askYesNo(this, copyQuestion());
    const SaveChoice chosen =
        m_prompts.saveFileChoice(this, boardSaveDialog(m_lastBoardFile, dialogStartFolder()));
    if (chosen.path.isEmpty())
        return std::nullopt;
    return BoardTarget{copies, chosen.path, printPaperFor(chosen)};
}

void MainWindow::startGeneration() {
    if (m_generating)
        return; // the button is disabled; a queued second press finds the run going
    // The parameters as they are when the button is pressed; the run works on these copies.
    const BoardSettings settings = boardSettings();
    const QList<QStringList> selectedRows = selectedRowsInDisplayOrder();

    if (classColumn() >= 0) {
        generateByClass(settings, selectedRows);
        return;
    }
    // Ratio, photo list and count, before any question.
    const auto plan = planGeneration(settings, selectedRows);
    if (!plan) {
        m_prompts.showError(this, plan.error().message);
        if (plan.error().refusal == Refusal::Ratio)
            m_ratio->setFocus();
        return;
    }

    if (!namesFromTwoColumnsOrAccepted(settings))
        return;
    // Paired by name, who gets a silhouette and which photos stay out are said before saving.
    if (const QString unpaired = unpairedPhotosMessage(unpairedLines(*plan)); !unpaired.isEmpty())
        m_prompts.showInformation(this, unpaired);

    const std::optional<BoardTarget> target = askBoardTarget();
    if (!target)
        return;
    const auto& [copies, outputPath, printPaper] = *target;
    // The dialog only asked before replacing a file: one of the run's own photos is refused.
    if (outputReplacesPhoto(outputPath, settings.PhotoFolder, listedPhotos(*plan))) {
        m_prompts.showError(this, kOutputIsPhotoMessage);
        return;
    }
    m_lastBoardFile = outputPath;
    rememberFolderOf(outputPath);

    // Busy until the board is saved: the button stays disabled, the window keeps painting.
    m_generating = true;
    m_generationBusy.emplace();
    updateActions();
    m_title->setText(trimLowCodes(m_title->text()));
    m_subtitle->setText(trimLowCodes(m_subtitle->text()));

    m_generation.start(
        [settings, plan = *plan, selectedRows, outputPath, copies, printPaper,
         hook = m_generationStepHook](const JobControl& job) {
            return generateBoard(settings, plan, selectedRows, outputPath, copies,
                                 generationControl(job, hook), printPaper);
        },
        [this, outputPath](const GenerationResult& result) {
            generationFinished(result, outputPath);
        });
}

void MainWindow::generateByClass(const BoardSettings& settings,
                                 const QList<QStringList>& selectedRows) {
    // Every class checked before any question.
    const SchoolPlan school = planSchool(settings, groupRowsByClass(selectedRows, classColumn()));
    if (school.boards.isEmpty()) {
        m_prompts.showError(
            this, tr("Aucune classe ne peut être faite :\r%1").arg(school.refused.join(u'\r')));
        return;
    }
    if (!school.refused.isEmpty() &&
        !m_prompts.askYesNo(
            this, tr("Ces classes ne peuvent pas être faites :\r%1\r\rFaire les autres classes ?")
                      .arg(school.refused.join(u'\r'))))
        return;
    if (!namesFromTwoColumnsOrAccepted(settings))
        return;
    if (const QString unpaired = unpairedPhotosMessage(unpairedLines(school)); !unpaired.isEmpty())
        m_prompts.showInformation(this, unpaired);

    const std::optional<BoardTarget> target = askBoardTarget();
    if (!target)
        return;
    const auto& [copies, outputPath, printPaper] = *target;
    m_lastBoardFile = outputPath;
    rememberFolderOf(outputPath);

    m_generating = true;
    m_generationBusy.emplace();
    updateActions();
    // The progress, class by class and photo by photo, where the window's instructions stand.
    QList<int> classEnds; // the cells done when each class is done
    int cells = 0;
    for (const SchoolBoard& board : school.boards)
        classEnds.append(cells += int(board.schoolClass.rows.size()));
    QStringList names;
    for (const SchoolBoard& board : school.boards)
        names.append(board.schoolClass.name);
    m_idleInstructions = m_instructions->text();
    m_generation.start(
        [school, outputPath, copies, printPaper](const JobControl& job) {
            return generateSchool(school, outputPath, copies, generationControl(job, {}),
                                  printPaper);
        },
        [this](const Result<SchoolReport, GenerationFailure>& result) { schoolFinished(result); },
        [this, classEnds, names](int done, int) {
            m_instructions->setText(schoolProgressText(classEnds, names, done));
        });
}

void MainWindow::schoolFinished(const Result<SchoolReport, GenerationFailure>& result) {
    m_instructions->setText(m_idleInstructions);
    m_generationBusy.reset();
    m_generating = false;
    updateActions();
    if (!result) {
        m_prompts.showError(this, result.error().message);
        return;
    }
    if (!result->outputs.isEmpty() &&
        m_prompts.askYesNo(this, savedQuestion(result->unreadablePhotos, result->copiesSkipped))) {
        const BusyCursor busy;
        const QString first = result->outputs.first();
        openOrSay(
            QUrl::fromLocalFile(QFileInfo(first).absoluteFilePath()),
            tr("\rImpossible d'ouvrir le fichier \"%1\".").arg(QDir::toNativeSeparators(first)));
    }
}

void MainWindow::generationFinished(const GenerationResult& result, const QString& outputPath) {
    m_generationBusy.reset();
    m_generating = false;
    updateActions();
    if (!result) {
        m_prompts.showError(this, result.error().message);
        return;
    }
    if (m_prompts.askYesNo(this, savedQuestion(result->unreadablePhotos, result->copiesSkipped))) {
        const BusyCursor busy;
        openOrSay(QUrl::fromLocalFile(QFileInfo(outputPath).absoluteFilePath()),
                  tr("\rImpossible d'ouvrir le fichier \"%1\".")
                      .arg(QDir::toNativeSeparators(outputPath)));
    }
}

} // namespace vizaro
