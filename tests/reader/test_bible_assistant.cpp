// The Bible Assistant over a real reader: what typed commands do to it, and what is replied.
#include "reader/widgets/bible_assistant.h"
#include "reader_view_fixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

// Commands go in through the dialog's own input line and button, and the effects are read from the
// reader's widgets, so the path from click to reply is covered. The two helpers find widgets by
// object name; renaming one of those breaks them at run time, not when compiling.
class TestBibleAssistant : public QObject
{
    Q_OBJECT

    BibleAssistantDialog *open_assistant(ReaderViewFixture &fx)
    {
        // The click makes the reader open the dialog, which is then looked up among the reader's
        // children. The result is null if none was created, so a caller should check it before
        // sending.
        widgets(*fx.reader).find<QToolButton>(u"assistant_btn"_s)->click();
        return fx.reader->findChild<BibleAssistantDialog *>();
    }
    // Returns the whole chat as plain text, not just the last answer. That is why callers compare
    // the end of it or look for a part.
    static QString send(BibleAssistantDialog *assistant, const QString &text)
    {
        auto *input = assistant->findChild<QLineEdit *>(u"input_line"_s);
        input->setText(text);
        assistant->findChild<QPushButton *>(u"send_button"_s)->click();
        return assistant->findChild<QTextEdit *>(u"chat_view"_s)->toPlainText();
    }

private Q_SLOTS:
    void commands_data();
    void commands();
    void typed_markup_is_shown_as_text();
    void a_tool_registered_later_opens_by_its_name();
    void exit_closes_the_reader();
};

void TestBibleAssistant::commands_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("reply");
    // An empty value means that the heading is not checked for that row.
    QTest::addColumn<QString>("shown"); // the first heading in the reader's view afterwards
    QTest::newRow("passage in another version")
        << u"John 3:16 WEB"_s << u"Assistant: Searching for 'John 3:16'."_s << u"John 3:16"_s;
    // The view keeps the book list the reader opened on: nothing is searched in another version.
    const QString net_missing =
        u"Assistant: NET is not installed. Add NET.json to the program's folder to read this "
        "version."_s;
    QTest::newRow("passage in a version not installed")
        << u"John 3:16 NET"_s << net_missing << QString();
    QTest::newRow("version command for a version not installed")
        << u"version NET John 3:16"_s << net_missing << QString();
    // The file to add need not be named after the version: Finnish asks for finpr.json, where NET
    // asks for NET.json.
    QTest::newRow("topic in a version not installed")
        << u"topic love Finnish"_s
        << u"Assistant: Finnish is not installed. Add finpr.json to the program's folder to read "
           "this version."_s
        << QString();
    QTest::newRow("keyword") << u"search shepherd"_s << u"Assistant: Searching for 'shepherd'."_s
                             << u"Psalms 23:1"_s;
    QTest::newRow("topic, every verse with a keyword")
        << u"love"_s << u"Assistant: Searching passages about love and compassion."_s
        << u"John 3:16"_s;
    // With no verse to show, the message itself is expected as the first heading.
    QTest::newRow("topic without a verse")
        << u"wisdom"_s << u"Assistant: Searching passages about wisdom and understanding."_s
        << u"No passages found for topic: wisdom"_s;
    QTest::newRow("home") << u"books"_s << u"Assistant: Showing the book list."_s << QString();
    QTest::newRow("version command") << u"version web Genesis 1"_s
                                     << u"Assistant: Switched to WEB and searching for "
                                        "'Genesis 1'."_s
                                     << u"Genesis 1:1"_s;
    // Only the first word after "version" is taken as the name, so the two-word "tok pisin" is
    // reported as 'tok'.
    QTest::newRow("unknown version")
        << u"version tok pisin John 1:1"_s
        << u"Assistant: Version 'tok' not found in the available list."_s << QString();
    QTest::newRow("theme by display name")
        << u"theme royal blue"_s << u"Assistant: Theme set to Royal Blue."_s << QString();
    QTest::newRow("unknown theme")
        << u"theme teal"_s << u"Assistant: Theme 'teal' not found."_s << QString();
    QTest::newRow("module bar") << u"module bar"_s << u"Assistant: Toggled the module bar."_s
                                << QString();
}

void TestBibleAssistant::commands()
{
    QFETCH(QString, typed);
    QFETCH(QString, reply);
    QFETCH(QString, shown);
    // A fresh reader for each row keeps a version, theme or hidden bar set by one command from
    // reaching the next.
    ReaderViewFixture fx;
    QVERIFY(fx.start());
    BibleAssistantDialog *assistant = open_assistant(fx);
    QVERIFY(assistant);
    const QString chat = send(assistant, typed);
    // For "books" the chat has to end with "You: books", a line break and "Assistant: Showing the
    // book list." The chat is printed on failure.
    QVERIFY2(chat.endsWith(u"You: "_s + typed + u"\n"_s + reply), qPrintable(chat));
    // value(0) gives an empty string when the view has no headings, so that case fails the
    // comparison instead of reading past the end of the list.
    if (!shown.isEmpty())
        QCOMPARE(fx.block_headings().value(0), shown);
    // Picks out the rows with a missing version by their reply. The refusal must leave the reader
    // on KJV, open no message box and show no verse text.
    if (reply.contains(u"not installed"_s)) {
        QCOMPARE(widgets(*fx.reader).find<QComboBox>(u"version_combo"_s)->currentText(), u"KJV"_s);
        QVERIFY(fx.dialogs.messages.isEmpty());
        QVERIFY(!fx.text().contains(u"For God so loved"_s));
    }

    if (typed.startsWith(u"John 3:16 WEB"_s) || typed.startsWith(u"version web"_s))
        QCOMPARE(widgets(*fx.reader).find<QComboBox>(u"version_combo"_s)->currentText(), u"WEB"_s);
    // The typed name is the display name in lower case; the theme manager must end up with the key
    // royal_blue.
    if (typed == u"theme royal blue")
        QCOMPARE(theme_manager().get_current_theme(), u"royal_blue"_s);
    if (typed == u"module bar")
        QVERIFY(!widgets(*fx.reader).find<QFrame>(u"module_bar"_s)->isVisible());
}

void TestBibleAssistant::typed_markup_is_shown_as_text()
{
    ReaderViewFixture fx;
    QVERIFY(fx.start());
    BibleAssistantDialog *assistant = open_assistant(fx);
    const QString chat = send(assistant, u"<b>grace</b>"_s);
    // Had the text been inserted as HTML, the tags would be missing from the plain text, in the
    // echo and in the reply alike.
    QVERIFY(chat.endsWith(u"You: <b>grace</b>\nAssistant: Searching for '<b>grace</b>'."_s));
    // The help text has angle brackets of its own, and "<words>" would vanish in the same way.
    QVERIFY(send(assistant, u"help"_s).contains(u"Use 'search <words>' to run"_s));
}

void TestBibleAssistant::a_tool_registered_later_opens_by_its_name()
{
    ReaderViewFixture fx;
    QVERIFY(fx.start());
    BibleAssistantDialog *assistant = open_assistant(fx);
    int opened = 0;
    // The tool is added after the dialog was opened, so a list of tools taken at opening would
    // miss it. The counter is raised in the inner function, which makes the window, so it counts
    // windows and not calls of the outer factory.
    fx.reader->tools().add(u"BibleDictionary"_s, [&opened] {
        return window_tool([&opened](const ToolContext &) -> QWidget * {
            ++opened;
            return new QWidget;
        });
    });
    QVERIFY(send(assistant, u"open definitions"_s)
                .endsWith(u"Assistant: Opening Bible "
                          "Dictionary."_s));
    QCOMPARE(opened, 1);
}

void TestBibleAssistant::exit_closes_the_reader()
{
    ReaderViewFixture fx;
    QVERIFY(fx.start());
    BibleAssistantDialog *assistant = open_assistant(fx);
    auto *chat = assistant->findChild<QTextEdit *>(u"chat_view"_s);
    // Does by hand what send() does, because send() looks up the chat view again after the click,
    // when the command has already closed the reader.
    assistant->findChild<QLineEdit *>(u"input_line"_s)->setText(u"exit"_s);
    QPointer<QTextEdit> guard(chat);
    assistant->findChild<QPushButton *>(u"send_button"_s)->click();
    QVERIFY(!fx.reader->isVisible());
}

QTEST_MAIN(TestBibleAssistant)
#include "test_bible_assistant.moc"
