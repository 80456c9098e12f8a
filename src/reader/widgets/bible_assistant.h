#pragma once

#include "platform/tool_context.h"
#include "reader/core/assistant_commands.h"

#include <QDialog>

#include <optional>

class QLineEdit;
class QPushButton;
class QTextEdit;

namespace orvane {

class AssistantHost;

// "Bible Assistant": a small chat in which typed passages, keywords and commands are carried out
// by the reader. Nothing is remembered between messages.
class BibleAssistantDialog : public QDialog
{
    Q_OBJECT

public:
    BibleAssistantDialog(const ToolContext &context, AssistantHost &host);

    void add_message(const QString &sender, const QString &message);
    void handle_send();
    // Carries out `text` and returns the reply, if any.
    std::optional<QString> route_command(const QString &text);
    QString handle_version_command(const QString &text);
    QString handle_theme_command(const QString &name);
    void run_topic_search(const AssistantTopic &topic, const std::optional<QString> &version);
    void run_search(const QString &query, const std::optional<QString> &version);
    QString apply_theme_key(const QString &key);
    std::optional<QString> resolve_theme_key(const QString &name) const;
    std::optional<QString> get_version_display(const QString &name) const;
    void set_version_override(const std::optional<QString> &version);
    // The reply to a request for a version whose file is not there, naming the file; none when
    // no version is asked for or it is installed.
    std::optional<QString> missing_version_reply(const std::optional<QString> &version) const;
    VersionSuffix extract_version_suffix(const QString &text) const;
    void apply_theme(const QString &key);

private:
    AssistantHost &host;
    QTextEdit *chat_view = nullptr;
    QLineEdit *input_line = nullptr;
    QPushButton *send_button = nullptr;
    QPushButton *close_button = nullptr;
};

} // namespace orvane
