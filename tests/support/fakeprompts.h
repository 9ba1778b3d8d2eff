#pragma once
// A scripted Prompts for window tests: every call is recorded, answers are taken from queues
// filled by the test (a cancelled dialog when a queue is empty, "&Non" for an empty question
// queue). Nothing ever blocks.
#include "ui/prompts.h"

#include <QList>
#include <QQueue>

namespace vizaro::testing {

struct PromptCall {
    enum class Kind { Error, Information, Question, OpenFile, SaveFile, Folder, Color, Open };
    Kind kind;
    QString text;              // message text, dialog title or folder prompt
    FileDialogOptions options; // for the file dialogs; for Folder, its start folder only
    QUrl url;                  // for Open
};

class FakePrompts : public Prompts {
public:
    QQueue<bool> answers;
    QQueue<QString> openFiles;
    QQueue<FileChoices> openFileLists;
    QQueue<QString> saveFiles;
    QQueue<QString> saveFilters; // the file type each save dialog reports; none: the empty text
    QQueue<QString> folders;
    QQueue<std::optional<QColor>> colors;
    QList<PromptCall> calls;
    bool desktopOpens = true; // what openWithDesktop answers

    QList<PromptCall> callsOf(PromptCall::Kind kind) const {
        QList<PromptCall> found;
        for (const PromptCall& call : calls)
            if (call.kind == kind)
                found.append(call);
        return found;
    }

    void showError(QWidget*, const QString& text) override {
        calls.append({PromptCall::Kind::Error, text, {}, {}});
    }
    void showInformation(QWidget*, const QString& text) override {
        calls.append({PromptCall::Kind::Information, text, {}, {}});
    }
    bool askYesNo(QWidget*, const QString& text) override {
        calls.append({PromptCall::Kind::Question, text, {}, {}});
        return answers.isEmpty() ? false : answers.dequeue();
    }
    QString openFileName(QWidget*, const FileDialogOptions& options) override {
        calls.append({PromptCall::Kind::OpenFile, options.title, options, {}});
        return openFiles.isEmpty() ? QString() : openFiles.dequeue();
    }
    FileChoices openFileNames(QWidget*, const FileDialogOptions& options) override {
        calls.append({PromptCall::Kind::OpenFile, options.title, options, {}});
        return openFileLists.isEmpty() ? FileChoices() : openFileLists.dequeue();
    }
    QString saveFileName(QWidget*, const FileDialogOptions& options) override {
        calls.append({PromptCall::Kind::SaveFile, options.title, options, {}});
        return saveFiles.isEmpty() ? QString() : saveFiles.dequeue();
    }
    SaveChoice saveFileChoice(QWidget* parent, const FileDialogOptions& options) override {
        const QString path = saveFileName(parent, options);
        const QString filter = saveFilters.isEmpty() ? QString() : saveFilters.dequeue();
        return {path, path.isEmpty() ? QString() : filter};
    }
    QString chooseFolder(QWidget*, const QString& prompt, const QString& startFolder) override {
        FileDialogOptions start;
        start.directory = startFolder;
        calls.append({PromptCall::Kind::Folder, prompt, start, {}});
        return folders.isEmpty() ? QString() : folders.dequeue();
    }
    std::optional<QColor> chooseColor(QWidget*, QColor) override {
        calls.append({PromptCall::Kind::Color, {}, {}, {}});
        return colors.isEmpty() ? std::nullopt : colors.dequeue();
    }
    bool openWithDesktop(const QUrl& url) override {
        calls.append({PromptCall::Kind::Open, {}, {}, url});
        return desktopOpens;
    }
};

} // namespace vizaro::testing
