// `vizaro generate` seen from outside: the built program is run (VIZARO_BINARY) without any
// display, on a roster and photos written by the test; its output, messages, exit statuses and
// the files it writes are checked.
#include "board/imagecodecs.h"
#include "cli/cli_generate.h"
#include "cli/consoletext.h"
#include "support/runvizaro.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

// Read at spawn time to copy this process's environment into the child, minus the display
// variables.
extern char** environ;

// Readable failures: texts are shown as texts.
void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}
// Bytes are streamed as they are, so a failure on the terminal output shows the carriage returns
// and bars as written.
void PrintTo(const QByteArray& bytes, std::ostream* out) {
    *out << '"' << bytes.toStdString() << '"';
}

using namespace vizaro;
using namespace vizaro::testing;

namespace {

// A file descriptor closed when it goes out of scope.
class Fd {
public:
    // -1 stands for no descriptor; reset and the destructor close only values of 0 or more.
    explicit Fd(int fd = -1) : m_fd(fd) {}
    // Copying is refused so two objects never close the same descriptor.
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() { reset(); }
    int get() const { return m_fd; }
    // Gives openpty the address to fill while this object keeps ownership.
    int* out() { return &m_fd; }
    void reset() {
        if (m_fd >= 0)
            ::close(m_fd);
        // Marked empty after closing, so a destructor that follows a reset does not close a number
        // that may since have been reused.
        m_fd = -1;
    }

private:
    int m_fd;
};

// A default-constructed value (noTerminal false, exitCode -1) is what a failed spawn returns, so
// the test fails rather than skips.
struct TerminalRun {
    bool noTerminal = false; // the system gave no pseudo-terminal
    int exitCode = -1;       // -1 when the program crashed or did not end within two minutes
    QByteArray terminal;     // every byte written on stderr
};

// Runs the built program as runVizaro does, but with its stderr on a pseudo-terminal in raw
// mode (line ends are not translated), and its stdout thrown away.
TerminalRun runWithTerminalStderr(const QStringList& args) {
    Fd master;
    Fd slave;
    // Without a pseudo-terminal the caller skips the test instead of failing it.
    if (::openpty(master.out(), slave.out(), nullptr, nullptr, nullptr) != 0)
        return TerminalRun{true, -1, {}};
    // cfmakeraw turns off output processing, so a "\n" arrives as one byte, not "\r\n", and the
    // bytes can be compared exactly. The results of tcgetattr and tcsetattr are not checked.
    termios mode{};
    ::tcgetattr(slave.get(), &mode);
    ::cfmakeraw(&mode);
    ::tcsetattr(slave.get(), TCSANOW, &mode);

    // argv[0] is the path from VIZARO_BINARY, and arguments go through the local 8-bit encoding.
    const QByteArray program = qgetenv("VIZARO_BINARY");
    // These byte arrays live here while argv holds pointers into them. The pointers are taken only
    // after every append, so no later growth moves what they point at.
    QList<QByteArray> argStore{program};
    for (const QString& arg : args)
        argStore.append(arg.toLocal8Bit());
    std::vector<char*> argv;
    for (QByteArray& arg : argStore)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    // The child receives the parent's own environment strings, minus QT_QPA_PLATFORM, DISPLAY and
    // WAYLAND_DISPLAY.
    std::vector<char*> envp;
    for (char** entry = environ; *entry; ++entry) {
        const QByteArray entryText(*entry);
        // A variable's name is everything before its first '='.
        const QByteArray name = entryText.left(entryText.indexOf('='));
        if (name != "QT_QPA_PLATFORM" && name != "DISPLAY" && name != "WAYLAND_DISPLAY")
            envp.push_back(*entry);
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // In the child, stdout goes to /dev/null and stderr becomes the slave side. Both original
    // terminal descriptors are then closed there, so the program reaches the terminal only through
    // descriptor 2.
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, slave.get(), STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, master.get());
    posix_spawn_file_actions_addclose(&actions, slave.get());
    pid_t pid = 0;
    // posix_spawn uses the path as given, with no PATH search, so VIZARO_BINARY must name the file
    // itself.
    const int spawned =
        posix_spawn(&pid, program.constData(), &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // The parent's slave copy is closed at once. When the program closes its stderr no slave
    // remains open, so reading the master ends (with EIO on Linux) instead of waiting for the
    // deadline.
    slave.reset();
    if (spawned != 0)
        return {};

    TerminalRun run;
    // Two minutes in all, shared by every poll and by the checks after the loop.
    const QDeadlineTimer deadline(120'000);
    char buffer[4096];
    while (!deadline.hasExpired()) {
        pollfd ready{master.get(), POLLIN, 0};
        // poll takes an int of milliseconds, so the remaining time is capped at INT_MAX. A timeout
        // or an interrupted poll returns 0 or less, and the loop goes back to test the deadline.
        if (::poll(&ready, 1, int(std::min<qint64>(deadline.remainingTime(), INT_MAX))) <= 0)
            continue;
        // Bytes are kept as they arrive, carriage returns and line ends included.
        const ssize_t got = ::read(master.get(), buffer, sizeof buffer);
        if (got <= 0)
            break; // EIO once the program has closed the terminal
        run.terminal.append(buffer, got);
    }
    // A program still running at the deadline is killed so that waitpid below cannot block
    // forever.
    if (deadline.hasExpired())
        ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Only a normal exit within the deadline reports its status. A kill or a crash by signal gives
    // -1.
    run.exitCode = !deadline.hasExpired() && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

TEST(ProgressBarText, FillsInProportionRoundedDown) {
    struct Case {
        int done;
        int total;
        int width;
        const char* expected;
    };
    // The count of '#' is done * width / total, rounded down: 1 of 3 on width 6 gives 2, 29 of 30
    // on 10 gives 9.67, so 9, and 1 of 30 on 10 gives 0. The 2,000,000,000 cases overflow a 32-bit
    // int if done * width is computed in one, yet must give 4 and 3 marks (1,999,999,999 * 4 /
    // 2,000,000,000 = 3.99...). done outside 0..total is clamped, and a total of 0 draws a full
    // bar.
    const Case cases[] = {
        {0, 3, 6, "[......] 0/3"},
        {1, 3, 6, "[##....] 1/3"},
        {2, 3, 6, "[####..] 2/3"},
        {3, 3, 6, "[######] 3/3"},
        {29, 30, 10, "[#########.] 29/30"}, // full only when everything is done
        {1, 30, 10, "[..........] 1/30"},
        {2'000'000'000, 2'000'000'000, 4, "[####] 2000000000/2000000000"}, // no overflow
        {1'999'999'999, 2'000'000'000, 4, "[###.] 1999999999/2000000000"},
        {5, 3, 6, "[######] 3/3"}, // done is kept within the total
        {-1, 3, 6, "[......] 0/3"},
        {0, 0, 4, "[####] 0/0"}, // nothing to do is done
    };
    // Each failure names the done/total pair that produced it.
    for (const Case& c : cases)
        EXPECT_EQ(progressBarText(c.done, c.total, c.width), QString::fromUtf8(c.expected))
            << c.done << "/" << c.total;
}

// Each option changes its own setting and nothing else, in both spellings.
TEST(GenerateArguments, EachOptionSetsItsOwnSetting) {
    // Every case starts from these three file options, and `base` is what they alone must give.
    // Each case's lambda applies the one change its options should bring, so any other field that
    // moves makes the comparison fail.
    const QStringList files = {"--roster", "r.csv", "--photos", "p", "--output", "o.pdf"};
    GenerateOptions base;
    base.rosterPath = "r.csv";
    base.photoFolder = "p";
    base.outputPath = "o.pdf";
    struct Case {
        QStringList args;
        std::function<void(GenerateOptions&)> change;
    };
    // Some cases pin parsing rules. A value joined by '=' or following its option is taken even
    // when it starts with '-'. " 4 " is read as 4, and "1,5" stays text for the ratio. Paper names
    // match in any case ("a4"), and --paper may precede --print. Of two --title options, the last
    // wins.
    const Case cases[] = {
        {{}, [](GenerateOptions&) {}},
        {{"--roster", "autre.csv"}, [](GenerateOptions& o) { o.rosterPath = "autre.csv"; }},
        {{"--photos=-dossier"}, [](GenerateOptions& o) { o.photoFolder = "-dossier"; }},
        {{"--output", "--x.png"}, [](GenerateOptions& o) { o.outputPath = "--x.png"; }},
        {{"--separator", "tab"}, [](GenerateOptions& o) { o.separator = u'\t'; }},
        {{"--separator=,"}, [](GenerateOptions& o) { o.separator = u','; }},
        {{"--name-column", "3"}, [](GenerateOptions& o) { o.nameColumn = 3; }},
        {{"--first-name-column", " 4 "}, [](GenerateOptions& o) { o.firstNameColumn = 4; }},
        {{"--ignore-first-name"}, [](GenerateOptions& o) { o.ignoreFirstName = true; }},
        {{"--sort-column", "5"}, [](GenerateOptions& o) { o.sortColumn = 5; }},
        {{"--no-sort"}, [](GenerateOptions& o) { o.noSort = true; }},
        {{"--descending"}, [](GenerateOptions& o) { o.descending = true; }},
        {{"--rows", "1,3-4"}, [](GenerateOptions& o) { o.rows = "1,3-4"; }},
        {{"--title", "Classe de 5e3"}, [](GenerateOptions& o) { o.title = "Classe de 5e3"; }},
        {{"--subtitle=--"}, [](GenerateOptions& o) { o.subtitle = "--"; }},
        {{"--ratio", "1,5"}, [](GenerateOptions& o) { o.ratio = "1,5"; }},
        {{"--portrait"}, [](GenerateOptions& o) { o.portrait = true; }},
        {{"--background", "#102030"},
         [](GenerateOptions& o) { o.background = QColor(0x10, 0x20, 0x30); }},
        {{"--copies"}, [](GenerateOptions& o) { o.copies = true; }},
        {{"--dry-run"}, [](GenerateOptions& o) { o.dryRun = true; }},
        {{"--check-names"}, [](GenerateOptions& o) { o.checkNames = true; }},
        {{"--print"}, [](GenerateOptions& o) { o.print = true; }},
        {{"--print", "--paper", "A3"},
         [](GenerateOptions& o) {
             o.print = true;
             o.paper = PaperSize::A3;
         }},
        {{"--paper=letter", "--print"},
         [](GenerateOptions& o) {
             o.print = true;
             o.paper = PaperSize::Letter;
         }},
        {{"--print", "--paper", "a4"},
         [](GenerateOptions& o) {
             o.print = true;
             o.paper = PaperSize::A4;
         }},
        {{"--title", "a", "--title", "b"}, [](GenerateOptions& o) { o.title = "b"; }},
    };
    for (const Case& c : cases) {
        // The case's options follow the file options, so a second --roster replaces the first.
        const Result<GenerateOptions> parsed = parseGenerateArguments(files + c.args);
        GenerateOptions expected = base;
        c.change(expected);
        ASSERT_TRUE(parsed.ok()) << c.args.join(u' ').toStdString() << ": "
                                 << parsed.error().message.toStdString();
        EXPECT_TRUE(*parsed == expected) << c.args.join(u' ').toStdString();
    }
}

// Every test here runs the built binary and is skipped without VIZARO_BINARY. Each starts from an
// empty temporary directory holding an empty photos folder.
class CommandLineTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("VIZARO_BINARY"))
            GTEST_SKIP() << "VIZARO_BINARY is not set";
        ASSERT_TRUE(dir.isValid());
        QDir(dir.path()).mkdir(QStringLiteral("photos"));
    }

    // Names are relative to the temporary directory, so "photos/p9.jpg" lies inside it.
    QString path(const QString& name) const { return dir.filePath(name); }

    void writeRoster(const QString& text) {
        QFile file(path(QStringLiteral("roster.csv")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text.toUtf8());
    }

    // ASSERT_TRUE inside this helper returns only from the helper. On failure the test goes on
    // with fewer photos and fails on the checks that follow.
    void writePhotos(const QStringList& names) {
        QImage image(30, 40, QImage::Format_RGB32);
        image.fill(Qt::darkCyan);
        for (const QString& name : names)
            ASSERT_TRUE(encodeJpegFile(image, path(QStringLiteral("photos/") + name), 90));
    }

    // generate with the roster and the photo folder, then `more`.
    RunResult generate(const QStringList& more) {
        // Options in `more` come after the roster and photos, so they can override them.
        return runVizaro(
            QStringList{"generate", "--roster", path("roster.csv"), "--photos", path("photos")} +
            more);
    }

    QTemporaryDir dir;
};

// Three people, sorted ascending by column 1: albert, Caron, DURAND (natural order ignores
// case); column 3 holds another order; two photos, p9 before p10.
class SmallClassTest : public CommandLineTest {
protected:
    void SetUp() override {
        CommandLineTest::SetUp();
        // GTEST_SKIP in the base SetUp returns only from that function, so this check keeps a
        // skipped test from writing files.
        if (IsSkipped())
            return;
        // Field 3 gives another order (DURAND 1, Caron 2, albert 3) for --sort-column 3. " Ali "
        // comes out as "Ali", so the spaces around a field are dropped.
        writeRoster(QStringLiteral("DURAND;Dan;1\nalbert; Ali ;3\nCaron;Cléa;2\n"));
        // p10 is written first, yet pairing takes p9 first, because natural order compares 9 and
        // 10 as numbers.
        writePhotos({"p10.jpg", "p9.jpg"});
    }
};

TEST_F(CommandLineTest, DryRunPairsPhotosInNaturalOrderWithTheSortedRoster) {
    QString roster;
    QStringList photos;
    // Two-digit numbers mean only the sort brings NOM01 to the top. Photos photo1 to photo12 need
    // natural order to keep photo2 before photo10.
    for (int i = 12; i >= 1; --i) // the file lists the people backwards
        roster += QStringLiteral("NOM%1;Prénom%2\r\n").arg(i, 2, 10, QChar(u'0')).arg(i);
    for (int i = 1; i <= 12; ++i)
        photos << QStringLiteral("photo%1.jpg").arg(i);
    writeRoster(roster);
    writePhotos(photos);

    const RunResult run = generate({"--dry-run", "--ratio", "1"});

    QString expected;
    // The i-th photo goes with the i-th sorted person: i = 2 gives "photo2.jpg\tNOM02\tPrénom2".
    for (int i = 1; i <= 12; ++i)
        expected +=
            QStringLiteral("photo%1.jpg\tNOM%2\tPrénom%1\n").arg(i).arg(i, 2, 10, QChar(u'0'));
    expected += QStringLiteral("grille : 4 x 3, case 326 x 326\n");
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_EQ(run.out, expected);
    EXPECT_EQ(QDir(path("photos")).entryList(QDir::Files).size(), 12); // nothing written
}

TEST_F(SmallClassTest, RosterOptionsChooseSortRowsAndColumns) {
    struct Case {
        QStringList options;
        QString lines; // the pairs, without the grid line
    };
    // --rows counts positions in the sorted list, not file lines. Sorted, the list is albert,
    // Caron, DURAND, so "1,3" gives albert then DURAND, and "3, 1" gives the same in the same
    // order. With --no-sort, positions follow the file (DURAND, albert). With --sort-column 3 the
    // order is DURAND, Caron, albert.
    const Case cases[] = {
        {{"--rows", "1,3"}, "p9.jpg\talbert\tAli\np10.jpg\tDURAND\tDan\n"},
        {{"--rows", "3, 1"}, "p9.jpg\talbert\tAli\np10.jpg\tDURAND\tDan\n"},
        {{"--rows=2-3"}, "p9.jpg\tCaron\tCléa\np10.jpg\tDURAND\tDan\n"},
        {{"--no-sort", "--rows", "1-2"}, "p9.jpg\tDURAND\tDan\np10.jpg\talbert\tAli\n"},
        {{"--descending", "--rows", "1-2"}, "p9.jpg\tDURAND\tDan\np10.jpg\tCaron\tCléa\n"},
        {{"--sort-column", "3", "--rows", "1-2"}, "p9.jpg\tDURAND\tDan\np10.jpg\tCaron\tCléa\n"},
        {{"--name-column", "2", "--first-name-column", "1", "--rows", "1-2"},
         "p9.jpg\tAli\talbert\np10.jpg\tCléa\tCaron\n"},
        {{"--ignore-first-name", "--rows", "1-2"}, "p9.jpg\talbert\t\np10.jpg\tCaron\t\n"},
    };
    for (const Case& c : cases) {
        const RunResult run = generate(QStringList{"--dry-run"} + c.options);
        const QString context = c.options.join(u' ');
        EXPECT_EQ(run.exitCode, 0) << context.toStdString() << run.err.toStdString();
        EXPECT_TRUE(run.out.startsWith(c.lines)) << context.toStdString() << "\n"
                                                 << run.out.toStdString();
        // The grid line follows the pairs at once, so no extra pair was printed.
        EXPECT_TRUE(run.out.mid(c.lines.size()).startsWith(QStringLiteral("grille : ")));
    }
}

// Both names from one column print every name twice: the run goes on, with a warning.
TEST_F(SmallClassTest, BothNamesFromOneColumnAreWarnedAbout) {
    const QString warning =
        QStringLiteral("vizaro generate : Les noms et les prénoms sont lus dans la même colonne "
                       "(champ 2) : chaque case portera deux fois le même texte.\n");
    // The same column for both names warns and still exits 0. Ignoring first names, or using
    // distinct columns, leaves stderr empty.
    const struct {
        QStringList options;
        QString err;
    } cases[] = {
        {{"--name-column", "2", "--first-name-column", "2"}, warning},
        {{"--name-column", "2", "--first-name-column", "2", "--ignore-first-name"}, {}},
        {{"--name-column", "2", "--first-name-column", "1"}, {}},
    };
    for (const auto& c : cases) {
        const RunResult run = generate(QStringList{"--dry-run", "--rows", "1-2"} + c.options);
        EXPECT_EQ(run.exitCode, 0) << c.options.join(u' ').toStdString();
        EXPECT_EQ(run.err, c.err) << c.options.join(u' ').toStdString();
    }
}

TEST_F(SmallClassTest, RefusalsExitWithOneAndTheWindowsMessage) {
    struct Case {
        QStringList options;
        QString message;
    };
    const QString ratio = QStringLiteral("Le rapport largeur/hauteur doit être compris entre "
                                         "0,2 et 5 !\n");
    // Three people for two photos refuse the board. 5,01 and 0.19 both parse, with a comma or a
    // dot, and fall outside 0.2 to 5; a dry run gets the same refusal.
    const Case cases[] = {
        {{"--output", path("board.pdf")},
         "Nombre d'images attendues : 3\nNombre d'images trouvées : 2\n\nCorrigez le problème "
         "puis recommencez.\n"},
        {{"--rows", "1-2", "--ratio", "5,01", "--output", path("board.pdf")}, ratio},
        {{"--rows", "1-2", "--ratio", "0.19", "--dry-run"}, ratio},
    };
    for (const Case& c : cases) {
        const RunResult run = generate(c.options);
        EXPECT_EQ(run.exitCode, 1) << c.options.join(u' ').toStdString();
        EXPECT_EQ(run.err, c.message);
    }
    // No refusal may leave a board behind, including those given --output.
    EXPECT_FALSE(QFile::exists(path("board.pdf")));
}

// The message of each usage error names what is wrong, in French, after the command's name.
TEST_F(SmallClassTest, UsageErrorsSayWhatIsWrong) {
    struct Case {
        QStringList args; // after generate --roster ... --photos ...
        const char* firstLine;
    };
    // These show how arguments are read. "-roster" with one dash is unknown, and everything after
    // "--" is a plain argument. In "--title --copies", --copies is the title, so "--rows x" is
    // what gets reported. --paper is refused without --print, and with --print for any value but
    // A4, A3 or letter.
    const Case cases[] = {
        {{"--bogus"}, "vizaro generate : option inconnue : « --bogus »"},
        {{"--bogus=1", "--dry-run"}, "vizaro generate : option inconnue : « --bogus=1 »"},
        {{"-x", "--dry-run"}, "vizaro generate : option inconnue : « -x »"},
        {{"-roster", "x", "--dry-run"}, "vizaro generate : option inconnue : « -roster »"},
        {{"--dry-run", "--ratio"}, "vizaro generate : l'option --ratio attend une valeur"},
        {{"--dry-run=oui"}, "vizaro generate : l'option --dry-run ne prend pas de valeur"},
        {{"--dry-run", "photo.jpg"}, "vizaro generate : argument inattendu : « photo.jpg »"},
        {{"--dry-run", "--", "--copies"}, "vizaro generate : argument inattendu : « --copies »"},
        // a value is taken as typed, even when it looks like an option
        {{"--dry-run", "--rows", "-1"},
         "vizaro generate : --rows : « -1 » n'est ni un numéro de ligne ni un intervalle comme "
         "5-9"},
        {{"--dry-run", "--title", "--copies", "--rows", "x"},
         "vizaro generate : --rows : « x » n'est ni un numéro de ligne ni un intervalle comme 5-9"},
        {{"--dry-run", "--sort-column=0"},
         "vizaro generate : --sort-column attend un numéro de colonne (1, 2, 3...) : « 0 »"},
        {{"--dry-run", "--separator", "|"},
         "vizaro generate : --separator attend « ; », « , » ou « tab » : « | »"},
        {{"--dry-run", "--background", "bof"},
         "vizaro generate : --background attend une couleur (#RRVVBB ou un nom comme « white ») "
         ": « bof »"},
        {{"--rows", "1-2"},
         "vizaro generate : l'option --output FICHIER est obligatoire (sauf avec --dry-run ou "
         "--check-names)"},
        {{"--dry-run", "--print", "--paper", "A5"},
         "vizaro generate : --paper attend A4, A3 ou letter : « A5 »"},
        {{"--dry-run", "--paper", "A3"}, "vizaro generate : --paper ne s'emploie qu'avec --print"},
    };
    for (const Case& c : cases) {
        const RunResult run = generate(c.args);
        const QString context = c.args.join(u' ');
        EXPECT_EQ(run.exitCode, 2) << context.toStdString();
        EXPECT_EQ(run.err, QString::fromUtf8(c.firstLine) +
                               QStringLiteral("\nEssayez « vizaro generate --help ».\n"))
            << context.toStdString();
        // A usage error prints nothing on stdout.
        EXPECT_TRUE(run.out.isEmpty()) << context.toStdString();
    }

    struct GlobalCase {
        QStringList args;
        const char* firstLine;
    };
    // Before a command is chosen, the hint points to the general help instead.
    const GlobalCase global[] = {
        {{"frobnicate"}, "vizaro : commande inconnue « frobnicate »"},
        {{"--bogus"}, "vizaro : option inconnue : « --bogus »"},
        {{"--version=2"}, "vizaro : l'option --version ne prend pas de valeur"},
        {{"--"}, "vizaro : il manque la commande"},
    };
    for (const GlobalCase& c : global) {
        const RunResult run = runVizaro(c.args);
        EXPECT_EQ(run.exitCode, 2) << c.args.join(u' ').toStdString();
        EXPECT_EQ(run.err, QString::fromUtf8(c.firstLine) +
                               QStringLiteral("\nEssayez « vizaro --help ».\n"));
    }
}

// Help is asked for with -h or --help, before the command or within its options, even beside
// another fault; a --help given as an option's value is that value.
TEST_F(SmallClassTest, HelpWinsWhereverItIsAnOption) {
    struct Case {
        QStringList args;
        const char* outStart;
    };
    // "generate --bogus --help" still shows help with status 0, so help is looked for among all
    // options before an unknown one is reported.
    const Case cases[] = {
        {{"-h"}, "Utilisation : vizaro [COMMANDE"},
        {{"help"}, "Utilisation : vizaro [COMMANDE"},
        {{"--help", "generate"}, "Utilisation : vizaro [COMMANDE"},
        {{"generate", "-h"}, "Utilisation : vizaro generate "},
        {{"generate", "--bogus", "--help"}, "Utilisation : vizaro generate "},
        {{"generate", "--roster", "x", "--help"}, "Utilisation : vizaro generate "},
    };
    for (const Case& c : cases) {
        const RunResult run = runVizaro(c.args);
        EXPECT_EQ(run.exitCode, 0) << c.args.join(u' ').toStdString();
        EXPECT_TRUE(run.out.startsWith(QString::fromUtf8(c.outStart)))
            << c.args.join(u' ').toStdString();
    }
    // Here "--help" is the title's value, so the dry run goes ahead and lists pairs.
    const RunResult value = generate({"--dry-run", "--rows", "1-2", "--title", "--help"});
    EXPECT_EQ(value.exitCode, 0) << value.err.toStdString();
    EXPECT_TRUE(value.out.startsWith(QStringLiteral("p9.jpg\talbert"))) << value.out.toStdString();
    const RunResult version = runVizaro({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // VIZARO_VERSION is a string macro given to the test build and joined to the literal at
    // compile time.
    EXPECT_EQ(version.out, QStringLiteral("Vizaro " VIZARO_VERSION "\n"));
}

// On a terminal the run shows a bar on stderr, redrawn in place after each photo and ended with
// a line break; nothing else.
TEST_F(SmallClassTest, ProgressBarOnATerminal) {
    // A third photo matches the three people, so the run draws three steps.
    writePhotos({"p11.jpg"});
    const TerminalRun run =
        runWithTerminalStderr({"generate", "--roster", path("roster.csv"), "--photos",
                               path("photos"), "--output", path("board.png")});
    if (run.noTerminal)
        GTEST_SKIP() << "no pseudo-terminal on this system";
    EXPECT_EQ(run.exitCode, 0) << run.terminal.toStdString();
    const QByteArray dots(20, '.');
    // The bar is 30 marks wide: after 1 of 3 it shows 10 '#' and 20 '.', after 2 of 3, 20 and 10.
    // Each draw starts with '\r' to return to the line's start, and only the last is followed by
    // '\n'.
    EXPECT_EQ(run.terminal, "\r[##########" + dots +
                                "] 1/3"
                                "\r[####################" +
                                dots.left(10) +
                                "] 2/3"
                                "\r[##############################] 3/3\n");
    EXPECT_TRUE(QFile::exists(path("board.png")));
}

// A board is never written over one of its own photos, however the output path reaches it.
TEST_F(SmallClassTest, AnOutputNamingOneOfThePhotosIsRefused) {
    // Joins both photos' bytes with '|', using "missing" when a file cannot be opened, so an
    // overwritten, emptied or removed photo changes the result.
    const auto photoBytes = [this] {
        QByteArray all;
        for (const char* name : {"photos/p9.jpg", "photos/p10.jpg"}) {
            QFile file(path(name));
            all += file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("missing");
            all += "|";
        }
        return all;
    };
    const QByteArray before = photoBytes();
    const QString photo = path("photos/p9.jpg");
    // A symbolic link, a hard link and a relative symbolic link add three more routes to a photo.
    // The relative target "photos/p10.jpg" resolves from the link's own folder, the temporary
    // directory.
    ASSERT_TRUE(QFile::link(photo, path("link.jpg")));
    ASSERT_EQ(::link(QFile::encodeName(photo).constData(),
                     QFile::encodeName(path("hard.jpg")).constData()),
              0);
    ASSERT_TRUE(QFile::link(QStringLiteral("photos/p10.jpg"), path("relative-link.png")));

    struct Case {
        const char* what;
        QString output;
    };
    const Case cases[] = {
        {"the photo itself", photo},
        {"a path through ..", path("photos/../photos/p9.jpg")},
        {"a path through . and a doubled slash", path("photos/.//p9.jpg")},
        {"a symbolic link to it", path("link.jpg")},
        {"a relative symbolic link to another photo", path("relative-link.png")},
        {"a hard link to it", path("hard.jpg")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // --copies is passed so each case also checks that a refused output makes no Copies
        // folder.
        const RunResult run = generate({"--rows", "1-2", "--copies", "--output", c.output});
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, QStringLiteral("Le fichier de destination est l'une des photos du "
                                          "trombinoscope.\n\nChoisissez un autre nom de "
                                          "fichier.\n"));
        EXPECT_EQ(photoBytes(), before);
        // The links must still be links afterwards, not replaced by a written file.
        EXPECT_TRUE(QFileInfo(path("link.jpg")).isSymLink());
        EXPECT_TRUE(QFileInfo(path("relative-link.png")).isSymLink());
        EXPECT_FALSE(QFile::exists(path("Copies"))) << "nothing is copied either";
    }
}

TEST_F(SmallClassTest, UsageErrorsExitWithTwo) {
    // Each is refused as a usage error: rows at 0 or past the three people, a letter for rows,
    // column 4 or 0 of a three-column roster, an unknown separator or colour, --no-sort with
    // --descending, an option missing its value.
    const QStringList cases[] = {
        {"--bogus"},
        {"--rows", "0-1", "--dry-run"},
        {"--rows", "2-4", "--dry-run"},
        {"--rows", "a", "--dry-run"},
        {"--name-column", "4", "--dry-run"},
        {"--name-column", "0", "--dry-run"},
        {"--separator", "|", "--dry-run"},
        {"--background", "pas une couleur", "--dry-run"},
        {"--no-sort", "--descending", "--dry-run"},
        {"--rows", "1-2"}, // no output and no dry run
        {"--dry-run", "--ratio"},
    };
    for (const QStringList& options : cases) {
        const RunResult run = generate(options);
        EXPECT_EQ(run.exitCode, 2) << options.join(u' ').toStdString();
        EXPECT_TRUE(run.err.contains(QStringLiteral("vizaro generate --help")));
    }
    EXPECT_EQ(runVizaro({"generate"}).exitCode, 2);
    EXPECT_EQ(runVizaro({"frobnicate"}).exitCode, 2);
    // A roster that does not exist is a usage error too, status 2, reported as "introuvable".
    const RunResult missing = runVizaro(
        {"generate", "--roster", path("absent.csv"), "--photos", path("photos"), "--dry-run"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_TRUE(missing.err.contains(QStringLiteral("introuvable")));
}

TEST_F(SmallClassTest, AnOutputThatCannotBeWrittenExitsWithThree) {
    const QStringList base = {"--rows", "1-2", "--output"};
    // Three outputs that cannot be written, all status 3: a missing folder, a path that is itself
    // a folder, and a folder without write permission.
    EXPECT_EQ(generate(base + QStringList{path("no/such/folder/board.pdf")}).exitCode, 3);
    QDir().mkpath(path("folder.pdf"));
    EXPECT_EQ(generate(base + QStringList{path("folder.pdf")}).exitCode, 3);
    if (geteuid() != 0) { // root writes anywhere
        QDir().mkpath(path("locked"));
        QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        EXPECT_EQ(generate(base + QStringList{path("locked/board.pdf")}).exitCode, 3);
        // Write permission is restored so the temporary directory can be removed at the end.
        QFile::setPermissions(path("locked"), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner);
    }
}

TEST_F(SmallClassTest, WritesAPdfThatAnOutsideReaderAcceptsAndTheNamedCopies) {
    // --rows 1-2 keeps albert and Caron, and the upper-case ".PDF" extension still yields a PDF.
    const RunResult run = generate({"--rows", "1-2", "--title", "Classe de 5e3", "--subtitle",
                                    "Année 2026-2027", "--portrait", "--background", "#ffe0a0",
                                    "--copies", "--output", path("board.PDF")});

    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_TRUE(run.err.isEmpty()) << "no progress when stderr is not a terminal";
    const QString board = path("board.PDF");
    QFile pdf(board);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    // The file must begin with exactly "%PDF-1.2" and a line end.
    EXPECT_TRUE(pdf.readAll().startsWith("%PDF-1.2\n"));
    // --copies writes each photo as "family.first.jpg" in a Copies folder beside the output.
    EXPECT_TRUE(QFile::exists(path("Copies/albert.Ali.jpg")));
    EXPECT_TRUE(QFile::exists(path("Copies/Caron.Cléa.jpg")));

    const QString qpdf = QStandardPaths::findExecutable(QStringLiteral("qpdf"));
    // The checks above have already run; without qpdf only the outside validation is skipped.
    if (qpdf.isEmpty())
        GTEST_SKIP() << "qpdf is not installed";
    QProcess check;
    // qpdf --check reads the whole file and exits 0 when it finds no error.
    check.start(qpdf, {"--check", board});
    ASSERT_TRUE(check.waitForFinished(60'000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

// --print writes the print PDF whatever the extension, on the paper asked for, turned the
// board's way.
TEST_F(SmallClassTest, PrintWritesThePrintPdfOnThePaperAskedFor) {
    // MediaBox is in points, 72 to the inch: A4 is 595 by 842, A3 842 by 1191, letter 612 by 792.
    // The board lies landscape unless --portrait, which swaps width and height.
    const struct {
        QStringList options;
        const char* mediaBox;
    } cases[] = {
        {{"--print"}, "/MediaBox [0 0 842.000000 595.000000]"},
        {{"--print", "--portrait"}, "/MediaBox [0 0 595.000000 842.000000]"},
        {{"--print", "--paper", "A3"}, "/MediaBox [0 0 1191.000000 842.000000]"},
        {{"--print", "--paper", "letter", "--portrait"}, "/MediaBox [0 0 612.000000 792.000000]"},
    };
    for (const auto& c : cases) {
        const QString context = c.options.join(u' ');
        // Each case writes over the same file.
        const QString board = path(QStringLiteral("board.png")); // the extension does not count
        const RunResult run =
            generate(QStringList{"--rows", "1-2", "--title", "Classe de 5e3", "--output", board} +
                     c.options);
        ASSERT_EQ(run.exitCode, 0) << context.toStdString() << run.err.toStdString();
        QFile pdf(board);
        ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
        const QByteArray bytes = pdf.readAll();
        EXPECT_TRUE(bytes.startsWith("%PDF-")) << context.toStdString();
        EXPECT_TRUE(bytes.contains(c.mediaBox)) << context.toStdString();
        // /FontFile2 shows that a TrueType font is embedded in the PDF.
        EXPECT_TRUE(bytes.contains("/FontFile2")) << context.toStdString();
    }
}

TEST_F(CommandLineTest, HelpIsInFrench) {
    const RunResult general = runVizaro({"--help"});
    EXPECT_EQ(general.exitCode, 0);
    EXPECT_TRUE(general.out.contains(QStringLiteral("vizaro generate")));
    EXPECT_TRUE(general.out.contains(QStringLiteral("roster-from-photos")));
    const RunResult generate = runVizaro({"generate", "--help"});
    EXPECT_EQ(generate.exitCode, 0);
    // Each option of generate, and the heading "Codes de sortie", must appear in its help.
    for (const char* word : {"--roster",
                             "--photos",
                             "--output",
                             "--separator",
                             "--name-column",
                             "--first-name-column",
                             "--ignore-first-name",
                             "--sort-column",
                             "--no-sort",
                             "--descending",
                             "--rows",
                             "--title",
                             "--subtitle",
                             "--ratio",
                             "--portrait",
                             "--background",
                             "--copies",
                             "--print",
                             "--paper",
                             "--dry-run",
                             "Codes de sortie"})
        EXPECT_TRUE(generate.out.contains(QString::fromUtf8(word))) << word;
}

} // namespace

// A photo whose name starts with a byte-order mark is read like any other; a photo that cannot
// be read leaves its cell without photo, as the Part allows, and is named on stderr: the exit
// status stays 0. Both for the board and for the print PDF.
TEST_F(CommandLineTest, UnreadablePhotosAreNamedAndBomNamesAreRead) {
    writeRoster(QStringLiteral("DUPONT;Jean\nMARTIN;Léa\n"));
    // This name begins with U+FEFF, the byte-order mark, before "DUPONT".
    writePhotos({QStringLiteral("\uFEFFDUPONT Jean.jpg")});
    {
        // JPEG start bytes followed by text: the name matches the roster, but the image cannot be
        // decoded. The braces close the file before the runs.
        QFile broken(path(QStringLiteral("photos/MARTIN Léa.jpg")));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("\xFF\xD8\xFF\xE0 ceci n'est pas une photo");
    }
    // The same two photos serve both outputs; print.pdf adds --print.
    for (const char* output : {"board.png", "print.pdf"}) {
        SCOPED_TRACE(output);
        QStringList args{"--output", path(QString::fromLatin1(output))};
        if (QByteArray(output).startsWith("print"))
            args << "--print";
        const RunResult run = generate(args);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        EXPECT_EQ(run.err, QStringLiteral("vizaro generate : la photo « MARTIN Léa.jpg » n'a pas "
                                          "pu être lue ; sa case reste sans photo.\n"));
    }
    // The first cell holds its photo: dark cyan in its photo area, above the names.
    const QImage board(path(QStringLiteral("board.png")));
    ASSERT_FALSE(board.isNull());
    int cyan = 0;
    // Tests every third pixel of the board's left half against dark cyan (0, 128, 128), allowing
    // 30 per channel; more than 100 hits are required.
    for (int y = 0; y < board.height(); y += 3)
        for (int x = 0; x < board.width() / 2; x += 3)
            cyan += qRed(board.pixel(x, y)) < 30 &&
                    std::abs(qGreen(board.pixel(x, y)) - 128) < 30 &&
                    std::abs(qBlue(board.pixel(x, y)) - 128) < 30;
    EXPECT_GT(cyan, 100) << "the photo named with a byte-order mark is on the board";
}
