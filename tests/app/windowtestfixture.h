#pragma once
// A main window on a temporary program folder, with scripted prompts and its own private
// temporary folder (XDG_RUNTIME_DIR points into a temporary folder while the window lives).
#include "app/mainwindow.h"
#include "support/fakeprompts.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Readable texts in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* out) {
    *out << '{' << texts.join(QStringLiteral(" | ")).toStdString() << '}';
}
QT_END_NAMESPACE

namespace vizaro::testing {

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(programDir.isValid());
        ASSERT_TRUE(runtimeDir.isValid());
        savedRuntime = qgetenv("XDG_RUNTIME_DIR");
        hadRuntime = qEnvironmentVariableIsSet("XDG_RUNTIME_DIR");
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtimeDir.path()));
    }

    void TearDown() override {
        window.reset();
        if (hadRuntime)
            qputenv("XDG_RUNTIME_DIR", savedRuntime);
        else
            qunsetenv("XDG_RUNTIME_DIR");
    }

    // Creates the window on programDir (call after putting fixture files there).
    MainWindow& open() {
        window = std::make_unique<MainWindow>(prompts, programDir.path());
        return *window;
    }

    // Creates the window and shows it, for tests that need focus, keys or mouse clicks.
    MainWindow& openShown() {
        open();
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    template <typename Widget = QWidget> Widget* find(const char* name) const {
        auto* widget = window->findChild<Widget*>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << "no control named " << name;
        return widget;
    }

    QString text(const char* name) const {
        const QWidget* widget = find(name);
        if (auto* label = qobject_cast<const QLabel*>(widget))
            return label->text();
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            return button->text();
        if (auto* edit = qobject_cast<const QLineEdit*>(widget))
            return edit->text();
        if (auto* group = qobject_cast<const QGroupBox*>(widget))
            return group->title();
        return {};
    }

    QString countLine() const { return text("Liste_Infos"); }

    // Writes a file into `folder` and returns its full path.
    static QString writeFile(const QString& folder, const QString& name, const QByteArray& bytes) {
        const QString path = QDir(folder).filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        return path;
    }

    // Chooses `path` in the roster file dialog.
    void chooseRosterFile(const QString& path) {
        prompts.openFiles.enqueue(path);
        find<QAbstractButton>("FichierCSV_Bouton")->click();
    }

    QTemporaryDir programDir;
    QTemporaryDir runtimeDir;
    FakePrompts prompts;
    std::unique_ptr<MainWindow> window;

private:
    QByteArray savedRuntime;
    bool hadRuntime = false;
};

} // namespace vizaro::testing
