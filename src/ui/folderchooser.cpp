/*
 * Keeps two texts apart: the line edit's text, which follows typing, and m_path, the last path
 * reported through pathChanged. Typed text (after home expansion) and picked completions go
 * through choose, which may consult the refusal rule before setPath. The button goes through
 * browse, which asks Prompts for a folder starting at m_path. setPath is the only place that
 * assigns m_path, and it emits only for a real change.
 */
#include "ui/folderchooser.h"

#include "ui/prompts.h"

#include <QCompleter>
#include <QDir>
#include <QFileSystemModel>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

namespace vizaro {

FolderChooser::FolderChooser(Prompts& prompts, const QString& dialogPrompt, QWidget* parent)
    : QWidget(parent), m_prompts(prompts), m_dialogPrompt(dialogPrompt),
      m_edit(new QLineEdit(this)), m_button(new QToolButton(this)) {
    m_edit->setObjectName(QStringLiteral("Photos_Chemin"));
    m_button->setObjectName(QStringLiteral("Photos_Parcourir"));
    m_button->setText(QStringLiteral("..."));
    m_button->setToolTip(dialogPrompt);

    // The completion model lists folders only, hidden ones included, and never the "." and ".."
    // entries.
    auto* folders = new QFileSystemModel(this);
    folders->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Hidden);
    folders->setRootPath(QString());
    auto* completer = new QCompleter(folders, this);
    completer->setCompletionMode(QCompleter::PopupCompletion);
    completer->setMaxVisibleItems(20);
    m_edit->setCompleter(completer);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_button);

    connect(m_edit, &QLineEdit::editingFinished, this,
            [this] { choose(expandHome(m_edit->text())); });
    connect(completer, qOverload<const QString&>(&QCompleter::activated), this,
            &FolderChooser::choose);
    connect(m_button, &QToolButton::clicked, this, &FolderChooser::browse);
}

QString FolderChooser::shownPath() const {
    return m_edit->text();
}

void FolderChooser::setPath(const QString& path) {
    // The text is replaced only when it differs, so an unchanged text is left as the user has it.
    if (m_edit->text() != path)
        m_edit->setText(path);
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged(m_path);
}

void FolderChooser::choose(const QString& path) {
    // The rule is skipped for an unchanged path and while the chooser is hidden, so no message box
    // is raised over a hidden chooser.
    if (path != m_path && m_refusal && isVisible()) {
        if (const QString refusal = m_refusal(path); !refusal.isEmpty()) {
            // The box is put back before the message, so the refused text is not left showing.
            m_edit->setText(m_path);
            m_prompts.showError(window(), refusal);
            emit refused();
            return;
        }
    }
    setPath(path);
}

QString FolderChooser::expandHome(const QString& typed) {
    // For example "~/photos/../cm2" becomes the home folder followed by "/cm2" in native
    // separators; "~eleve" falls through unchanged.
    if (typed == u'~')
        return QDir::toNativeSeparators(QDir::homePath());
    if (typed.startsWith(QStringLiteral("~/")))
        return QDir::toNativeSeparators(QDir::cleanPath(QDir::homePath() + typed.mid(1)));
    return typed;
}

void FolderChooser::browse() {
    const QString chosen = m_prompts.chooseFolder(window(), m_dialogPrompt, m_path);
    if (chosen.isEmpty())
        return;
    const QString folder = QDir::toNativeSeparators(chosen);
    // The same folder leaves m_path unchanged, yet pathChanged is still emitted, which setPath
    // would skip.
    if (folder == m_path) {
        m_edit->setText(folder); // what the user may have typed since gives way to the choice
        emit pathChanged(m_path);
        return;
    }
    setPath(folder);
}

} // namespace vizaro
