#include "cli/commandapplication.h"

#include "cli/consoletext.h"

namespace vizaro {

namespace {

// Qt's own notes (such as a missing XDG_RUNTIME_DIR) mean nothing to the user of a command;
// only its critical and fatal messages reach stderr.
void keepSeriousQtMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtCriticalMsg || type == QtFatalMsg)
        writeTo(stderr, text + u'\n');
}

} // namespace

CommandApplication::CommandApplication() {
    if (QCoreApplication::instance())
        return;
    qInstallMessageHandler(keepSeriousQtMessages);
    // A command never shows anything: a display chosen in the environment could only make it
    // fail (an X platform over SSH aborts without a display). Qt sees no argument of ours (none
    // could pass for its own).
    qputenv("QT_QPA_PLATFORM", "offscreen");
    m_app = std::make_unique<QGuiApplication>(m_argc, m_argv);
    m_translation.emplace(interfaceLanguageOfEnvironment());
}

CommandApplication::~CommandApplication() {
    m_translation.reset();
}

} // namespace vizaro
