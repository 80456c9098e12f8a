#include "reader/widgets/main_window.h"
#include "reader_fixture.h"
#include "reader_widgets.h"
#include "themes/contrast.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// The value `property` ends with in the rules whose selector is exactly `selector`, later rules
// winning as they do in Qt.
QString sheet_value(const QString &sheet, const QString &selector, const QString &property)
{
    static const QRegularExpression rule(uR"(([^{}]+)\{([^}]*)\})"_s);
    QString value;
    for (const QRegularExpressionMatch &match : rule.globalMatch(sheet)) {
        if (match.captured(1).trimmed() != selector)
            continue;
        for (const QString &line : match.captured(2).split(u';')) {
            const QString name = line.section(u':', 0, 0).trimmed();
            if (name == property)
                value = line.section(u':', 1).trimmed();
        }
    }
    return value;
}

QString text_color_at(const QPlainTextEdit *view, const QString &needle)
{
    const QTextCursor found = view->document()->find(needle);
    return found.charFormat().foreground().color().name();
}

} // namespace

// The contrast of every text the reader shows on its background, in every theme, from the style
// sheet the reader carries and the documents it draws. The pairs the program mends must reach
// MIN_TEXT_CONTRAST; the others are the theme table's own and are only reported. The
// high-contrast theme promises HIGH_CONTRAST_TEXT to every pair.
class TestReaderContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void every_theme_is_legible();
    void home_page_follows_the_theme();
};

void TestReaderContrast::every_theme_is_legible()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    fx.dir.write(u"bookmarks.json"_s, R"([{"reference": "John 3:16"}])");
    fx.dir.write(u"KJV_marks.json"_s, R"({"marks": [
        {"book_name": "Genesis", "chapter": 1, "verse": 1, "jesus": [[0, 16]]}]})");
    BibleReaderApp &reader = fx.start();
    const ReaderWidgets ui(reader);
    reader.set_study_display({.words_of_jesus = true});

    // `least`: the contrast the program promises for the pair; 0 for the theme table's own.
    struct Pair
    {
        const char *what;
        double least;
    };
    const Pair pairs[] = {{"view", 0},
                          {"highlight", MIN_TEXT_CONTRAST},
                          {"message box", MIN_TEXT_CONTRAST},
                          {"combo list", MIN_TEXT_CONTRAST},
                          {"list off", 2.2},
                          {"menu", 0},
                          {"menu off", 2.2},
                          {"check box", 3.0},
                          {"button", 0},
                          {"home link", 0},
                          {"jesus", MIN_TEXT_CONTRAST}};
    QString table = u"\n%1"_s.arg(u"theme"_s, -14);
    for (const Pair &pair : pairs)
        table += u"%1"_s.arg(QString::fromLatin1(pair.what), 12);
    QStringList failures;

    for (const ThemeEntry &entry : theme_table()) {
        reader.change_theme(entry.key);
        const QString sheet = reader.styleSheet();
        const auto value = [&sheet](const QString &selector, const QString &property) {
            return sheet_value(sheet, selector, property);
        };
        // The reading view is not a QTextEdit: it has rules of its own, after the base sheet.
        const QString view = u"QPlainTextEdit#text_widget"_s;
        const QString view_bg = value(view, u"background-color"_s);
        const QString window_bg = value(u"QWidget"_s, u"background-color"_s);
        const QString menu_bg = value(u"QMenu"_s, u"background-color"_s);

        reader.model().display_book_list();
        const QString link = text_color_at(ui.text_widget, u"Genesis"_s);
        reader.model().display_passage(u"Genesis"_s, 1);
        const QString jesus = text_color_at(ui.text_widget, u"In the beginning"_s);
        reader.model().display_passage(u"John"_s, 3);
        const QTextCursor marked = ui.text_widget->document()->find(u"For God so loved"_s);
        const QString mark_bg = marked.charFormat().background().color().name();
        const QString mark_fg = marked.charFormat().foreground().color().name();
        // The check box's frame when off; its fill, with the tick on it, when on.
        const QString check = value(u"QCheckBox::indicator"_s, u"border"_s).section(u' ', 2);
        const QString tick =
            value(u"QCheckBox::indicator:checked"_s, u"image"_s).contains(u"white"_s) ? u"white"_s
                                                                                      : u"black"_s;

        const QString list_bg = value(u"QComboBox QAbstractItemView"_s, u"background-color"_s);
        const double list =
            contrast_ratio(value(u"QComboBox QAbstractItemView"_s, u"color"_s), list_bg);
        const double list_off = contrast_ratio(
            value(u"QComboBox QAbstractItemView::item:disabled"_s, u"color"_s), list_bg);
        const double menu = contrast_ratio(value(u"QMenu"_s, u"color"_s), menu_bg);
        const double menu_off =
            contrast_ratio(value(u"QMenu::item:disabled"_s, u"color"_s), menu_bg);
        const double ratios[] = {
            contrast_ratio(value(view, u"color"_s), view_bg),
            contrast_ratio(mark_fg, mark_bg),
            contrast_ratio(value(u"QMessageBox QLabel"_s, u"color"_s), window_bg),
            list,
            list_off,
            menu,
            menu_off,
            std::min(contrast_ratio(check, window_bg), contrast_ratio(tick, check)),
            contrast_ratio(value(u"QPushButton"_s, u"color"_s),
                           value(u"QPushButton"_s, u"background-color"_s)),
            contrast_ratio(link, view_bg),
            contrast_ratio(jesus, view_bg),
        };
        table += u"\n%1"_s.arg(entry.key, -14);
        for (std::size_t i = 0; i < std::size(pairs); ++i) {
            table += u"%1"_s.arg(ratios[i], 12, 'f', 1);
            const double least =
                entry.key == HIGH_CONTRAST_THEME ? HIGH_CONTRAST_TEXT : pairs[i].least;
            if (ratios[i] < least)
                failures << entry.key + u" "_s + QString::fromLatin1(pairs[i].what);
        }
        // A disabled entry must also look it: clearly dimmer than the enabled ones.
        if (menu_off > menu / 1.4)
            failures << entry.key + u" menu off as bright as menu"_s;
        if (list_off > list / 1.4)
            failures << entry.key + u" list off as bright as list"_s;
    }
    qInfo().noquote() << table;
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u", "_s)));
}

void TestReaderContrast::home_page_follows_the_theme()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    const ReaderWidgets ui(reader);
    reader.resize(800, 500);
    QCOMPARE(text_color_at(ui.text_widget, u"Revelation"_s), u"#006400"_s);
    QScrollBar *scroll = ui.text_widget->verticalScrollBar();
    QTRY_VERIFY(scroll->maximum() > 0);
    scroll->setValue(scroll->maximum() / 2);
    const int position = scroll->value();

    // The home page's dark green is 2.8:1 on the dark theme's black view.
    reader.change_theme(u"dark"_s);
    const Theme dark = theme_colors(u"dark"_s);
    const QString link = text_color_at(ui.text_widget, u"Revelation"_s);
    QCOMPARE(link, QColor(legible_text_color(u"#006400"_s, dark.text_bg, dark)).name());
    QVERIFY(contrast_ratio(link, dark.text_bg) >= MIN_TEXT_CONTRAST);
    QCOMPARE(scroll->value(), position);

    // Any other text stays as it is.
    reader.model().display_passage(u"John"_s, 3);
    reader.change_theme(u"light"_s);
    QVERIFY(ui.text_widget->toPlainText().contains(u"For God so loved"_s));
    QVERIFY(!ui.text_widget->toPlainText().contains(u"Revelation"_s));
}

QTEST_MAIN(TestReaderContrast)
#include "test_reader_contrast.moc"
