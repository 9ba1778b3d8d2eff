// The "Cartes…" button of the main window: the cards of the selected rows in the list's order,
// badges with the photos the board would take, written on a pool thread; refusals said first.
#include "app/windowtestfixture.h"
#include "board/cardsheet.h"
#include "photoview/previewrefresh.h"
#include "support/tools.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QTreeView>

namespace vizaro::testing {
namespace {

class CardsButton : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        photos = programDir.filePath(QStringLiteral("photos"));
        ASSERT_TRUE(QDir().mkpath(photos));
        open();
        chooseRosterFile(writeFile(programDir.path(), QStringLiteral("classe.csv"),
                                   "MARTIN;Zoé\nDUPONT;Jean\nBLANC;Léo\n"));
        window->setPhotoFolder(photos);
        find<QComboBox>("ChampPrenom")->setCurrentIndex(1);
        output = programDir.filePath(QStringLiteral("cartes.pdf"));
    }

    void addPhoto(const QString& name) {
        QImage photo(300, 400, QImage::Format_RGB32);
        photo.fill(Qt::darkCyan);
        ASSERT_TRUE(photo.save(QDir(photos).filePath(name)));
    }

    // Clicks "Cartes…" with the save dialog answering `path` and `type`, and waits until the
    // cards are written (the button is enabled again).
    void saveCardsAs(const QString& path, const QString& type) {
        prompts.saveFiles.enqueue(path);
        prompts.saveFilters.enqueue(type);
        auto* button = find<QAbstractButton>("Cartes");
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->isEnabled(); }, 60000));
    }

    QString pdfText(const QString& path) {
        return QString::fromUtf8(
            runTool(QStringLiteral("pdftotext"), {path, QStringLiteral("-")}).output);
    }

    QString photos;
    QString output;
};

TEST_F(CardsButton, WritesTheSelectedRowsInTheListsOrder) {
    find<QTreeView>("Liste")->selectAll();
    saveCardsAs(output, QStringLiteral("Cartes à imprimer (*.pdf)"));
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Information).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Information)[0].text,
              QStringLiteral("Les cartes ont été enregistrées (1 page(s))."));
    // The list is sorted by family name, as the board takes it.
    const QString text = pdfText(output).simplified();
    const qsizetype blanc = text.indexOf(QStringLiteral("BLANC"));
    const qsizetype dupont = text.indexOf(QStringLiteral("DUPONT"));
    const qsizetype martin = text.indexOf(QStringLiteral("MARTIN"));
    EXPECT_TRUE(blanc >= 0 && blanc < dupont && dupont < martin) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Zoé"))) << text.toStdString();
}

TEST_F(CardsButton, BadgesTakeThePhotosTheBoardWouldTake) {
    find<QTreeView>("Liste")->selectAll();
    addPhoto(QStringLiteral("1.jpg"));
    // In order, one photo for three rows: the board's refusal, before any file is written.
    saveCardsAs(output, QStringLiteral("Badges avec les photos (*.pdf)"));
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Error).size(), 1);
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error)[0].text.contains(u'3'));
    EXPECT_FALSE(QFileInfo::exists(output));
    addPhoto(QStringLiteral("2.jpg"));
    addPhoto(QStringLiteral("3.jpg"));
    window->setPhotoFolder(programDir.path());
    window->setPhotoFolder(photos); // recounted
    saveCardsAs(output, QStringLiteral("Badges avec les photos (*.pdf)"));
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Information).size(), 1);
    EXPECT_TRUE(QFileInfo(output).size() > 0);
}

TEST_F(CardsButton, AsksForNothingWithoutASelectionAndWritesNothingWhenCancelled) {
    find<QAbstractButton>("Cartes")->click();
    ASSERT_EQ(prompts.callsOf(PromptCall::Kind::Error).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Error)[0].text, kNoRowSelectedText.toString());
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::SaveFile).isEmpty());

    find<QTreeView>("Liste")->selectAll();
    find<QAbstractButton>("Cartes")->click(); // the dialog cancelled
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::SaveFile).size(), 1);
    EXPECT_TRUE(QDir(programDir.path()).entryList({QStringLiteral("*.pdf")}).isEmpty());
    EXPECT_TRUE(find<QAbstractButton>("Cartes")->isEnabled());
}

} // namespace
} // namespace vizaro::testing
