// The reader over a tagged version: the entry of the word under the pointer, the lexicon opened
// at it by a click or the context menu, and the verses of a number asked for from the lexicon.

#include "reader_fixture.h"
#include "reader_view_fixture.h"
#include "reader_widgets.h"
#include "reference/lexicon_window.h"
#include "themes/contrast.h"
#include "themes/theme.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTextEdit>
#include <QToolTip>

using namespace orvane;
using namespace orvane::test;
using namespace Qt::Literals::StringLiterals;

namespace {

// Numbers of the lexicon fixtures (H1, H3, G25, G10 and G2, which has no headword, have entries;
// H2 and G9999 have none), one word with two numbers, and an untranslated marker before "so".
const QByteArray tagged_kjv = R"({"verses": [
    {"book_name": "Genesis", "chapter": 1, "verse": 1,
     "text": "In the beginning{H1} was the word{H2} of God{H3}"},
    {"book_name": "John", "chapter": 3, "verse": 16,
     "text": "For God{G9999} {G10} so loved{G25}{G10} the world{G2}"}]})";

// The lexicons are read once in a process, from the folder of the first test that points at a
// word: every test here writes the same two.
struct TaggedReader
{
    ReaderFixture fixture;

    // KJV_Strongs shown at `passage`; `versions` are the plain versions beside it.
    BibleReaderApp &start(const QString &passage, const QStringList &versions = {u"KJV"_s})
    {
        fixture.write_versions(versions);
        fixture.dir.write(u"KJV_Strongs.json"_s, tagged_kjv);
        fixture.dir.copy_fixture(u"lexicon/greek.xml"_s, u"bible_strongsgreek.xml"_s);
        fixture.dir.copy_fixture(u"lexicon/hebrew.xml"_s, u"bible_strongshebrew.xml"_s);
        BibleReaderApp &reader = fixture.start();
        reader.resize(900, 700);
        reader.show();
        if (!passage.isEmpty()) {
            widgets(reader).version_combo->setCurrentText(u"KJV_Strongs"_s);
            widgets(reader).search_input->setText(passage);
            reader.search_bible();
        }
        return reader;
    }

    ReaderView *view() const { return widgets(*fixture.reader).text_widget; }

    // The middle of the first `word` shown, in the view's viewport.
    QPoint point_of(const QString &word) const
    {
        QTextCursor cursor = view()->document()->find(word);
        if (cursor.isNull())
            return {};
        cursor.setPosition(cursor.selectionStart() + int(word.size()) / 2);
        view()->setTextCursor(cursor);
        return view()->cursorRect(cursor).center();
    }

    // The pointer moved to `point` as the window system reports it.
    void hover(const QPoint &point) const
    {
        QMouseEvent move(QEvent::MouseMove, point, view()->viewport()->mapToGlobal(point),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view()->viewport(), &move);
    }

    void click(const QPoint &point) const
    {
        QTest::mouseClick(view()->viewport(), Qt::LeftButton, {}, point);
    }
};

// What the tooltip shows; a hidden one keeps its text for a moment.
QString tooltip_shown()
{
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

// The tooltip as painted; null when none shows.
QImage tooltip_painted()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == u"qtooltip_label"_s && widget->isVisible())
            return widget->grab().toImage();
    return {};
}

LexiconWindow *open_lexicon(const QString &title)
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        auto *lexicon = qobject_cast<LexiconWindow *>(widget);
        if (lexicon && lexicon->isVisible() && lexicon->windowTitle() == title)
            return lexicon;
    }
    return nullptr;
}

QString selected_label(LexiconWindow *lexicon)
{
    const QListWidgetItem *item = lexicon->findChild<QListWidget *>(u"entry_list"_s)->currentItem();
    return item ? item->text() : QString();
}

QString entry_text(LexiconWindow *lexicon)
{
    return lexicon->findChild<QTextEdit *>()->toPlainText();
}

} // namespace

class TestReaderStrongs : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void cleanup() { QToolTip::hideText(); }

    void tooltip_shows_the_entry_data();
    void tooltip_shows_the_entry();
    void tooltip_follows_the_pointer_off_the_words();
    void tooltip_takes_the_theme();
    void click_opens_the_lexicon_at_the_entry_data();
    void click_opens_the_lexicon_at_the_entry();
    void context_menu_offers_the_entry_and_its_verses();
    void verses_with_this_number_data();
    void verses_with_this_number();
};

void TestReaderStrongs::tooltip_shows_the_entry_data()
{
    QTest::addColumn<QString>("passage");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("shown");
    QTest::addColumn<QStringList>("not_shown");

    QTest::newRow("Hebrew: right to left, in a Hebrew font")
        << u"Genesis 1:1"_s << u"beginning"_s
        << QStringList{u"<b>H1</b>"_s, u"'âb"_s, u"dir=\"rtl\""_s, u"Ezra SIL"_s, u"אב"_s,
                       u"father in a literal sense; remote"_s}
        << QStringList{u"No entry"_s};
    QTest::newRow("Greek, two numbers on one word: both entries")
        << u"John 3:16"_s << u"loved"_s
        << QStringList{u"<b>G25</b>"_s, u"agapáō"_s, u"ἀγαπάω"_s, u"Galatia SIL"_s,
                       u"<hr>"_s, u"<b>G10</b>"_s, u"agenealógētos"_s}
        << QStringList{u"dir=\"rtl\""_s, u"No entry"_s};
    QTest::newRow("Greek entry without headword")
        << u"John 3:16"_s << u"world"_s << QStringList{u"<b>G2</b>"_s, u"no Greek element"_s}
        << QStringList{u"Galatia SIL"_s, u"No entry"_s};
    QTest::newRow("untagged word: none") << u"John 3:16"_s << u"For"_s << QStringList()
                                         << QStringList();
    QTest::newRow("number without entry") << u"Genesis 1:1"_s << u"word"_s
                                          << QStringList{u"No entry for H2"_s}
                                          << QStringList{u"<b>"_s};
    QTest::newRow("number beyond the lexicon") << u"John 3:16"_s << u"God"_s
                                               << QStringList{u"No entry for G9999"_s}
                                               << QStringList{u"<b>"_s};
}

void TestReaderStrongs::tooltip_shows_the_entry()
{
    QFETCH(QString, passage);
    QFETCH(QString, word);
    QFETCH(QStringList, shown);
    QFETCH(QStringList, not_shown);
    TaggedReader tagged;
    tagged.start(passage);
    const QPoint point = tagged.point_of(word);
    QVERIFY(!point.isNull());
    tagged.hover(point);
    const QString tooltip = tooltip_shown();
    QCOMPARE(tooltip.isEmpty(), shown.isEmpty());
    for (const QString &part : shown)
        QVERIFY2(tooltip.contains(part), qPrintable(part + u" in "_s + tooltip));
    for (const QString &part : not_shown)
        QVERIFY2(!tooltip.contains(part), qPrintable(part + u" in "_s + tooltip));
}

void TestReaderStrongs::tooltip_follows_the_pointer_off_the_words()
{
    TaggedReader tagged;
    tagged.start(u"Genesis 1:1"_s);
    const QPoint beginning = tagged.point_of(u"beginning"_s);
    tagged.hover(beginning);
    QVERIFY(tooltip_shown().contains(u"<b>H1</b>"_s));
    // Far right of the verse's last word, on its line: the nearest position is no word of it.
    tagged.hover({tagged.view()->viewport()->width() - 5, beginning.y()});
    QTRY_VERIFY(tooltip_shown().isEmpty());
    tagged.hover(tagged.point_of(u"God"_s));
    QVERIFY(tooltip_shown().contains(u"<b>H3</b>"_s));
}

// A theme chosen while the reader is open reaches the next word's tooltip.
void TestReaderStrongs::tooltip_takes_the_theme()
{
    TaggedReader tagged;
    BibleReaderApp &reader = tagged.start(u"Genesis 1:1"_s);
    const QPoint words[] = {tagged.point_of(u"beginning"_s), tagged.point_of(u"God"_s)};
    int word = 0;
    for (const QString key : {u"light"_s, u"obsidian"_s, u"light"_s}) {
        reader.change_theme(key);
        tagged.hover(words[word++ % 2]);
        const QImage tip = tooltip_painted();
        QVERIFY(!tip.isNull());
        const TooltipColors colors = text_tooltip_colors(theme_colors(key));
        QCOMPARE(tip.pixelColor(2, tip.height() / 2), QColor::fromString(colors.ground));
        QCOMPARE(tip.pixelColor(0, tip.height() / 2), QColor::fromString(colors.frame));
    }
}

void TestReaderStrongs::click_opens_the_lexicon_at_the_entry_data()
{
    QTest::addColumn<QString>("passage");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("untagged");
    QTest::addColumn<QString>("without_entry");

    QTest::newRow("Hebrew") << u"Genesis 1:1"_s << u"God"_s << u"Strong's Hebrew | Orvane"_s
                            << u"H3 - 'êb"_s << u"was"_s << u"word"_s;
    // The first of a word's numbers.
    QTest::newRow("Greek") << u"John 3:16"_s << u"loved"_s << u"Strong's Greek | Orvane"_s
                           << u"G25 - agapáō"_s << u"For"_s << u"God"_s;
}

void TestReaderStrongs::click_opens_the_lexicon_at_the_entry()
{
    QFETCH(QString, passage);
    QFETCH(QString, word);
    QFETCH(QString, title);
    QFETCH(QString, label);
    QFETCH(QString, untagged);
    QFETCH(QString, without_entry);
    TaggedReader tagged;
    tagged.start(passage);

    tagged.click(tagged.point_of(word));
    LexiconWindow *lexicon = open_lexicon(title);
    QVERIFY(lexicon);
    QCOMPARE(selected_label(lexicon), label);
    QVERIFY(entry_text(lexicon).contains(label));

    // The window open already is the one moved to the next entry, also after a search that
    // left the entry out of its list.
    lexicon->findChild<QLineEdit *>(u"search_input"_s)->setText(u"no such text"_s);
    lexicon->findChild<QPushButton *>(u"search_button"_s)->click();
    QVERIFY(lexicon->shown_labels().isEmpty());
    lexicon->findChild<QTextEdit *>()->clear();
    tagged.click(tagged.point_of(word));
    QCOMPARE(open_lexicon(title), lexicon);
    QCOMPARE(selected_label(lexicon), label);
    QVERIFY(entry_text(lexicon).contains(label));

    // A click on an untagged word opens nothing; a number without entry leaves the window as
    // it was.
    const qsizetype windows = QApplication::topLevelWidgets().size();
    tagged.click(tagged.point_of(untagged));
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    tagged.click(tagged.point_of(without_entry));
    QCOMPARE(QApplication::topLevelWidgets().size(), windows);
    QCOMPARE(selected_label(lexicon), label);
    QVERIFY(tagged.fixture.dialogs.messages.isEmpty());
}

void TestReaderStrongs::context_menu_offers_the_entry_and_its_verses()
{
    TaggedReader tagged;
    BibleReaderApp &reader = tagged.start(u"John 3:16"_s);
    const QStringList entries = open_menu(reader, tagged.point_of(u"loved"_s)).entries;
    QVERIFY2(entries.contains(u"Strong's G25: agapáō"_s), qPrintable(entries.join(u", "_s)));
    QVERIFY(entries.contains(u"Verses with G25"_s));
    QVERIFY(entries.contains(u"Strong's G10: agenealógētos"_s));
    QCOMPARE(entries.indexOf(u"Verses with G10"_s), entries.indexOf(u"Verses with G25"_s) + 2);

    // The keyboard's menu opens where no word is: the word at the text cursor is taken.
    tagged.point_of(u"loved"_s);
    open_menu(reader, {-10, -10}, u"Strong's G25: agapáō"_s);
    LexiconWindow *lexicon = open_lexicon(u"Strong's Greek | Orvane"_s);
    QVERIFY(lexicon);
    QCOMPARE(selected_label(lexicon), u"G25 - agapáō"_s);

    open_menu(reader, tagged.point_of(u"loved"_s), u"Verses with G10"_s);
    QCOMPARE(widgets(reader).search_input->text(), u"G10"_s);
    QVERIFY(tagged.view()->toPlainText().contains(u"so loved the world"_s));
}

void TestReaderStrongs::verses_with_this_number_data()
{
    QTest::addColumn<QStringList>("versions"); // the plain ones; KJV_Strongs is always there
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("searched");

    QTest::newRow("tagged version shown: kept") << QStringList{u"KJV"_s} << u"KJV_Strongs"_s
                                                << u"KJV_Strongs"_s;
    QTest::newRow("plain version: its tagged form")
        << QStringList{u"KJV"_s} << u"KJV"_s << u"KJV_Strongs"_s;
    QTest::newRow("version without a tagged form: KJV_Strongs")
        << QStringList{u"KJV"_s, u"ASV"_s} << u"ASV"_s << u"KJV_Strongs"_s;
    QTest::newRow("tagged form not imported: KJV_Strongs")
        << QStringList{u"KJV"_s, u"WEB"_s} << u"WEB"_s << u"KJV_Strongs"_s;
}

void TestReaderStrongs::verses_with_this_number()
{
    QFETCH(QStringList, versions);
    QFETCH(QString, shown);
    QFETCH(QString, searched);
    TaggedReader tagged;
    BibleReaderApp &reader = tagged.start({}, versions);
    widgets(reader).version_combo->setCurrentText(shown);
    QCOMPARE(widgets(reader).version_combo->currentText(), shown);

    reader.open_strongs_entry(*parse_strongs_number(u"H1"));
    LexiconWindow *lexicon = open_lexicon(u"Strong's Hebrew | Orvane"_s);
    QVERIFY(lexicon);
    auto *button = lexicon->findChild<QPushButton *>(u"verses_button"_s);
    QVERIFY(button && button->isEnabled());
    QCOMPARE(button->text(), u"Verses with this number"_s);
    button->click();

    QCOMPARE(widgets(reader).version_combo->currentText(), searched);
    QCOMPARE(widgets(reader).search_input->text(), u"H1"_s);
    QVERIFY2(tagged.view()->toPlainText().contains(u"In the beginning was the word of God"_s),
             qPrintable(tagged.view()->toPlainText()));
    QVERIFY(tagged.fixture.dialogs.messages.isEmpty());
}

QTEST_MAIN(TestReaderStrongs)
#include "test_reader_strongs.moc"
