// The "Créer CSV" command of the main window, and a roster it writes used for a board.
#include "app/windowtestfixture.h"
#include "board/boardgeneration.h"
#include "roster/rostercreation.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QTreeView>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

class RosterFromPhotosButton : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        ASSERT_TRUE(work.isValid());
        photos = QDir(work.path()).filePath(QStringLiteral("5e3"));
        ASSERT_TRUE(QDir().mkpath(photos));
        open();
    }

    void addPhotos(const QStringList& names) {
        for (const QString& name : names)
            writeFile(photos, name, QByteArray("not decoded here"));
    }

    void click() { find<QAbstractButton>("CreerCSV")->click(); }

    QByteArray readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    QTemporaryDir work;
    QString photos;
};

TEST_F(RosterFromPhotosButton, WritesOneLinePerJpegInNaturalOrderAndSaysSo) {
    addPhotos({QStringLiteral("ELEVE 10.jpg"), QStringLiteral("ELEVE 2.jpg"),
               QStringLiteral("BRUN Léo.jpg"), QStringLiteral("ADAM Luc.JPEG"),
               QStringLiteral("IMG_0042.jpg"), QStringLiteral("LEROY Paul.png")});
    const QString output = QDir(work.path()).filePath(QStringLiteral("classe.csv"));
    prompts.folders.enqueue(photos);
    prompts.saveFiles.enqueue(output);

    click();

    const QList<PromptCall> folderCalls = prompts.callsOf(PromptCall::Kind::Folder);
    ASSERT_EQ(folderCalls.size(), 1);
    EXPECT_EQ(folderCalls[0].text, QStringLiteral("Sélection d'un dossier contenant des photos :"));

    const QList<PromptCall> saveCalls = prompts.callsOf(PromptCall::Kind::SaveFile);
    ASSERT_EQ(saveCalls.size(), 1);
    const FileDialogOptions& dialog = saveCalls[0].options;
    EXPECT_EQ(dialog.title, QStringLiteral("Sélection du fichier destination"));
    EXPECT_EQ(dialog.nameFilters, QStringList{QStringLiteral("Fichiers CSV (*.csv)")});
    EXPECT_EQ(dialog.defaultSuffix, QStringLiteral("csv"));
    EXPECT_EQ(dialog.directory, QDir::fromNativeSeparators(work.path()) + u'/');
    EXPECT_TRUE(dialog.confirmOverwrite);

    EXPECT_EQ(readAll(output), QByteArray("ADAM;Luc\r\nBRUN;L\xC3\xA9o\r\nELEVE;2\r\nELEVE;10\r\n"
                                          ";\r\n"));
    const QList<PromptCall> infoBoxes = prompts.callsOf(PromptCall::Kind::Information);
    ASSERT_EQ(infoBoxes.size(), 1);
    EXPECT_EQ(infoBoxes[0].text, QStringLiteral("\rLe fichier a été créé."));
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());
    // The new roster is not loaded.
    EXPECT_TRUE(text("FichierCSV").isEmpty());
}

TEST_F(RosterFromPhotosButton, CancelledDialogsAndFoldersWithoutJpegWriteNothing) {
    // Folder dialog cancelled: nothing else is asked.
    click();
    EXPECT_EQ(prompts.calls.size(), 1);

    // Only PNG photos: the error box, and no save dialog.
    addPhotos({QStringLiteral("MARTIN Léa.png")});
    prompts.folders.enqueue(photos);
    click();
    const QList<PromptCall> errors = prompts.callsOf(PromptCall::Kind::Error);
    ASSERT_EQ(errors.size(), 1);
    EXPECT_EQ(errors[0].text, QStringLiteral("Aucune image JPG n'a été trouvée."));
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::SaveFile).isEmpty());

    // Save dialog cancelled: no file, no message.
    addPhotos({QStringLiteral("MARTIN Léa.jpg")});
    prompts.folders.enqueue(photos);
    click();
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::SaveFile).size(), 1);
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Error).size(), 1);
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Information).isEmpty());
    EXPECT_EQ(QDir(work.path()).entryList({QStringLiteral("*.csv")}), QStringList());
}

// A folder that does not exist, and a named pipe: a roster is written into a regular file only
// (a pipe would block the window until some other program read it).
TEST_F(RosterFromPhotosButton, AFileThatCannotBeCreatedShowsTheCause) {
    addPhotos({QStringLiteral("MARTIN Léa.jpg")});
    const QString pipe = QDir(work.path()).filePath(QStringLiteral("pipe.csv"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    // A reader keeps the pipe open, so that a writer that opened it would not hang the test
    // but fill the pipe: the box below would then be an information box.
    const int reader = ::open(QFile::encodeName(pipe).constData(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    const QString outputs[] = {QDir(work.path()).filePath(QStringLiteral("absent/classe.csv")),
                               pipe};
    for (const QString& output : outputs) {
        prompts.calls.clear();
        prompts.folders.enqueue(photos);
        prompts.saveFiles.enqueue(output);

        click();

        const QList<PromptCall> errors = prompts.callsOf(PromptCall::Kind::Error);
        ASSERT_EQ(errors.size(), 1) << output.toStdString();
        const QString expectedStart =
            QStringLiteral("Une erreur est survenue durant la création du fichier.\r\r"
                           "Impossible de créer le fichier \"%1\". ")
                .arg(output);
        EXPECT_TRUE(errors[0].text.startsWith(expectedStart)) << errors[0].text.toStdString();
        EXPECT_GT(errors[0].text.size(), expectedStart.size()); // the cause follows
        EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Information).isEmpty());
    }
    char byte;
    EXPECT_LE(::read(reader, &byte, 1), 0); // nothing went into the pipe
    ::close(reader);
}

TEST_F(RosterFromPhotosButton, SaveDialogRemembersTheLastFileName) {
    addPhotos({QStringLiteral("MARTIN Léa.jpg")});
    const QString output = QDir(work.path()).filePath(QStringLiteral("classe.csv"));
    prompts.folders.enqueue(photos);
    prompts.saveFiles.enqueue(output);
    click();
    prompts.folders.enqueue(photos);
    click();

    const QList<PromptCall> saveCalls = prompts.callsOf(PromptCall::Kind::SaveFile);
    ASSERT_EQ(saveCalls.size(), 2);
    EXPECT_TRUE(saveCalls[0].options.fileName.isEmpty());
    EXPECT_EQ(saveCalls[1].options.fileName, QStringLiteral("classe.csv"));
}

// A roster made from a folder, read back by the window and paired with the same folder, gives
// every person their own photo.
TEST_F(RosterFromPhotosButton, RosterFromPhotosPairsEveryPersonWithTheirOwnPhoto) {
    const QStringList files = {
        QStringLiteral("MARTIN Léa.jpg"),         QStringLiteral("lefèvre élodie.jpg"),
        QStringLiteral("DUPONT Jean Pierre.jpg"), QStringLiteral("O'NEIL sean-PATRICK.jpg"),
        QStringLiteral("ELEVE 10.jpg"),           QStringLiteral("ELEVE 2.jpg"),
        QStringLiteral("ADAM Luc.JPEG"),          QStringLiteral("DE LA FONTAINE Marie.JPG"),
        QStringLiteral("MARTIN Zoé.jpg"),         QStringLiteral("BRUN Léo.jpg"),
    };
    addPhotos(files);
    const QString output = QDir(work.path()).filePath(QStringLiteral("classe.csv"));
    prompts.folders.enqueue(photos);
    prompts.saveFiles.enqueue(output);
    click();
    ASSERT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());

    window->setRosterFileName(output);
    window->setPhotoFolder(photos);
    find<QComboBox>("ChampPrenom")->setCurrentIndex(1); // a first load points both at column 1
    auto* list = find<QTreeView>("Liste");
    list->selectAll();
    ASSERT_EQ(window->selectedCount(), files.size());

    const BoardSettings settings = window->boardSettings();
    const auto plan = prepareGeneration(settings, window->selectedCount());
    ASSERT_TRUE(plan.ok()) << plan.error().message.toStdString();
    const QList<PhotoPairing> pairs =
        pairPhotos(settings, plan->photoFiles, window->selectedRowsInDisplayOrder());
    ASSERT_EQ(pairs.size(), files.size());
    for (const PhotoPairing& pair : pairs) {
        // The photo's own base name, split again, is the person it is paired with.
        const PhotoName person = SplitPhotoName(photoBaseName(pair.photoFile));
        EXPECT_EQ(pair.name, person.family) << pair.photoFile.toStdString();
        EXPECT_EQ(pair.firstName, person.first) << pair.photoFile.toStdString();
    }
}

} // namespace
