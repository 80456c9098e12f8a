/*
 * Checks how one typed line becomes an assistant command, without a window or a reader. modules()
 * builds the tool table, route_data() lists typed lines with the expected outcome, and route()
 * runs once per row, handing the line, a fixed version list and the table to
 * route_assistant_command(). The rows matter most where readings compete: a last word that may be
 * a version or part of a tool's name, or a prefix that may also be the search text.
 */
#include "reader/core/assistant_commands.h"

#include <QTest>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using Kind = AssistantCommand::Kind;

// The macro specialises a Qt template, so it has to stay at global scope, outside the namespace
// below.
Q_DECLARE_METATYPE(AssistantCommand::Kind)

namespace {

// Tools as their launch rows hand them to the assistant, then the reader's own.
std::vector<AssistantModule> modules()
{
    std::vector<AssistantModule> table = {
        {{u"concordance"_s, u"index"_s, u"word index"_s}, u"Bible Concordance"_s, u"concordance"_s},
        {{u"strongs greek"_s, u"greek"_s}, u"Strong's Greek"_s, u"strongsgreek"_s},
        {{u"strongs hebrew"_s, u"hebrew"_s}, u"Strong's Hebrew"_s, u"strongshebrew"_s},
    };
    // Appending keeps the launch rows ahead of the reader's own entries. The loop variable is a
    // non-const reference so that the entries can be moved out instead of copied.
    for (AssistantModule &own : reader_assistant_modules())
        table.push_back(std::move(own));
    return table;
}

} // namespace

class TestAssistantCommands : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void route_data();
    void route();
};

void TestAssistantCommands::route_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QString>("query"); // the query, topic or launch key
    QTest::addColumn<QString>("version");
    QTest::addColumn<QString>("reply");

    QTest::newRow("passage with a version") << u"John 3:16 NET"_s << Kind::Search << u"John 3:16"_s
                                            << u"NET"_s << u"Searching for 'John 3:16'."_s;
    // The version comes back in the spelling of the version list, not as typed: "finnish." gives
    // "Finnish", and the full stop is in neither the query nor the version.
    QTest::newRow("version in any case, punctuation dropped")
        << u"Psalm 23 finnish."_s << Kind::Search << u"Psalm 23"_s << u"Finnish"_s
        << u"Searching for 'Psalm 23'."_s;
    // NET is in the version list, but taking it off would leave no query, so a lone word stays the
    // search text.
    QTest::newRow("one word is no suffix")
        << u"NET"_s << Kind::Search << u"NET"_s << QString() << u"Searching for 'NET'."_s;
    QTest::newRow("search for nothing searches for")
        << u"search for"_s << Kind::Search << u"for"_s << QString() << u"Searching for 'for'."_s;
    QTest::newRow("find prefix") << u"find  grace "_s << Kind::Search << u"grace"_s << QString()
                                 << u"Searching for 'grace'."_s;
    QTest::newRow("unknown topic") << u"topic joy"_s << Kind::NoTopic << u"joy"_s << QString()
                                   << u"No topic match for 'joy'. Try a different topic."_s;
    // Unlike "topic joy", which is answered with NoTopic, "about joy" falls back to a search, and
    // the search keeps the word "about".
    QTest::newRow("about an unknown topic is a search")
        << u"about joy"_s << Kind::Search << u"about joy"_s << QString()
        << u"Searching for 'about joy'."_s;
    QTest::newRow("a topic alone") << u"Fear"_s << Kind::Topic << u"fear"_s << QString()
                                   << u"Searching passages about courage and faith."_s;
    // Greek is both a version and a phrase of a tool in the table. After a topic it has to be read
    // as the version.
    QTest::newRow("topic with a version")
        << u"topic fear Greek"_s << Kind::Topic << u"fear"_s << u"Greek"_s
        << u"Searching passages about courage and faith."_s;
    QTest::newRow("verses about") << u"verses about grief"_s << Kind::Topic << u"grief"_s
                                  << QString() << u"Searching passages about comfort in grief."_s;
    QTest::newRow("tool by phrase") << u"concordance"_s << Kind::Module << u"concordance"_s
                                    << QString() << u"Opening Bible Concordance."_s;
    QTest::newRow("open tool") << u"open  concordance"_s << Kind::Module << u"concordance"_s
                               << QString() << u"Opening Bible Concordance."_s;
    // The last word matches the version Greek. The whole phrase must be tried as a tool first, or
    // this would become a search for "strongs" in Greek.
    QTest::newRow("a tool named like a version keeps its name")
        << u"strongs greek"_s << Kind::Module << u"strongsgreek"_s << QString()
        << u"Opening Strong's Greek."_s;
    QTest::newRow("open hebrew") << u"open hebrew"_s << Kind::Module << u"strongshebrew"_s
                                 << QString() << u"Opening Strong's Hebrew."_s;
    QTest::newRow("lexicon hint") << u"strongs"_s << Kind::LexiconHint << QString() << QString()
                                  << u"Specify 'strongs greek' or 'strongs hebrew' to open the "
                                     "lexicon."_s;
    QTest::newRow("help is the help text")
        << u"help"_s << Kind::Reply << QString() << QString() << assistant_help_text();
    // "help" alone gives the help text, while "open help" must get past that case and reach the
    // entry with the launch key open_help.
    QTest::newRow("open help reaches the tools")
        << u"open help"_s << Kind::Module << u"open_help"_s << QString() << u"Opening Help."_s;
    QTest::newRow("exit") << u"Close App"_s << Kind::Exit << QString() << QString() << QString();
    QTest::newRow("theme") << u"theme Royal Blue"_s << Kind::Theme << u"Royal Blue"_s << QString()
                           << QString();
    // The router passes the whole line on unsplit and leaves the reply empty, so whoever carries
    // out the command has to separate version and passage.
    QTest::newRow("version command") << u"version tok pisin John 1:1"_s << Kind::Version
                                     << u"version tok pisin John 1:1"_s << QString() << QString();
    QTest::newRow("module bar") << u"module grid"_s << Kind::ModuleBar << QString() << QString()
                                << u"Toggled the module bar."_s;
}

void TestAssistantCommands::route()
{
    QFETCH(QString, typed);
    QFETCH(Kind, kind);
    QFETCH(QString, query);
    QFETCH(QString, version);
    QFETCH(QString, reply);
    const QStringList versions{u"KJV"_s,   u"NET"_s,    u"Finnish"_s,
                               u"Greek"_s, u"Hebrew"_s, u"Tok Pisin"_s};
    const std::vector<AssistantModule> table = modules();
    const AssistantCommand command = route_assistant_command(typed, versions, table);
    QCOMPARE(command.kind, kind);
    // The query column has three meanings. For "Fear" it is the topic's name "fear", for "open
    // hebrew" the launch key "strongshebrew", and otherwise the command's own query.
    if (command.topic)
        QCOMPARE(command.topic->name.toString(), query);
    else if (command.module)
        QCOMPARE(command.module->launch, query);
    else
        QCOMPARE(command.query, query);
    // A command without a version compares as an empty string, which is what the rows give with
    // QString().
    QCOMPARE(command.version.value_or(QString()), version);
    QCOMPARE(command.reply, reply);
}

QTEST_GUILESS_MAIN(TestAssistantCommands)
#include "test_assistant_commands.moc"
