#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>

namespace orvane {

// A topic the assistant searches passages for: the verses holding any of its keywords.
struct AssistantTopic
{
    QStringView name;
    std::span<const QStringView> keywords;
    QStringView reply;
};
std::span<const AssistantTopic> assistant_topics();
const AssistantTopic *find_assistant_topic(const QString &lowered);

// A tool the assistant opens: the phrases that name it, the label of its reply and the launch
// key (a module-bar key or a menu operation) the reader opens it by.
struct AssistantModule
{
    std::span<const QStringView> phrases;
    QStringView label;
    QStringView launch;
};
std::span<const AssistantModule> assistant_modules();
const AssistantModule *find_assistant_module(const QString &lowered);

// The text with a trailing version name split off ("John 3:16 NET" gives "John 3:16" and
// "NET"), the version as `versions` writes it. The whole text, and no version, when the last
// word is no version, when nothing would be left, or when the text names a tool.
struct VersionSuffix
{
    QString text;
    std::optional<QString> version;
};
VersionSuffix extract_version_suffix(const QString &text, const QStringList &versions);

// The version of `versions` equal to `name` without regard to case, as the list writes it.
std::optional<QString> find_version(const QString &name, const QStringList &versions);

// What a typed command asks for, decided by the first rule that applies.
struct AssistantCommand
{
    enum class Kind {
        Exit,
        Reply, // only the reply
        Home,
        Version, // `query` holds the whole text (the version command parses it)
        Theme,   // `query` holds the theme's name
        ReadAloud,
        StopAudio,
        ModuleBar,
        ResetUi,
        Search,      // `query`
        Topic,       // `topic`
        NoTopic,     // `query` is the rest after "topic "
        LexiconHint, // only the reply
        Module,      // `module`
    };
    Kind kind = Kind::Search;
    QString query;
    std::optional<QString> version; // a version suffix
    const AssistantTopic *topic = nullptr;
    const AssistantModule *module = nullptr;
    QString reply;
};
AssistantCommand route_assistant_command(const QString &text, const QStringList &versions);

// The texts of the assistant itself.
QString assistant_greeting();
QString assistant_help_text();

} // namespace orvane
