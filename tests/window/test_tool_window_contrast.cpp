// Every registered tool window in every theme: each text it shows must stand out from the colour
// actually painted behind it. Texts and grounds are read from the window as it is drawn, so a
// window's own rules, a frame's colour or a rule that never applies all show as they would on
// screen.
#include "app/main_window.h"
#include "app/reader_start.h"
#include "tool_window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTimer>
#include <QTreeView>

#include <memory>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// Tools that follow a theme change from a timer of their own rather than from the notification.
int settle_ms(const QString &tool)
{
    return tool == u"bible_visual_guide_gui"_s ? 700 : 0;
}

struct Reading
{
    QColor text;
    QColor ground;
};

// The colour covering most of `area`, and the colour among the others that contrasts most with
// it. A colour needs a few pixels to count, so the odd blended pixel at a glyph's edge or a
// corner cannot stand for the text.
Reading read_pixels(const QImage &shot, const QRect &area)
{
    QHash<QRgb, int> counts;
    const qreal scale = shot.devicePixelRatio();
    const QRect inside =
        QRect((QPointF(area.topLeft()) * scale).toPoint(), (QSizeF(area.size()) * scale).toSize()) &
        shot.rect();
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(shot.constScanLine(y));
        for (int x = inside.left(); x <= inside.right(); ++x)
            ++counts[line[x] | 0xff000000u];
    }
    QRgb ground = 0xff000000u;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    }
    const QString ground_name = QColor(ground).name();
    QRgb text = ground;
    double best = 1.0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() < 3)
            continue;
        const double ratio = contrast_ratio(QColor(it.key()).name(), ground_name);
        if (ratio > best) {
            best = ratio;
            text = it.key();
        }
    }
    return {QColor(text), QColor(ground)};
}

// Text of at least 24 pixels, or bold and at least 19, is large: 3:1 suffices for it.
double needed_contrast(const QFont &font)
{
    const int px = QFontInfo(font).pixelSize();
    const bool large = px >= 24 || (font.bold() && px >= 19);
    return large ? 3.0 : MIN_TEXT_CONTRAST;
}

QString shorten(QString text)
{
    text = text.simplified();
    return text.size() > 40 ? text.left(37) + u"..."_s : text;
}

// One text of a window as drawn: where it lies in the window's picture and what it says.
struct Text
{
    QString what;
    QRect area;          // in window coordinates
    QColor palette_text; // valid: the text colour is the widget's own (an empty field)
    QFont font;
    QColor ground = {}; // valid: the ground the text itself asks for
};

QRect in_window(const QWidget *widget, const QWidget *window, QRect rect)
{
    rect &= widget->visibleRegion().boundingRect();
    if (rect.isEmpty())
        return {};
    return rect.translated(widget->mapTo(window, QPoint(0, 0)));
}

QString name_of(const QWidget *widget)
{
    const QString name = widget->objectName();
    return name.isEmpty() ? QString::fromLatin1(widget->metaObject()->className()) : name;
}

// The texts of `view`'s document that bring colours of their own: a colour made for one ground
// may not read on the view's ground of another theme.
void add_document_texts(QTextEdit *view, const QString &name, const QRect &area, QList<Text> &texts)
{
    int count = 0;
    for (QTextBlock block = view->document()->begin(); block.isValid() && count < 300;
         block = block.next()) {
        const QBrush block_ground = block.blockFormat().background();
        for (auto it = block.begin(); !it.atEnd() && count < 300; ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.isValid() || fragment.text().trimmed().isEmpty())
                continue;
            const QTextCharFormat format = fragment.charFormat();
            const QBrush ground =
                format.background().style() != Qt::NoBrush ? format.background() : block_ground;
            const bool own_text = format.foreground().style() != Qt::NoBrush;
            if (!own_text && ground.style() == Qt::NoBrush)
                continue;
            ++count;
            texts.append(
                {name + u" text: "_s + shorten(fragment.text()), area,
                 own_text ? format.foreground().color() : view->palette().color(QPalette::Text),
                 format.font().resolve(view->font()),
                 ground.style() != Qt::NoBrush ? ground.color() : QColor()});
        }
    }
}

void add_item_texts(QAbstractItemView *view, const QWidget *window, QList<Text> &texts)
{
    QAbstractItemModel *model = view->model();
    if (!model)
        return;
    auto *tree = qobject_cast<QTreeView *>(view);
    QList<QModelIndex> pending;
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            pending.append(model->index(row, column));
    int shown = 0;
    while (!pending.isEmpty() && shown < 60) {
        const QModelIndex index = pending.takeFirst();
        if (tree && tree->isExpanded(index)) {
            for (int row = 0; row < model->rowCount(index); ++row)
                pending.append(model->index(row, 0, index));
        }
        const QString text = index.data(Qt::DisplayRole).toString();
        // An item cut by the view's edge may show no glyph at all.
        const QRect cell = view->visualRect(index);
        const QRect viewport = view->viewport()->rect();
        if (text.trimmed().isEmpty() || cell.top() < 0 || cell.bottom() > viewport.bottom())
            continue;
        const QRect area = in_window(view->viewport(), window, cell & viewport);
        if (area.isEmpty())
            continue;
        ++shown;
        const QVariant font = index.data(Qt::FontRole);
        texts.append({name_of(view) + u": "_s + shorten(text),
                      area,
                      {},
                      font.isValid() ? font.value<QFont>() : view->font()});
    }
}

// The texts `window` shows now, each with the part of the window that holds it.
QList<Text> texts_of(QWidget *window)
{
    QList<Text> texts;
    for (QWidget *widget : window->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->visibleRegion().isEmpty())
            continue;
        const QString name = name_of(widget);
        if (auto *label = qobject_cast<QLabel *>(widget)) {
            // Pictures (the banners) carry no text of their own.
            if (label->text().trimmed().isEmpty() || !label->pixmap().isNull())
                continue;
            texts.append({name + u": "_s + shorten(label->text()),
                          in_window(label, window, label->contentsRect()),
                          {},
                          label->font()});
        } else if (auto *box = qobject_cast<QCheckBox *>(widget);
                   box || qobject_cast<QRadioButton *>(widget)) {
            auto *button = static_cast<QAbstractButton *>(widget);
            if (button->text().isEmpty())
                continue;
            const int skip =
                button->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, button) +
                button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, button);
            texts.append({name + u": "_s + shorten(button->text()),
                          in_window(button, window, button->rect().adjusted(skip, 0, 0, 0)),
                          {},
                          button->font()});
        } else if (auto *button = qobject_cast<QAbstractButton *>(widget)) {
            if (button->text().trimmed().isEmpty())
                continue;
            texts.append({name + u": "_s + shorten(button->text()),
                          in_window(button, window, button->rect().adjusted(3, 3, -3, -3)),
                          {},
                          button->font()});
        } else if (auto *group = qobject_cast<QGroupBox *>(widget)) {
            if (group->title().isEmpty())
                continue;
            QStyleOptionGroupBox option;
            option.initFrom(group);
            option.text = group->title();
            option.textAlignment = group->alignment();
            option.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
            const QRect title = group->style()->subControlRect(QStyle::CC_GroupBox, &option,
                                                               QStyle::SC_GroupBoxLabel, group);
            texts.append({name + u" title: "_s + shorten(group->title()),
                          in_window(group, window, title),
                          {},
                          group->font()});
        } else if (auto *combo = qobject_cast<QComboBox *>(widget)) {
            if (combo->isEditable() || combo->currentText().trimmed().isEmpty())
                continue;
            texts.append({name + u": "_s + shorten(combo->currentText()),
                          in_window(combo, window, combo->rect().adjusted(3, 3, -3, -3)),
                          {},
                          combo->font()});
        } else if (auto *field = qobject_cast<QLineEdit *>(widget)) {
            // An empty field is read by the colour its typing will take.
            const bool empty = field->text().isEmpty();
            texts.append({name + u": "_s + (empty ? u"(typed text)"_s : shorten(field->text())),
                          in_window(field, window, field->rect().adjusted(3, 3, -3, -3)),
                          empty ? field->palette().color(QPalette::Text) : QColor(),
                          field->font()});
        } else if (qobject_cast<QTextEdit *>(widget) || qobject_cast<QPlainTextEdit *>(widget)) {
            // The view's own text colour; what a window colours itself inside it is its own.
            auto *view = static_cast<QAbstractScrollArea *>(widget);
            const QRect area = in_window(view->viewport(), window, view->viewport()->rect());
            texts.append({name + u": (view text)"_s, area, view->palette().color(QPalette::Text),
                          view->font()});
            if (auto *rich = qobject_cast<QTextEdit *>(widget))
                add_document_texts(rich, name, area, texts);
        } else if (auto *items = qobject_cast<QAbstractItemView *>(widget)) {
            if (!qobject_cast<QHeaderView *>(items))
                add_item_texts(items, window, texts);
        }
    }
    return texts;
}

struct Failure
{
    QString what;
    QString theme;
    double ratio;
    double needed;
};

// The texts of `texts` that stand out too little in `shot`, taken in the theme `theme`.
QList<Failure> faint_in(const QImage &shot, const QList<Text> &texts, const QString &theme)
{
    QList<Failure> faint;
    for (const Text &text : texts) {
        if (text.area.isEmpty())
            continue;
        const Reading pixels = read_pixels(shot, text.area);
        const QColor fg = text.palette_text.isValid() ? text.palette_text : pixels.text;
        const QColor ground = text.ground.isValid() ? text.ground : pixels.ground;
        const double ratio = contrast_ratio(fg.name(), ground.name());
        const double needed = needed_contrast(text.font);
        if (ratio < needed)
            faint.append({text.what, theme, ratio, needed});
    }
    return faint;
}

// Every text of `window` in every theme, the window following each theme as it is chosen, and
// the entries of its drop-down lists when open.
QList<Failure> faint_texts(QWidget *window, int settle)
{
    QList<Failure> faint;
    for (const ThemeEntry &entry : theme_table()) {
        theme_manager().set_theme(entry.key);
        if (settle > 0)
            QTest::qWait(settle);
        QApplication::processEvents();
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        faint += faint_in(shot, texts_of(window), entry.key);
        // Each drop-down's list, open.
        for (QComboBox *combo : window->findChildren<QComboBox *>()) {
            if (!combo->isVisible() || combo->count() == 0)
                continue;
            combo->showPopup();
            QWidget *popup = combo->view()->window();
            QApplication::processEvents();
            QList<Text> entries;
            add_item_texts(combo->view(), popup, entries);
            for (Text &text : entries)
                text.what.prepend(name_of(combo) + u" list "_s);
            faint += faint_in(popup->grab().toImage().convertToFormat(QImage::Format_RGB32),
                              entries, entry.key);
            combo->hidePopup();
        }
    }
    return faint;
}

// The reader's texts beside the program, as the tools find them in an installed copy.
void link_program_files(const TempAppDir &dir)
{
    const QDir imported(qEnvironmentVariable("ORVANE_TEST_DATA_DIR"));
    for (const QString &name : imported.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot))
        QFile::link(imported.filePath(name), dir.file(name));
    const QDir data(QDir(qEnvironmentVariable("ORVANE_SOURCE_DIR")).filePath(u"data"_s));
    for (const QString &name : data.entryList(QDir::Files))
        QFile::link(data.filePath(name), dir.file(name));
}

} // namespace

class TestToolWindowContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void every_text_reads_in_every_theme_data();
    void every_text_reads_in_every_theme();
};

void TestToolWindowContrast::every_text_reads_in_every_theme_data()
{
    QTest::addColumn<QString>("tool");
    ToolRegistry registry;
    register_builtin_tools(registry);
    for (const QString &name : registry.names())
        QTest::newRow(qPrintable(name)) << name;
}

void TestToolWindowContrast::every_text_reads_in_every_theme()
{
    QFETCH(QString, tool);
    ToolWindowFixture fx;
    link_program_files(fx.dir);
    const std::unique_ptr<BibleReaderApp> reader = start_reader();
    QTRY_COMPARE_WITH_TIMEOUT(reader->windowTitle(), u"Orvane Lite"_s, 30000);

    const ToolEntry *entry = fx.registry.lazy_import(tool);
    QVERIFY(entry);
    ToolContext context;
    context.parent = reader.get();
    context.version = u"KJV"_s;
    context.open_reference = [](const QString &) {
    };

    QList<Failure> faint;
    bool opened = false;
    if (entry->create_window) {
        QWidget *window = entry->create_window(context);
        if (window) {
            fx.windows.emplace_back(window);
            window->show();
            QVERIFY(QTest::qWaitForWindowExposed(window));
            opened = true;
            faint = faint_texts(window, settle_ms(tool));
        }
    } else if (entry->run) {
        // A tool that runs its own window returns when it closes: its window is read while it
        // runs, then closed.
        const QWidgetList tops = QApplication::topLevelWidgets();
        const QSet<QWidget *> before(tops.cbegin(), tops.cend());
        QTimer reader_timer;
        reader_timer.setSingleShot(true);
        connect(&reader_timer, &QTimer::timeout, this, [&] {
            for (QWidget *window : QApplication::topLevelWidgets()) {
                if (before.contains(window) || !window->isVisible())
                    continue;
                opened = true;
                faint += faint_texts(window, settle_ms(tool));
                window->close();
            }
        });
        reader_timer.start(500);
        entry->run(context);
        reader_timer.stop();
    }
    if (!opened)
        QSKIP("this tool shows no window of its own");

    QString table;
    for (const Failure &failure : std::as_const(faint))
        table += u"\n  %1 | %2 | %3 | %4 (needs %5)"_s.arg(tool, failure.what, failure.theme)
                     .arg(failure.ratio, 0, 'f', 2)
                     .arg(failure.needed, 0, 'f', 1);
    if (!faint.isEmpty())
        qInfo().noquote() << "faint texts (window | text | theme | contrast):" << table;
    QVERIFY2(faint.isEmpty(), qPrintable(u"%1 faint texts"_s.arg(faint.size())));
}

// Drawn at twice the size, so even a thin, curved glyph has pixels in its full colour.
int main(int argc, char **argv)
{
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestToolWindowContrast test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_tool_window_contrast.moc"
