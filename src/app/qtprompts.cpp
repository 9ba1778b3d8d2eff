/*
 * Puts up the Qt dialogs behind the window's prompts: message boxes with fixed titles and buttons,
 * file dialogs set up from FileDialogOptions, the folder and colour pickers, and the desktop
 * opener for links. Every message goes through displayText first, so "\r" and "\r\n" line breaks
 * show as "\n". Chosen paths come back with native separators. A cancelled dialog gives an empty
 * string, or std::nullopt for the colour, which callers read as "nothing chosen".
 */
#include "app/qtprompts.h"

#include <QColorDialog>
#include <QDesktopServices>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>

namespace vizaro {

namespace {

// The single OK button is also the default, so Enter closes the box.
void showOkBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
    QMessageBox box(icon, title, displayText(text), QMessageBox::NoButton, parent);
    box.setDefaultButton(box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole));
    box.exec();
}

QString runFileDialog(QWidget* parent, const FileDialogOptions& options,
                      QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent, options.title, options.directory);
    dialog.setAcceptMode(mode);
    // Opening needs a file that exists; saving takes any name, including a new one.
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                       : QFileDialog::AnyFile);
    dialog.setNameFilters(options.nameFilters);
    dialog.setDefaultSuffix(options.defaultSuffix);
    // Qt's option is the reverse of confirmOverwrite, so it is negated here.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !options.confirmOverwrite);
    if (!options.fileName.isEmpty())
        dialog.selectFile(options.fileName);
    // Cancelling, or accepting with nothing selected, returns an empty string.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return QDir::toNativeSeparators(dialog.selectedFiles().constFirst());
}

} // namespace

QString displayText(const QString& text) {
    QString shown = text;
    // "\r\n" must be replaced before a lone "\r", or each Windows line break would turn into two:
    // "a\r\nb" would become "a\n\nb".
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(u'\r', u'\n');
    return shown;
}

void QtPrompts::showError(QWidget* parent, const QString& text) {
    showOkBox(parent, QMessageBox::Critical, QStringLiteral("Erreur"), text);
}

void QtPrompts::showInformation(QWidget* parent, const QString& text) {
    showOkBox(parent, QMessageBox::Information, QStringLiteral("Information"), text);
}

bool QtPrompts::askYesNo(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirmation"), displayText(text),
                    QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(QStringLiteral("&Oui"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QStringLiteral("&Non"), QMessageBox::NoRole);
    // Enter picks "Oui" and Escape picks "Non", so only a click on "Oui" returns true.
    box.setDefaultButton(yes);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

QString QtPrompts::openFileName(QWidget* parent, const FileDialogOptions& options) {
    return runFileDialog(parent, options, QFileDialog::AcceptOpen);
}

QString QtPrompts::saveFileName(QWidget* parent, const FileDialogOptions& options) {
    return runFileDialog(parent, options, QFileDialog::AcceptSave);
}

QString QtPrompts::chooseFolder(QWidget* parent, const QString& prompt,
                                const QString& startFolder) {
    const QString chosen = QFileDialog::getExistingDirectory(parent, prompt, startFolder);
    // An empty choice (cancelled) stays empty instead of being converted.
    return chosen.isEmpty() ? QString() : QDir::toNativeSeparators(chosen);
}

std::optional<QColor> QtPrompts::chooseColor(QWidget* parent, QColor initial) {
    const QColor chosen = QColorDialog::getColor(initial, parent);
    // The colour dialog returns an invalid colour when cancelled.
    if (!chosen.isValid())
        return std::nullopt;
    return chosen;
}

void QtPrompts::openWithDesktop(const QUrl& url) {
    QDesktopServices::openUrl(url);
}

} // namespace vizaro
