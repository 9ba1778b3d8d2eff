// The windows in each interface language: in English no text of the program is left in French,
// and in both languages every label, button and chooser holds its whole text. Run on the
// offscreen platform and again under Xvfb (the X server a desktop runs), as a person sees it.
#include "app/previewwindow.h"
#include "app/windowtestfixture.h"
#include "photoprep/imagemanagerwindow.h"
#include "roster/interfacelanguage.h"
#include "support/files.h"
#include "support/frenchtext.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QSpinBox>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextDocumentFragment>
#include <QTimer>
#include <QToolButton>
#include <functional>
#include <optional>

namespace vizaro::testing {
namespace {

struct ShownText {
    QString where;
    QString text;
};

QString plainText(const QString& text) {
    return Qt::mightBeRichText(text) ? QTextDocumentFragment::fromHtml(text).toPlainText() : text;
}

QString nameOf(const QWidget& widget) {
    return QString::fromLatin1(widget.metaObject()->className()) + u' ' + widget.objectName();
}

// Every text the window and its children can show, hidden ones included (a label shown only
// when something goes wrong is still read one day).
QList<ShownText> textsOf(const QWidget& root) {
    QList<ShownText> texts;
    const auto add = [&texts](const QWidget& widget, const QString& text) {
        if (!text.trimmed().isEmpty())
            texts.append({nameOf(widget), plainText(text)});
    };
    QList<const QWidget*> widgets = root.findChildren<const QWidget*>();
    widgets.prepend(&root);
    for (const QWidget* widget : widgets) {
        if (widget->isWindow())
            add(*widget, widget->windowTitle());
        add(*widget, widget->toolTip());
        add(*widget, widget->statusTip());
        add(*widget, widget->whatsThis());
        for (const QAction* action : widget->actions()) {
            add(*widget, action->text());
            add(*widget, action->toolTip());
        }
        if (auto* label = qobject_cast<const QLabel*>(widget))
            add(*widget, label->text());
        if (auto* button = qobject_cast<const QAbstractButton*>(widget))
            add(*widget, button->text());
        if (auto* group = qobject_cast<const QGroupBox*>(widget))
            add(*widget, group->title());
        if (auto* edit = qobject_cast<const QLineEdit*>(widget)) {
            add(*widget, edit->text());
            add(*widget, edit->placeholderText());
        }
        if (auto* spin = qobject_cast<const QAbstractSpinBox*>(widget))
            add(*widget, spin->specialValueText());
        if (auto* combo = qobject_cast<const QComboBox*>(widget))
            for (int i = 0; i < combo->count(); ++i) {
                add(*widget, combo->itemText(i));
                add(*widget, combo->itemData(i, Qt::ToolTipRole).toString());
            }
        if (auto* tabs = qobject_cast<const QTabBar*>(widget))
            for (int i = 0; i < tabs->count(); ++i)
                add(*widget, tabs->tabText(i));
        if (auto* browser = qobject_cast<const QTextBrowser*>(widget))
            add(*widget, browser->toPlainText());
        if (auto* view = qobject_cast<const QAbstractItemView*>(widget); view && view->model()) {
            const QAbstractItemModel& model = *view->model();
            for (int column = 0; column < model.columnCount(); ++column)
                add(*widget, model.headerData(column, Qt::Horizontal).toString());
            for (int row = 0; row < std::min(model.rowCount(), 20); ++row)
                for (int role : {Qt::DisplayRole, Qt::ToolTipRole})
                    add(*widget, model.index(row, 0).data(role).toString());
        }
    }
    return texts;
}

QStringList frenchTextsOf(const QWidget& root) {
    QStringList french;
    for (const ShownText& shown : textsOf(root)) {
        const QString mark = frenchMarkIn(shown.text);
        if (mark.isEmpty())
            continue;
        // The words around the mark, enough to find the text.
        const qsizetype at = shown.text.indexOf(mark);
        // (the first place the mark's letters appear, which may be inside a longer word)
        french.append(shown.where + QStringLiteral(": ...") +
                      shown.text.mid(std::max<qsizetype>(at - 40, 0), 100) +
                      QStringLiteral("... (") + mark + u')');
    }
    return french;
}

// The visible labels, buttons and choosers of `root` that are narrower than their text needs.
QStringList cutTextsOf(const QWidget& root) {
    QStringList cut;
    QList<const QWidget*> widgets = root.findChildren<const QWidget*>();
    for (const QWidget* widget : widgets) {
        if (!widget->isVisible() || widget->window() != &root)
            continue;
        const auto* label = qobject_cast<const QLabel*>(widget);
        const bool textWidget = (label && !label->text().isEmpty() && label->pixmap().isNull()) ||
                                qobject_cast<const QAbstractButton*>(widget) ||
                                qobject_cast<const QComboBox*>(widget);
        if (!textWidget)
            continue;
        const QSize needed = widget->minimumSizeHint().expandedTo(
            label && !label->wordWrap() ? widget->sizeHint() : QSize());
        bool fits = widget->width() >= needed.width();
        // A wrapped label may lose a pixel of its line spacing; not a line.
        if (label && label->wordWrap())
            fits = widget->heightForWidth(widget->width()) <=
                   widget->height() + widget->fontMetrics().leading() + 2;
        if (auto* button = qobject_cast<const QAbstractButton*>(widget);
            button && !button->text().isEmpty())
            fits = widget->width() >= widget->sizeHint().width();
        if (!fits)
            cut.append(nameOf(*widget) + QStringLiteral(" is %1 x %2 px for %3 x %4 px")
                                             .arg(widget->width())
                                             .arg(widget->height())
                                             .arg(needed.width())
                                             .arg(label && label->wordWrap()
                                                      ? widget->heightForWidth(widget->width())
                                                      : needed.height()));
    }
    return cut;
}

// The windows of one interface language on a roster and photos whose own words are English, so
// that any French shown is the program's.
class LanguageWindowTest : public WindowTest {
protected:
    void TearDown() override {
        close();
        WindowTest::TearDown();
    }

    void openIn(InterfaceLanguage language) {
        savedLocale = QLocale();
        QLocale::setDefault(language == InterfaceLanguage::French
                                ? QLocale(QLocale::French, QLocale::France)
                                : QLocale(QLocale::English, QLocale::UnitedStates));
        translation.emplace(language);
        ASSERT_TRUE(translation->complete());
        const QString folder = programDir.filePath(QStringLiteral("photos"));
        ASSERT_TRUE(QDir().mkpath(folder));
        for (int i = 1; i <= 3; ++i) {
            QImage photo(300, 400, QImage::Format_RGB32);
            photo.fill(QColor(40 * i, 90, 140));
            ASSERT_TRUE(photo.save(QDir(folder).filePath(QStringLiteral("%1.jpg").arg(i))));
        }
        const QString roster = writeFile(programDir.path(), QStringLiteral("team.csv"),
                                         "Name;First name;Group\nSMITH;John;Red\nBROWN;Mary;Red\n"
                                         "TAYLOR;Ann;Blue\n");
        openShown();
        chooseRosterFile(roster);
        window->setPhotoFolder(folder);
        find<QComboBox>("ChampPrenom")->setCurrentIndex(1);
        find<QAbstractItemView>("Liste")->selectAll();
    }

    void close() {
        window.reset();
        if (translation) {
            translation.reset();
            QLocale::setDefault(savedLocale);
        }
    }

    PreviewWindow& openPreview() {
        find<QAbstractButton>("Apercu")->click();
        PreviewWindow* preview = window->previewWindow();
        EXPECT_NE(preview, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return preview->isSettled(); }, 20000));
        EXPECT_TRUE(QTest::qWaitForWindowExposed(preview));
        return *preview;
    }

    // Runs `inside` while the image manager is shown (it is modal), then closes it.
    void withImageManager(const std::function<void(ImageManagerWindow&)>& inside) {
        QTimer::singleShot(0, window.get(), [this, inside] {
            ImageManagerWindow* manager = window->imageManager();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(manager));
            inside(*manager);
            manager->findChild<QToolButton*>("OK")->click();
        });
        find<QToolButton>("Photos_Outils")->click();
    }

    // The texts of every window: the main window, the preview, the image manager, the help, and
    // the message a board asked for without an output brings.
    QList<ShownText> textsOfEveryWindow() {
        QList<ShownText> texts = textsOf(*window);
        PreviewWindow& preview = openPreview();
        texts += textsOf(preview);
        preview.close();
        withImageManager([&texts](ImageManagerWindow& manager) { texts += textsOf(manager); });
        prompts.desktopOpens = false;
        window->ShowHelp();
        EXPECT_NE(window->helpViewer(), nullptr);
        if (window->helpViewer())
            texts += textsOf(*window->helpViewer());
        find<QAbstractButton>("Generer")->click();
        for (const PromptCall& call : prompts.calls)
            texts.append({QStringLiteral("message"), call.text});
        return texts;
    }

    std::optional<InterfaceTranslation> translation;
    QLocale savedLocale;
};

class WindowsInLanguage : public LanguageWindowTest,
                          public ::testing::WithParamInterface<InterfaceLanguage> {
protected:
    void SetUp() override {
        LanguageWindowTest::SetUp();
        openIn(GetParam());
    }
};

TEST_P(WindowsInLanguage, EveryLabelButtonAndChooserHoldsItsWholeText) {
    EXPECT_EQ(cutTextsOf(*window), QStringList()) << "main window";
    PreviewWindow& preview = openPreview();
    EXPECT_EQ(cutTextsOf(preview), QStringList()) << "preview";
    preview.close();
    withImageManager([](ImageManagerWindow& manager) {
        EXPECT_EQ(cutTextsOf(manager), QStringList()) << "image manager";
    });
}

INSTANTIATE_TEST_SUITE_P(BothLanguages, WindowsInLanguage,
                         ::testing::Values(InterfaceLanguage::French, InterfaceLanguage::English),
                         [](const auto& info) {
                             return info.param == InterfaceLanguage::French ? "French" : "English";
                         });

TEST_F(LanguageWindowTest, EnglishWindowsShowNoFrenchText) {
    openIn(InterfaceLanguage::English);
    QStringList french;
    for (const ShownText& shown : textsOfEveryWindow())
        if (const QString mark = frenchMarkIn(shown.text); !mark.isEmpty())
            french.append(shown.where + QStringLiteral(": ") + shown.text.left(300) +
                          QStringLiteral(" (") + mark + u')');
    EXPECT_EQ(french, QStringList());
    // The help file F1 writes for the desktop's viewer is the English one, under a name of its
    // own: a French copy left by an earlier run is not opened in its place.
    EXPECT_TRUE(window->helpFilePath().endsWith(QStringLiteral(".en.html")))
        << window->helpFilePath().toStdString();
    EXPECT_TRUE(readAll(window->helpFilePath()).contains("<html lang=\"en\""));
}

// What may read the same in both languages: the roster's and photos' own words, names, symbols.
bool sameInEveryLanguage(QString text) {
    static const QRegularExpression kept(QStringLiteral(
        "\\b(SMITH|BROWN|TAYLOR|John|Mary|Ann|Name|First name|Group|Red|Blue|Vizaro|OK|PDF|CSV|"
        "TXT|TAB|JPG|JPEG|PNG|HEIC|WebP|Norvique|Portrait)\\b|\\S+@\\S+|\\S*/"
        "\\S*|\\S+\\.\\w{2,4}\\b"));
    text.remove(kept);
    static const QRegularExpression word(QStringLiteral("\\p{L}{3,}"));
    return !word.match(text).hasMatch();
}

// A text that reads the same in French and in English was never marked for translation (the
// catalogue test sees only marked texts).
TEST_F(LanguageWindowTest, EveryTextChangesWithTheLanguage) {
    openIn(InterfaceLanguage::French);
    const QList<ShownText> french = textsOfEveryWindow();
    close();
    prompts.calls.clear();
    openIn(InterfaceLanguage::English);
    const QList<ShownText> english = textsOfEveryWindow();
    ASSERT_EQ(french.size(), english.size());
    QStringList unchanged;
    for (qsizetype i = 0; i < french.size(); ++i)
        if (french[i].text == english[i].text && !sameInEveryLanguage(french[i].text))
            unchanged.append(french[i].where + QStringLiteral(": ") + french[i].text.left(200));
    EXPECT_EQ(unchanged, QStringList());
}

} // namespace
} // namespace vizaro::testing
