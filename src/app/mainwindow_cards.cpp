// The "Cartes…" command of the main window: the cards (or badges) of the selected rows as a
// print PDF, written on a pool thread.
#include "app/mainwindow.h"
#include "board/cardsheet.h"
#include "photoview/previewrefresh.h"
#include "roster/textrules.h"
#include "ui/prompts.h"

#include <QDir>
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
    QList<Card> cards;
    for (const QStringList& fields : rows) {
        Card card;
        card.familyName = trimLowCodes(rowField(fields, settings.NameColumn));
        card.firstName = trimLowCodes(rowField(fields, settings.FirstNameColumn));
        card.group = classColumn() >= 0 ? trimLowCodes(rowField(fields, classColumn())) : QString();
        card.code = (card.familyName + u' ' + card.firstName).trimmed();
        cards.append(card);
    }
    // Badges take the photos the board would take: in order, or by name.
    if (chosen.nameFilter == badgesType()) {
        const auto plan = planGeneration(settings, rows);
        if (!plan) {
            m_prompts.showError(this, plan.error().message);
            return;
        }
        const QList<PhotoPairing> pairs = pairPhotos(settings, plan->photoFiles, rows);
        for (qsizetype i = 0; i < cards.size(); ++i) {
            cards[i].badge = true;
            if (i < pairs.size() && !pairs[i].photoFile.isEmpty())
                cards[i].photoPath = QDir(settings.PhotoFolder).filePath(pairs[i].photoFile);
        }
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
