/*
 * Implements Prompts with Qt widgets run modally. Message boxes are built by hand so that their
 * titles and button texts pass through tr. File dialogs are built on a FileDialog subclass that
 * forces Qt's non-native dialog. runFileDialog serves the single-file open and save cases and
 * returns the native-separator path with the chosen name filter. openFileNames builds the same
 * dialog itself so it can switch to several files and add a check box. The free helpers
 * suffixForNameFilter, isFilePattern and displayText hold the text rules the dialogs and boxes
 * rely on.
 */
#include "ui/qtprompts.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QMessageBox>
#include <QPushButton>

namespace vizaro {

namespace {

// Gives tr() the context QtPrompts, so this file's texts share one translation context.
struct Text {
    Q_DECLARE_TR_FUNCTIONS(QtPrompts)
};

void showOkBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, displayText(text), QMessageBox::NoButton, parent);
    // A single OK button with the accept role, made default so that Enter closes the box.
    box.setDefaultButton(box.addButton(Text::tr("OK"), QMessageBox::AcceptRole));
    box.exec();
}

// Qt's own file dialog (the same on every desktop, so that what follows holds everywhere): the
// suffix added to a bare name follows the chosen file type, and a name holding a wildcard is
// never taken as the file: the dialog stays open.
class FileDialog : public QFileDialog {
public:
    FileDialog(QWidget* parent, const FileDialogOptions& options, AcceptMode mode)
        : QFileDialog(parent, options.title, startFolder(options.directory)),
          m_preferredSuffix(options.defaultSuffix) {
        setOption(DontUseNativeDialog);
        setAcceptMode(mode);
        // Open mode accepts only one existing file; save mode accepts any name, existing or new.
        setFileMode(mode == AcceptOpen ? ExistingFile : AnyFile);
        setNameFilters(options.nameFilters);
        // The flag is inverted: the Qt option turns the overwrite question off.
        setOption(DontConfirmOverwrite, !options.confirmOverwrite);
        // Only the last path component is tested, so a wildcard in a folder part of the path does
        // not stop the name being preselected.
        if (!options.fileName.isEmpty() && !isFilePattern(QFileInfo(options.fileName).fileName()))
            selectFile(options.fileName);
        // Applied once for the starting filter, then again each time the user picks another type.
        followFileType(selectedNameFilter());
        connect(this, &QFileDialog::filterSelected, this, &FileDialog::followFileType);
    }

    void accept() override {
        // A chosen name holding a wildcard keeps the dialog open by returning before the base
        // accept; with several files, one such name is enough.
        const QStringList chosen = selectedFiles();
        for (const QString& file : chosen) {
            if (isFilePattern(QFileInfo(file).fileName()))
                return;
        }
        QFileDialog::accept();
    }

private:
    static QString startFolder(const QString& directory) {
        // An empty directory, or one that is not a folder, falls back to the home folder.
        if (!directory.isEmpty() && QFileInfo(directory).isDir())
            return directory;
        return QDir::homePath();
    }

    void followFileType(const QString& nameFilter) {
        setDefaultSuffix(suffixForNameFilter(nameFilter, m_preferredSuffix));
    }

    QString m_preferredSuffix;
};

SaveChoice runFileDialog(QWidget* parent, const FileDialogOptions& options,
                         QFileDialog::AcceptMode mode) {
    FileDialog dialog(parent, options, mode);
    // A cancel or an empty selection gives a SaveChoice with an empty path and an empty filter.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    // Only the first selected file is returned, since this dialog is in a single-file mode.
    return {QDir::toNativeSeparators(dialog.selectedFiles().constFirst()),
            dialog.selectedNameFilter()};
}

} // namespace

QString suffixForNameFilter(const QString& nameFilter, const QString& preferred) {
    // The patterns are the words between the last parentheses: "Images JPG (*.jpg *.jpeg)".
    const qsizetype open = nameFilter.lastIndexOf(u'(');
    const qsizetype close = nameFilter.lastIndexOf(u')');
    // Without a well-formed pair of parentheses the whole filter is taken as patterns, for example
    // "*.png;*.jpg".
    const QString patterns =
        open >= 0 && close > open ? nameFilter.mid(open + 1, close - open - 1) : nameFilter;
    QStringList extensions;
    // Semicolons count as separators too, so "(*.jpg;*.jpeg)" gives the same list as "(*.jpg
    // *.jpeg)".
    for (const QString& pattern :
         QString(patterns).replace(u';', u' ').split(u' ', Qt::SkipEmptyParts)) {
        // Only "*.ext" patterns with a wildcard-free extension count: "*" and "*.*" give nothing,
        // so "Tous les fichiers (*)" yields an empty suffix.
        if (pattern.startsWith(QStringLiteral("*.")) && !isFilePattern(pattern.mid(2)))
            extensions.append(pattern.mid(2));
    }
    if (extensions.isEmpty())
        return {};
    // Spelt as the file type writes it: a bare name "classe" becomes "classe.pdf", not ".PDF".
    for (const QString& extension : std::as_const(extensions))
        if (extension.compare(preferred, Qt::CaseInsensitive) == 0)
            return extension;
    // Example: "Images JPG (*.jpg *.jpeg)" with preferred "JPEG" gives "jpeg"; with preferred
    // "PDF" it gives "jpg".
    return extensions.constFirst();
}

bool isFilePattern(const QString& name) {
    return name.contains(u'*') || name.contains(u'?') || name.contains(u'[');
}

QString displayText(const QString& text) {
    QString shown = text;
    // The pair is replaced first; replacing lone returns first would turn "\r\n" into two breaks.
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

void QtPrompts::showError(QWidget* parent, const QString& text) {
    showOkBox(parent, QMessageBox::Critical, Text::tr("Erreur"), text);
}

void QtPrompts::showInformation(QWidget* parent, const QString& text) {
    showOkBox(parent, QMessageBox::Information, Text::tr("Information"), text);
}

bool QtPrompts::askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, Text::tr("Confirmation"), displayText(text),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(Text::tr("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(Text::tr("&Non"), QMessageBox::NoRole);
    box.setDefaultButton(yes);
    // Escape answers No.
    box.setEscapeButton(no);
    box.exec();
    // Any way of closing the box other than clicking Yes returns false.
    return box.clickedButton() == yes;
}

QString QtPrompts::openFileName(QWidget* parent, const FileDialogOptions& options) {
    return runFileDialog(parent, options, QFileDialog::AcceptOpen).path;
}

FileChoices QtPrompts::openFileNames(QWidget* parent, const FileDialogOptions& options) {
    FileDialog dialog(parent, options, QFileDialog::AcceptOpen);
    // Set after construction, replacing the single ExistingFile mode that the constructor chose
    // for opening.
    dialog.setFileMode(QFileDialog::ExistingFiles);
    QCheckBox* option = nullptr;
    if (!options.optionText.isEmpty()) {
        // Under the file list and the file type, across the dialog (Qt's own dialog lays its
        // controls out on a grid).
        option = new QCheckBox(options.optionText, &dialog);
        option->setObjectName(QStringLiteral("OptionDialogue"));
        option->setChecked(options.optionChecked);
        // The check box spans every column of a new last row; any other layout simply has it
        // appended.
        if (auto* grid = qobject_cast<QGridLayout*>(dialog.layout()))
            grid->addWidget(option, grid->rowCount(), 0, 1, grid->columnCount());
        else
            dialog.layout()->addWidget(option);
    }
    if (dialog.exec() != QDialog::Accepted)
        return {};
    FileChoices choices;
    for (const QString& path : dialog.selectedFiles())
        choices.paths.append(QDir::toNativeSeparators(path));
    // False when no check box was made.
    choices.optionChecked = option && option->isChecked();
    return choices;
}

QString QtPrompts::saveFileName(QWidget* parent, const FileDialogOptions& options) {
    return saveFileChoice(parent, options).path;
}

SaveChoice QtPrompts::saveFileChoice(QWidget* parent, const FileDialogOptions& options) {
    return runFileDialog(parent, options, QFileDialog::AcceptSave);
}

QString QtPrompts::chooseFolder(QWidget* parent, const QString& prompt,
                                const QString& startFolder) {
    const QString start =
        !startFolder.isEmpty() && QFileInfo(startFolder).isDir() ? startFolder : QDir::homePath();
    const QString chosen = QFileDialog::getExistingDirectory(parent, prompt, start);
    // An empty result from the dialog means cancel and stays empty.
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen);
}

std::optional<QColor> QtPrompts::chooseColor(QWidget* parent, QColor initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // QColorDialog gives an invalid colour on cancel.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

bool QtPrompts::openWithDesktop(const QUrl& url) {
    // False when the desktop could not open the URL.
    return QDesktopServices::openUrl(url);
}

} // namespace vizaro
