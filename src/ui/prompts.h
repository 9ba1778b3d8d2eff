#pragma once
// Every message box, file dialog, colour dialog, folder dialog and "open with the desktop" of
// the program goes through this interface, so that tests can script the answers. Texts keep
// their carriage returns; the Qt implementation turns each "\r" into a line break.
// User-interface thread only.
#include <QColor>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <optional>

class QWidget;

namespace vizaro {

struct FileDialogOptions {
    QString title;
    QStringList nameFilters; // Qt form: "Fichiers PDF (*.pdf)"
    QString defaultSuffix;   // without the dot: "PDF"
    QString directory;       // initial folder; empty for the user's home
    QString fileName;        // initial file name, may be empty; a name with * ? or [ is
                             // not put in the name box
    bool confirmOverwrite = true;
    // The open dialog for several files: a check box under the file list with this text (none
    // when empty), and whether it starts ticked.
    QString optionText;
    bool optionChecked = false;
};

// What the open dialog for several files gives back: the full paths (none when the user
// cancels) and whether its check box was ticked.
struct FileChoices {
    QStringList paths;
    bool optionChecked = false;
};

// What the save dialog gives back: the chosen full path (empty when the user cancels) and the
// file type chosen in it, one of the options' nameFilters as written there.
struct SaveChoice {
    QString path;
    QString nameFilter;
};

class Prompts {
public:
    virtual ~Prompts() = default;

    // Error box: title "Erreur", button "OK".
    virtual void showError(QWidget* parent, const QString& text) = 0;
    // Information box: title "Information", button "OK".
    virtual void showInformation(QWidget* parent, const QString& text) = 0;
    // Question box: title "Confirmation", buttons "&Oui" and "&Non". True for "&Oui".
    virtual bool askYesNo(QWidget* parent, const QString& text) = 0;

    // The chosen full path, or the empty text when the user cancels.
    virtual QString openFileName(QWidget* parent, const FileDialogOptions& options) = 0;
    // The open dialog choosing several existing files, with the options' check box if any.
    virtual FileChoices openFileNames(QWidget* parent, const FileDialogOptions& options) = 0;
    virtual QString saveFileName(QWidget* parent, const FileDialogOptions& options) = 0;
    // The save dialog, with the file type the user chose. Prompts that cannot tell the type
    // give the path alone.
    virtual SaveChoice saveFileChoice(QWidget* parent, const FileDialogOptions& options) {
        return {saveFileName(parent, options), {}};
    }
    // The chosen folder's full path, or the empty text when the user cancels.
    virtual QString chooseFolder(QWidget* parent, const QString& prompt,
                                 const QString& startFolder) = 0;
    // The chosen colour, or nothing when the user cancels.
    virtual std::optional<QColor> chooseColor(QWidget* parent, QColor initial) = 0;

    // Asks the desktop to open a file, a mailto: address or a web page. False when the desktop
    // has nothing to open it with (no opener installed, or the opener refused).
    virtual bool openWithDesktop(const QUrl& url) = 0;
};

} // namespace vizaro
