/*
 * Starts the window face of the program. It builds the application, names it after the program's
 * file and sets the desktop name and icon. It sets the locale and translation from the
 * environment's language, then shows the main window. When a roster path was given, the window
 * loads it through a zero-delay timer once the event loop runs. The helpers decide whether an
 * argument names a roster file and which folder the window starts from.
 */
#include "app/windowapp.h"

#include "app/appidentity.h"
#include "app/mainwindow.h"
#include "roster/interfacelanguage.h"
#include "ui/qtprompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLocale>
#include <QTimer>

namespace vizaro {

namespace {

// Numbers and dates in the windows follow the interface's language.
void setDefaultLocale(InterfaceLanguage language) {
    QLocale::setDefault(language == InterfaceLanguage::French
                            ? QLocale(QLocale::French, QLocale::France)
                            : QLocale(QLocale::English, QLocale::UnitedStates));
}

} // namespace

std::optional<QString> rosterFileArgument(const QString& argument) {
    if (argument.isEmpty() || argument.startsWith(u'-'))
        return std::nullopt;
    if (!argument.contains(u'/') && !argument.contains(u'.'))
        return std::nullopt;
    // cleanPath folds "." and ".." segments: `../classe.csv` run from /home/prof/x gives
    // /home/prof/classe.csv.
    return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
}

QString initialProgramFolder(const QString& programFolder, const QString& home) {
    // Only the last folder name is compared, so /usr/bin and /opt/vizaro/bin both give the home
    // folder.
    return QDir(programFolder).dirName() == u"bin" ? home : programFolder;
}

void openRosterWhenShown(MainWindow& window, const QString& rosterPath) {
    // The window is the timer's context object, so if it is destroyed before the loop runs, Qt
    // drops the call instead of using a dead reference.
    QTimer::singleShot(0, &window, [&window, rosterPath] { window.openRosterFile(rosterPath); });
}

int runWindowApplication(int argc, char** argv, const QString& rosterPath) {
    QApplication app(argc, argv);
    QString title = programTitleFromFileName(QCoreApplication::applicationFilePath());
    // A program file name that yields no title falls back to the fixed program name.
    if (title.isEmpty())
        title = QStringLiteral("Vizaro");
    QApplication::setApplicationName(title);
    // The installed menu entry and icon: the desktop ties the window to them by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("vizaro"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vizaro")));
    const InterfaceLanguage language = interfaceLanguageOfEnvironment();
    setDefaultLocale(language);
    // Held until this function returns, so the translation stays installed across the whole event
    // loop.
    const InterfaceTranslation translation(language);

    QtPrompts prompts;
    MainWindow window(
        prompts, initialProgramFolder(QCoreApplication::applicationDirPath(), QDir::homePath()),
        title);
    window.show();
    if (!rosterPath.isEmpty())
        openRosterWhenShown(window, rosterPath);
    return app.exec();
}

} // namespace vizaro
