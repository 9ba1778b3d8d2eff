// The program's real file dialog, driven offscreen like a user would: typing a name, choosing
// a file type, pressing Enter.
#include "ui/qtprompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
QT_END_NAMESPACE

using namespace vizaro;

namespace {

const QStringList kBoardTypes = {
    QStringLiteral("Fichiers PDF (*.pdf)"),
    QStringLiteral("Images PNG (*.png)"),
    QStringLiteral("Images JPG (*.jpg *.jpeg)"),
    QStringLiteral("Images BMP (*.bmp)"),
};

FileDialogOptions boardDialog(const QString& folder) {
    FileDialogOptions options;
    options.title = QStringLiteral("Choix du fichier à enregistrer");
    options.nameFilters = kBoardTypes;
    options.defaultSuffix = QStringLiteral("PDF");
    options.directory = folder;
    options.fileName = QStringLiteral("*.pdf");
    options.confirmOverwrite = true;
    return options;
}

// Runs `open`, which shows a file dialog and waits for it, and `user` against that dialog once
// it is open (and, with `ready`, once `ready` says so); cancels the dialog if it is still open
// after `user` (so that a test never hangs on it). What `open` gives.
template <typename Open>
auto withFileDialog(const std::function<void(QFileDialog&)>& user, Open open,
                    const std::function<bool(QFileDialog&)>& ready = {}) {
    QTimer poll;
    bool done = false;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        if (done) {
            dialog->reject(); // still open: the test's typing was not taken
            return;
        }
        if (ready && !ready(*dialog))
            return;
        done = true;
        user(*dialog);
    });
    poll.start(50);
    return open();
}

// The save dialog as `user` leaves it: the path and the file type chosen.
SaveChoice runSaveChoice(const FileDialogOptions& options,
                         const std::function<void(QFileDialog&)>& user) {
    return withFileDialog(user, [&] { return QtPrompts().saveFileChoice(nullptr, options); });
}

QString runSaveDialog(const FileDialogOptions& options,
                      const std::function<void(QFileDialog&)>& user) {
    return runSaveChoice(options, user).path;
}

// The dialog's name box and file-type list, as the user sees them.
QLineEdit* nameBox(QFileDialog& dialog) {
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

void chooseType(QFileDialog& dialog, int index) {
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    types->setFocus();
    while (types->currentIndex() < index)
        QTest::keyClick(types, Qt::Key_Down);
    ASSERT_EQ(types->currentIndex(), index);
}

void typeName(QFileDialog& dialog, const QString& name) {
    QLineEdit* box = nameBox(dialog);
    ASSERT_NE(box, nullptr);
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, name);
    QTest::keyClick(box, Qt::Key_Return);
}

} // namespace

// A name typed without extension gets the extension of the chosen file type.
TEST(SaveDialog, ABareNameGetsTheExtensionOfTheChosenType) {
    QTemporaryDir folder;
    const struct {
        int type;
        const char* expected;
    } cases[] = {
        {0, "classe.pdf"},
        {1, "classe.png"},
        {2, "classe.jpg"},
        {3, "classe.bmp"},
    };
    for (const auto& c : cases) {
        const QString chosen = runSaveDialog(boardDialog(folder.path()), [&](QFileDialog& dialog) {
            chooseType(dialog, c.type);
            typeName(dialog, QStringLiteral("classe"));
        });
        EXPECT_EQ(chosen, QDir(folder.path()).filePath(QString::fromLatin1(c.expected)))
            << "type " << c.type;
    }
}

// A name with an extension of its own keeps it, whatever the type chosen.
TEST(SaveDialog, ANameWithAnExtensionKeepsIt) {
    QTemporaryDir folder;
    const QString chosen = runSaveDialog(boardDialog(folder.path()), [&](QFileDialog& dialog) {
        chooseType(dialog, 1);
        typeName(dialog, QStringLiteral("classe.jpeg"));
    });
    EXPECT_EQ(chosen, QDir(folder.path()).filePath(QStringLiteral("classe.jpeg")));
}

// The preset "*.pdf" is a pattern, not a name: it is not in the name box, and no name holding
// a wildcard is ever taken as the file.
TEST(SaveDialog, ANameHoldingAWildcardIsNeverTheFile) {
    QTemporaryDir folder;
    QString preset = QStringLiteral("unset");
    QString chosen = runSaveDialog(boardDialog(folder.path()), [&](QFileDialog& dialog) {
        preset = nameBox(dialog)->text();
        QTest::keyClick(nameBox(dialog), Qt::Key_Return); // whatever the box holds
    });
    EXPECT_FALSE(preset.contains(u'*')) << preset.toStdString();
    EXPECT_EQ(chosen, QString());

    for (const char* typed : {"*.pdf", "classe?.png", "[ab].pdf", "*"}) {
        chosen = runSaveDialog(boardDialog(folder.path()), [&](QFileDialog& dialog) {
            typeName(dialog, QString::fromLatin1(typed));
        });
        EXPECT_EQ(chosen, QString()) << typed;
    }
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
}

// The file type chosen comes back with the path, also when two types share an extension; a
// cancelled dialog gives neither.
TEST(SaveDialog, TheChosenFileTypeComesBackWithThePath) {
    QTemporaryDir folder;
    FileDialogOptions options = boardDialog(folder.path());
    options.nameFilters.insert(1, QStringLiteral("PDF pour impression (*.pdf)"));
    const struct {
        int type;
        const char* file;
    } cases[] = {
        {0, "classe.pdf"},
        {1, "classe.pdf"},
        {2, "classe.png"},
        {4, "classe.bmp"},
    };
    for (const auto& c : cases) {
        const SaveChoice chosen = runSaveChoice(options, [&](QFileDialog& dialog) {
            chooseType(dialog, c.type);
            typeName(dialog, QStringLiteral("classe"));
        });
        EXPECT_EQ(chosen.path, QDir(folder.path()).filePath(QString::fromLatin1(c.file)))
            << "type " << c.type;
        EXPECT_EQ(chosen.nameFilter, options.nameFilters.at(c.type)) << "type " << c.type;
    }
    const SaveChoice cancelled =
        runSaveChoice(options, [](QFileDialog& dialog) { dialog.reject(); });
    EXPECT_TRUE(cancelled.path.isEmpty());
    EXPECT_TRUE(cancelled.nameFilter.isEmpty());
}

// With nothing better, the dialog opens in the user's home, not where the program was started.
TEST(SaveDialog, StartsInTheHomeWithoutAFolder) {
    QString shown;
    FileDialogOptions options = boardDialog(QString());
    runSaveDialog(options, [&](QFileDialog& dialog) {
        shown = dialog.directory().absolutePath();
        dialog.reject();
    });
    EXPECT_EQ(shown, QDir::home().absolutePath());
}

TEST(SaveDialog, SuffixForEachFileType) {
    const struct {
        const char* filter;
        const char* preferred;
        const char* suffix;
    } cases[] = {
        {"Fichiers PDF (*.pdf)", "PDF", "pdf"},
        {"Images PNG (*.png)", "PDF", "png"},
        {"Images JPG (*.jpg *.jpeg)", "jpeg", "jpeg"},
        {"Images JPG (*.jpg *.jpeg)", "PDF", "jpg"},
        {"Tous les fichiers (*)", "CSV", ""},
        {"Fichiers CSV et TXT  (*.csv *.txt)", "CSV", "csv"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(
            suffixForNameFilter(QString::fromUtf8(c.filter), QString::fromLatin1(c.preferred)),
            QString::fromLatin1(c.suffix))
            << c.filter;
}

// The open dialog for several files with a check box under its list: the box is shown inside
// the dialog, a click on it is what comes back, and the names typed are the files chosen.
TEST(OpenDialog, SeveralFilesAndTheCheckBoxAsTheUserLeftIt) {
    QTemporaryDir folder;
    for (const char* name : {"IMG_1.jpg", "IMG_2.jpg"}) {
        QFile file(QDir(folder.path()).filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    FileDialogOptions options;
    options.title = QStringLiteral("Photos à importer");
    options.nameFilters = {QStringLiteral("Photos (*.jpg)")};
    options.directory = folder.path();
    options.optionText = QStringLiteral("Nommer d'après la liste");
    options.optionChecked = true;
    const QStringList both = {QDir(folder.path()).filePath(QStringLiteral("IMG_1.jpg")),
                              QDir(folder.path()).filePath(QStringLiteral("IMG_2.jpg"))};

    for (const bool click : {false, true}) {
        SCOPED_TRACE(click ? "the box clicked" : "the box left as it was");
        const auto user = [&](QFileDialog& dialog) {
            auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("OptionDialogue"));
            ASSERT_NE(box, nullptr);
            EXPECT_TRUE(box->isVisible());
            EXPECT_EQ(box->text(), options.optionText);
            EXPECT_TRUE(dialog.rect().contains(QRect(box->mapTo(&dialog, QPoint()), box->size())));
            if (click)
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            typeName(dialog, QStringLiteral("\"IMG_1.jpg\" \"IMG_2.jpg\""));
        };
        // As a user does: the names are typed once the folder is listed.
        const auto listed = [](QFileDialog& dialog) {
            auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
            return list && list->model()->rowCount(list->rootIndex()) >= 2;
        };
        const FileChoices chosen = withFileDialog(
            user, [&] { return QtPrompts().openFileNames(nullptr, options); }, listed);
        EXPECT_EQ(chosen.paths, both);
        EXPECT_EQ(chosen.optionChecked, !click);
    }
}
