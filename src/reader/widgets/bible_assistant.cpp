/*
 * Runs the assistant's chat: a typed line is shown, turned into an AssistantCommand by
 * route_assistant_command and carried out by route_command, whose reply, if there is one, is added
 * below it. The reader is reached only through the AssistantHost. Where a command names a version,
 * its file is looked for first, then the version is selected, and only then does the search run,
 * because searches work on the verses loaded at that moment.
 */
#include "reader/widgets/bible_assistant.h"

#include "reader/widgets/assistant_host.h"
#include "common/rich_text.h"
#include "platform/window/tool_window.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// The host is kept by reference and must outlive the dialog.
BibleAssistantDialog::BibleAssistantDialog(const ToolContext &context, AssistantHost &assistant_host)
    : QDialog(context.parent), host(assistant_host)
{
    setWindowTitle(u"Bible Assistant"_s);
    setMinimumSize(520, 420);
    setModal(false);

    auto *layout = new QVBoxLayout(this);
    chat_view = new QTextEdit(this);
    chat_view->setObjectName(u"chat_view"_s);
    name_for_screen_reader(chat_view, u"Chat"_s);
    chat_view->setReadOnly(true);
    chat_view->setPlaceholderText(u"Ask about passages, topics, or open tools..."_s);
    layout->addWidget(chat_view, 1);

    auto *row = new QHBoxLayout;
    input_line = new QLineEdit(this);
    input_line->setObjectName(u"input_line"_s);
    name_for_screen_reader(input_line, u"Message"_s, u"Type a question or a command and press Enter"_s);
    input_line->setPlaceholderText(u"Type a passage, keyword, or command..."_s);
    send_button = new QPushButton(u"Send"_s, this);
    send_button->setObjectName(u"send_button"_s);
    // Push buttons in a dialog are auto-default, so Enter in the input line would also click one
    // of them. With this off for both buttons, Enter acts once, through returnPressed.
    send_button->setAutoDefault(false);
    close_button = new QPushButton(u"Close"_s, this);
    close_button->setObjectName(u"close_button"_s);
    close_button->setAutoDefault(false);
    row->addWidget(input_line, 1);
    row->addWidget(send_button);
    row->addWidget(close_button);
    layout->addLayout(row);

    connect(input_line, &QLineEdit::returnPressed, this, &BibleAssistantDialog::handle_send);
    connect(send_button, &QPushButton::clicked, this, &BibleAssistantDialog::handle_send);
    connect(close_button, &QPushButton::clicked, this, &QDialog::close);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    apply_theme(current_theme_key());

    add_message(u"Assistant"_s, assistant_greeting());
}

void BibleAssistantDialog::apply_theme(const QString &key)
{
    apply_tool_theme(this, key, {.font_size = 14});
}

void BibleAssistantDialog::add_message(const QString &sender, const QString &message)
{
    // Typed text and the replies that repeat it are shown as text: markup typed into the input
    // is never obeyed, and the help's "<words>" stays readable.
    chat_view->append(u"<b>%1:</b> %2"_s.arg(escape_rich_text(sender), escape_rich_text(message)));
}

// The typed line is shown before the command runs, so whatever the command adds to the chat comes
// after it.
void BibleAssistantDialog::handle_send()
{
    const QString text = input_line->text().trimmed();
    // A line of blanks only is ignored and stays in the input.
    if (text.isEmpty())
        return;
    add_message(u"You"_s, text);
    input_line->clear();
    const std::optional<QString> reply = route_command(text);
    if (reply && !reply->isEmpty())
        add_message(u"Assistant"_s, *reply);
}

VersionSuffix BibleAssistantDialog::extract_version_suffix(const QString &text) const
{
    // The qualified name reaches the free function; without it, lookup would stop at this member
    // of the same name.
    return orvane::extract_version_suffix(text, host.version_names(), host.assistant_modules());
}

std::optional<QString> BibleAssistantDialog::get_version_display(const QString &name) const
{
    return find_version(name, host.version_names());
}

std::optional<QString>
BibleAssistantDialog::missing_version_reply(const std::optional<QString> &version) const
{
    // No value means the command may go ahead. Callers ask before switching, so a refusal leaves
    // the selected version and the page untouched.
    if (!version || !find_version_file(*version).isEmpty())
        return std::nullopt;
    return version_not_installed_text(*version);
}

void BibleAssistantDialog::set_version_override(const std::optional<QString> &version)
{
    // A version already in use is not selected again, which spares a load. The switch is not
    // undone after the search, so later commands work in the new version too.
    if (version && *version != host.current_version())
        host.select_version(*version);
}

std::optional<QString> BibleAssistantDialog::route_command(const QString &text)
{
    using Kind = AssistantCommand::Kind;
    const AssistantCommand command = route_assistant_command(text, host.version_names(),
                                                             host.assistant_modules());
    switch (command.kind) {
    case Kind::Exit:
        // Written to the chat here because the reader is closed straight afterwards; returning no
        // value keeps handle_send from adding a second line.
        add_message(u"Assistant"_s, u"Closing Orvane Lite.."_s);
        host.close_reader();
        return std::nullopt;
    case Kind::Reply:
    case Kind::LexiconHint:
    case Kind::NoTopic:
        return command.reply;
    case Kind::Home:
        host.display_book_list();
        return command.reply;
    case Kind::Version:
        return handle_version_command(command.query);
    case Kind::Theme:
        return handle_theme_command(command.query);
    case Kind::ReadAloud:
        return host.read_selection_aloud();
    case Kind::StopAudio:
        host.stop_audio_reader();
        return command.reply;
    case Kind::ModuleBar:
        host.toggle_module_bar();
        return command.reply;
    case Kind::ResetUi:
        host.reset_ui_visibility();
        return command.reply;
    case Kind::Search:
        if (const auto refused = missing_version_reply(command.version))
            return refused;
        run_search(command.query, command.version);
        return command.reply;
    case Kind::Topic:
        if (const auto refused = missing_version_reply(command.version))
            return refused;
        // A Topic command must carry its topic, as a Module command must carry its module: both
        // are dereferenced directly.
        run_topic_search(*command.topic, command.version);
        return command.reply;
    case Kind::Module:
        host.open_launch(command.module->launch);
        return command.reply;
    }
    return std::nullopt;
}

// Expects the whole command with its first word: "version KJV John 3:16" gives four words, of
// which the second is the version and the rest the query. With fewer than three there is nothing
// to search for, and the usage is returned.
QString BibleAssistantDialog::handle_version_command(const QString &text)
{
    static const QRegularExpression white(u"\\s+"_s);
    const QStringList words = text.split(white, Qt::SkipEmptyParts);
    if (words.size() < 3)
        return u"Use: version <name> <query> (example: version KJV John 3:16)."_s;
    const std::optional<QString> version = get_version_display(words[1]);
    if (!version)
        return u"Version '%1' not found in the available list."_s.arg(words[1]);
    if (const auto refused = missing_version_reply(version))
        return *refused;
    // The query keeps the text after the second word as typed, its inner spacing included.
    QString rest = text.trimmed();
    // Each pass cuts off one leading word: "version KJV John  3:16" becomes "KJV John  3:16", then
    // "John  3:16" with both spaces. Joining the split words again would lose the second space.
    for (int i = 0; i < 2; ++i) {
        rest = rest.mid(rest.indexOf(words[i]) + words[i].size()).trimmed();
    }
    run_search(rest, version);
    return u"Switched to %1 and searching for '%2'."_s.arg(*version, rest);
}

// The name must already be in lower case, since only the table's names are lowered for the
// comparison. Keys are tried before display names, so a word that is both counts as a key.
std::optional<QString> BibleAssistantDialog::resolve_theme_key(const QString &name) const
{
    if (is_theme_key(name))
        return name;
    for (const ThemeEntry &entry : theme_table()) {
        if (entry.theme.name.toLower() == name)
            return entry.key;
    }
    return std::nullopt;
}

QString BibleAssistantDialog::apply_theme_key(const QString &key)
{
    host.change_theme(key);
    return u"Theme set to %1."_s.arg(theme_display_name(key));
}

QString BibleAssistantDialog::handle_theme_command(const QString &name)
{
    const QString lowered = name.toLower();
    if (lowered == u"reset" || lowered == u"default" || lowered == u"original")
        return apply_theme_key(u"default"_s);
    const std::optional<QString> key = resolve_theme_key(lowered);
    // The reply repeats the name as it was passed in, not the lowered form used for the lookup.
    if (!key)
        return u"Theme '%1' not found."_s.arg(name);
    return apply_theme_key(*key);
}

void BibleAssistantDialog::run_search(const QString &query, const std::optional<QString> &version)
{
    // The version goes first: the host searches the verses loaded when it is called.
    set_version_override(version);
    host.open_reference_in_reader(query);
}

void BibleAssistantDialog::run_topic_search(const AssistantTopic &topic,
                                            const std::optional<QString> &version)
{
    // Must come before loaded_verses() is read, because a switch can replace the list that the
    // collected pointers refer to.
    set_version_override(version);
    std::vector<const Verse *> found;
    for (const Verse &verse : host.loaded_verses()) {
        // Only the verse is lowered, so a topic's keywords must be in lower case to match. They
        // match inside words as well: "love" also finds "beloved".
        const QString lowered = verse.text.toLower();
        for (QStringView keyword : topic.keywords) {
            if (lowered.contains(keyword)) {
                found.push_back(&verse);
                // One keyword is enough; going on would list a verse once for each keyword it
                // contains.
                break;
            }
        }
    }
    host.show_found_verses(found, u"No passages found for topic: %1"_s.arg(topic.name));
}

} // namespace orvane
