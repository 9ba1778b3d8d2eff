#include "cli/cli_options.h"

#include "cli/commandline.h"
#include "cli/consoletext.h"

#include <QCoreApplication>
#include <algorithm>
#include <optional>

namespace vizaro {

namespace {

struct Text {
    Q_DECLARE_TR_FUNCTIONS(CliOptions)
};

const QCommandLineOption* findOption(const QList<QCommandLineOption>& options,
                                     const QString& name) {
    const auto found = std::find_if(options.begin(), options.end(), [&](const auto& option) {
        return option.names().contains(name);
    });
    return found == options.end() ? nullptr : &*found;
}

bool takesValue(const QCommandLineOption& option) {
    return !option.valueName().isEmpty();
}

QString unknownOption(const QString& arg) {
    return Text::tr("option inconnue : « %1 »").arg(arg);
}

QString missingValue(const QString& spelling) {
    return Text::tr("l'option %1 attend une valeur").arg(spelling);
}

// Walks the arguments as QCommandLineParser does (its errors come in English, without saying
// which argument is at fault in a form we can reuse) and tells what is wrong with the first
// faulty one. Nothing when every argument is sound.
std::optional<QString> firstFault(const QList<QCommandLineOption>& options,
                                  const QStringList& args) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& arg = args.at(i);
        if (arg == u"--")
            return std::nullopt; // the rest is positional
        if (!arg.startsWith(u'-') || arg == u"-")
            continue;
        if (arg.startsWith(u"--")) {
            const qsizetype equals = arg.indexOf(u'=');
            const QString name = arg.mid(2, equals < 0 ? -1 : equals - 2);
            const QCommandLineOption* option = findOption(options, name);
            if (!option)
                return unknownOption(arg);
            if (!takesValue(*option) && equals >= 0)
                return Text::tr("l'option --%1 ne prend pas de valeur").arg(name);
            if (takesValue(*option) && equals < 0 && ++i == args.size())
                return missingValue(arg);
            continue;
        }
        // Short options, possibly run together ("-h"); one with a value takes the rest of the
        // argument, or the next argument.
        for (qsizetype pos = 1; pos < arg.size(); ++pos) {
            const QCommandLineOption* option = findOption(options, arg.mid(pos, 1));
            if (!option)
                return unknownOption(arg);
            const bool valueFollows = pos + 1 < arg.size() && arg.at(pos + 1) == u'=';
            if (takesValue(*option)) {
                if (pos + 1 == arg.size() && ++i == args.size())
                    return missingValue(arg);
                break;
            }
            if (valueFollows)
                return Text::tr("l'option %1 ne prend pas de valeur").arg(arg);
        }
    }
    return std::nullopt;
}

} // namespace

QCommandLineOption helpOption() {
    return QCommandLineOption(QStringList{QStringLiteral("h"), QStringLiteral("help")});
}

Result<void> parseOptions(QCommandLineParser& parser, const QList<QCommandLineOption>& options,
                          const QStringList& args) {
    parser.addOptions(options);
    // The parser takes its first argument for the program's name.
    if (parser.parse(QStringList{QStringLiteral("vizaro")} + args))
        return {};
    return Failure{firstFault(options, args).value_or(Text::tr("arguments incorrects")),
                   parser.errorText()};
}

int usageError(const QString& command, const QString& error) {
    writeTo(stderr, Text::tr("%1 : %2\nEssayez « %1 --help ».\n").arg(command, error));
    return kExitUsage;
}

std::optional<int> columnNumberOf(const QString& text) {
    bool ok = false;
    const int column = text.toInt(&ok);
    return ok && column >= 1 ? std::optional(column) : std::nullopt;
}

} // namespace vizaro
