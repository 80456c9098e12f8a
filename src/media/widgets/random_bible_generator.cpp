/*
 * Shows a randomly drawn passage over a background picture, with a row of controls for redrawing,
 * copying, saving a picture, text size, version and timing. The button, the timer and a change of
 * version all end in generate_verse, which picks a reference from messages, composes its text from
 * bible_data and then changes the picture. load_data fills both sources, and current_version ties
 * the loaded text to the label and the settings file. The constructor's order matters: the widgets
 * must exist before the settings are applied, because applying a stored version goes through the
 * version list and its signal.
 */
#include "media/widgets/random_bible_generator.h"

#include "common/app_paths.h"
#include "common/console.h"
#include "common/ui/dialogs.h"
#include "platform/window/version_marks.h"
#include "platform/window/tool_window.h"
#include "media/core/random_verse.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"
#include "themes/button_styles.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <exception>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// The name is both the text in the list and the key change_interval compares, so one entry here
// serves both places.
struct Interval
{
    QStringView name;
    int period_ms; // 0: the timer stays stopped
};

// The first entry is what the list shows on opening, since a combo box selects the first item
// added to it. It has to be the one with period 0, because nothing starts the timer until the user
// picks another entry.
constexpr std::array<Interval, 6> intervals = {{{u"Manual", 0},
                                                {u"30 Seconds", 30000},
                                                {u"1 Minute", 60000},
                                                {u"5 Minutes", 300000},
                                                {u"30 Minutes", 1800000},
                                                {u"1 Hour", 3600000}}};

constexpr QStringView plain_background = u"background-color: #2d3640;";

// The parent owns the button. Only the font and object name are set here; apply_theme adds the
// colours later.
QPushButton *
control_button(const QString &text, const QString &name, int point_size, QWidget *parent)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(name);
    button->setFont(QFont(u"Roboto Condensed"_s, point_size, QFont::Bold));
    return button;
}

} // namespace

RandomBibleGenerator::RandomBibleGenerator(const ToolContext &)
    : current_version(RANDOM_DEFAULT_VERSION.toString()), font_size(RANDOM_DEFAULT_FONT_SIZE)
{
    // The window follows later theme changes through this connection. apply_theme uses the buttons
    // and lists made by init_ui, so the first direct call waits until the end of the constructor.
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    const QString icon = app_file(u"orvane.png"_s);
    if (QFile::exists(icon))
        setWindowIcon(QIcon(icon));
    update_timer = new QTimer(this);
    update_timer->setObjectName(u"update_timer"_s);
    connect(update_timer, &QTimer::timeout, this, &RandomBibleGenerator::generate_verse);
    init_ui();
    load_wallpapers();
    load_data();
    load_settings();
    // load_settings only stores the size, so the label gets its font here, before the first
    // passage is drawn for display.
    verse_label->setFont(QFont(u"Trebuchet MS"_s, font_size));
    generate_verse();
    apply_theme(current_theme_key());
}

// Builds the fixed-size page as two layers with the same parent, the picture label and an overlay
// with the text and controls. The overlay is created second, so it lies on top.
void RandomBibleGenerator::init_ui()
{
    setWindowTitle(u"Sortivo"_s);
    setGeometry(100, 100, 800, 600);
    central = new QWidget(this);
    central->setObjectName(u"central_area"_s);
    central->setFixedSize(RANDOM_PICTURE_SIZE);
    setCentralWidget(central);

    background = new QLabel(central);
    background->setObjectName(u"background_label"_s);
    // These numbers are written apart from RANDOM_PICTURE_SIZE, which sizes the page, so a change
    // to one must be carried over to the other and to the overlay.
    background->setGeometry(0, 0, 800, 600);
    background->setAlignment(Qt::AlignCenter);
    // The label shows the pixmap at its own size, as update_wallpaper has already scaled it.
    background->setScaledContents(false);
    background->setStyleSheet(plain_background.toString());

    auto *overlay = new QWidget(central);
    overlay->setGeometry(0, 0, 800, 600);
    overlay->setAttribute(Qt::WA_TranslucentBackground);
    auto *column = new QVBoxLayout(overlay);
    // This stretch and the one after the passage share the free height, which keeps the text
    // between them and the control row at the bottom.
    column->addStretch();
    verse_label = new QLabel(overlay);
    verse_label->setObjectName(u"verse_label"_s);
    verse_label->setWordWrap(true);
    verse_label->setAlignment(Qt::AlignCenter);
    verse_label->setMinimumHeight(200);
    verse_label->setTextFormat(Qt::PlainText); // verse texts and references from the files
    auto *passage_row = new QHBoxLayout;
    passage_row->setContentsMargins(50, 0, 50, 0);
    passage_row->addWidget(verse_label);
    column->addLayout(passage_row);
    column->addStretch();
    set_passage_style();

    auto *row = new QHBoxLayout;
    screenshot_button = control_button(u"Save Screenshot"_s, u"screenshot_button"_s, 11, overlay);
    generate_button = control_button(u"Generate Verse"_s, u"generate_button"_s, 11, overlay);
    copy_button = control_button(u"Copy Text"_s, u"copy_button"_s, 11, overlay);
    decrease_button = control_button(u"A-"_s, u"decrease_button"_s, 10, overlay);
    increase_button = control_button(u"A+"_s, u"increase_button"_s, 10, overlay);
    decrease_button->setFixedSize(40, 30);
    increase_button->setFixedSize(40, 30);
    decrease_button->setToolTip(u"Decrease font size"_s);
    increase_button->setToolTip(u"Increase font size"_s);
    connect(screenshot_button, &QPushButton::clicked, this, &RandomBibleGenerator::save_screenshot);
    connect(generate_button, &QPushButton::clicked, this, &RandomBibleGenerator::generate_verse);
    connect(copy_button, &QPushButton::clicked, this, &RandomBibleGenerator::copy_text);
    connect(decrease_button, &QPushButton::clicked, this,
            &RandomBibleGenerator::decrease_font_size);
    connect(increase_button, &QPushButton::clicked, this,
            &RandomBibleGenerator::increase_font_size);

    version_combo = new QComboBox(overlay);
    version_combo->setObjectName(u"version_combo"_s);
    version_combo->addItems(reader_versions());
    version_combo->setCurrentText(current_version);
    watch_missing_versions(version_combo);
    // Connected only after the list is filled and the current version chosen. Otherwise those
    // steps would run change_version, which writes the settings file before load_settings has read
    // it.
    connect(version_combo, &QComboBox::currentTextChanged, this,
            &RandomBibleGenerator::change_version);
    interval_combo = new QComboBox(overlay);
    interval_combo->setObjectName(u"interval_combo"_s);
    interval_combo->setFont(QFont(u"Roboto Condensed"_s, 11, QFont::Bold));
    for (const Interval &interval : intervals)
        interval_combo->addItem(interval.name.toString());
    connect(interval_combo, &QComboBox::currentTextChanged, this,
            &RandomBibleGenerator::change_interval);
    for (QWidget *control : controls())
        row->addWidget(control);
    row->addStretch();
    column->addLayout(row);
}

// Gives both the left-to-right order of the row and the set that save_screenshot hides, so a
// control added here is laid out and kept out of the picture.
QList<QWidget *> RandomBibleGenerator::controls() const
{
    return {screenshot_button, generate_button, copy_button,   decrease_button,
            increase_button,   version_combo,   interval_combo};
}

// The passage keeps fixed colours, white on black at 70 percent, whatever the theme.
void RandomBibleGenerator::set_passage_style()
{
    verse_label->setStyleSheet(u"QLabel { color: white; background-color: rgba(0, 0, 0, 0.7); "
                               "padding: 30px; border-radius: 10px; }"_s);
    auto *shadow = new QGraphicsDropShadowEffect(verse_label);
    shadow->setBlurRadius(8);
    shadow->setColor(QColor(0, 0, 0, 200));
    shadow->setOffset(2, 2);
    verse_label->setGraphicsEffect(shadow); // replaces (and deletes) the previous one
}

void RandomBibleGenerator::load_wallpapers()
{
    wallpaper_files = list_wallpapers(get_base_path());
    if (wallpaper_files.isEmpty())
        console_line(u"No background wallpaper files found (looking for bg_*.jpeg or bg_*.jpg)"_s);
}

// Picks the next picture and shows it, or falls back to the plain colour when there is no choice,
// the file has gone or it cannot be decoded.
void RandomBibleGenerator::update_wallpaper()
{
    current_wallpaper = choose_wallpaper(int(wallpaper_files.size()), current_wallpaper,
                                         *QRandomGenerator::global());
    // Clearing the label matters as much as the colour: without it the previous picture would stay
    // on show.
    const auto plain = [this] {
        background->clear();
        background->setStyleSheet(plain_background.toString());
    };
    if (current_wallpaper < 0) {
        plain();
        return;
    }
    const QString path = wallpaper_files.at(current_wallpaper);
    const QFileInfo info(path);
    if (!info.exists()) {
        plain();
        return;
    }
    // Mixes modification time and size into one number, so a file replaced under the same path
    // normally gets a new stamp. For example, time 1000 and size 24 give 1008; the same time with
    // size 0 gives 1000.
    const qint64 stamp = info.lastModified().toMSecsSinceEpoch() ^ info.size();
    auto cached = scaled_pictures.constFind(path);
    if (cached == scaled_pictures.constEnd() || cached->first != stamp) {
        const QImage scaled = cover_scaled(QImage(path));
        // A failed picture is not stored, so it is tried again the next time it is chosen.
        if (scaled.isNull()) {
            plain();
            return;
        }
        // Inserting replaces an outdated entry for the path and may move the table, so the
        // iterator is taken anew from the insertion.
        cached = scaled_pictures.insert(path, {stamp, QPixmap::fromImage(scaled)});
    }
    background->setStyleSheet(QString());
    background->setPixmap(cached->second);
}

// Reads the reference list first, then the verses of current_version, so a failure in the version
// file leaves the new list in place.
void RandomBibleGenerator::load_data()
{
    try {
        const QString list_path = app_file(u"messages.json"_s);
        if (QFile::exists(list_path))
            messages = read_verse_list(list_path);
        VersionReadOptions options;
        options.other_shape = OtherShape::Empty;
        LoadResult<VerseList> loaded = read_version_file(current_version, options);
        // A missing version file passes without a message. Any other load error is turned into an
        // exception, so the one handler below reports it along with errors from the list.
        if (loaded)
            bible_data = std::move(loaded).value();
        else if (loaded.error().kind != LoadErrorKind::MissingFile)
            throw std::runtime_error(loaded.error_message().toStdString());
    } catch (const std::exception &error) {
        dialogs().warning(this, u"Error"_s,
                          u"Failed to load data: "_s + QString::fromUtf8(error.what()));
    }
}

void RandomBibleGenerator::load_settings()
{
    QString error;
    const RandomSettings settings =
        load_random_settings(app_file(u"bible_random_settings.json"_s), &error);
    if (!error.isEmpty())
        console_line(u"Failed to load settings: "_s + error);
    // Set before the version is selected, because that selection saves the settings at once and
    // would otherwise write the default size over the stored one.
    font_size = settings.font_size;
    // Selecting another version loads it, draws a passage and writes the settings.
    if (settings.version != version_combo->currentText())
        version_combo->setCurrentText(settings.version);
}

// Writes version and size together, so both members must be current when it is called. Problems go
// to the console and do not interrupt the user.
void RandomBibleGenerator::save_settings()
{
    const QString name = u"bible_random_settings.json"_s;
    const RewriteResult written = save_random_settings(app_file(name), {current_version, font_size});
    if (!written.ok())
        console_line(u"Failed to save settings: "_s + written.error);
    else if (written.was_set_aside())
        console_line(set_aside_notice(name, written.set_aside_path));
}

void RandomBibleGenerator::generate_verse()
{
    // An empty list has no valid index to draw, so this returns first and leaves the picture as it
    // is.
    if (messages.isEmpty()) {
        verse_label->setText(u"No verses available. Please check messages.json file."_s);
        return;
    }
    // The bound is exclusive: five references give positions 0 to 4. Draws are independent, so the
    // same reference can come up twice running.
    const QString reference =
        messages.at(QRandomGenerator::global()->bounded(int(messages.size())));
    try {
        // The text is composed before the picture changes, so a passage that fails to compose
        // leaves the old picture behind the error message.
        verse_label->setText(compose_passage(bible_data, reference, current_version));
        update_wallpaper();
    } catch (const std::exception &error) {
        verse_label->setText(u"Error generating verse: "_s + QString::fromUtf8(error.what()));
    }
}

// Copies the label's text as shown, without composing the passage again.
void RandomBibleGenerator::copy_text()
{
    QApplication::clipboard()->setText(verse_label->text());
    dialogs().information(this, u"Copied"_s, u"Verse copied to clipboard!"_s);
}

void RandomBibleGenerator::save_screenshot()
{
    const QString path = dialogs().save_file_name(this, u"Save Screenshot"_s, QString(),
                                                  u"JPEG Files (*.jpg);;PNG Files (*.png)"_s);
    if (path.isEmpty())
        return;
    const QList<QWidget *> shown = controls();
    try {
        // The controls lie inside the grabbed widget, so they must be hidden while it is rendered.
        for (QWidget *control : shown)
            control->hide();
        const QPixmap picture = central->grab();
        // They return before the file is written, so they are visible again behind either message.
        for (QWidget *control : shown)
            control->show();
        // With no format given, Qt chooses it from the suffix of the path.
        if (picture.save(path))
            dialogs().information(this, u"Save Successful"_s, u"Screenshot saved successfully!"_s);
        else
            dialogs().warning(this, u"Save Failed"_s, u"Failed to save screenshot."_s);
    } catch (const std::exception &error) {
        // Covers an exception thrown while the controls were hidden; showing one that is already
        // visible does no harm.
        for (QWidget *control : shown)
            control->show();
        dialogs().critical(this, u"Error"_s,
                           u"Error saving screenshot: "_s + QString::fromUtf8(error.what()));
    }
}

void RandomBibleGenerator::increase_font_size()
{
    // Steps by 2 up to 36, so 35 becomes 36 rather than 37.
    font_size = std::min(font_size + 2, 36);
    verse_label->setFont(QFont(u"Trebuchet MS"_s, font_size));
    save_settings();
}

void RandomBibleGenerator::decrease_font_size()
{
    // Steps by 2 down to 10, so 11 becomes 10 rather than 9.
    font_size = std::max(font_size - 2, 10);
    verse_label->setFont(QFont(u"Trebuchet MS"_s, font_size));
    save_settings();
}

void RandomBibleGenerator::change_version(const QString &version)
{
    // Must come first: load_data reads the file of this version, generate_verse passes the name on
    // with the text, and save_settings stores it.
    current_version = version;
    load_data();
    generate_verse();
    save_settings();
}

void RandomBibleGenerator::change_interval(const QString &interval)
{
    // Stopping first makes "Manual" and any unknown text leave the timer off, as no entry then
    // starts it. "1 Minute" restarts it at 60000 ms. A passage drawn by hand does not reset the
    // running period.
    update_timer->stop();
    for (const Interval &choice : intervals) {
        if (choice.name == interval && choice.period_ms > 0)
            update_timer->start(choice.period_ms);
    }
    auto_update_enabled = update_timer->isActive();
}

// Restyles the controls from the theme's colours after readable_theme has adjusted them. The two
// size buttons get narrower padding because they are only 40 by 30 pixels.
void RandomBibleGenerator::apply_theme(const QString &theme_key)
{
    const Theme colors = readable_theme(theme_manager().get_theme_colors(theme_key));
    const QString buttons = themed_button_style(colors, u"8px 16px"_s);
    for (QPushButton *button : {screenshot_button, generate_button, copy_button})
        button->setStyleSheet(buttons);
    const QString small = themed_button_style(colors, u"2px"_s);
    decrease_button->setStyleSheet(small);
    increase_button->setStyleSheet(small);
    const QString border = colors.border_color.isEmpty() ? u"#4a5568"_s : colors.border_color;
    // The numbered places are filled in one call, and %6, %7 and %8 each appear twice, so the
    // arguments must keep their order. The last one is a text colour chosen to be legible on the
    // accent colour behind a selected entry.
    const QString lists =
        u"QComboBox { background-color: %1; color: %2; border: 1px solid %3; padding: 5px; "
        "border-radius: 3px; font-weight: bold; }\n"
        "QComboBox:hover { background-color: %4; }\n"
        "QComboBox::drop-down { border: none; }\n"
        "QComboBox QAbstractItemView { background-color: %5; color: %6; "
        "selection-background-color: %7; selection-color: %8; }\n"
        // The open list paints its entries with these, else in the box's own text colour.
        "QComboBox::item { color: %6; }\n"
        "QComboBox::item:selected { background-color: %7; color: %8; }"_s.arg(
            colors.button_bg, colors.button_fg, border, colors.button_hover, colors.text_bg,
            colors.text_fg, colors.accent_color,
            legible_text_color(colors.text_fg, colors.accent_color, colors));
    version_combo->setStyleSheet(lists);
    interval_combo->setStyleSheet(lists);
    set_passage_style();
}

} // namespace orvane
