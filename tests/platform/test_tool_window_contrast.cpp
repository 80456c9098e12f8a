// Every registered tool window in every theme: each text it shows must stand out from the colour
// actually painted behind it. Texts and grounds are read from the window as it is drawn, so a
// window's own rules, a frame's colour or a rule that never applies all show as they would on
// screen.
#include "platform/window/record_styles.h"
#include "reader/widgets/main_window.h"
#include "app/reader_start.h"
#include "common/ui/dialogs.h"
#include "records/widgets/course_checklist_view.h"
#include "tool_window_fixture.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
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
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QStyleOptionSlider>
#include <QTableView>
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
    double needed = 0;  // above 0: the contrast it needs, whatever its size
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
        // A disabled entry (a version whose file is missing) is meant to be dimmer, yet readable.
        const bool enabled = index.flags() & Qt::ItemIsEnabled;
        texts.append({name_of(view) + u": "_s + shorten(text) + (enabled ? u""_s : u" (disabled)"_s),
                      area,
                      {},
                      font.isValid() ? font.value<QFont>() : view->font(),
                      {},
                      enabled ? 0.0 : DISABLED_TEXT_CONTRAST - 0.1});
    }
}

// The course checklist paints each lesson's description and links, and each track's title, in
// rows of its own: each text is read where it is painted, as its own label would be.
void add_checklist_texts(CourseChecklistView *view, const QWidget *window, QList<Text> &texts)
{
    const QRect viewport = view->viewport()->rect();
    const CourseRowDelegate::Look &look = view->rows()->look();
    for (int row = 0; row < view->lessons()->rowCount(); ++row) {
        const CourseRowDelegate::Parts parts = view->parts(row);
        // A row cut by the list's edge may show no glyph of a text.
        if (!viewport.contains(parts.row))
            continue;
        const QModelIndex index = view->lessons()->index(row);
        const bool heading = view->lessons()->is_heading(row);
        const QString what = name_of(view) + (heading ? u" title: "_s : u" lesson: "_s);
        texts.append({what + shorten(index.data().toString()),
                      in_window(view->viewport(), window, parts.description),
                      {},
                      heading ? look.heading_font : look.lesson_font});
        if (parts.links.isValid())
            texts.append({what + u"links "_s +
                              shorten(index.data(CourseChecklistModel::references_role).toString()),
                          in_window(view->viewport(), window, parts.links),
                          {},
                          look.lesson_font});
    }
}

// The column titles of a view (a file dialog's "Name", "Size", ...).
void add_header_texts(QHeaderView *header, const QWidget *window, QList<Text> &texts)
{
    QAbstractItemModel *model = header->model();
    if (!model)
        return;
    for (int section = 0; section < header->count(); ++section) {
        if (header->isSectionHidden(section))
            continue;
        const QString text = model->headerData(section, header->orientation()).toString();
        const int start = header->sectionViewportPosition(section);
        const int size = header->sectionSize(section);
        const QRect cell = header->orientation() == Qt::Horizontal
                               ? QRect(start, 0, size, header->height())
                               : QRect(0, start, header->width(), size);
        const QRect area =
            in_window(header->viewport(), window, (cell & header->viewport()->rect()).adjusted(3, 3, -3, -3));
        if (text.trimmed().isEmpty() || area.isEmpty())
            continue;
        texts.append({name_of(header) + u" column: "_s + shorten(text), area, {}, header->font()});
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
            // A disabled button is meant to be dimmer: disabled_looking_enabled() reads it.
            if (button->text().trimmed().isEmpty() || !button->isEnabled())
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
        } else if (auto *header = qobject_cast<QHeaderView *>(widget)) {
            add_header_texts(header, window, texts);
        } else if (auto *checklist = qobject_cast<CourseChecklistView *>(widget)) {
            add_checklist_texts(checklist, window, texts);
        } else if (auto *items = qobject_cast<QAbstractItemView *>(widget)) {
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
        const double needed = text.needed > 0 ? text.needed : needed_contrast(text.font);
        if (ratio < needed)
            faint.append({text.what, theme, ratio, needed});
    }
    return faint;
}

// The contrast of `button`'s text on its ground, as drawn now.
double drawn_text_contrast(QAbstractButton *button)
{
    const QImage shot = button->grab().toImage().convertToFormat(QImage::Format_RGB32);
    const Reading pixels = read_pixels(shot, button->rect().adjusted(3, 3, -3, -3));
    return contrast_ratio(pixels.text.name(), pixels.ground.name());
}

// Disabled buttons of `window` that look as if they could be pressed (their text stands out from
// their ground about as much as when enabled) or cannot be read at all.
QList<Failure> disabled_looking_enabled(QWidget *window, const QString &theme)
{
    QList<Failure> found;
    for (QPushButton *button : window->findChildren<QPushButton *>()) {
        if (button->isEnabled() || !button->isVisible() || button->text().trimmed().isEmpty())
            continue;
        const double disabled = drawn_text_contrast(button);
        button->setEnabled(true);
        const double enabled = drawn_text_contrast(button);
        button->setEnabled(false);
        if (disabled > enabled * 0.8)
            found.append({name_of(button) + u" disabled, yet as plain as enabled ("_s +
                              QString::number(enabled, 'f', 2) + u")"_s,
                          theme, disabled, enabled * 0.8});
        else if (disabled < DISABLED_TEXT_CONTRAST - 0.1)
            found.append({name_of(button) + u" disabled"_s, theme, disabled,
                          DISABLED_TEXT_CONTRAST});
    }
    return found;
}

// The end buttons of `window`'s vertical scroll bars that show no arrow: inside the box's
// frame, nothing stands out from its ground.
QList<Failure> blank_scroll_ends(QWidget *window, const QImage &shot, const QString &theme)
{
    QList<Failure> found;
    for (QScrollBar *bar : window->findChildren<QScrollBar *>()) {
        if (bar->orientation() != Qt::Vertical || !bar->isVisible() ||
            bar->visibleRegion().isEmpty())
            continue;
        QStyleOptionSlider option;
        option.initFrom(bar);
        option.subControls = QStyle::SC_All;
        option.orientation = bar->orientation();
        option.minimum = bar->minimum();
        option.maximum = bar->maximum();
        option.sliderPosition = bar->sliderPosition();
        option.sliderValue = bar->value();
        option.singleStep = bar->singleStep();
        option.pageStep = bar->pageStep();
        for (const auto control : {QStyle::SC_ScrollBarSubLine, QStyle::SC_ScrollBarAddLine}) {
            const QRect box = bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, control, bar);
            if (box.width() < 6 || box.height() < 6)
                continue;
            const QRect inside = in_window(bar, window, box.adjusted(2, 2, -2, -2));
            if (inside.isEmpty())
                continue;
            const Reading pixels = read_pixels(shot, inside);
            const double ratio = contrast_ratio(pixels.text.name(), pixels.ground.name());
            if (ratio < STATE_CONTRAST)
                found.append({name_of(bar->parentWidget() ? bar->parentWidget() : bar) +
                                  (control == QStyle::SC_ScrollBarSubLine ? u" scroll bar top end"_s
                                                                          : u" scroll bar bottom end"_s),
                              theme, ratio, STATE_CONTRAST});
        }
    }
    return found;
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
        // ORVANE_CONTRAST_SHOTS names a folder: each picture read is kept there to be looked at.
        if (const QString shots = qEnvironmentVariable("ORVANE_CONTRAST_SHOTS"); !shots.isEmpty())
            shot.save(QDir(shots).filePath(window->windowTitle().remove(u'/') + u" - "_s +
                                           entry.key + u".png"_s));
        faint += faint_in(shot, texts_of(window), entry.key);
        faint += blank_scroll_ends(window, shot, entry.key);
        faint += disabled_looking_enabled(window, entry.key);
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

// A few recordings for the MP3 player to list (it reads only their names until one is played).
void add_mp3_folder(const TempAppDir &dir)
{
    QDir(dir.path()).mkdir(u"MP3_01_WEB"_s);
    for (const QString &name : {u"01_Genesis_001.mp3"_s, u"01_Genesis_002.mp3"_s})
        dir.write(u"MP3_01_WEB/"_s + name, QByteArray());
}

QDate neighbouring_day(const QDate &day)
{
    return day.day() > 1 ? day.addDays(-1) : day.addDays(1);
}

// What a window shows only after the user has done something: the explorer's result rows, the
// reading plan's completed day beside the selected one.
void fill_window(const QString &tool, QWidget *window)
{
    if (tool == u"CrossReferenceExplorer"_s) {
        window->findChild<QLineEdit *>(u"reference_input"_s)->setText(u"John 3:16"_s);
        window->findChild<QPushButton *>(u"find_button"_s)->click();
    } else if (tool == u"ReadingPlanWindow"_s) {
        auto *calendar = window->findChild<QCalendarWidget *>(u"calendar"_s);
        window->findChild<QPushButton *>(u"complete_button"_s)->click();
        calendar->setSelectedDate(neighbouring_day(calendar->selectedDate()));
    }
    QApplication::processEvents();
}

// The cell of `view` whose day carries the completed day's ground, and the selected cell.
struct CalendarCells
{
    QModelIndex completed;
    QModelIndex selected;
};

CalendarCells calendar_cells(QTableView *view)
{
    CalendarCells cells;
    const QColor completed = QColor::fromString(COMPLETED_DAY_GROUND);
    QAbstractItemModel *model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        for (int column = 0; column < model->columnCount(); ++column) {
            const QModelIndex index = model->index(row, column);
            const QVariant ground = index.data(Qt::BackgroundRole);
            const QColor color = ground.typeId() == QMetaType::QColor
                                     ? ground.value<QColor>()
                                     : ground.value<QBrush>().color();
            if (color == completed)
                cells.completed = index;
        }
    }
    const QModelIndexList selected = view->selectionModel()->selectedIndexes();
    cells.selected = selected.isEmpty() ? view->selectionModel()->currentIndex() : selected.first();
    return cells;
}

} // namespace

class TestToolWindowContrast : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void every_text_reads_in_every_theme_data();
    void every_text_reads_in_every_theme();
    void file_dialogs_read_in_every_theme_data();
    void file_dialogs_read_in_every_theme();
    void selected_day_is_not_taken_for_a_completed_one();
};

void TestToolWindowContrast::every_text_reads_in_every_theme_data()
{
    QTest::addColumn<QString>("tool");
    add_registered_tool_rows();
}

void TestToolWindowContrast::every_text_reads_in_every_theme()
{
    QFETCH(QString, tool);
    ToolWindowFixture fx;
    link_program_files(fx.dir);
    add_mp3_folder(fx.dir);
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
    const bool opened = with_tool_windows(fx, *entry, context, [&](QWidget *window) {
        fill_window(tool, window);
        faint += faint_texts(window, settle_ms(tool));
    });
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

void TestToolWindowContrast::file_dialogs_read_in_every_theme_data()
{
    QTest::addColumn<QString>("tool"); // empty: the reader itself
    QTest::addColumn<QString>("caption");
    QTest::newRow("reader: Save Backup File") << QString() << u"Save Backup File"_s;
    QTest::newRow("commentary: Save as TXT") << u"HTMLViewer"_s << u"Save as TXT"_s;
    QTest::newRow("Jotwell: Save Notes") << u"NoteApp"_s << u"Save Notes"_s;
    // A window that styles only its own controls: the dialog takes the program's style itself.
    QTest::newRow("random verse generator: Save Screenshot")
        << u"RandomBibleGenerator"_s << u"Save Screenshot"_s;
}

// The file dialog as the program shows it (Qt's own, over the window and in its sheet), every
// theme chosen while it is open.
void TestToolWindowContrast::file_dialogs_read_in_every_theme()
{
    QFETCH(QString, tool);
    QFETCH(QString, caption);
    ToolWindowFixture fx;
    link_program_files(fx.dir);
    const std::unique_ptr<BibleReaderApp> reader = start_reader();
    QTRY_COMPARE_WITH_TIMEOUT(reader->windowTitle(), u"Orvane Lite"_s, 30000);
    QWidget *parent = reader.get();
    if (!tool.isEmpty()) {
        ToolContext context;
        context.parent = reader.get();
        context.version = u"KJV"_s;
        parent = fx.open(tool, context);
        QVERIFY(parent);
        QVERIFY(QTest::qWaitForWindowExposed(parent));
    }

    QList<Failure> faint;
    bool seen = false;
    QTimer reader_timer;
    reader_timer.setSingleShot(true);
    connect(&reader_timer, &QTimer::timeout, this, [&] {
        QWidget *dialog = QApplication::activeModalWidget();
        if (!dialog) {
            reader_timer.start(100);
            return;
        }
        seen = true;
        // The folder's listing arrives from a thread of the dialog's own.
        QTest::qWait(500);
        faint = faint_texts(dialog, 0);
        dialog->close();
    });
    reader_timer.start(100);
    QtDialogs().save_file_name(parent, caption, fx.dir.path(),
                               u"Text Files (*.txt);;All Files (*)"_s);
    QVERIFY(seen);

    QString table;
    for (const Failure &failure : std::as_const(faint))
        table += u"\n  %1 | %2 | %3 (needs %4)"_s.arg(failure.what, failure.theme)
                     .arg(failure.ratio, 0, 'f', 2)
                     .arg(failure.needed, 0, 'f', 1);
    if (!faint.isEmpty())
        qInfo().noquote() << "faint texts in the file dialog (text | theme | contrast):" << table;
    QVERIFY2(faint.isEmpty(), qPrintable(u"%1 faint texts"_s.arg(faint.size())));
}

// The reading plan's selected day and a completed day, side by side: told apart by their grounds
// alone in every theme, and the selected day's number readable.
void TestToolWindowContrast::selected_day_is_not_taken_for_a_completed_one()
{
    ToolWindowFixture fx;
    link_program_files(fx.dir);
    ToolContext context;
    context.version = u"KJV"_s;
    QWidget *window = fx.open(u"ReadingPlanWindow"_s, context);
    QVERIFY(window);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    fill_window(u"ReadingPlanWindow"_s, window);
    auto *view = window->findChild<QCalendarWidget *>(u"calendar"_s)->findChild<QTableView *>();
    QVERIFY(view);

    QStringList faint;
    for (const ThemeEntry &entry : theme_table()) {
        theme_manager().set_theme(entry.key);
        QApplication::processEvents();
        const CalendarCells cells = calendar_cells(view);
        QVERIFY(cells.completed.isValid() && cells.selected.isValid());
        QVERIFY(cells.completed != cells.selected);
        const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const auto cell = [&](const QModelIndex &index) {
            return read_pixels(shot, in_window(view->viewport(), window, view->visualRect(index)));
        };
        const Reading completed = cell(cells.completed);
        const Reading selected = cell(cells.selected);
        const double apart = contrast_ratio(selected.ground.name(), completed.ground.name());
        if (apart < STATE_CONTRAST)
            faint << u"%1: selected day on %2, completed on %3 (%4)"_s.arg(
                         entry.key, selected.ground.name(), completed.ground.name(),
                         QString::number(apart, 'f', 2));
        const double text = contrast_ratio(selected.text.name(), selected.ground.name());
        if (text < MIN_TEXT_CONTRAST)
            faint << u"%1: selected day's number %2 on %3 (%4)"_s.arg(
                         entry.key, selected.text.name(), selected.ground.name(),
                         QString::number(text, 'f', 2));
    }
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(u"\n"_s)));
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
