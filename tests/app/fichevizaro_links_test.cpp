// Help (F1) and the two links of the main window.
#include "app/windowtestfixture.h"
#include "support/files.h"

#include <QApplication>
#include <QDialog>
#include <QFileInfo>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QUrlQuery>

using namespace vizaro;
using namespace vizaro::testing;

namespace {

using Help = WindowTest;
using Links = WindowTest;

using vizaro::testing::readAll;

// Reads the help page stored in the Qt resource ":/help.html". The tests compare both the file
// written on F1 and the text of the built-in viewer against these bytes.
QByteArray helpResource() {
    return readAll(QStringLiteral(":/help.html"));
}

} // namespace

// F1 writes the help page into runtimeDir/vizaro only when the file is not there yet, and opens it
// through the scripted prompts. Closing the window deletes the file again.
TEST_F(Help, F1WritesTheHelpOnceIntoThePrivateFolderAndOpensIt) {
    TFicheVizaro& fiche = openShown();
    const QString expectedPath = runtimeDir.filePath(QStringLiteral("vizaro/Vizaro.html"));
    EXPECT_EQ(fiche.helpFilePath(), expectedPath);
    // The path is fixed as soon as the window opens, but the file itself only appears once F1 is
    // pressed.
    EXPECT_FALSE(QFileInfo::exists(expectedPath)); // nothing is written before F1

    find<QLineEdit>("Titre")->setFocus(); // F1 works whichever control has the focus
    // The key goes to whichever widget has the focus, here the Titre field, so the test proves F1
    // is handled above the field and not only by the window itself.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
    ASSERT_TRUE(QFileInfo::exists(expectedPath));
    EXPECT_EQ(readAll(expectedPath), helpResource());
    // 0x0077 covers the group and other read, write and execute bits of QFileDevice::Permissions,
    // so the folder must grant nothing beyond its owner.
    EXPECT_EQ(QFileInfo(runtimeDir.filePath(QStringLiteral("vizaro"))).permissions() & 0x0077, 0);
    QList<PromptCall> opened = prompts.callsOf(PromptCall::Kind::Open);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened[0].url, QUrl::fromLocalFile(expectedPath));

    // The second press finds the file and only opens it.
    writeFile(runtimeDir.filePath(QStringLiteral("vizaro")), QStringLiteral("Vizaro.html"), "vu");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_EQ(readAll(expectedPath), QByteArray("vu"));
    EXPECT_EQ(prompts.callsOf(PromptCall::Kind::Open).size(), 2);

    // Closing the window removes the file written by F1, so the file does not outlive the session.
    fiche.close();
    EXPECT_FALSE(QFileInfo::exists(expectedPath));
}

// The anchors are searched as raw text in the HTML markup, not in a parsed document.
TEST_F(Help, HelpDocumentIsFrenchWithItsThreePages) {
    const QString help = QString::fromUtf8(helpResource());
    EXPECT_TRUE(help.contains(QStringLiteral("lang=\"fr\"")));
    for (const char* anchor : {"id=\"presentation\"", "id=\"historique\"", "id=\"liens\""})
        EXPECT_TRUE(help.contains(QString::fromLatin1(anchor))) << anchor;
}

// runtimeDir/vizaro is a symbolic link to another folder that already holds a Vizaro.html. F1 must
// leave that file's content as it is, and closing the window must not delete it.
TEST_F(Help, FolderPlantedAsALinkIsNeitherWrittenNorEmptied) {
    QTemporaryDir elsewhere;
    ASSERT_TRUE(QFile::link(elsewhere.path(), runtimeDir.filePath(QStringLiteral("vizaro"))));
    const QString planted = writeFile(elsewhere.path(), QStringLiteral("Vizaro.html"), "x");
    TFicheVizaro& fiche = openShown();
    QTest::keyClick(&fiche, Qt::Key_F1);
    EXPECT_EQ(readAll(planted), QByteArray("x"));
    fiche.close();
    EXPECT_TRUE(QFileInfo::exists(planted));
}

// The mail link is clicked first, so it is the first recorded Open call and the site link is the
// second.
TEST_F(Links, MailAndSiteOpenThroughTheDesktop) {
    open();
    QTest::mouseClick(find("Label_Mail"), Qt::LeftButton);
    QTest::mouseClick(find("Label_Site"), Qt::LeftButton);
    const QList<PromptCall> opened = prompts.callsOf(PromptCall::Kind::Open);
    ASSERT_EQ(opened.size(), 2);

    const QUrl mail = opened[0].url;
    EXPECT_EQ(mail.scheme(), QStringLiteral("mailto"));
    // Only the presence of an '@' is checked, not the address itself.
    EXPECT_TRUE(mail.path().contains(u'@'));
    EXPECT_EQ(QUrlQuery(mail).queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
              QStringLiteral("Vizaro 1.3.0.0"));
    const QUrl site = opened[1].url;
    EXPECT_TRUE(site.isValid());
    EXPECT_EQ(site.scheme(), QStringLiteral("https"));

    // The mail label must look like a link: a pointing-hand cursor and a bold 7-point font.
    EXPECT_EQ(find("Label_Mail")->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_TRUE(find("Label_Mail")->font().bold());
    EXPECT_EQ(find("Label_Mail")->font().pointSize(), 7);
}

TEST_F(Links, MailSubjectNamesVizaroWhateverTheProgramFileIsCalled) {
    window = std::make_unique<TFicheVizaro>(prompts, programDir.path(), QStringLiteral("Trombi"));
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
    // With desktopOpens false, the scripted desktop reports that the URL could not be opened.
    prompts.desktopOpens = false;
    for (const char* link : {"Label_Mail", "Label_Site"}) {
        // The recorded calls are cleared for each link, so the two expected calls (Open, then
        // Error) belong to one click.
        prompts.calls.clear();
        QTest::mouseClick(find(link), Qt::LeftButton);
        using K = PromptCall::Kind;
        ASSERT_EQ(prompts.calls.size(), 2) << link;
        EXPECT_EQ(prompts.calls[0].kind, K::Open) << link;
        EXPECT_EQ(prompts.calls[1].kind, K::Error) << link;
        EXPECT_TRUE(prompts.calls[1].text.startsWith(QStringLiteral("\rImpossible d'ouvrir")))
            << link;
    }
    // No busy cursor may stay set after a failed open.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Without a viewer on the desktop (or without a private folder for the help file), F1 shows the
// help in the program's own viewer, with the help document's text.
TEST_F(Help, WithoutADesktopViewerF1ShowsTheBuiltInViewer) {
    // When the desktop cannot open the written file, F1 falls back to a dialog of the window's
    // own.
    TFicheVizaro& fiche = openShown();
    prompts.desktopOpens = false;
    QTest::keyClick(&fiche, Qt::Key_F1);
    ASSERT_NE(fiche.helpViewer(), nullptr);
    EXPECT_TRUE(fiche.helpViewer()->isVisible());
    auto* text = fiche.helpViewer()->findChild<QTextBrowser*>(QStringLiteral("Aide_Texte"));
    ASSERT_NE(text, nullptr);
    EXPECT_FALSE(text->toPlainText().trimmed().isEmpty());
    // Only the first 20 characters of the viewer's plain text are compared. They are matched
    // against the resource after HTML parsing, so the markup itself plays no part.
    EXPECT_TRUE(QTextDocumentFragment::fromHtml(QString::fromUtf8(helpResource()))
                    .toPlainText()
                    .contains(text->toPlainText().left(20)));
    // The fallback viewer counts as success, so no error box is shown.
    EXPECT_TRUE(prompts.callsOf(PromptCall::Kind::Error).isEmpty());

    // A second F1 shows the same viewer again, not a second one.
    QDialog* first = fiche.helpViewer();
    first->close();
    QTest::keyClick(&fiche, Qt::Key_F1);
    // After the viewer is closed and F1 is pressed again, the window still has exactly one
    // QTextBrowser child, so the same dialog is reused.
    EXPECT_EQ(fiche.findChildren<QTextBrowser*>().size(), 1);
    EXPECT_TRUE(fiche.helpViewer()->isVisible());

    // A desktop that opens it: no viewer of our own.
    fiche.helpViewer()->close();
    prompts.desktopOpens = true;
    QTest::keyClick(&fiche, Qt::Key_F1);
    // Once the desktop opens the file again, the viewer either was never made or stays hidden.
    EXPECT_TRUE(fiche.helpViewer() == nullptr || !fiche.helpViewer()->isVisible());
}
