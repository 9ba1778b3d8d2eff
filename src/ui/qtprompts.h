#pragma once
// The Prompts of the running program: Qt message boxes with the program's own titles and
// buttons (French, or their translation when one is loaded), Qt's file, folder and colour
// dialogs, and the desktop's "open". User-interface thread only.
#include "ui/prompts.h"

namespace vizaro {

// The extension (without dot) that a file dialog adds to a name typed without one, for the
// file type `nameFilter` ("Images PNG (*.png)" gives "png"): `preferred` when it is one of the
// type's extensions (ignoring case; spelt as the type writes it), else the type's first one;
// empty when the type has no extension of its own ("Tous les fichiers (*)").
QString suffixForNameFilter(const QString& nameFilter, const QString& preferred);

// True when a name typed in a file dialog holds a wildcard (* ? [): a pattern, not a file.
bool isFilePattern(const QString& name);

// The text as a message box shows it: each carriage return (alone or before a line feed)
// becomes one line break.
QString displayText(const QString& text);

class QtPrompts : public Prompts {
public:
    void showError(QWidget* parent, const QString& text) override;
    void showInformation(QWidget* parent, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& text) override;
    QString openFileName(QWidget* parent, const FileDialogOptions& options) override;
    FileChoices openFileNames(QWidget* parent, const FileDialogOptions& options) override;
    QString saveFileName(QWidget* parent, const FileDialogOptions& options) override;
    SaveChoice saveFileChoice(QWidget* parent, const FileDialogOptions& options) override;
    QString chooseFolder(QWidget* parent, const QString& prompt,
                         const QString& startFolder) override;
    std::optional<QColor> chooseColor(QWidget* parent, QColor initial) override;
    bool openWithDesktop(const QUrl& url) override;
};

} // namespace vizaro
