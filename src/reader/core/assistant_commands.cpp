/*
 * Turns a line typed to the assistant into an AssistantCommand: what kind of action is meant, the
 * reply to show and the data the action needs. Nothing is carried out here; the caller acts on the
 * result. A version named at the end of the line is split off first, then the rest is tried
 * against fixed phrases, prefixes, topics and modules in that order, and what none of them takes
 * becomes a search. Matching is done on lower-case text, so the phrases and topic names compared
 * with it have to be lower-case too. The topic and module in a result are pointers, into the table
 * here and into the caller's own list.
 */
#include "reader/core/assistant_commands.h"

#include <QRegularExpression>

#include <array>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// The number in each array's type has to follow its list: one word too many does not compile, but
// one too few compiles and leaves an empty entry at the end.
constexpr std::array<QStringView, 9> depression = {u"depressed", u"downcast", u"troubled",
                                                   u"sorrow",    u"weary",    u"sad",
                                                   u"hopeless",  u"anxious",  u"fear"};
constexpr std::array<QStringView, 8> suicide = {u"life",  u"breath",   u"hope",    u"fear",
                                                u"value", u"precious", u"comfort", u"deliver"};
constexpr std::array<QStringView, 6> anxiety = {u"anxious", u"worry", u"fear",
                                                u"peace",   u"trust", u"comfort"};
constexpr std::array<QStringView, 6> fear = {u"fear",     u"afraid", u"courage",
                                             u"strength", u"trust",  u"peace"};
constexpr std::array<QStringView, 5> grief = {u"sorrow", u"weep", u"mourning", u"comfort", u"hope"};
constexpr std::array<QStringView, 6> anger = {u"anger",   u"wrath",  u"patience",
                                              u"forgive", u"gentle", u"peace"};
constexpr std::array<QStringView, 5> forgiveness = {u"forgive", u"forgiveness", u"mercy", u"grace",
                                                    u"pardon"};
constexpr std::array<QStringView, 5> love = {u"love", u"charity", u"kind", u"compassion", u"mercy"};
constexpr std::array<QStringView, 5> faith = {u"faith", u"believe", u"trust", u"hope",
                                              u"assurance"};
constexpr std::array<QStringView, 4> wisdom = {u"wisdom", u"understanding", u"knowledge",
                                               u"counsel"};

// The names are lower-case because find_assistant_topic() compares them as they stand with lowered
// text. The table lasts as long as the program, so pointers to its entries stay valid.
const std::array<AssistantTopic, 10> topics = {{
    {u"depression", depression, u"Searching passages about comfort, hope, and strength."},
    {u"suicide", suicide, u"Searching passages about valuing life and God's care."},
    {u"anxiety", anxiety, u"Searching passages about peace and trust."},
    {u"fear", fear, u"Searching passages about courage and faith."},
    {u"grief", grief, u"Searching passages about comfort in grief."},
    {u"anger", anger, u"Searching passages about patience and peace."},
    {u"forgiveness", forgiveness, u"Searching passages about forgiveness and mercy."},
    {u"love", love, u"Searching passages about love and compassion."},
    {u"faith", faith, u"Searching passages about faith and trust."},
    {u"wisdom", wisdom, u"Searching passages about wisdom and understanding."},
}};

// Compares the whole text, case included: "exit" matches "exit" but "exit now" does not. Callers
// pass lowered text.
bool is_one_of(const QString &text, std::initializer_list<QStringView> choices)
{
    for (QStringView choice : choices) {
        if (text == choice)
            return true;
    }
    return false;
}

// Lets "open manual" find the same module as "manual". The prefix is five characters with its
// space, and trimming takes any further spaces, so "open   manual" works too. The word "open"
// alone is returned unchanged.
QString without_open(const QString &lowered)
{
    return lowered.startsWith(u"open "_s) ? lowered.mid(5).trimmed() : lowered;
}

// Letters and digits of any script count, not just ASCII, so a version name in another alphabet
// keeps its last letter when punctuation is stripped.
bool is_word_character(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

} // namespace

std::span<const AssistantTopic> assistant_topics()
{
    return topics;
}

// Only the exact name counts: "fear" finds its topic, "fears" gives nullptr. The words listed
// under a topic are not looked at.
const AssistantTopic *find_assistant_topic(const QString &lowered)
{
    for (const AssistantTopic &topic : topics) {
        if (lowered == topic.name)
            return &topic;
    }
    return nullptr;
}

// Each call builds a new list. A pointer found in it lives only as long as that list, so the
// caller has to keep the list while it uses a command made from it. The bare word "help" is
// answered with the command summary before modules are tried; "open help" is what reaches the Help
// entry.
std::vector<AssistantModule> reader_assistant_modules()
{
    return {{{u"help"_s}, u"Help"_s, u"open_help"_s}, {{u"manual"_s}, u"Manual"_s, u"open_manual"_s}};
}

// The first module with an equal phrase wins, so a phrase listed under two modules always leads to
// the earlier one. The pointer returned points into `modules`.
const AssistantModule *find_assistant_module(const QString &lowered,
                                             std::span<const AssistantModule> modules)
{
    for (const AssistantModule &module : modules) {
        for (const QString &phrase : module.phrases) {
            if (lowered == phrase)
                return &module;
        }
    }
    return nullptr;
}

// Returns the spelling of the list, not the one typed: "net" gives "NET" when that is how it is
// listed.
std::optional<QString> find_version(const QString &name, const QStringList &versions)
{
    for (const QString &version : versions) {
        if (version.compare(name, Qt::CaseInsensitive) == 0)
            return version;
    }
    return std::nullopt;
}

// Cuts a version off the end of the text. With NET listed, "John 3:16 net," splits into "John
// 3:16" and NET. Only the last word is tried, so a listed name containing a space cannot be
// recognised. Without a match the text comes back unchanged.
VersionSuffix extract_version_suffix(const QString &text,
                                     const QStringList &versions,
                                     std::span<const AssistantModule> modules)
{
    static const QRegularExpression white(u"\\s+"_s);
    const QStringList words = text.split(white, Qt::SkipEmptyParts);
    // A lone word is kept as text even when it names a version, since nothing would be left for
    // the version to apply to.
    if (words.size() < 2)
        return {text, std::nullopt};
    // A line that names a module stays whole. Otherwise a module phrase whose last word is also a
    // version name would lose that word and no longer be found.
    if (find_assistant_module(without_open(text.toLower().trimmed()), modules))
        return {text, std::nullopt};
    QString last = words.last();
    // Closing punctuation is dropped from the end only: "NET)." becomes "NET". A word made up of
    // nothing else ends up empty.
    while (!last.isEmpty() && !is_word_character(last.back()))
        last.chop(1);
    const std::optional<QString> version = find_version(last, versions);
    // The words are joined again with single spaces, so runs of white space shrink when a version
    // is cut off.
    const QString rest = words.mid(0, words.size() - 1).join(u' ');
    if (!version || rest.isEmpty())
        return {text, std::nullopt};
    return {rest, version};
}

// The first rule that fits decides, so the order of the checks below is part of the behaviour: a
// phrase moved up or down can take lines away from another rule.
AssistantCommand route_assistant_command(const QString &typed,
                                         const QStringList &versions,
                                         std::span<const AssistantModule> modules)
{
    using Kind = AssistantCommand::Kind;
    const VersionSuffix split = extract_version_suffix(typed.trimmed(), versions, modules);
    const QString t = split.text;
    // `l` is for matching and `t` for what is passed on, so a query keeps the capitals it was
    // typed with. The prefixes stand at the start, so their lengths can be cut from `t` as well.
    const QString l = t.toLower();
    AssistantCommand command;
    command.version = split.version;
    // Returns a copy of `command` as it is at that moment. Query, topic and module therefore have
    // to be set before the call; set afterwards, they would be missing from the result.
    const auto make = [&command](Kind kind, const QString &reply = {}) {
        command.kind = kind;
        command.reply = reply;
        return command;
    };
    const auto search = [&](const QString &query) {
        command.query = query;
        return make(Kind::Search, u"Searching for '%1'."_s.arg(query));
    };

    if (is_one_of(l, {u"exit", u"quit", u"close app", u"close application"}))
        return make(Kind::Exit);
    if (is_one_of(l, {u"chat", u"assistant"}))
        return make(Kind::Reply, u"Assistant is ready. Type a passage, keyword, or module name."_s);
    if (is_one_of(l, {u"?", u"help", u"commands"}))
        return make(Kind::Reply, assistant_help_text());
    if (is_one_of(l, {u"home", u"books", u"book list"}))
        return make(Kind::Home, u"Showing the book list."_s);
    if (l.startsWith(u"version "_s)) {
        command.query = t;
        return make(Kind::Version);
    }
    // The text has no white space at its end, so this prefix matches only when a name follows it;
    // "theme" alone goes on to the later rules.
    if (l.startsWith(u"theme "_s)) {
        command.query = t.mid(6).trimmed();
        return make(Kind::Theme);
    }
    if (is_one_of(l,
                  {u"speak", u"read aloud", u"audio reader", u"read passage", u"read selection"}))
        return make(Kind::ReadAloud);
    if (is_one_of(l, {u"stop audio", u"stop reader", u"stop speech", u"stop reading",
                      u"stop audio reader"}))
        return make(Kind::StopAudio, u"Audio reader stopped."_s);
    if (is_one_of(l, {u"module bar", u"module grid", u"modules bar", u"module buttons"}))
        return make(Kind::ModuleBar, u"Toggled the module bar."_s);
    if (is_one_of(l, {u"reset ui", u"restore ui", u"show all ui", u"emergency reset",
                      u"reset visibility"}))
        return make(Kind::ResetUi, u"All UI elements have been restored to visible state."_s);
    // "search for " has to stand before "search ": the other way round, "search for peace" would
    // look for "for peace". These prefixes also come before the topics, so "find faith" is a
    // keyword search while "faith" is a topic.
    for (const QString &prefix :
         {u"search for "_s, u"search "_s, u"find "_s, u"lookup "_s, u"verse "_s, u"passage "_s}) {
        if (l.startsWith(prefix))
            return search(t.mid(prefix.size()).trimmed());
    }

    const auto topic_search = [&](const AssistantTopic *topic) {
        command.topic = topic;
        return make(Kind::Topic, topic->reply.toString());
    };
    if (l.startsWith(u"topic "_s)) {
        const QString rest = l.mid(6).trimmed();
        if (const AssistantTopic *topic = find_assistant_topic(rest))
            return topic_search(topic);
        // The name is cut again from `t`, so that the reply shows it as typed. An explicit "topic"
        // line stops here when nothing matches and does not turn into a search.
        command.query = t.mid(6).trimmed();
        return make(Kind::NoTopic,
                    u"No topic match for '%1'. Try a different topic."_s.arg(command.query));
    }
    // Unlike "topic", these prefixes only suggest one. "about Joy" has no topic, so it goes on and
    // ends as a search for the whole line, "about Joy".
    for (const QString &prefix : {u"about "_s, u"verses about "_s}) {
        if (l.startsWith(prefix)) {
            if (const AssistantTopic *topic = find_assistant_topic(l.mid(prefix.size()).trimmed()))
                return topic_search(topic);
        }
    }
    if (const AssistantTopic *topic = find_assistant_topic(l))
        return topic_search(topic);

    // Only the bare words get this hint. "strongs greek" is not equal to any of them and goes on
    // to the modules.
    if (is_one_of(l, {u"lexicon", u"strongs", u"strong's"}))
        return make(Kind::LexiconHint,
                    u"Specify 'strongs greek' or 'strongs hebrew' to open the lexicon."_s);
    // The module is looked up with and without "open " in front. The stored pointer refers to the
    // caller's list, which has to outlive the command.
    if (const AssistantModule *module = find_assistant_module(without_open(l), modules)) {
        command.module = module;
        return make(Kind::Module, u"Opening %1."_s.arg(module->label));
    }
    // Passages arrive here as well: "John 3:16 NET" becomes the query "John 3:16" with NET in
    // command.version.
    return search(t);
}

// The number of versions is fixed text here and in assistant_help_text(), not counted from a list,
// so both need changing together.
QString assistant_greeting()
{
    return u"Hello! Type a passage (John 3:16), a keyword, or a tool name like 'concordance'. "
           "Try 'read aloud' to listen to a passage and 'stop audio' to stop. Access 47 Bible "
           "versions by adding version code (e.g., 'John 3:16 NET', 'Psalm 23 Finnish'). Type "
           "'help' for all commands."_s;
}

// The phrases quoted here are typed back by users, so a command renamed in
// route_assistant_command() has to be renamed in this text too.
QString assistant_help_text()
{
    return u"Commands: type a passage (Genesis 1:1), keywords, or tool names like 'concordance', "
           "'course', 'reading plan', 'dictionary', 'commentary', 'parallel', 'strongs greek', "
           "'strongs hebrew'. Use 'search <words>' to run a keyword search. Use 'theme <name>' "
           "to change themes. Use 'module bar' to show or hide the module buttons. Use 'reset "
           "ui' to restore all UI elements to visible state. Use 'read aloud' to listen and "
           "'stop audio' to stop playback. Add version code to any passage (e.g., 'John 3:16 "
           "NET', 'Psalm 23 Finnish'). 47 Bible versions available including English, Asian, "
           "European, and other languages."_s;
}

} // namespace orvane
