// The "&Générer" command of the main window, driven through its button with scripted prompts:
// the order of the questions and boxes, what a cancelled save dialog leaves (nothing), the
// saving error, the success question and the opening of the board; the run in the background
// (the window answers while it draws, a second press is impossible, closing stops it cleanly);
// an output that would replace one of the photos.
#include "app/windowtestfixture.h"
#include "board/boardgeneration.h"
#include "board/imagecodecs.h"
#include "board/outputguard.h"
#include "support/runvizaro.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>
#include <QTreeView>
#include <atomic>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

const QString kCopyQuestion =
    QStringLiteral("\rSouhaitez-vous également créer une copie des images au format NOM.Prénom ?");
const QString kSuccessQuestion =
    QStringLiteral("Trombinoscope correctement enregistré !\r\rSouhaitez-vous l'ouvrir ?");

// A class of two with their two photos, every row selected, a title with blanks around it.
class GenerateButton : public WindowTest {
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
        MainWindow& mainWindow = open();
        chooseRosterFile(roster);
        mainWindow.setPhotoFolder(folder);
        find<QComboBox>("ChampPrenom")->setCurrentIndex(1); // a load picks column 1 for both
        find<QTreeView>("Liste")->selectAll();
        find<QLineEdit>("Titre")->setText(QStringLiteral("  Classe de 5e3 \t"));
        prompts.calls.clear();
    }

    QString out(const QString& name) const {
        return programDir.filePath(QStringLiteral("out/") + name);
    }
    // Presses the button and waits until the run (if one started) has ended and its boxes
    // have been answered.
    void clickGenerate() {
        QAbstractButton* button = find<QAbstractButton>("Generer");
        ASSERT_TRUE(button->isEnabled());
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isGenerating(); }, 20000));
    }
    QList<PromptCall::Kind> kinds() const {
        QList<PromptCall::Kind> all;
        for (const PromptCall& call : prompts.calls)
            all.append(call.kind);
        return all;
    }
};

TEST_F(GenerateButton, CancellingTheSaveDialogWritesNothingNotEvenTheCopiesFolder) {
    prompts.answers.enqueue(true); // copies wanted, then the save dialog is cancelled

    clickGenerate();

    using K = PromptCall::Kind;
    EXPECT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile}));
    EXPECT_EQ(prompts.calls[0].text, kCopyQuestion);
    const FileDialogOptions& dialog = prompts.calls[1].options;
    EXPECT_EQ(dialog.title, QStringLiteral("Choix du fichier à enregistrer"));
    EXPECT_EQ(dialog.nameFilters, (QStringList{"Fichiers PDF (*.pdf)",
                                               "PDF pour impression (*.pdf)", "Images PNG (*.png)",
                                               "Images JPG (*.jpg *.jpeg)", "Images BMP (*.bmp)"}));
    EXPECT_EQ(dialog.defaultSuffix, QStringLiteral("PDF"));
    EXPECT_EQ(dialog.fileName, QStringLiteral("*.pdf"));
    EXPECT_TRUE(dialog.confirmOverwrite);
    EXPECT_EQ(QDir(programDir.path()).entryList({"Copies"}, QDir::Dirs).size(), 0);
    EXPECT_EQ(QDir(out("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);
    EXPECT_TRUE(find("Generer")->isEnabled());
}

TEST_F(GenerateButton, AnOutputThatCannotBeWrittenShowsTheSavingError) {
    prompts.answers.enqueue(false);
    prompts.saveFiles.enqueue(out(QStringLiteral("missing/board.pdf")));

    clickGenerate();

    using K = PromptCall::Kind;
    EXPECT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Error}));
    EXPECT_EQ(prompts.calls.last().text, kSavingErrorMessage);
    EXPECT_TRUE(find("Generer")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(text("Titre"), QStringLiteral("Classe de 5e3")); // trimmed and written back
}

TEST_F(GenerateButton, SuccessAsksThenOpensTheBoardAndTheDialogKeepsItsName) {
    const QString board = out(QStringLiteral("board.png"));
    prompts.answers << true << true; // copies, then open
    prompts.saveFiles.enqueue(board);

    clickGenerate();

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
    clickGenerate();
    EXPECT_EQ(prompts.callsOf(K::SaveFile).value(0).options.fileName, board);
    EXPECT_TRUE(prompts.callsOf(K::Open).isEmpty());
}

// The file type chosen in the save dialog: the print type writes the print PDF (an A4 page in
// points, the names as text), the others the page image, with the same questions either way.
TEST_F(GenerateButton, ThePrintTypeWritesThePrintPdfWithTheSameSteps) {
    const QString printType = QStringLiteral("PDF pour impression (*.pdf)");
    const struct {
        const char* type;
        const char* file;
        const char* mediaBox; // empty: not a PDF
    } cases[] = {
        {"PDF pour impression (*.pdf)", "print.pdf", "/MediaBox [0 0 842.000000 595.000000]"},
        {"PDF pour impression (*.pdf)", "print2.PDF", "/MediaBox [0 0 842.000000 595.000000]"},
        {"Fichiers PDF (*.pdf)", "plain.pdf", "/MediaBox [ 0 0 1400 990 ]"},
        {"", "untold.pdf", "/MediaBox [ 0 0 1400 990 ]"}, // a type the dialog did not report
        // A name given another extension under the print type keeps its extension's format.
        {"PDF pour impression (*.pdf)", "board.png", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        prompts.calls.clear();
        const QString board = out(QString::fromLatin1(c.file));
        prompts.answers << false << false; // no copies, do not open
        prompts.saveFiles.enqueue(board);
        prompts.saveFilters.enqueue(QString::fromLatin1(c.type));

        clickGenerate();

        using K = PromptCall::Kind;
        ASSERT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Question}));
        EXPECT_EQ(prompts.calls[2].text, kSuccessQuestion);
        QFile written(board);
        ASSERT_TRUE(written.open(QIODevice::ReadOnly));
        const QByteArray bytes = written.readAll();
        if (*c.mediaBox == 0) {
            EXPECT_EQ(QImage(board).size(), QSize(1400, 990));
            continue;
        }
        EXPECT_TRUE(bytes.startsWith("%PDF-"));
        EXPECT_TRUE(bytes.contains(c.mediaBox));
        // Only the print PDF has fonts of its own.
        EXPECT_EQ(bytes.contains("/FontFile2"), QString::fromLatin1(c.type) == printType);
    }
}

TEST_F(GenerateButton, RefusalsComeBeforeAnyQuestion) {
    openShown();
    // open() made a new window: load the class again.
    chooseRosterFile(programDir.filePath(QStringLiteral("classe.csv")));
    window->setPhotoFolder(programDir.filePath(QStringLiteral("photos")));
    auto* list = find<QTreeView>("Liste");
    list->selectionModel()->select(list->model()->index(0, 0),
                                   QItemSelectionModel::Select | QItemSelectionModel::Rows);
    prompts.calls.clear();

    clickGenerate(); // one row, two photos
    ASSERT_EQ(prompts.calls.size(), 1);
    EXPECT_EQ(prompts.calls[0].kind, PromptCall::Kind::Error);
    EXPECT_EQ(prompts.calls[0].text, photoCountMessage(1, 2));

    list->selectAll();
    find<QLineEdit>("Ratio")->setText(QStringLiteral("5,01"));
    find<QAbstractButton>("Generer")->setFocus();
    prompts.calls.clear();
    clickGenerate();
    ASSERT_EQ(prompts.calls.size(), 1);
    EXPECT_EQ(prompts.calls[0].text, kRatioRangeMessage);
    EXPECT_TRUE(find("Ratio")->hasFocus());
}

// The run is held on its first cell until the test lets it go: meanwhile the window answers.
TEST_F(GenerateButton, TheWindowAnswersWhileTheBoardIsDrawnAndASecondPressIsImpossible) {
    QSemaphore release;
    std::atomic<bool> holding = false;
    std::atomic<int> steps = 0;
    window->setGenerationStepHook([&](int, int) {
        ++steps;
        if (!holding.exchange(true))
            release.tryAcquire(1, 10000); // never for ever, should the run block the window
    });
    prompts.answers << false << false;
    prompts.saveFiles.enqueue(out(QStringLiteral("board.png")));

    find<QAbstractButton>("Generer")->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return holding.load(); }, 10000));
    bool answered = false;
    QMetaObject::invokeMethod(
        window.get(), [&] { answered = true; }, Qt::QueuedConnection);
    EXPECT_TRUE(QTest::qWaitFor([&] { return answered; }, 3000));

    EXPECT_TRUE(window->isGenerating());
    EXPECT_FALSE(find("Generer")->isEnabled());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::BusyCursor);
    EXPECT_EQ(text("Titre"), QStringLiteral("Classe de 5e3")); // written back at the start
    EXPECT_FALSE(find("Photos_Outils")->isEnabled());          // the photo tools wait for the run
    // A second press, even one that reaches the command, starts nothing and asks nothing.
    find<QAbstractButton>("Generer")->click();
    window->startGeneration();
    using K = PromptCall::Kind;
    EXPECT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile}));

    release.release();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isGenerating(); }, 20000));
    EXPECT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Question}));
    EXPECT_EQ(prompts.calls.last().text, kSuccessQuestion);
    EXPECT_EQ(steps.load(), 2);
    EXPECT_EQ(QImage(out(QStringLiteral("board.png"))).size(), QSize(1400, 990));
    EXPECT_TRUE(find("Generer")->isEnabled());
    EXPECT_TRUE(find("Photos_Outils")->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Closing the window while the board is drawn stops the run: no board file, no box, no wait
// for the end of the drawing.
TEST_F(GenerateButton, ClosingTheWindowDuringARunStopsItAndWritesNothing) {
    struct Case {
        const char* output;
        bool copies;
    };
    window->show();
    for (const Case& c : {Case{"board.pdf", false}, Case{"board.png", true}}) {
        SCOPED_TRACE(c.output);
        std::atomic<int> steps = 0;
        window->setGenerationStepHook([&](int, int) {
            ++steps;
            QThread::msleep(300); // a long cell
        });
        prompts.calls.clear();
        prompts.answers << c.copies;
        prompts.saveFiles.enqueue(out(QString::fromLatin1(c.output)));

        find<QAbstractButton>("Generer")->click();
        ASSERT_TRUE(QTest::qWaitFor([&] { return steps.load() >= 1; }, 10000));
        QElapsedTimer closing;
        closing.start();
        window->close();
        EXPECT_LT(closing.elapsed(), 5000);

        EXPECT_FALSE(window->isGenerating());
        // Whatever the run might still have queued is delivered now.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        EXPECT_FALSE(QFile::exists(out(QString::fromLatin1(c.output))));
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        using K = PromptCall::Kind;
        EXPECT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile}));
        EXPECT_LE(steps.load(), 2);
        window->show(); // the same window again, for the next case
        find<QTreeView>("Liste")->selectAll();
    }
}

// The save dialog only asks before replacing a file: the board never replaces one of its photos.
TEST_F(GenerateButton, AnOutputNamingOneOfThePhotosIsRefusedBeforeAnythingIsDrawn) {
    const QString photo = programDir.filePath(QStringLiteral("photos/eleve2.jpg"));
    const QByteArray before = [&] {
        QFile file(photo);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    std::atomic<int> steps = 0;
    window->setGenerationStepHook([&](int, int) { ++steps; });
    prompts.answers << true;
    prompts.saveFiles.enqueue(photo);

    clickGenerate();

    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Error}));
    EXPECT_EQ(prompts.calls.last().text, kOutputIsPhotoMessage);
    EXPECT_EQ(steps.load(), 0);
    QFile file(photo);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    EXPECT_FALSE(QDir(programDir.filePath(QStringLiteral("photos/Copies"))).exists());
    EXPECT_EQ(text("Titre"), QStringLiteral("  Classe de 5e3 \t")); // no run: nothing written back
    EXPECT_TRUE(find("Generer")->isEnabled());

    // The dialog does not offer the refused name again.
    prompts.calls.clear();
    prompts.answers << false;
    clickGenerate();
    EXPECT_NE(prompts.callsOf(K::SaveFile).value(0).options.fileName, photo);
}

// The board is saved but the desktop cannot open it: the user is told, in French.
TEST_F(GenerateButton, ABoardTheDesktopCannotOpenIsReported) {
    const QString board = out(QStringLiteral("board.bmp"));
    prompts.desktopOpens = false;
    prompts.answers << false << true;
    prompts.saveFiles.enqueue(board);

    clickGenerate();

    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Question, K::Open, K::Error}));
    EXPECT_EQ(prompts.calls.last().text,
              QStringLiteral("\rImpossible d'ouvrir le fichier \"%1\".").arg(board));
    EXPECT_TRUE(QFile::exists(board));
}

} // namespace

// "Associer les photos par nom": the photos' names decide, not their order; before any other
// question the window says who has no photo and which photo no one took, and the board is
// made with the placeholder although there are more photos than rows.
TEST_F(GenerateButton, PairedByNameTheWindowSaysWhoAndWhatIsLeftOverBeforeSaving) {
    const QString folder = programDir.filePath(QStringLiteral("photos"));
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::darkYellow);
    for (const char* name : {"Zoé Martin.jpg", "IMG_0042.jpg"})
        ASSERT_TRUE(encodeJpegFile(photo, folder + u'/' + QString::fromUtf8(name), 90));
    find<QCheckBox>("AssocierParNom")->setChecked(true);
    const QString board = out(QStringLiteral("board.png"));
    prompts.answers << true << false; // copies, then do not open
    prompts.saveFiles.enqueue(board);

    clickGenerate();

    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), (QList<K>{K::Information, K::Question, K::SaveFile, K::Question}));
    EXPECT_EQ(prompts.calls[0].text,
              QStringLiteral("Photos associées par nom :\rSans photo : DUPONT Jean\r"
                             "Photo sans personne : eleve1.jpg\rPhoto sans personne : "
                             "eleve2.jpg\rPhoto sans personne : IMG_0042.jpg"));
    EXPECT_EQ(QImage(board).size(), QSize(1400, 990));
    EXPECT_EQ(QDir(out(QStringLiteral("Copies"))).entryList(QDir::Files),
              QStringList{QStringLiteral("MARTIN.Zoé.jpg")});
}

// With a class column, "&Générer" makes a board per class (photos from each class's
// sub-folder) into one PDF, and the preview shows the class of the first selected row.
TEST_F(GenerateButton, WithAClassColumnEveryClassHasItsPage) {
    const QString folder = programDir.filePath(QStringLiteral("ecole"));
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    for (const char* name : {"5e1/a.jpg", "5e1/b.jpg", "5e2/c.jpg"}) {
        QDir().mkpath(QFileInfo(folder + u'/' + QLatin1String(name)).path());
        ASSERT_TRUE(encodeJpegFile(photo, folder + u'/' + QLatin1String(name), 90));
    }
    chooseRosterFile(writeFile(programDir.path(), QStringLiteral("ecole.csv"),
                               "MARTIN;Zoé;5e2\nDUPONT;Jean;5e1\nLEROY;Paul;5e1\n"));
    window->setPhotoFolder(folder);
    find<QComboBox>("ChampPrenom")->setCurrentIndex(1);
    find<QComboBox>("ChampClasse")->setCurrentIndex(3); // after "Aucune", the third column
    find<QTreeView>("Liste")->selectAll();
    EXPECT_EQ(window->classColumn(), 2);
    const PreviewInputs preview = window->previewInputs();
    EXPECT_EQ(preview.settings.Title, QStringLiteral("Classe de 5e3 – 5e1")) << "DUPONT first";
    EXPECT_EQ(preview.rows.size(), 2);
    EXPECT_EQ(preview.settings.PhotoFolder, folder + QStringLiteral("/5e1"));

    const QString board = out(QStringLiteral("ecole.pdf"));
    const QString instructions = text("Infos");
    prompts.calls.clear();
    prompts.answers << false << false; // no copies, do not open
    prompts.saveFiles.enqueue(board);
    clickGenerate();

    using K = PromptCall::Kind;
    EXPECT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Question}));
    QFile pdf(board);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.readAll().contains("/Count 2 >>")) << "two pages";
    EXPECT_EQ(text("Infos"), instructions) << "the instructions come back after the run";
}

// Both names read from one column (the choice right after a load) would print every name twice:
// "&Générer" asks first, and a "no" leaves everything as it was.
TEST_F(GenerateButton, BothNamesFromOneColumnAreQuestionedBeforeAnything) {
    find<QComboBox>("ChampPrenom")->setCurrentIndex(0);
    prompts.answers << false;
    clickGenerate();
    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), (QList<K>{K::Question}));
    EXPECT_EQ(prompts.calls[0].text,
              QStringLiteral("Les noms et les prénoms sont lus dans la même colonne (champ 1) : "
                             "chaque case portera deux fois le même texte.\r\rGénérer le "
                             "trombinoscope quand même ?"));
    EXPECT_EQ(QDir(out("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), 0);

    // Asked again, the answer "yes" goes on as usual; with first names ignored nothing is asked.
    prompts.calls.clear();
    prompts.answers << true << false;
    clickGenerate();
    EXPECT_EQ(kinds(), (QList<K>{K::Question, K::Question, K::SaveFile}));
    prompts.calls.clear();
    find<QCheckBox>("ChampPrenom_Ignorer")->setChecked(true);
    prompts.answers << false;
    clickGenerate();
    EXPECT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile}));
    EXPECT_EQ(prompts.calls[0].text, kCopyQuestion);
}

// A photo that cannot be read leaves its cell empty; the question after saving names it, as the
// command line does, instead of a plain "correctement enregistré".
TEST_F(GenerateButton, TheMessageAfterSavingNamesThePhotosThatCouldNotBeRead) {
    writeFile(programDir.filePath(QStringLiteral("photos")), QStringLiteral("eleve2.jpg"), {});
    prompts.answers << false << false;
    prompts.saveFiles.enqueue(out(QStringLiteral("board.png")));
    clickGenerate();
    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Question}));
    EXPECT_EQ(prompts.calls[2].text,
              QStringLiteral("Trombinoscope enregistré, mais incomplet :\rCette photo n'a pas pu "
                             "être lue ; sa case reste sans photo :\releve2.jpg\r\rSouhaitez-vous "
                             "l'ouvrir ?"));
    EXPECT_EQ(QImage(out(QStringLiteral("board.png"))).size(), QSize(1400, 990));
}

// A school paired by name: before saving, the window lists what the command line lists, class by
// class: who has no photo, the photos of a class's folder no one took, those of the shared folder.
TEST_F(GenerateButton, ASchoolPairedByNameIsToldAsTheCommandLineTellsIt) {
    const QString folder = programDir.filePath(QStringLiteral("ecole"));
    QImage photo(30, 40, QImage::Format_RGB32);
    photo.fill(Qt::darkCyan);
    for (const char* name :
         {"5e1/DUPONT Jean.jpg", "5e1/IMG_7.jpg", "MARTIN Zoé.jpg", "IMG_9.jpg"}) {
        const QString path = folder + u'/' + QString::fromUtf8(name);
        QDir().mkpath(QFileInfo(path).path());
        ASSERT_TRUE(encodeJpegFile(photo, path, 90));
    }
    const QString roster = writeFile(programDir.path(), QStringLiteral("ecole.csv"),
                                     "MARTIN;Zoé;5e2\nDUPONT;Jean;5e1\nLEROY;Paul;5e1\n");
    chooseRosterFile(roster);
    window->setPhotoFolder(folder);
    find<QComboBox>("ChampPrenom")->setCurrentIndex(1);
    find<QComboBox>("ChampClasse")->setCurrentIndex(3);
    find<QCheckBox>("AssocierParNom")->setChecked(true);
    find<QTreeView>("Liste")->selectAll();
    prompts.calls.clear();
    clickGenerate(); // the copies question answered "no", the save dialog cancelled
    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), (QList<K>{K::Information, K::Question, K::SaveFile}));
    const QStringList expected{QStringLiteral("5e1 : sans photo : LEROY Paul"),
                               QStringLiteral("5e1 : photo sans personne : IMG_7.jpg"),
                               QStringLiteral("Photo sans personne : IMG_9.jpg")};
    EXPECT_EQ(prompts.calls[0].text,
              QStringLiteral("Photos associées par nom :\r") + expected.join(u'\r'));

    if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
        GTEST_SKIP() << "VIZARO_BINARY is not set";
    const RunResult run = runVizaro({"generate", "--roster", roster, "--photos", folder,
                                     "--group-by", "3", "--pair-by-name", "--dry-run"});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.err.split(u'\n', Qt::SkipEmptyParts), expected);
}
