#pragma once
// A text of the program named once in a header and read in many places: its French source and
// translation context, translated each time it is read. A QString constant would be made before
// main() runs, before any translator is installed, and keep the French text for good.
#include <QCoreApplication>
#include <QString>
#include <QStringView>
#include <type_traits>
#include <utility>

namespace vizaro {

class TranslatedText {
public:
    // `source` is marked with QT_TRANSLATE_NOOP(context, "...") where the constant is defined.
    constexpr TranslatedText(const char* context, const char* source)
        : m_context(context), m_source(source) {}

    QString toString() const { return QCoreApplication::translate(m_context, m_source); }
    operator QString() const { return toString(); }
    template <typename... Args> QString arg(Args&&... args) const {
        return toString().arg(std::forward<Args>(args)...);
    }
    template <typename Other>
    requires std::is_convertible_v<const Other&, QStringView>
    friend bool operator==(const TranslatedText& text, const Other& other) {
        return text.toString() == QStringView(other);
    }

private:
    const char* m_context;
    const char* m_source;
};

} // namespace vizaro
