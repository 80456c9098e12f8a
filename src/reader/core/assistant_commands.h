#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <span>
#include <vector>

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
// key (a module-bar key or a menu operation) the reader opens it by. The tools' come from their
// launch rows; the reader adds its own.
struct AssistantModule
{
    QStringList phrases;
    QString label;
    QString launch;
};
// What the reader itself opens for the assistant: its help and its manual.
std::vector<AssistantModule> reader_assistant_modules();
// The first of `modules` that `lowered` names exactly, or nullptr.
const AssistantModule *find_assistant_module(const QString &lowered,
                                             std::span<const AssistantModule> modules);

// The text with a trailing version name split off ("John 3:16 NET" gives "John 3:16" and
// "NET"), the version as `versions` writes it. The whole text, and no version, when the last
// word is no version, when nothing would be left, or when the text names a tool.
struct VersionSuffix
{
    QString text;
    std::optional<QString> version;
};
VersionSuffix extract_version_suffix(const QString &text,
                                     const QStringList &versions,
                                     std::span<const AssistantModule> modules);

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
// `module` points into `modules`.
AssistantCommand route_assistant_command(const QString &text,
                                         const QStringList &versions,
                                         std::span<const AssistantModule> modules);

// The texts of the assistant itself.
QString assistant_greeting();
QString assistant_help_text();

} // namespace orvane
