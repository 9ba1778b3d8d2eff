// The "Cartes…" command of the main window: the cards (or badges) of the selected rows as a
// print PDF, written on a pool thread.
#include "app/mainwindow.h"
#include "board/cardsheet.h"
#include "photoview/previewrefresh.h"
#include "ui/prompts.h"

#include <QPushButton>

namespace vizaro {

namespace {

QString cardsType() {
    return MainWindow::tr("Cartes à imprimer (*.pdf)");
}

QString badgesType() {
    return MainWindow::tr("Badges avec les photos (*.pdf)");
}

FileDialogOptions cardsSaveDialog(const QString& lastFile, const QString& folder) {
    FileDialogOptions options;
    options.title = MainWindow::tr("Enregistrer les cartes");
    options.nameFilters = {cardsType(), badgesType()};
    options.defaultSuffix = QStringLiteral("pdf");
    options.directory = folder;
    options.fileName = lastFile;
    options.confirmOverwrite = true;
    return options;
}

} // namespace

void MainWindow::saveCards() {
    if (m_cardsJob.isRunning())
        return;
    const BoardSettings settings = boardSettings();
    const QList<QStringList> rows = selectedRowsInDisplayOrder();
    if (rows.isEmpty()) {
        m_prompts.showError(this, kNoRowSelectedText);
        return;
    }
    const SaveChoice chosen =
        m_prompts.saveFileChoice(this, cardsSaveDialog(m_lastCardsFile, dialogStartFolder()));
    if (chosen.path.isEmpty())
        return;

    // The people in the list's order; each card's code is "NOM Prénom", the class when the
    // board is made class by class.
    QList<Card> cards =
        cardsOfRows(rows, settings.NameColumn, settings.FirstNameColumn, classColumn());
    // Badges take the photos the board would take: in order, or by name.
    if (chosen.nameFilter == badgesType()) {
        auto badges = withBoardPhotos(std::move(cards), settings, rows);
        if (!badges) {
            m_prompts.showError(this, badges.error().message);
            return;
        }
        cards = std::move(*badges);
    }
    m_lastCardsFile = chosen.path;
    rememberFolderOf(chosen.path);

    m_cardsBusy.emplace();
    m_cardsButton->setEnabled(false);
    const CardSheetLayout layout = cardSheetLayout(CardSheet::Cr80, PaperSize::A4);
    m_cardsJob.start([cards, layout, path = chosen.path](
                         const JobControl& job) { return writeCardsPdf(path, cards, layout, job); },
                     [this](const Result<CardsReport>& written) {
                         m_cardsBusy.reset();
                         m_cardsButton->setEnabled(true);
                         if (!written) {
                             m_prompts.showError(this, written.error().message);
                             return;
                         }
                         QString text = tr("Les cartes ont été enregistrées (%n page(s)).", nullptr,
                                           written->pages);
                         if (!written->unreadablePhotos.isEmpty())
                             text +=
                                 tr("\r\rPhotos illisibles, remplacées par une silhouette :\r%1")
                                     .arg(written->unreadablePhotos.join(u'\r'));
                         m_prompts.showInformation(this, text);
                     });
}

} // namespace vizaro
