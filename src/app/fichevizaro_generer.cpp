// The "&Générer" command of the main window: the questions and boxes around the board pipeline.
#include "app/busycursor.h"
#include "app/fichevizaro.h"
#include "app/prompts.h"
#include "board/boardgeneration.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <optional>

namespace vizaro {

namespace {

const QString kCopyQuestion =
    QStringLiteral("\rSouhaitez-vous également créer une copie des images au format NOM.Prénom ?");
const QString kSuccessQuestion =
    QStringLiteral("Trombinoscope correctement enregistré !\r\rSouhaitez-vous l'ouvrir ?");

FileDialogOptions boardSaveDialog(const QString& lastFileName) {
    FileDialogOptions options;
    options.title = QStringLiteral("Choix du fichier à enregistrer");
    options.nameFilters = {
        QStringLiteral("Fichiers PDF (*.pdf)"),
        QStringLiteral("Images PNG (*.png)"),
        QStringLiteral("Images JPG (*.jpg *.jpeg)"),
        QStringLiteral("Images BMP (*.bmp)"),
    };
    options.defaultSuffix = QStringLiteral("PDF");
    options.fileName = lastFileName.isEmpty() ? QStringLiteral("*.pdf") : lastFileName;
    options.confirmOverwrite = true;
    return options;
}

} // namespace

void TFicheVizaro::GenererClick() {
    // The parameters as they are when the button is pressed.
    const BoardSettings settings = boardSettings();
    const QList<QStringList> selectedRows = selectedRowsInDisplayOrder();

    // Ratio, photo list and count, before any question.
    const auto plan = prepareGeneration(settings, int(selectedRows.size()));
    if (!plan) {
        m_prompts.showError(this, plan.error().message);
        if (plan.error().refusal == Refusal::Ratio)
            m_ratio->setFocus();
        return;
    }

    const bool copies = m_prompts.askYesNo(this, kCopyQuestion);
    const QString outputPath = m_prompts.saveFileName(this, boardSaveDialog(m_lastBoardFile));
    if (outputPath.isEmpty())
        return;
    m_lastBoardFile = outputPath;

    // Busy: the button repaints disabled once, the trimmed texts go back into their fields.
    std::optional<GenerationResult> result;
    {
        m_generer->setEnabled(false);
        QCoreApplication::processEvents();
        const BusyCursor busy;
        m_titre->setText(trimLowCodes(m_titre->text()));
        m_sousTitre->setText(trimLowCodes(m_sousTitre->text()));
        result = generateBoard(settings, *plan, selectedRows, outputPath, copies);
        m_generer->setEnabled(selectedCount() > 0);
    }
    if (!*result) {
        m_prompts.showError(this, result->error().message);
        return;
    }

    QCoreApplication::processEvents();
    if (m_prompts.askYesNo(this, kSuccessQuestion)) {
        const BusyCursor busy;
        m_prompts.openWithDesktop(QUrl::fromLocalFile(QFileInfo(outputPath).absoluteFilePath()));
    }
}

} // namespace vizaro
