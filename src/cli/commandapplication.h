#pragma once
// The application object of a command: a QGuiApplication (fonts and painting for the boards) on
// the offscreen platform, and the catalogue of the interface's language, for the command's
// lifetime. Nothing is made when an application object exists already (tests, the window).

#include "roster/interfacelanguage.h"

#include <QGuiApplication>
#include <memory>
#include <optional>

namespace vizaro {

class CommandApplication {
public:
    CommandApplication();
    ~CommandApplication();
    CommandApplication(const CommandApplication&) = delete;
    CommandApplication& operator=(const CommandApplication&) = delete;

private:
    int m_argc = 1;
    char m_name[7] = "vizaro";
    char* m_argv[2] = {m_name, nullptr};
    std::unique_ptr<QGuiApplication> m_app;
    std::optional<InterfaceTranslation> m_translation;
};

} // namespace vizaro
