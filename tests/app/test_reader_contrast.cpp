#include "app/main_window.h"
#include "reader_fixture.h"
#include "reader_widgets.h"
#include "themes/contrast.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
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
// MIN_TEXT_CONTRAST; the others are the theme table's own and are only reported.
class TestReaderContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void every_theme_is_legible();
};

void TestReaderContrast::every_theme_is_legible()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    fx.dir.write(u"bookmarks.json"_s, R"([{"reference": "John 3:16"}])");
    BibleReaderApp &reader = fx.start();
    const ReaderWidgets ui(reader);

    struct Pair
    {
        const char *what;
        bool mended;
    };
    const Pair pairs[] = {{"view", false},      {"highlight", true}, {"message box", true},
                          {"combo list", true}, {"menu", false},     {"button", false},
                          {"home link", false}};
    QString table = u"\n%1"_s.arg(u"theme"_s, -14);
    for (const Pair &pair : pairs)
        table += u"%1"_s.arg(QString::fromLatin1(pair.what), 13);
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

        reader.display_book_list();
        const QString link = text_color_at(ui.text_widget, u"Genesis"_s);
        reader.display_passage(u"John"_s, 3);
        const QTextCursor marked = ui.text_widget->document()->find(u"For God so loved"_s);
        const QString mark_bg = marked.charFormat().background().color().name();
        const QString mark_fg = marked.charFormat().foreground().color().name();

        const double ratios[] = {
            contrast_ratio(value(view, u"color"_s), view_bg),
            contrast_ratio(mark_fg, mark_bg),
            contrast_ratio(value(u"QMessageBox QLabel"_s, u"color"_s),
                           value(u"QWidget"_s, u"background-color"_s)),
            contrast_ratio(value(u"QComboBox QAbstractItemView"_s, u"color"_s),
                           value(u"QComboBox QAbstractItemView"_s, u"background-color"_s)),
            contrast_ratio(value(u"QMenu"_s, u"color"_s), value(u"QMenu"_s, u"background-color"_s)),
            contrast_ratio(value(u"QPushButton"_s, u"color"_s),
                           value(u"QPushButton"_s, u"background-color"_s)),
            contrast_ratio(link, view_bg),
        };
        table += u"\n%1"_s.arg(entry.key, -14);
        for (std::size_t i = 0; i < std::size(pairs); ++i) {
            table += u"%1"_s.arg(ratios[i], 13, 'f', 1);
            if (pairs[i].mended && ratios[i] < MIN_TEXT_CONTRAST)
                failures << entry.key + u" "_s + QString::fromLatin1(pairs[i].what);
        }
    }
    qInfo().noquote() << table;
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u", "_s)));
}

QTEST_MAIN(TestReaderContrast)
#include "test_reader_contrast.moc"
