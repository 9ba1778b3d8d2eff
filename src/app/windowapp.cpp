#include "app/windowapp.h"

#include "app/appidentity.h"
#include "app/fichevizaro.h"
#include "ui/qtprompts.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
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

int runWindowApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QString title = programTitleFromFileName(QCoreApplication::applicationFilePath());
    if (title.isEmpty())
        title = QStringLiteral("Vizaro");
    QApplication::setApplicationName(title);
    QTranslator translator;
    installFrenchTranslations(app, translator);

    QtPrompts prompts;
    TFicheVizaro window(prompts, QCoreApplication::applicationDirPath(), title);
    window.show();
    return app.exec();
}

} // namespace vizaro
