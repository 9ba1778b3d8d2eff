#pragma once
// The language of the interface. The texts are written in French; an English catalogue,
// compiled into the program, translates them for every other locale.

#include <QByteArray>
#include <QString>
#include <QTranslator>
#include <functional>

namespace vizaro {

enum class InterfaceLanguage { French, English };

// The language for the locale variables as gettext reads them: LC_ALL, then LC_MESSAGES, then
// LANG name the locale; when it is the C (or POSIX) locale, or none is set, French. Otherwise
// LANGUAGE, a list such as "de:en:fr", is read first: its first French or English entry
// decides. Then the locale's own language: French for "fr…", English for any other.
// `variable` returns a variable's value, empty when unset.
InterfaceLanguage interfaceLanguageFor(const std::function<QByteArray(const char*)>& variable);
InterfaceLanguage interfaceLanguageOfEnvironment();

// The language whose catalogue is installed: "fr" or "en". Read from the catalogue itself, so
// that code far from the start of the program (the help's file name, say) needs no state.
QString installedLanguageCode();

// Installs, for its lifetime, the program's catalogue of the language (none for French, the
// texts' own) and Qt's own (qtbase_<language> from Qt's translations folder, for Qt's dialogs
// and buttons; without it they stay in English). Needs the application object.
class InterfaceTranslation {
public:
    explicit InterfaceTranslation(InterfaceLanguage language);
    ~InterfaceTranslation();
    InterfaceTranslation(const InterfaceTranslation&) = delete;
    InterfaceTranslation& operator=(const InterfaceTranslation&) = delete;

    // False when the program's catalogue was needed and could not be loaded.
    bool complete() const { return m_complete; }

private:
    QTranslator m_program;
    QTranslator m_qt;
    bool m_programInstalled = false;
    bool m_qtInstalled = false;
    bool m_complete = true;
};

} // namespace vizaro
