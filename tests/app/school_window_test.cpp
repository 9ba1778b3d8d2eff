// A whole school from the main window: with a class column chosen, "&Générer" makes a board per
// class from each class's sub-folder (one image file per class beside the name chosen, or one
// PDF with a page per class), names the classes that cannot be made and asks whether to make the
// others, and ends with the question of opening what was written.
#include "app/windowtestfixture.h"
#include "board/boardgeneration.h"
#include "board/imagecodecs.h"
#include "support/files.h"

#include <QComboBox>
#include <QTreeView>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

const QString kCopyQuestion =
    QStringLiteral("\rSouhaitez-vous également créer une copie des images au format NOM.Prénom ?");
const QString kSuccessQuestion =
    QStringLiteral("Trombinoscope correctement enregistré !\r\rSouhaitez-vous l'ouvrir ?");

// A school of two classes, 5e1 (two pupils) and 5e2 (one), each with its sub-folder of photos;
// the roster's third column is the class, a fourth row's class (6e1) has no photos.
class SchoolWindow : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        folder = programDir.filePath(QStringLiteral("ecole"));
        QDir().mkpath(programDir.filePath(QStringLiteral("out")));
        const struct {
            const char* name;
            QRgb colour;
        } photos[] = {{"5e1/a.jpg", qRgb(200, 40, 40)},
                      {"5e1/b.jpg", qRgb(40, 200, 40)},
                      {"5e2/c.jpg", qRgb(40, 40, 200)}};
        for (const auto& photo : photos) {
            const QString path = folder + u'/' + QLatin1String(photo.name);
            QDir().mkpath(QFileInfo(path).path());
            QImage picture(30, 40, QImage::Format_RGB32);
            picture.fill(photo.colour);
            ASSERT_TRUE(encodeJpegFile(picture, path, 90));
        }
        open();
    }

    // Loads `rows` as the roster, the class column chosen, every row selected.
    void loadSchool(const QByteArray& rows) {
        chooseRosterFile(writeFile(programDir.path(), QStringLiteral("ecole.csv"), rows));
        window->setPhotoFolder(folder);
        find<QComboBox>("ChampPrenom")->setCurrentIndex(1);
        find<QComboBox>("ChampClasse")->setCurrentIndex(3); // after "Aucune", the third column
        find<QTreeView>("Liste")->selectAll();
        ASSERT_EQ(window->classColumn(), 2);
        prompts.calls.clear();
    }

    QString out(const QString& name) const {
        return programDir.filePath(QStringLiteral("out/") + name);
    }
    QStringList written() const { return QDir(out(QString())).entryList(QDir::Files, QDir::Name); }

    // Presses the button and waits until the run (if one started) has ended.
    void clickGenerate() {
        QAbstractButton* button = find<QAbstractButton>("Generer");
        ASSERT_TRUE(button->isEnabled());
        button->click();
        ASSERT_TRUE(QTest::qWaitFor([this] { return !window->isGenerating(); }, 30000));
    }
    QList<PromptCall::Kind> kinds() const {
        QList<PromptCall::Kind> all;
        for (const PromptCall& call : prompts.calls)
            all.append(call.kind);
        return all;
    }

    QString folder;
};

} // namespace

// Image outputs: a file per class, "<name> - <class>.png", each the board of its class with its
// class's photos; the named copies in a folder per class; the first file is the one opened.
TEST_F(SchoolWindow, AnImageOutputIsAFilePerClass) {
    loadSchool("MARTIN;Zoé;5e2\nDUPONT;Jean;5e1\nLEROY;Paul;5e1\n");
    const QString instructions = text("Infos");
    prompts.answers << true << true; // copies, then open
    prompts.saveFiles.enqueue(out(QStringLiteral("ecole.png")));

    clickGenerate();

    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Question, K::Open}));
    EXPECT_EQ(prompts.calls[0].text, kCopyQuestion);
    EXPECT_EQ(prompts.calls[2].text, kSuccessQuestion);
    EXPECT_EQ(prompts.calls[3].url, QUrl::fromLocalFile(out(QStringLiteral("ecole - 5e1.png"))));
    EXPECT_EQ(written(), (QStringList{"ecole - 5e1.png", "ecole - 5e2.png"}));
    for (const char* board : {"ecole - 5e1.png", "ecole - 5e2.png"})
        EXPECT_EQ(QImage(out(QString::fromLatin1(board))).size(), QSize(1400, 990)) << board;
    // Each class's pupils with their own class's photos, in the roster's order (DUPONT, LEROY).
    EXPECT_EQ(QDir(out(QStringLiteral("Copies/5e1"))).entryList(QDir::Files, QDir::Name),
              (QStringList{"DUPONT.Jean.jpg", "LEROY.Paul.jpg"}));
    EXPECT_EQ(QDir(out(QStringLiteral("Copies/5e2"))).entryList(QDir::Files),
              QStringList{"MARTIN.Zoé.jpg"});
    EXPECT_EQ(readAll(out(QStringLiteral("Copies/5e1/DUPONT.Jean.jpg"))),
              readAll(folder + QStringLiteral("/5e1/a.jpg")));
    EXPECT_EQ(readAll(out(QStringLiteral("Copies/5e1/LEROY.Paul.jpg"))),
              readAll(folder + QStringLiteral("/5e1/b.jpg")));
    EXPECT_EQ(readAll(out(QStringLiteral("Copies/5e2/MARTIN.Zoé.jpg"))),
              readAll(folder + QStringLiteral("/5e2/c.jpg")));
    EXPECT_EQ(text("Infos"), instructions) << "the instructions come back after the run";
    EXPECT_TRUE(find("Generer")->isEnabled());
}

// A class that cannot be made (no photos for it) is named before anything is asked; "Non" writes
// nothing, "Oui" makes the others.
TEST_F(SchoolWindow, AClassThatCannotBeMadeIsNamedAndTheOthersMadeOnRequest) {
    loadSchool("MARTIN;Zoé;5e2\nDUPONT;Jean;5e1\nLEROY;Paul;5e1\nMOREL;Ana;6e1\n");
    using K = PromptCall::Kind;

    prompts.answers << false; // do not make the others
    clickGenerate();
    ASSERT_EQ(kinds(), QList<K>{K::Question});
    const QString question = prompts.calls[0].text;
    EXPECT_TRUE(
        question.startsWith(QStringLiteral("Ces classes ne peuvent pas être faites :\r6e1 : ")))
        << question.toStdString();
    EXPECT_TRUE(question.endsWith(QStringLiteral("\r\rFaire les autres classes ?")))
        << question.toStdString();
    EXPECT_FALSE(question.contains(QStringLiteral("5e1")) ||
                 question.contains(QStringLiteral("5e2")))
        << question.toStdString();
    EXPECT_TRUE(written().isEmpty());

    prompts.calls.clear();
    prompts.answers << true << false << false; // the others, no copies, do not open
    prompts.saveFiles.enqueue(out(QStringLiteral("ecole.pdf")));
    clickGenerate();
    ASSERT_EQ(kinds(), (QList<K>{K::Question, K::Question, K::SaveFile, K::Question}));
    EXPECT_EQ(prompts.calls[0].text, question);
    EXPECT_EQ(prompts.calls[3].text, kSuccessQuestion);
    EXPECT_EQ(written(), QStringList{"ecole.pdf"});
    QFile pdf(out(QStringLiteral("ecole.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    EXPECT_TRUE(bytes.contains("/Count 2 >>")) << "a page per class made";
    EXPECT_FALSE(QDir(out(QStringLiteral("Copies"))).exists());
}

// No class can be made: an error box names each, and nothing is asked.
TEST_F(SchoolWindow, NoClassToMakeIsAnErrorThatNamesThem) {
    loadSchool("MOREL;Ana;6e1\nDUPONT;Jean;6e2\n");

    clickGenerate();

    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), QList<K>{K::Error});
    const QStringList lines = prompts.calls[0].text.split(u'\r');
    ASSERT_EQ(lines.size(), 3) << prompts.calls[0].text.toStdString();
    EXPECT_EQ(lines[0], QStringLiteral("Aucune classe ne peut être faite :"));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("6e1 : "))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].startsWith(QStringLiteral("6e2 : "))) << lines[2].toStdString();
    EXPECT_TRUE(written().isEmpty());
}

// A school that cannot be saved shows the saving error and leaves the window ready again.
TEST_F(SchoolWindow, AnOutputThatCannotBeWrittenShowsTheSavingError) {
    loadSchool("MARTIN;Zoé;5e2\nDUPONT;Jean;5e1\nLEROY;Paul;5e1\n");
    prompts.answers << false;
    prompts.saveFiles.enqueue(out(QStringLiteral("absent/ecole.png")));

    clickGenerate();

    using K = PromptCall::Kind;
    ASSERT_EQ(kinds(), (QList<K>{K::Question, K::SaveFile, K::Error}));
    EXPECT_EQ(prompts.calls[2].text, kSavingErrorMessage);
    EXPECT_TRUE(written().isEmpty());
    EXPECT_TRUE(find("Generer")->isEnabled());
}
