/*
 * Checks the generated stylesheet both as text and as Qt applies it. The text tests cut rules out
 * of the sheet with small parsers or compare it whole with a golden file; the others build real
 * widgets, let Qt polish or paint them, and read back palette colours or grabbed pixels. Tests
 * that use the theme manager create a TempAppDir before they ask for a fresh manager, because it
 * reads its files from there. A function ending in _data supplies the rows that Qt Test feeds to
 * its namesake.
 */
#include "fresh_theme_manager.h"
#include "temp_app_dir.h"
#include "themes/button_styles.h"
#include "themes/contrast.h"
#include "themes/stylesheet.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionButton>
#include <QTabBar>
#include <QTableWidget>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

namespace {

// Gives empty text when the file cannot be opened, so a caller has to check for that before
// comparing.
QString read_fixture(const QString &name)
{
    QFile file(test::fixture_dir() + u"/themes/"_s + name);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(file.readAll());
}

// The declarations of the rule whose selector is exactly `selector`, as "property: value;" lines.
QStringList rule_declarations(const QString &sheet, const QString &selector)
{
    // The brace belongs to the search text, so "QComboBox" does not match the rule for
    // "QComboBox::down-arrow".
    const QString head = selector + u" {\n"_s;
    // The selector must begin a line, or "QLabel" would also match inside "QMessageBox QLabel". A
    // rule at the very start of the sheet has no line break before it and needs its own test.
    qsizetype start = sheet.startsWith(head) ? 0 : sheet.indexOf(u'\n' + head);
    if (start < 0)
        return {};
    // `start` may still point at the line break before the rule, so the head is searched again
    // from there. For selector B in "A {\n x: 1;\n}\nB {\n", the first search gives 12, the second
    // 13, and adding the head's 4 characters puts the body at 17.
    start = sheet.indexOf(head, start) + head.size();
    const qsizetype end = sheet.indexOf(u'}', start);
    QStringList lines = sheet.mid(start, end - start).split(u'\n', Qt::SkipEmptyParts);
    for (QString &line : lines)
        line = line.trimmed();
    return lines;
}

// Collects the font-family lines of the whole sheet, whichever rule they belong to, so tests can
// count them and notice one that differs.
QStringList font_family_lines(const QString &sheet)
{
    QStringList lines;
    for (const QString &line : sheet.split(u'\n')) {
        if (line.trimmed().startsWith(u"font-family:"_s))
            lines << line.trimmed();
    }
    return lines;
}

// A row per theme of the table, by its key.
void every_theme_data()
{
    QTest::addColumn<QString>("key");
    for (const ThemeEntry &entry : theme_table())
        QTest::newRow(qPrintable(entry.key)) << entry.key;
}

// The value `property` ends with in the rules whose selector is exactly `selector`, later rules
// winning as they do in Qt.
QString sheet_value(const QString &sheet, const QString &selector, const QString &property)
{
    // Group 1 is everything between the previous closing brace and this opening one, group 2 the
    // body. This holds because rules in a stylesheet do not nest.
    static const QRegularExpression rule(uR"(([^{}]+)\{([^}]*)\})"_s);
    QString value;
    for (const QRegularExpressionMatch &match : rule.globalMatch(sheet)) {
        QString head = match.captured(1);
        // A comment standing above a rule lands in group 1 and would spoil the comparison. The dot
        // does not match line breaks, so this removes comments that start and end on one line.
        head.remove(QRegularExpression(uR"(/\*.*\*/)"_s));
        if (head.trimmed() != selector)
            continue;
        for (const QString &line : match.captured(2).split(u';')) {
            // The name is compared whole, so "color" does not pick up "background-color". There is
            // no early exit: a later declaration or rule overwrites the value, so "color: red"
            // followed by "color: blue" yields "blue". When nothing matches, the result stays
            // empty.
            if (line.section(u':', 0, 0).trimmed() == property)
                value = line.section(u':', 1).trimmed();
        }
    }
    return value;
}

// A control of the kind `kind` names, as windows build it, with something in it to show.
QWidget *make_control(const QString &kind, QWidget *parent)
{
    if (kind == u"QPushButton")
        return new QPushButton(u"Search"_s, parent);
    if (kind == u"QPushButton#fontSizeButton") {
        auto *button = new QPushButton(u"A+"_s, parent);
        // The sheet addresses this button by its object name; without the name it would get the
        // plain QPushButton rules.
        button->setObjectName(u"fontSizeButton"_s);
        return button;
    }
    if (kind == u"QToolButton") {
        auto *button = new QToolButton(parent);
        button->setText(u"BA"_s);
        // A tool button takes the focus by Tab alone unless told otherwise; this lets a click give
        // it too.
        button->setFocusPolicy(Qt::StrongFocus);
        return button;
    }
    if (kind == u"QLineEdit")
        return new QLineEdit(u"John 3:16"_s, parent);
    if (kind == u"QComboBox") {
        auto *combo = new QComboBox(parent);
        combo->addItems({u"KJV"_s, u"WEB"_s});
        return combo;
    }
    if (kind == u"QSpinBox") {
        auto *spin = new QSpinBox(parent);
        spin->setValue(14);
        return spin;
    }
    if (kind == u"QCheckBox")
        return new QCheckBox(u"Show banner"_s, parent);
    if (kind == u"QRadioButton")
        return new QRadioButton(u"Genesis"_s, parent);
    if (kind == u"QSlider")
        return new QSlider(Qt::Horizontal, parent);
    if (kind == u"QTabBar") {
        auto *tabs = new QTabBar(parent);
        tabs->addTab(u"Cards"_s);
        tabs->addTab(u"Practice"_s);
        return tabs;
    }
    if (kind == u"QListWidget") {
        auto *list = new QListWidget(parent);
        list->addItems({u"Genesis"_s, u"Exodus"_s});
        return list;
    }
    if (kind == u"QTreeWidget") {
        auto *tree = new QTreeWidget(parent);
        tree->setHeaderHidden(true);
        new QTreeWidgetItem(tree, {u"Old Testament"_s});
        return tree;
    }
    if (kind == u"QTableWidget")
        return new QTableWidget(3, 2, parent);
    if (kind == u"QTextEdit")
        return new QTextEdit(u"In the beginning"_s, parent);
    if (kind == u"QPlainTextEdit")
        return new QPlainTextEdit(u"In the beginning"_s, parent);
    // An unknown kind gives nullptr, which the calling test checks before using the control.
    return nullptr;
}

// The share of the pixels in the line `depth` pixels in from the edge `side` of `area` (0 top,
// 1 right, 2 bottom, 3 left) that are `color`, the corners left out (they may be rounded).
double edge_share(const QImage &image, const QRect &area, int side, int depth, const QColor &color)
{
    // Pixels left out at both ends of the line. On a top edge 180 pixels wide starting at 0, the
    // loop runs from 6 to 173 and looks at 168 pixels.
    const int corner = 6;
    int hits = 0;
    int all = 0;
    // Top and bottom edges are walked along x, left and right ones along y; `depth` then moves the
    // line inwards from its edge.
    const bool across = side == 0 || side == 2;
    const int from = (across ? area.left() : area.top()) + corner;
    const int to = (across ? area.right() : area.bottom()) - corner;
    for (int i = from; i <= to; ++i) {
        QPoint at;
        switch (side) {
        case 0: at = {i, area.top() + depth}; break;
        case 1: at = {area.right() - depth, i}; break;
        case 2: at = {i, area.bottom() - depth}; break;
        default: at = {area.left() + depth, i}; break;
        }
        const QColor c = image.pixelColor(at);
        // The comparison yields 0 or 1, which is added to the count. A pixel matches when its
        // three channel differences add up to less than 24: (250, 200, 0) against (255, 204, 3)
        // differs by 12 and counts, while a difference of 8 in each channel makes 24 and does not.
        hits += std::abs(c.red() - color.red()) + std::abs(c.green() - color.green()) +
                    std::abs(c.blue() - color.blue()) <
                24;
        ++all;
    }
    // An area too small to have pixels between its corners gives 0.0 and avoids a division by
    // zero.
    return all ? double(hits) / all : 0.0;
}

} // namespace

class TestStylesheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each row. The manager is shared by the whole process, so without it
    // one row's theme and preferences could leak into the next.
    void cleanup() { reset_theme_manager_for_tests(); }

    void matches_golden_text_data();
    void matches_golden_text();
    void drop_down_colours_data();
    void drop_down_colours();
    void current_theme_and_preferred_family_fill_defaults();
    void hostile_family_stays_inside_its_string_data();
    void hostile_family_stays_inside_its_string();
    void sheet_takes_effect_on_widgets_data();
    void sheet_takes_effect_on_widgets();
    void button_style_takes_effect_data();
    void button_style_takes_effect();
    void marks_are_drawn_data();
    void marks_are_drawn();
    void tooltip_reads_on_its_ground_data();
    void tooltip_reads_on_its_ground();
    void high_contrast_texts_read_at_seven_to_one_data();
    void high_contrast_texts_read_at_seven_to_one();
    void high_contrast_rings_the_focused_control_data();
    void high_contrast_rings_the_focused_control();
};

void TestStylesheet::matches_golden_text_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("family"); // empty: the manager's choice (no preferences here)
    QTest::addColumn<QString>("golden");
    QTest::newRow("default, size 20, default family")
        << u"default"_s << QString() << u"stylesheet_default_20.qss"_s;
    QTest::newRow("red, size 20, given family")
        << u"red"_s << u"DejaVu Sans"_s << u"stylesheet_red_20_dejavu.qss"_s;
}

void TestStylesheet::matches_golden_text()
{
    QFETCH(QString, key);
    QFETCH(QString, family);
    QFETCH(QString, golden);

    test::TempAppDir dir;
    const QString expected = read_fixture(golden);
    // A golden file that cannot be read arrives as empty text; stopping here tells that apart from
    // a sheet that really differs.
    QVERIFY(!expected.isEmpty());
    // An empty column stands for "no family given", so that row exercises the manager's own choice
    // of font.
    const std::optional<QString> given =
        family.isEmpty() ? std::nullopt : std::optional<QString>(family);
    const QString sheet = test::fresh_theme_manager().get_stylesheet(key, 20, given);
    // The base rules as they stand, then the mends that follow them.
    QCOMPARE(sheet, expected + u'\n' + legibility_rules(key));
    // A second new manager must produce the same text, which shows that the sheet does not depend
    // on what an earlier manager was asked.
    QCOMPARE(test::fresh_theme_manager().get_stylesheet(key, 20, given), sheet);
}

void TestStylesheet::drop_down_colours_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("box_text");  // C: drop-down text and arrow
    QTest::addColumn<QString>("list_text"); // L: text of the open list
    // The black list text belongs to the key "default" itself and not to its colours: the unknown
    // key in the last row gets the same white box, but green list text.
    QTest::newRow("default keeps white box and black list")
        << u"default"_s << u"white"_s << u"black"_s;
    QTest::newRow("dark uses its own roles") << u"dark"_s << u"white"_s << u"green"_s;
    QTest::newRow("light") << u"light"_s << u"black"_s << u"black"_s;
    QTest::newRow("mocha") << u"mocha"_s << u"#d4a574"_s << u"#d4a574"_s;
    QTest::newRow("unknown key: default colours, general rule")
        << u"purple"_s << u"white"_s << u"green"_s;
}

void TestStylesheet::drop_down_colours()
{
    QFETCH(QString, key);
    QFETCH(QString, box_text);
    QFETCH(QString, list_text);

    test::TempAppDir dir;
    // The family is passed explicitly, so the result does not hang on the fonts installed.
    const QString sheet = test::fresh_theme_manager().get_stylesheet(key, 12, u"Arial"_s);
    // Declarations are compared as whole lines. A substring search for "color: white;" would also
    // accept "background-color: white;".
    QVERIFY(rule_declarations(sheet, u"QComboBox"_s).contains(u"color: "_s + box_text + u';'));
    // The arrow is a triangle made from the element's top border, so its colour has to be looked
    // for there and not in a "color" line.
    QVERIFY(rule_declarations(sheet, u"QComboBox::down-arrow"_s)
                .contains(u"border-top: 5px solid "_s + box_text + u';'));
    const QStringList list = rule_declarations(sheet, u"QComboBox QAbstractItemView"_s);
    QVERIFY(list.contains(u"color: "_s + list_text + u';'));
    // Selected entries take the colour of the closed box, not that of the other list entries. The
    // default row tells the two apart, with white against black.
    QVERIFY(list.contains(u"selection-color: "_s + box_text + u';'));
}

void TestStylesheet::current_theme_and_preferred_family_fill_defaults()
{
    test::TempAppDir dir;
    dir.write(u"current_theme.json"_s, R"({"current_theme": "mocha"})");
    dir.write(u"preferences.json"_s, R"({"font_family": "DejaVu Sans"})");
    // Comes after both files are written, since a manager made earlier would not have seen them.
    ThemeManager &manager = test::fresh_theme_manager();

    const QString family = manager.get_font_family();
    // The expectations below spell out this family, so the test cannot run when the manager
    // settles on another one.
    if (family != u"DejaVu Sans"_s)
        QSKIP("DejaVu Sans is not installed");
    const QString sheet = manager.get_stylesheet();
    // Equality with the fully spelled-out call proves three defaults at once: the theme from the
    // first file, size 12, and the family from the second.
    QCOMPARE(sheet, manager.get_stylesheet(u"mocha"_s, 12, u"DejaVu Sans"_s));
    const QStringList families = font_family_lines(sheet);
    // The two counts work together: there are 12 font-family lines in all and 12 of them have this
    // exact text, so no rule is left with a different font.
    QCOMPARE(families.size(), 12);
    QCOMPARE(families.count(u"font-family: \"DejaVu Sans\", Arial, sans-serif;"_s), 12);
    // An empty family counts as none given.
    QCOMPARE(manager.get_stylesheet(u"mocha"_s, 12, QString()), sheet);
}

void TestStylesheet::hostile_family_stays_inside_its_string_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("written");
    // With its quotes removed, the rest of the input remains as one odd font name inside the
    // string, where the semicolons no longer end a declaration.
    QTest::newRow("quote ends the string")
        << u"x\"; color: red; font-family: \"y"_s << u"x; color: red; font-family: y"_s;
    // Left in place, the backslash would escape the closing quote and the string would run on into
    // the rules after it.
    QTest::newRow("trailing backslash") << u"x\\"_s << u"x"_s;
    QTest::newRow("line break") << u"Deja\nVu\r"_s << u"DejaVu"_s;
}

void TestStylesheet::hostile_family_stays_inside_its_string()
{
    QFETCH(QString, family);
    QFETCH(QString, written);
    test::TempAppDir dir;
    const QString sheet = test::fresh_theme_manager().get_stylesheet(u"default"_s, 12, family);
    const QString line = u"font-family: \""_s + written + u"\", Arial, sans-serif;"_s;
    QCOMPARE(font_family_lines(sheet).count(line), 12);
    // The label rule must hold exactly these three lines. A declaration that broke out of the
    // family name would change the last line or add another.
    QCOMPARE(rule_declarations(sheet, u"QLabel"_s),
             (QStringList{u"color: green;"_s, u"font-size: 12px;"_s, line}));
}

void TestStylesheet::sheet_takes_effect_on_widgets_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("family");
    QTest::newRow("default") << u"default"_s << u"DejaVu Sans"_s;
    QTest::newRow("royal blue") << u"royal_blue"_s << u"DejaVu Sans"_s;
    // Were the quotes to survive, labels would turn red and the palette check on the label would
    // fail.
    QTest::newRow("family trying to recolour labels")
        << u"default"_s << u"x\"; color: red; font-family: \"y"_s;
}

void TestStylesheet::sheet_takes_effect_on_widgets()
{
    QFETCH(QString, key);
    QFETCH(QString, family);
    test::TempAppDir dir;
    const Theme colors = theme_colors(key);

    QWidget window;
    auto *label = new QLabel(u"Genesis"_s, &window);
    auto *entry = new QLineEdit(&window);
    // Set on the window, the sheet reaches the label and the entry as its children. Neither has a
    // style of its own that could hide a mistake in it.
    window.setStyleSheet(test::fresh_theme_manager().get_stylesheet(key, 16, family));
    // The window is never shown, so polishing is forced here; until then the palettes do not carry
    // the sheet's colours.
    label->ensurePolished();
    entry->ensurePolished();

    // Qt drops a sheet it cannot parse, so these colours also show that the text is valid. A
    // text colour too faint on its ground has given way to the theme's colour that reads there.
    QCOMPARE(label->palette().color(QPalette::WindowText),
             QColor(legible_text_color(colors.text_fg, colors.window_bg, colors)));
    // The background is compared with the theme's value unchanged, while the text colours go
    // through the legibility choice.
    QCOMPARE(entry->palette().color(QPalette::Base), QColor(colors.input_bg));
    QCOMPARE(entry->palette().color(QPalette::Text),
             QColor(legible_text_color(colors.input_fg, colors.input_bg, colors)));
}

void TestStylesheet::button_style_takes_effect_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("tool_button");
    QTest::newRow("push button, default") << u"default"_s << false;
    QTest::newRow("push button, matrix") << u"matrix"_s << false;
    QTest::newRow("tool button, yellow paper") << u"yellow_paper"_s << true;
}

void TestStylesheet::button_style_takes_effect()
{
    QFETCH(QString, key);
    QFETCH(bool, tool_button);
    const Theme colors = theme_colors(key);

    // The window's sheet gives buttons other colours; the button's own style must win.
    QWidget window;
    window.setStyleSheet(
        u"QPushButton, QToolButton { background-color: #010203; color: #040506; }"_s);
    QAbstractButton *button = nullptr;
    // A tool button's style has to name its class in the third argument. The push button relies on
    // that argument's default, so both ways of calling are covered.
    if (tool_button) {
        button = new QToolButton(&window);
        button->setStyleSheet(themed_button_style(colors, u"5px 10px"_s, u"QToolButton"_s));
    } else {
        button = new QPushButton(u"A+"_s, &window);
        button->setStyleSheet(themed_button_style(colors, u"2px"_s));
    }
    button->ensurePolished();
    QCOMPARE(button->palette().color(QPalette::Button), QColor(colors.button_bg));
    QCOMPARE(button->palette().color(QPalette::ButtonText),
             QColor(legible_text_color(colors.button_fg, colors.button_bg, colors)));
    QVERIFY(button->font().bold());

    // Hover and pressed colours do not show in the palette of a button at rest, so these two rules
    // are checked as text. The style is built anew for QToolButton, whichever kind of button the
    // row created.
    const QString style = themed_button_style(colors, u"5px 10px"_s, u"QToolButton"_s);
    QVERIFY(style.contains(u"QToolButton:hover {\n    background-color: "_s + colors.button_hover +
                           u";\n    color: "_s +
                           legible_text_color(colors.accent_color, colors.button_hover, colors) +
                           u";\n}"_s));
    // The closing brace right after the background is part of the match: the pressed rule sets no
    // text colour.
    QVERIFY(style.contains(u"QToolButton:pressed {\n    background-color: "_s +
                           colors.button_pressed + u";\n}"_s));
}

void TestStylesheet::marks_are_drawn_data()
{
    every_theme_data();
}

// What the sheet draws, as a user sees it: the check box's tick and the drop-down's triangle.
void TestStylesheet::marks_are_drawn()
{
    QFETCH(QString, key);
    test::TempAppDir dir;
    const Theme t = theme_colors(key);
    QWidget window;
    window.setStyleSheet(build_stylesheet(key, 12, u"DejaVu Sans"_s));
    auto *layout = new QVBoxLayout(&window);
    auto *off = new QCheckBox(u"Show banner"_s, &window);
    auto *on = new QCheckBox(u"Show banner"_s, &window);
    on->setChecked(true);
    auto *combo = new QComboBox(&window);
    combo->addItem(u"KJV"_s);
    // Wide enough that the short entry text at the left stays out of the strip at the right edge,
    // where the arrow is looked for.
    combo->setMinimumWidth(160);
    layout->addWidget(off);
    layout->addWidget(on);
    layout->addWidget(combo);
    window.show();
    // Layout has to be done before grabbing, or the widgets would not have their final sizes.
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // Counts the pixels close to a colour, with the same tolerance as edge_share(), so that
    // smoothed edges do not decide the result.
    const auto count = [](const QImage &image, const QString &color) {
        const QColor wanted = QColor::fromString(color);
        int n = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += std::abs(c.red() - wanted.red()) + std::abs(c.green() - wanted.green()) +
                         std::abs(c.blue() - wanted.blue()) <
                     24;
            }
        }
        return n;
    };
    const auto indicator = [](QCheckBox *box) {
        QStyleOptionButton option;
        option.initFrom(box);
        // The style is asked where the box lies, and that part alone is grabbed. The caption next
        // to it can have the same colour as the frame and would otherwise be counted with it.
        const QRect area = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        return box->grab(area).toImage();
    };

    // Off: an empty box whose frame stands out from the window. On: filled and ticked.
    const QString mark = legible_text_color(t.text_fg, t.window_bg, t);
    const QString tick = black_or_white_on(mark);
    QVERIFY(contrast_ratio(mark, t.window_bg) >= 3.0);
    QVERIFY(contrast_ratio(tick, mark) >= 3.0);
    const QImage empty = indicator(off);
    const QImage ticked = indicator(on);
    // The unchecked box has its frame and little else in this colour, which makes its count the
    // baseline for the filled box.
    QVERIFY(count(empty, mark) >= 30);
    QVERIFY2(count(ticked, tick) >= 12, "no tick");
    // A checked box that kept just its frame would have about as many pixels of this colour as the
    // empty one; the margin of 40 demands a real fill.
    QVERIFY(count(ticked, mark) > count(empty, mark) + 40);

    // The arrow: rows of its colour that narrow from top to bottom.
    const QString arrow =
        legible_text_color(key == u"default"_s ? u"white"_s : t.button_fg, t.button_bg, t);
    const QImage drawn = combo->grab().toImage();
    // The last 30 columns at full height, which hold the arrow but not the entry text.
    const QImage right = drawn.copy(drawn.width() - 30, 0, 30, drawn.height());
    QList<int> widths;
    QString shape;
    for (int y = 0; y < right.height(); ++y) {
        // Looks at one row of pixels at a time. Rows without the arrow's colour are left out, so
        // `widths` lists the arrow's rows from top to bottom and `shape` keeps them for the
        // failure message.
        const int n = count(right.copy(0, y, right.width(), 1), arrow);
        if (n > 0) {
            widths << n;
            shape += QString::number(n) + u' ';
        }
    }
    // The widths must shrink strictly from row to row. A list of 9 7 5 3 1 passes, 9 9 7 fails at
    // its second row, and a solid block fails as well, which is what a border drawn without the
    // triangle trick would look like.
    QVERIFY2(widths.size() >= 3 && widths.first() >= 7, qPrintable(shape));
    for (qsizetype i = 1; i < widths.size(); ++i)
        QVERIFY2(widths[i] < widths[i - 1], qPrintable(shape));
}

void TestStylesheet::tooltip_reads_on_its_ground_data()
{
    every_theme_data();
}

// The tip as shown over a widget carrying the rule: its ground, its frame and its text read.
void TestStylesheet::tooltip_reads_on_its_ground()
{
    QFETCH(QString, key);
    const TooltipColors colors = text_tooltip_colors(theme_colors(key));
    // The tip shares the ground of the reading text, so the two contrast checks below are made
    // against that colour.
    QCOMPARE(colors.ground, theme_colors(key).text_bg);
    QVERIFY2(contrast_ratio(colors.text, colors.ground) >= MIN_TEXT_CONTRAST, qPrintable(colors.text));
    QVERIFY2(contrast_ratio(colors.frame, colors.ground) >= STATE_CONTRAST, qPrintable(colors.frame));

    QWidget window;
    // The window carries the default theme's sheet whatever the row's key is, so the rule on the
    // inner widget has to win over the one inherited from the window.
    window.setStyleSheet(build_stylesheet(u"default"_s, 12, u"DejaVu Sans"_s));
    auto *view = new QWidget(&window);
    view->setStyleSheet(text_tooltip_rule(key));
    window.resize(300, 200);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Passing the widget matters: Qt styles the tip with the sheet of the widget it is shown for.
    QToolTip::showText(view->mapToGlobal(QPoint(10, 10)), u"<b>G26</b> agápē"_s, view);
    QWidget *tip = nullptr;
    // QToolTip does not hand out its window. It is a top-level label that Qt names
    // "qtooltip_label", and the visibility test leaves out one that is already hidden.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == u"qtooltip_label"_s && widget->isVisible())
            tip = widget;
    QVERIFY(tip);
    // Grabbed before the tip is hidden, since it may be gone afterwards.
    const QImage image = tip->grab().toImage();
    QToolTip::hideText();
    const int middle = image.height() / 2;
    // Sampled at half height, away from the corners: column 0 lies on the frame, and column 2 is
    // already past it on the ground.
    QCOMPARE(image.pixelColor(0, middle), QColor::fromString(colors.frame));
    QCOMPARE(image.pixelColor(2, middle), QColor::fromString(colors.ground));
    bool text_drawn = false;
    // Smoothed glyph edges blend into the ground, so a single pixel of exactly the text colour is
    // enough, and both loops stop at the first one.
    for (int y = 0; y < image.height() && !text_drawn; ++y)
        for (int x = 1; x < image.width() - 1 && !text_drawn; ++x)
            text_drawn = image.pixelColor(x, y) == QColor::fromString(colors.text);
    QVERIFY(text_drawn);
}

void TestStylesheet::high_contrast_texts_read_at_seven_to_one_data()
{
    QTest::addColumn<QString>("text_selector");
    QTest::addColumn<QString>("text_property");
    QTest::addColumn<QString>("ground_selector");
    QTest::addColumn<QString>("ground_property");
    // Takes the text's selector before the ground's. The property names come last because nearly
    // all rows use the defaults.
    const auto row = [](const char *what, const QString &text, const QString &ground,
                        const QString &text_property = u"color"_s,
                        const QString &ground_property = u"background-color"_s) {
        QTest::newRow(what) << text << text_property << ground << ground_property;
    };
    row("text view", u"QTextEdit"_s, u"QTextEdit"_s);
    row("labels on the window", u"QLabel"_s, u"QWidget"_s);
    row("message box", u"QMessageBox QLabel"_s, u"QWidget"_s);
    // The selector must be written exactly as the sheet writes it, commas included, because
    // sheet_value() compares the whole list and does not split it.
    row("check boxes", u"QLabel, QCheckBox, QRadioButton, QGroupBox, QToolButton, QPlainTextEdit"_s,
        u"QWidget"_s);
    row("menu bar", u"QMenuBar"_s, u"QMenuBar"_s);
    // An open entry is drawn in the bar's text colour on a ground of its own, so text and ground
    // come from different rules. The hover, pressed and current-tab rows follow the same pattern.
    row("menu bar, entry open", u"QMenuBar"_s, u"QMenuBar::item:selected"_s);
    row("menu", u"QMenu"_s, u"QMenu"_s);
    row("menu, entry under the pointer", u"QMenu"_s, u"QMenu::item:selected"_s);
    row("menu, disabled entry", u"QMenu::item:disabled"_s, u"QMenu"_s);
    row("button", u"QPushButton"_s, u"QPushButton"_s);
    row("button under the pointer", u"QPushButton"_s, u"QPushButton:hover"_s);
    row("button pressed", u"QPushButton"_s, u"QPushButton:pressed"_s);
    row("button disabled", u"QPushButton:disabled"_s, u"QPushButton"_s);
    row("font-size button", u"QPushButton#fontSizeButton"_s, u"QPushButton#fontSizeButton"_s);
    row("font-size button under the pointer", u"QPushButton#fontSizeButton"_s,
        u"QPushButton#fontSizeButton:hover"_s);
    row("font-size button pressed", u"QPushButton#fontSizeButton"_s,
        u"QPushButton#fontSizeButton:pressed"_s);
    row("entry field", u"QLineEdit"_s, u"QLineEdit"_s);
    row("drop-down", u"QComboBox, QComboBox:checked, QComboBox:on"_s, u"QComboBox"_s);
    row("drop-down list", u"QComboBox::item"_s, u"QComboBox QAbstractItemView"_s);
    // The ground of a selected entry is a property of the list view and not of an item rule, hence
    // the different property name.
    row("drop-down list, selected entry", u"QComboBox::item:selected"_s,
        u"QComboBox QAbstractItemView"_s, u"color"_s, u"selection-background-color"_s);
    row("drop-down list, disabled entry", u"QComboBox QAbstractItemView::item:disabled"_s,
        u"QComboBox QAbstractItemView"_s);
    row("tree", u"QTreeWidget, QTreeView"_s, u"QTreeView"_s);
    row("tree, selected entry", u"QTreeView::item:selected"_s, u"QTreeView::item:selected"_s);
    row("column titles", u"QHeaderView::section"_s, u"QHeaderView::section"_s);
    row("tabs", u"QTabBar::tab"_s, u"QTabBar::tab"_s);
    row("tabs, current", u"QTabBar::tab"_s, u"QTabBar::tab:selected"_s);
    row("tooltips", u"QToolTip"_s, u"QToolTip"_s);
}

// Every text the high-contrast sheet colours, on the ground it is drawn on, from the sheet as
// windows get it: the later of two rules for the same thing decides, as in Qt.
void TestStylesheet::high_contrast_texts_read_at_seven_to_one()
{
    QFETCH(QString, text_selector);
    QFETCH(QString, text_property);
    QFETCH(QString, ground_selector);
    QFETCH(QString, ground_property);
    const QString key = HIGH_CONTRAST_THEME.toString();
    const QString sheet = build_stylesheet(key, 14, u"DejaVu Sans"_s);
    const QString text = sheet_value(sheet, text_selector, text_property);
    const QString ground = sheet_value(sheet, ground_selector, ground_property);
    // A selector or property that is not in the sheet gives empty text, which is not a valid
    // colour. A renamed rule therefore fails here by name instead of going on to a meaningless
    // ratio.
    QVERIFY2(QColor::fromString(text).isValid(), qPrintable(text_selector));
    QVERIFY2(QColor::fromString(ground).isValid(), qPrintable(ground_selector));
    const double ratio = contrast_ratio(text, ground);
    // Logged for passing rows too, so the margin above the limit can be read from the test output.
    qInfo("%s on %s: %.2f", qPrintable(text), qPrintable(ground), ratio);
    QVERIFY2(ratio >= HIGH_CONTRAST_TEXT, qPrintable(QString::number(ratio, 'f', 2)));

    // The accent a window's own small buttons turn to under the pointer, and the colour every
    // text of the theme falls back to on a ground of its own.
    const Theme t = theme_colors(key);
    const QString buttons = themed_button_style(t, u"2px"_s, u"QToolButton"_s);
    QVERIFY(contrast_ratio(sheet_value(buttons, u"QToolButton:hover"_s, u"color"_s),
                           t.button_hover) >= HIGH_CONTRAST_TEXT);
    // Red serves as a sample request: whether it is kept or replaced, the colour that comes back
    // has to meet the high-contrast limit.
    QVERIFY(contrast_ratio(legible_text_color(u"red"_s, t.text_bg, t), t.text_bg) >=
            HIGH_CONTRAST_TEXT);
}

void TestStylesheet::high_contrast_rings_the_focused_control_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind :
         {"QPushButton", "QPushButton#fontSizeButton", "QToolButton", "QLineEdit", "QComboBox",
          "QSpinBox", "QCheckBox", "QRadioButton", "QSlider", "QTabBar", "QListWidget",
          "QTreeWidget", "QTableWidget", "QTextEdit", "QPlainTextEdit"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

// The control that has the keyboard is framed by a ring FOCUS_RING_WIDTH pixels wide in the
// accent colour, on all four sides; the same control without the focus has none.
void TestStylesheet::high_contrast_rings_the_focused_control()
{
    QFETCH(QString, kind);
    test::TempAppDir dir;
    const QString key = HIGH_CONTRAST_THEME.toString();
    const QColor ring = QColor::fromString(theme_colors(key).accent_color);
    QWidget window;
    window.setStyleSheet(build_stylesheet(key, 12, u"DejaVu Sans"_s));
    auto *layout = new QVBoxLayout(&window);
    // Gives the focus somewhere else to be, so that the control can first be grabbed without it.
    auto *elsewhere = new QLineEdit(&window);
    QWidget *control = make_control(kind, &window);
    QVERIFY(control);
    // Leaves enough edge to measure: at a height of 40, a side line still has 28 pixels once 6 are
    // left out at both ends.
    control->setMinimumSize(180, 40);
    layout->addWidget(elsewhere);
    layout->addWidget(control);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // The ring of a tab bar frames its current tab.
    auto *tabs = qobject_cast<QTabBar *>(control);
    // For a tab bar this is the current tab's rectangle, otherwise the whole control. Both are in
    // the control's own coordinates, which are those of the grabbed image.
    const auto area = [&] {
        return tabs ? tabs->tabRect(tabs->currentIndex()) : control->rect();
    };

    // Returns the shares for top, right, bottom and left in that order, so a ring missing on one
    // side cannot be hidden by the other three.
    const auto sides = [&](const QImage &image, int depth) {
        QList<double> shares;
        for (int side = 0; side < 4; ++side)
            shares << edge_share(image, area(), side, depth, ring);
        return shares;
    };
    elsewhere->setFocus();
    // Focus may arrive after a turn of the event loop, so the test waits for it and does not check
    // just once.
    QTRY_VERIFY(elsewhere->hasFocus());
    const QImage before = control->grab().toImage();
    // The Tab reason makes this count as keyboard focus, which some controls treat differently
    // from focus given by the mouse.
    control->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(control->hasFocus());
    const QImage after = control->grab().toImage();

    // Every line of pixels within the ring's width has to be almost fully accent-coloured. With a
    // width of 2, depths 0 and 1 must exceed 0.9 on all four sides, and depth 2 must then stay
    // below 0.5.
    for (int depth = 0; depth < FOCUS_RING_WIDTH; ++depth) {
        for (const double share : sides(after, depth))
            QVERIFY2(share > 0.9, qPrintable(u"depth %1: %2"_s.arg(depth).arg(share)));
    }
    // The limit is looser here because the control's own content may touch this line in the same
    // colour.
    for (const double share : sides(after, FOCUS_RING_WIDTH))
        QVERIFY2(share < 0.5, qPrintable(u"ring wider than %1"_s.arg(FOCUS_RING_WIDTH)));
    // The outermost line is enough for the unfocused picture, since a ring would have to begin
    // there.
    for (const double share : sides(before, 0))
        QVERIFY2(share < 0.1, "ring without the focus");
}

// Supplies main() with a QApplication, which widgets need. The include after it brings in the
// meta-object code for the class, required because Q_OBJECT is used in a source file and not in a
// header.
QTEST_MAIN(TestStylesheet)
#include "test_stylesheet.moc"
