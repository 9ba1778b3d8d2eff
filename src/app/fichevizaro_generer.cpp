// The "&Générer" command of the main window: the questions and boxes around the board pipeline,
// which itself runs in the background while the window stays alive.
#include "app/fichevizaro.h"
#include "board/boardgeneration.h"
#include "board/outputguard.h"
#include "roster/nativenames.h"
#include "ui/prompts.h"

#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QUrl>

namespace vizaro {

namespace {

const QString kCopyQuestion =
    QStringLiteral("\rSouhaitez-vous également créer une copie des images au format NOM.Prénom ?");
// The second file type of the save dialog: the board for print instead of the page image.
const QString kPrintPdfType = QStringLiteral("PDF pour impression (*.pdf)");
const QString kSuccessQuestion =
    QStringLiteral("Trombinoscope correctement enregistré !\r\rSouhaitez-vous l'ouvrir ?");

FileDialogOptions boardSaveDialog(const QString& lastFileName, const QString& startFolder) {
    FileDialogOptions options;
    options.title = QStringLiteral("Choix du fichier à enregistrer");
    options.nameFilters = {
        QStringLiteral("Fichiers PDF (*.pdf)"), kPrintPdfType,
        QStringLiteral("Images PNG (*.png)"),   QStringLiteral("Images JPG (*.jpg *.jpeg)"),
        QStringLiteral("Images BMP (*.bmp)"),
    };
    options.defaultSuffix = QStringLiteral("PDF");
    options.directory = lastFileName.isEmpty() ? startFolder : QFileInfo(lastFileName).path();
    options.fileName = lastFileName.isEmpty() ? QStringLiteral("*.pdf") : lastFileName;
    options.confirmOverwrite = true;
    return options;
}

// The people without a photo and the photos without a person of a plan paired by name, one a
// line; empty when there are none.
QString unpairedPhotosMessage(const GenerationPlan& plan) {
    if (plan.peopleWithoutPhoto.isEmpty() && plan.photosWithoutPerson.isEmpty())
        return {};
    QStringList lines{QStringLiteral("Photos associées par nom :")};
    for (const QString& person : plan.peopleWithoutPhoto)
        lines.append(QStringLiteral("Sans photo : %1").arg(person));
    for (const QString& photo : plan.photosWithoutPerson)
        lines.append(QStringLiteral("Photo sans personne : %1").arg(displayName(photo)));
    return lines.join(u'\r');
}

} // namespace

void TFicheVizaro::GenererClick() {
    if (m_generating)
        return; // the button is disabled; a queued second press finds the run going
    // The parameters as they are when the button is pressed; the run works on these copies.
    const BoardSettings settings = boardSettings();
    const QList<QStringList> selectedRows = selectedRowsInDisplayOrder();

    // Ratio, photo list and count, before any question.
    const auto plan = planGeneration(settings, selectedRows);
    if (!plan) {
        m_prompts.showError(this, plan.error().message);
        if (plan.error().refusal == Refusal::Ratio)
            m_ratio->setFocus();
        return;
    }

    // Paired by name, who gets a silhouette and which photos stay out are said before saving.
    if (const QString unpaired = unpairedPhotosMessage(*plan); !unpaired.isEmpty())
        m_prompts.showInformation(this, unpaired);

    const bool copies = m_prompts.askYesNo(this, kCopyQuestion);
    const SaveChoice chosen =
        m_prompts.saveFileChoice(this, boardSaveDialog(m_lastBoardFile, dialogStartFolder()));
    const QString outputPath = chosen.path;
    if (outputPath.isEmpty())
        return;
    // The print type writes the print PDF; a name given another extension in it keeps the
    // format of its extension, as with every other type.
    const std::optional<PaperSize> printPaper =
        chosen.nameFilter == kPrintPdfType &&
                QFileInfo(outputPath).suffix().compare(u"pdf", Qt::CaseInsensitive) == 0
            ? std::optional(PaperSize::A4)
            : std::nullopt;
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
    m_titre->setText(trimLowCodes(m_titre->text()));
    m_sousTitre->setText(trimLowCodes(m_sousTitre->text()));

    m_generation.start(
        [settings, plan = *plan, selectedRows, outputPath, copies, printPaper,
         hook = m_generationStepHook](const JobControl& job) {
            GenerationControl control;
            control.progress = [&job, &hook](int done, int total) {
                job.progress(done, total);
                if (hook)
                    hook(done, total);
            };
            control.isCancelled = [&job] { return job.isCancelled(); };
            return generateBoard(settings, plan, selectedRows, outputPath, copies, control,
                                 printPaper);
        },
        [this, outputPath](const GenerationResult& result) {
            generationFinished(result, outputPath);
        });
}

void TFicheVizaro::generationFinished(const GenerationResult& result, const QString& outputPath) {
    m_generationBusy.reset();
    m_generating = false;
    updateActions();
    if (!result) {
        m_prompts.showError(this, result.error().message);
        return;
    }
    if (m_prompts.askYesNo(this, kSuccessQuestion)) {
        const BusyCursor busy;
        openOrSay(QUrl::fromLocalFile(QFileInfo(outputPath).absoluteFilePath()),
                  QStringLiteral("\rImpossible d'ouvrir le fichier \"%1\".")
                      .arg(QDir::toNativeSeparators(outputPath)));
    }
}

} // namespace vizaro
