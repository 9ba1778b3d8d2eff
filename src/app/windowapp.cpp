#include "app/windowapp.h"

#include <QApplication>
#include <QWidget>

namespace vizaro {

int runWindowApplication(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("Vizaro " VIZARO_VERSION));
    window.show();
    return app.exec();
}

} // namespace vizaro
