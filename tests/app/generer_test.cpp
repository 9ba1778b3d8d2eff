// The "&Générer" command of the main window, driven through its button with scripted prompts:
// the order of the questions and boxes, what a cancelled save dialog leaves (nothing), the
// saving error, the success question and the opening of the board.
#include "app/windowtestfixture.h"
#include "board/boardgeneration.h"
#include "board/imagecodecs.h"

#include <QApplication>
#include <QComboBox>
#include <QTreeView>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

const QString kCopyQuestion =
    QStringLiteral("\rSouhaitez-vous également créer une copie des images au format NOM.Prénom ?");
const QString kSuccessQuestion =
    QStringLiteral("Trombinoscope correctement enregistré !\r\rSouhaitez-vous l'ouvrir ?");

// A class of two with their two photos, every row selected, a title with blanks around it.
class Generer : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        const QString folder = programDir.filePath(QStringLiteral("photos"));
        QDir().mkpath(folder);
        QDir().mkpath(programDir.filePath(QStringLiteral("out")));
        QImage photo(30, 40, QImage::Format_RGB32);
        photo.fill(Qt::darkYellow);
        for (const char* name : {"eleve1.jpg", "eleve2.jpg"})
            ASSERT_TRUE(encodeJpegFile(photo, folder + u'/' + QLatin1String(name), 90));
        const QString roster =
            writeFile(programDir.path(), QStringLiteral("classe.csv"), "MARTIN;Zoé\nDUPONT;Jean\n");
        TFicheVizaro& fiche = open();
        chooseRosterFile(roster);
        fiche.setPhotoFolder(folder);
        find<QComboBox>("ChampPrenom")->setCurrentIndex(1); // a load picks column 1 for both
        find<QTreeView>("Liste")->selectAll();
        find<QLineEdit>("Titre")->setText(QStringLiteral("  Classe de 5e3 \t"));
        prompts.calls.clear();
    }

    QString out(const QString& name) const {
        return programDir.filePath(QStringLiteral("out/") + name);
    }
    void clickGenerer() {
        QAbstractButton* button = find<QAbstractButton>("Generer");
        ASSERT_TRUE(button->isEnabled());
        button->click();
    }
    QList<PromptCall::Kind> kinds() const {
        QList<PromptCall::Kind> all;
        for (const PromptCall& call : prompts.calls)
            all.append(call.kind);
        return all;
    }
};

TEST_F(Generer, CancellingTheSaveDialogWritesNothingNotEvenTheCopiesFolder) {
    prompts.answers.enqueue(true); // copies wanted, then the save dialog is cancelled

    clickGenerer();

    using K = PromptCall::Kind;
    EXPECT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile}));
    EXPECT_EQ(prompts.calls[0].text, kCopyQuestion);
    const FileDialogOptions& dialog = prompts.calls[1].options;
    EXPECT_EQ(dialog.title, QStringLiteral("Choix du fichier à enregistrer"));
    EXPECT_EQ(dialog.nameFilters, (QStringList{"Fichiers PDF (*.pdf)", "Images PNG (*.png)",
                                               "Images JPG (*.jpg *.jpeg)", "Images BMP (*.bmp)"}));
    EXPECT_EQ(dialog.defaultSuffix, QStringLiteral("PDF"));
    EXPECT_EQ(dialog.fileName, QStringLiteral("*.pdf"));
    EXPECT_TRUE(dialog.confirmOverwrite);
    EXPECT_EQ(QDir(programDir.path()).entryList({"Copies"}, QDir::Dirs).size(), 0);
    EXPECT_EQ(QDir(out("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
    EXPECT_TRUE(find("Generer")->isEnabled());
}

TEST_F(Generer, AnOutputThatCannotBeWrittenShowsTheSavingError) {
    prompts.answers.enqueue(false);
    prompts.saveFiles.enqueue(out(QStringLiteral("missing/board.pdf")));

    clickGenerer();

    using K = PromptCall::Kind;
    EXPECT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Error}));
    EXPECT_EQ(prompts.calls.last().text, kSavingErrorMessage);
    EXPECT_TRUE(find("Generer")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(text("Titre"), QStringLiteral("Classe de 5e3")); // trimmed and written back
}

TEST_F(Generer, SuccessAsksThenOpensTheBoardAndTheDialogKeepsItsName) {
    const QString board = out(QStringLiteral("board.png"));
    prompts.answers << true << true; // copies, then open
    prompts.saveFiles.enqueue(board);

    clickGenerer();

    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Question, K::Open}));
    EXPECT_EQ(prompts.calls[2].text, kSuccessQuestion);
    EXPECT_EQ(prompts.calls[3].url, QUrl::fromLocalFile(board));
    EXPECT_EQ(QImage(board).size(), QSize(1400, 990));
    // Sorted list (DUPONT, MARTIN) paired with eleve1, eleve2.
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("Copies/DUPONT.Jean.jpg"))));
    EXPECT_TRUE(QFile::exists(out(QStringLiteral("Copies/MARTIN.Zoé.jpg"))));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // A second run: no to the question of opening; the dialog offers the last name.
    prompts.calls.clear();
    prompts.answers << false << false;
    clickGenerer();
    EXPECT_EQ(prompts.callsOf(K::SaveFile).value(0).options.fileName, board);
    EXPECT_TRUE(prompts.callsOf(K::Open).isEmpty());
}

TEST_F(Generer, RefusalsComeBeforeAnyQuestion) {
    openShown();
    // open() made a new window: load the class again.
    chooseRosterFile(programDir.filePath(QStringLiteral("classe.csv")));
    window->setPhotoFolder(programDir.filePath(QStringLiteral("photos")));
    auto* list = find<QTreeView>("Liste");
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompts.calls.clear();

    clickGenerer(); // one row, two photos
    ASSERT_EQ(prompts.calls.size(), 1);
    EXPECT_EQ(prompts.calls[0].kind, PromptCall::Kind::Error);
    EXPECT_EQ(prompts.calls[0].text, photoCountMessage(1, 2));

    list->selectAll();
    find<QLineEdit>("Ratio")->setText(QStringLiteral("5,01"));
    find<QAbstractButton>("Generer")->setFocus();
    prompts.calls.clear();
    clickGenerer();
    ASSERT_EQ(prompts.calls.size(), 1);
    EXPECT_EQ(prompts.calls[0].text, kRatioRangeMessage);
    EXPECT_TRUE(find("Ratio")->hasFocus());
}

} // namespace
