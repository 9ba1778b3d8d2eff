#include "app/windowapp.h"

#include "app/appidentity.h"
#include "app/mainwindow.h"
#include "ui/qtprompts.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTimer>
#include <QTranslator>

namespace vizaro {

namespace {

// Qt's own dialogs (file, colour, folder) speak French like the rest of the program. Without the
// translation files installed they stay in English; nothing else depends on them.
void installFrenchTranslations(QApplication& app, QTranslator& translator) {
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    if (translator.load(QLocale(QLocale::French, QLocale::France), QStringLiteral("qtbase"),
                        QStringLiteral("_"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(&translator);
}

} // namespace

std::optional<QString> rosterFileArgument(const QString& argument) {
    if (argument.isEmpty() || argument.startsWith(u'-'))
        return std::nullopt;
    if (!argument.contains(u'/') && !argument.contains(u'.'))
        return std::nullopt;
    return QDir::cleanPath(QFileInfo(argument).absoluteFilePath());
}

QString initialProgramFolder(const QString& programFolder, const QString& home) {
    return QDir(programFolder).dirName() == u"bin" ? home : programFolder;
}

void openRosterWhenShown(MainWindow& window, const QString& rosterPath) {
    QTimer::singleShot(0, &window, [&window, rosterPath] { window.openRosterFile(rosterPath); });
}

int runWindowApplication(int argc, char** argv, const QString& rosterPath) {
    QApplication app(argc, argv);
    QString title = programTitleFromFileName(QCoreApplication::applicationFilePath());
    if (title.isEmpty())
        title = QStringLiteral("Vizaro");
    QApplication::setApplicationName(title);
    // The installed menu entry and icon: the desktop ties the window to them by this name.
    QGuiApplication::setDesktopFileName(QStringLiteral("vizaro"));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral("vizaro")));
    QTranslator translator;
    installFrenchTranslations(app, translator);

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
