#pragma once
// A folder chooser: an editable path box that completes folder names, and a "..." button that
// opens the folder dialog through Prompts. It reports each change of path with pathChanged:
// after a completion is picked, when the box is left or Enter is pressed with a new text, and
// after setPath; a folder confirmed in the dialog is reported even when it is the same one
// (choosing it again is how the user asks for a fresh look at it). A typed path that starts
// with "~" ("~" alone or "~/...") means the user's home. User-interface thread only.
#include <QWidget>
#include <functional>

class QLineEdit;
class QToolButton;

namespace vizaro {

class Prompts;

class FolderChooser : public QWidget {
    Q_OBJECT
public:
    // `prompts` must outlive the chooser; `dialogPrompt` is the folder dialog's caption.
    FolderChooser(Prompts& prompts, const QString& dialogPrompt, QWidget* parent = nullptr);

    // The path last reported (what the box shows once the user has left it).
    QString path() const { return m_path; }
    // What the box shows now, which may be a path still being typed.
    QString shownPath() const;
    // Shows `path` and reports it when it differs from the current one.
    void setPath(const QString& path);

    // `typed` with a leading "~" or "~/" replaced by the user's home folder; other texts as they
    // are ("~name" is left alone).
    static QString expandHome(const QString& typed);

    QLineEdit* lineEdit() const { return m_edit; }

    // A rule for the paths the user types or picks (setPath is not checked): it gives the French
    // message of a refusal, or an empty text. A refused path is shown in a message, the box goes
    // back to the last path, and nothing is reported but refused().
    void setRefusal(std::function<QString(const QString&)> refusal) {
        m_refusal = std::move(refusal);
    }

signals:
    void pathChanged(const QString& path);
    // A path the user gave was refused (its message was shown).
    void refused();

private:
    void browse();
    // A path the user typed or picked.
    void choose(const QString& path);

    Prompts& m_prompts;
    QString m_dialogPrompt;
    QString m_path;
    std::function<QString(const QString&)> m_refusal;
    QLineEdit* m_edit;
    QToolButton* m_button;
};

} // namespace vizaro
