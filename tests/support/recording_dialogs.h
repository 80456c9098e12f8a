/*
 * Replaces the program's dialogs for as long as one object lives, so that a test never waits for a
 * click. The constructor registers the object and the destructor unregisters it; in between, calls
 * are logged in public lists and answered from queues that the test fills beforehand. Save, open
 * and folder dialogs share one queue, so their answers must be queued in the order the code under
 * test asks for them.
 */
#pragma once

#include "common/ui/dialogs.h"

#include <QList>
#include <QStringList>
#include <QTemporaryDir>

namespace orvane::test {

// Records every message box and dialog instead of showing it. Answers to questions and file
// dialogs are taken from queues the test fills; an empty queue answers No / cancel.
class RecordingDialogs : public Dialogs
{
public:
    struct Message
    {
        QString kind; // "warning", "information", "critical", "question", "text"
        QString title;
        QString text;
    };

    RecordingDialogs() { set_dialogs(this); }
    // Passes nullptr and does not restore an earlier object, so two of these cannot be nested.
    ~RecordingDialogs() override { set_dialogs(nullptr); }

    QList<Message> messages;
    QList<bool> question_answers;
    QStringList file_answers;       // answers to file and folder dialogs, in order
    QStringList directory_captions; // titles of the folder dialogs shown
    // An entry may itself be std::nullopt, which cancels one prompt and still leaves answers for
    // those after it.
    QList<std::optional<QString>> text_answers; // an empty queue cancels
    QList<QUrl> opened_urls;
    bool open_url_result = true;
    bool accept_print = true;
    int print_dialogs = 0;
    QString print_dialog_title;

    // Drops the logged messages alone; queued answers, captions, opened URLs and print records
    // stay.
    void clear() { messages.clear(); }
    // Returns a blank Message when nothing was logged, so a test can compare fields without
    // checking first.
    Message last() const { return messages.isEmpty() ? Message{} : messages.last(); }

    void warning(QWidget *, const QString &title, const QString &text) override
    {
        messages.append({QStringLiteral("warning"), title, text});
    }
    void information(QWidget *, const QString &title, const QString &text) override
    {
        messages.append({QStringLiteral("information"), title, text});
    }
    void critical(QWidget *, const QString &title, const QString &text) override
    {
        messages.append({QStringLiteral("critical"), title, text});
    }
    bool question(QWidget *, const QString &title, const QString &text) override
    {
        messages.append({QStringLiteral("question"), title, text});
        // With {true} queued, the first question gets Yes and a second one gets No.
        return question_answers.isEmpty() ? false : question_answers.takeFirst();
    }
    std::optional<QString> get_text(QWidget *, const QString &title, const QString &label) override
    {
        // The prompt's label is stored in the `text` field.
        messages.append({QStringLiteral("text"), title, label});
        return text_answers.isEmpty() ? std::nullopt : text_answers.takeFirst();
    }
    QString save_file_name(QWidget *, const QString &, const QString &, const QString &) override
    {
        // An empty name is also what Qt's own file dialogs return on cancel. Save and open dialogs
        // leave no record.
        return file_answers.isEmpty() ? QString() : file_answers.takeFirst();
    }
    QString open_file_name(QWidget *, const QString &, const QString &, const QString &) override
    {
        return file_answers.isEmpty() ? QString() : file_answers.takeFirst();
    }
    QString existing_directory(QWidget *, const QString &caption, const QString &) override
    {
        directory_captions.append(caption);
        return file_answers.isEmpty() ? QString() : file_answers.takeFirst();
    }
    bool print_dialog(QWidget *, QPrinter *, const QString &title) override
    {
        ++print_dialogs;
        print_dialog_title = title;
        return accept_print;
    }
    bool open_url(const QUrl &url) override
    {
        opened_urls.append(url);
        return open_url_result;
    }
};

} // namespace orvane::test
