#pragma once
// What every fuzz target shares: one application object made on the first input, and the check
// that turns a broken invariant into a finding (libFuzzer stops on the abort and keeps the input).
#include <QCoreApplication>
#include <QString>
#include <cstdio>
#include <cstdlib>

namespace fuzzsupport {

// The application object some Qt classes expect, made once for the whole run.
inline void ensureApplication() {
    static int argc = 1;
    static char name[] = "vizaro-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication* app = QCoreApplication::instance() ? QCoreApplication::instance()
                                                                : new QCoreApplication(argc, argv);
    (void)app;
}

[[noreturn]] inline void fail(const char* what, const QString& detail) {
    std::fprintf(stderr, "invariant broken: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

inline void check(bool holds, const char* what, const QString& detail = {}) {
    if (!holds)
        fail(what, detail);
}

} // namespace fuzzsupport
