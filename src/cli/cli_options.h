#pragma once
// Reading the options of a command with QCommandLineParser, with its complaints told in French.
#include "roster/result.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QList>
#include <QStringList>
#include <optional>

namespace vizaro {

// The help option every command has: -h, --help.
QCommandLineOption helpOption();

// Adds `options` to `parser` and parses `args` (the arguments after the program's and the
// command's names). "--option value" and "--option=value" are both read; a value is taken as
// typed, even when it starts with a dash; "--" ends the options. On failure, the French
// description of the first faulty argument (an unknown option, a missing value, a value given to
// an option that takes none), with Qt's own text as the detail. Positional arguments are left to
// the caller, in parser.positionalArguments().
Result<void> parseOptions(QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                          const QStringList& args);

// Tells a usage error on stderr, "COMMAND : ERROR" and where to find the command's help, and
// gives the exit status of a usage error. `command` is how the user called it ("vizaro rotate").
int usageError(const QString& command, const QString& error);

// A column number given with an option: a whole number from 1; nothing for anything else.
std::optional<int> columnNumberOf(const QString& text);

} // namespace vizaro
