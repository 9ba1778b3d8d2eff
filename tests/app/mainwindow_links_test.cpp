// Help (F1) and the two links of the main window; the help as the user's manual, kept up to date
// with the windows and the command line.
#include "app/windowtestfixture.h"
#include "photoprep/imagemanagerwindow.h"
#include "support/files.h"
#include "support/runvizaro.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QUrlQuery>
#include <QXmlStreamReader>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

using Help = WindowTest;
using Links = WindowTest;

using vizaro::testing::readAll;

QByteArray helpResource() {
    return readAll(QStringLiteral(":/help.html"));
}

// What a reader of an HTML fragment sees: tags gone, entities decoded, line breaks of the
// source as single spaces.
QString readerText(const QString& html) {
    return QTextDocumentFragment::fromHtml(html).toPlainText().simplified();
}

QString helpText() {
    return readerText(QString::fromUtf8(helpResource()));
}

// The text of the help's section `id`, from its opening tag to the end of the section.
QString helpSectionText(const QString& id) {
    const QString html = QString::fromUtf8(helpResource());
    const qsizetype start = html.indexOf(QStringLiteral("<section id=\"%1\"").arg(id));
    if (start < 0)
        return {};
    const qsizetype end = html.indexOf(QStringLiteral("</section>"), start);
    return readerText(html.mid(start, end < 0 ? -1 : end - start));
}

// True when `text` holds `term` as a whole: "--rows" is not found in "--rows-per-page", nor
// "vizaro frame" in "vizaro frames".
bool mentions(const QString& text, const QString& term) {
    const QRegularExpression whole(
        QStringLiteral("(?<![\\w-])%1(?![\\w-])").arg(QRegularExpression::escape(term)),
        QRegularExpression::UseUnicodePropertiesOption);
    return whole.match(text).hasMatch();
}

// The long options a help text of the program names ("--roster", "--right"...), without "--"
// alone (the end of the options).
QStringList longOptionsIn(const QString& helpOutput) {
    static const QRegularExpression option(QStringLiteral("(?<![\\w-])--[a-z][a-z-]*[a-z]"));
    QStringList options;
    for (auto it = option.globalMatch(helpOutput); it.hasNext();)
        options.append(it.next().captured());
    options.removeDuplicates();
    return options;
}

} // namespace

TEST_F(Help, F1WritesTheHelpOnceIntoThePrivateFolderAndOpensIt) {
    MainWindow& mainWindow = openShown();
    const QString expectedPath = runtimeDir.filePath(QStringLiteral("vizaro/Vizaro.html"));
    EXPECT_EQ(mainWindow.helpFilePath(), expectedPath);
    EXPECT_FALSE(QFileInfo::exists(expectedPath)); // nothing is written before F1

    find<QLineEdit>("Titre")->setFocus(); // F1 works whichever control has the focus
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(QFileInfo::exists(expectedPath));
    EXPECT_EQ(readAll(expectedPath), helpResource());
    EXPECT_EQ(QFileInfo(runtimeDir.filePath(QStringLiteral("vizaro"))).permissions() & 0x0077, 0);
    QList<PromptCall> opened = prompts.callsOf(PromptCall::Kind::Open);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].url, QUrl::fromLocalFile(expectedPath));

    // The second press finds the file and only opens it.
    writeFile(runtimeDir.filePath(QStringLiteral("vizaro")), QStringLiteral("Vizaro.html"), "vu");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(readAll(expectedPath), QByteArray("vu"));
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Open).size(), 2);

    mainWindow.close();
    EXPECT_FALSE(QFileInfo::exists(expectedPath));
}

TEST_F(Help, HelpDocumentIsFrenchWithItsThreePages) {
    const QString help = QString::fromUtf8(helpResource());
    EXPECT_TRUE(help.contains(QStringLiteral("lang=\"fr\"")));
    for (const char* anchor : {"id=\"presentation\"", "id=\"historique\"", "id=\"liens\""})
        EXPECT_TRUE(help.contains(QString::fromLatin1(anchor))) << anchor;
}

TEST_F(Help, FolderPlantedAsALinkIsNeitherWrittenNorEmptied) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), runtimeDir.filePath(QStringLiteral("vizaro"))));
    const QString planted = writeFile(elsewhere.path(), QStringLiteral("Vizaro.html"), "x");
    MainWindow& mainWindow = openShown();
    QTest::keyClick(&mainWindow, Qt::Key_F1);
    EXPECT_EQ(readAll(planted), QByteArray("x"));
    mainWindow.close();
    EXPECT_TRUE(QFileInfo::exists(planted));
}

TEST_F(Links, MailAndSiteOpenThroughTheDesktop) {
    open();
    QTest::mouseClick(find("Label_Mail"), Qt::LeftButton);
    QTest::mouseClick(find("Label_Site"), Qt::LeftButton);
    const QList<PromptCall> opened = prompts.callsOf(PromptCall::Kind::Open);
    ASSERT_EQ(opened.size(), 2);

    const QUrl mail = opened[0].url;
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    EXPECT_TRUE(mail.path().contains(u'@'));
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Vizaro 1.3.0.0"));
    const QUrl site = opened[1].url;
    EXPECT_TRUE(site.isValid());
    EXPECT_EQ(site.scheme(), QStringLiteral("https"));

    EXPECT_EQ(find("Label_Mail")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(find("Label_Mail")->font().bold());
    EXPECT_EQ(find("Label_Mail")->font().pointSize(), 7);
}

TEST_F(Links, MailSubjectNamesVizaroWhateverTheProgramFileIsCalled) {
    window = std::make_unique<MainWindow>(prompts, programDir.path(), QStringLiteral("Trombi"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Trombi 1.3.0.0"));
    QTest::mouseClick(find("Label_Mail"), Qt::LeftButton);
    const QList<PromptCall> opened = prompts.callsOf(PromptCall::Kind::Open);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(
        QUrlQuery(opened[0].url).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
        QStringLiteral("Vizaro 1.3.0.0"));
}

// A desktop that cannot open anything: each link says so in an error box, once per click.
TEST_F(Links, ADesktopThatCannotOpenThemIsReported) {
    open();
    prompts.desktopOpens = false;
    for (const char* link : {"Label_Mail", "Label_Site"}) {
        prompts.calls.clear();
        QTest::mouseClick(find(link), Qt::LeftButton);
        using K = PromptCall::Kind;
        ASSERT_EQ(prompts.calls.size(), 2) << link;
        EXPECT_EQ(prompts.calls[0].kind, K::Open) << link;
        EXPECT_EQ(prompts.calls[1].kind, K::Error) << link;
        EXPECT_TRUE(prompts.calls[1].text.startsWith(QStringLiteral("\rImpossible d'ouvrir")))
            << link;
    }
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Without a viewer on the desktop (or without a private folder for the help file), F1 shows the
// help in the program's own viewer, with the help document's text.
TEST_F(Help, WithoutADesktopViewerF1ShowsTheBuiltInViewer) {
    MainWindow& mainWindow = openShown();
    prompts.desktopOpens = false;
    QTest::keyClick(&mainWindow, Qt::Key_F1);
    ASSERT_NE(mainWindow.helpViewer(), nullptr);
    EXPECT_TRUE(mainWindow.helpViewer()->isVisible());
    auto* text = mainWindow.helpViewer()->findChild<QTextBrowser*>(QStringLiteral("Aide_Texte"));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->toPlainText().trimmed().isEmpty());
    EXPECT_TRUE(QTextDocumentFragment::fromHtml(QString::fromUtf8(helpResource()))
                    .toPlainText()
                    .contains(text->toPlainText().left(20)));
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());

    // A second F1 shows the same viewer again, not a second one.
    QDialog* first = mainWindow.helpViewer();
    first->close();
    QTest::keyClick(&mainWindow, Qt::Key_F1);
    EXPECT_EQ(mainWindow.findChildren<QTextBrowser*>().size(), 1);
    EXPECT_TRUE(mainWindow.helpViewer()->isVisible());

    // A desktop that opens it: no viewer of our own.
    mainWindow.helpViewer()->close();
    prompts.desktopOpens = true;
    QTest::keyClick(&mainWindow, Qt::Key_F1);
    EXPECT_TRUE(mainWindow.helpViewer() == nullptr || !mainWindow.helpViewer()->isVisible());
}

// The manual follows the command line: every command of `vizaro --help` has its line in the
// help's command line section, and every option that `vizaro --help` or a command's own help
// names is explained somewhere in the help. A command or an option added to the program without
// a word in the help fails here.
TEST(HelpDocument, DocumentsEveryCommandAndEveryOptionOfTheCommandLine) {
    const RunResult general = runVizaro({QStringLiteral("--help")});
    ASSERT_EQ(general.exitCode, 0) << qPrintable(general.err);
    static const QRegularExpression commandLine(QStringLiteral("^  vizaro ([a-z][a-z-]*)"),
                                                QRegularExpression::MultilineOption);
    QStringList commands;
    for (auto it = commandLine.globalMatch(general.out); it.hasNext();)
        commands.append(it.next().captured(1));
    commands.removeDuplicates();
    ASSERT_TRUE(commands.contains(QStringLiteral("generate"))) << qPrintable(general.out);

    const QString manual = helpText();
    const QString commandSection = helpSectionText(QStringLiteral("ligne-de-commande"));
    ASSERT_FALSE(commandSection.isEmpty());
    QStringList options = longOptionsIn(general.out);
    for (const QString& command : std::as_const(commands)) {
        EXPECT_TRUE(mentions(commandSection, QStringLiteral("vizaro ") + command))
            << qPrintable(command);
        const RunResult own = runVizaro({command, QStringLiteral("--help")});
        ASSERT_EQ(own.exitCode, 0) << qPrintable(command) << ": " << qPrintable(own.err);
        options += longOptionsIn(own.out);
    }
    options.removeDuplicates();
    for (const QString& option : std::as_const(options))
        EXPECT_TRUE(mentions(manual, option)) << qPrintable(option);
}

// The manual names the controls of the main window and of the image manager as they read on
// screen: every button, check box and option, every field's label and every frame's title (the
// hint of a button that shows only an icon), so that a control added or renamed without a word
// in the help fails here.
TEST_F(Help, NamesEveryControlOfTheMainWindowAndTheImageManager) {
    MainWindow& mainWindow = open();
    // searched with the main window's
    ASSERT_NE(mainWindow.findChild<ImageManagerWindow*>(), nullptr);
    QStringList texts;
    for (const QAbstractButton* button : mainWindow.findChildren<QAbstractButton*>()) {
        QString shown = button->text().remove(u'&');
        if (shown.isEmpty())
            shown = button->toolTip();
        if (!shown.isEmpty())
            texts.append(shown);
    }
    for (const QLabel* label : mainWindow.findChildren<QLabel*>())
        if (label->objectName().endsWith(QStringLiteral("_Label")))
            texts.append(label->text().remove(QRegularExpression(QStringLiteral("\\s*:$"))));
    for (const QGroupBox* group : mainWindow.findChildren<QGroupBox*>())
        texts.append(group->title());
    // The buttons that show only an icon, whose hint appears once they can be used; the frame
    // button as everybody calls it; the save dialog's type for print; the import's option.
    texts += {kRotateLeftHint,
              kRotateRightHint,
              kFrameHint,
              QStringLiteral("Cadrer"),
              QStringLiteral("PDF pour impression"),
              kImportByNamesOption};
    texts.removeDuplicates();
    ASSERT_GT(texts.size(), 20) << qPrintable(texts.join(u'|'));

    const QString manual = helpText();
    for (const QString& shown : std::as_const(texts))
        EXPECT_TRUE(manual.contains(shown.simplified())) << qPrintable(shown);
}

// The program installs (a Debian package, a menu entry): the manual says how and never again
// that it needs no installation.
TEST(HelpDocument, SaysHowToInstallAndNotThatNoInstallationIsNeeded) {
    const QString manual = helpText();
    static const QRegularExpression noInstallation(
        QStringLiteral("ne s['’]install\\w* pas|sans installation|aucune installation|"
                       "pas (besoin )?d['’]installation|pas besoin d['’](être )?install"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch said = noInstallation.match(manual);
    EXPECT_FALSE(said.hasMatch()) << qPrintable(said.captured());
    const QString installSection = helpSectionText(QStringLiteral("installation"));
    EXPECT_TRUE(installSection.contains(QStringLiteral("apt-get install")))
        << qPrintable(installSection);
}

// The help is well-formed (every element closed where it opened, so that both the desktop's
// browser and the built-in viewer show it whole) and each link of its contents leads to a part
// of it; no two parts share an anchor.
TEST(HelpDocument, IsWellFormedAndEveryInnerLinkLeadsToOnePart) {
    QXmlStreamReader html(helpResource());
    QStringList anchors;
    QStringList innerLinks;
    while (!html.atEnd()) {
        if (html.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QXmlStreamAttributes attributes = html.attributes();
        if (attributes.hasAttribute(QStringLiteral("id")))
            anchors.append(attributes.value(QStringLiteral("id")).toString());
        const QString link = attributes.value(QStringLiteral("href")).toString();
        if (link.startsWith(u'#'))
            innerLinks.append(link.mid(1));
    }
    ASSERT_FALSE(html.hasError()) << qPrintable(html.errorString()) << " (line "
                                  << html.lineNumber() << ")";
    for (const QString& anchor : std::as_const(anchors))
        EXPECT_EQ(anchors.count(anchor), 1) << qPrintable(anchor);
    ASSERT_FALSE(innerLinks.isEmpty());
    for (const QString& link : std::as_const(innerLinks))
        EXPECT_TRUE(anchors.contains(link)) << qPrintable(link);
}
