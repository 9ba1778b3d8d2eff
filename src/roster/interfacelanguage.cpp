/*
 * Picks the interface language from the locale variables and installs the matching translation
 * catalogues. interfaceLanguageFor reads the variables through a supplied function, so
 * interfaceLanguageOfEnvironment only binds it to the process environment. InterfaceTranslation
 * then keeps the chosen language's catalogues installed for as long as it lives.
 */
#include "roster/interfacelanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>

namespace vizaro {

namespace {

// Gives tr() the context "InterfaceLanguage", which is where the catalogue's entry for
// installedLanguageCode is looked up.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(InterfaceLanguage)
};

// "fr_FR.UTF-8@euro" -> "fr"; "C.UTF-8" -> "c".
QByteArray languageOfLocaleName(const QByteArray& name) {
    // For "fr_FR.UTF-8@euro" the scan stops at the '_' at index 2, giving "fr". A name that starts
    // with '_', '.' or '@' gives an empty language.
    qsizetype end = 0;
    while (end < name.size() && name[end] != '_' && name[end] != '.' && name[end] != '@')
        ++end;
    return name.left(end).toLower();
}

bool isCLocale(const QByteArray& name) {
    const QByteArray language = languageOfLocaleName(name);
    return language.isEmpty() || language == "c" || language == "posix";
}

} // namespace

InterfaceLanguage interfaceLanguageFor(const std::function<QByteArray(const char*)>& variable) {
    QByteArray locale;
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        locale = variable(name);
        if (!locale.isEmpty())
            break;
    }
    // For C, POSIX or no locale set, the answer is French and LANGUAGE is never read.
    if (isCLocale(locale))
        return InterfaceLanguage::French;
    // An unset LANGUAGE splits into one empty entry, which matches neither language, so the
    // locale's own language decides.
    for (const QByteArray& entry : variable("LANGUAGE").split(':')) {
        const QByteArray language = languageOfLocaleName(entry);
        if (language == "fr")
            return InterfaceLanguage::French;
        if (language == "en")
            return InterfaceLanguage::English;
    }
    return languageOfLocaleName(locale) == "fr" ? InterfaceLanguage::French
                                                : InterfaceLanguage::English;
}

InterfaceLanguage interfaceLanguageOfEnvironment() {
    return interfaceLanguageFor([](const char* name) { return qgetenv(name); });
}

QString installedLanguageCode() {
    // The English catalogue translates this to "en".
    return Text::tr("fr", "language code of the interface's catalogue");
}

InterfaceTranslation::InterfaceTranslation(InterfaceLanguage language) {
    const QString code =
        language == InterfaceLanguage::French ? QStringLiteral("fr") : QStringLiteral("en");
    // French needs no program catalogue, so m_complete stays true even though nothing is loaded.
    if (language != InterfaceLanguage::French) {
        m_complete = m_program.load(QStringLiteral(":/i18n/vizaro_") + code);
        if (m_complete)
            m_programInstalled = QCoreApplication::installTranslator(&m_program);
    }
    if (m_qt.load(QStringLiteral("qtbase_") + code,
                  QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        m_qtInstalled = QCoreApplication::installTranslator(&m_qt);
}

// Only the translators that were actually installed are removed.
InterfaceTranslation::~InterfaceTranslation() {
    if (m_qtInstalled)
        QCoreApplication::removeTranslator(&m_qt);
    if (m_programInstalled)
        QCoreApplication::removeTranslator(&m_program);
}

} // namespace vizaro
