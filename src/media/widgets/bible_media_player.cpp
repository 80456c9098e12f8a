/*
 * Shows a window that plays the MP3 files of a chosen folder through the shared audio mixer. The
 * window keeps the playlist, the current index and the playing and paused flags; the list widget
 * is a view of that playlist, whole or narrowed by a search. The previous and next buttons, a
 * double click and the end of a track set the index and then meet in play(). The end of a track is
 * found by polling: a timer compares the window's own is_playing flag with what the mixer reports.
 * The constructor asks for a share of the mixer, and closing or destroying the window gives it
 * back once.
 */
#include "media/widgets/bible_media_player.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"
#include "platform/window/tool_window.h"
#include "media/core/audio_mixer.h"
#include "media/core/playlist.h"
#include "themes/contrast.h"
#include "themes/theme_manager.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSlider>
#include <QSplitter>
#include <QTimer>
#include <QVBoxLayout>

#include <numeric>

namespace orvane {

using namespace Qt::Literals::StringLiterals;

namespace {

// Once a search narrows the list, a row number no longer equals a playlist position, so the items
// carry their position under this role.
constexpr int position_role = Qt::UserRole;

QLabel *bold_label(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFont(QFont(u"Arial"_s, 12, QFont::Bold));
    return label;
}

QPushButton *button(const QString &text, const QString &name, QWidget *parent)
{
    auto *b = new QPushButton(text, parent);
    b->setObjectName(name);
    return b;
}

} // namespace

// The order matters here. init_ui() reads holds_mixer to decide on the sound-off line and
// bible_versions to fill the combo box, so both are set before it. apply_theme() styles buttons
// that init_ui() creates, so it comes last.
BibleMediaPlayer::BibleMediaPlayer(const ToolContext &)
{
    holds_mixer = audio_mixer().acquire();
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    setWindowTitle(u"Talvo MP3 Bible - Modern Media Player"_s);
    setGeometry(100, 100, 1000, 700);

    load_bible_versions();
    init_ui();
    end_timer = new QTimer(this);
    end_timer->setObjectName(u"end_of_track_timer"_s);
    connect(end_timer, &QTimer::timeout, this, &BibleMediaPlayer::check_end_of_song);
    // Twice a second is how often the end of a track is looked for, so the next one starts up to
    // about half a second after the last sound.
    end_timer->start(500);

    // Filling the combo box sent nothing to on_version_change(), which is connected after the
    // items are added, so the first folder is loaded by hand.
    load_playlist(bible_versions.value(0));
    position_timer = new QTimer(this);
    connect(position_timer, &QTimer::timeout, this, &BibleMediaPlayer::update_position);
    position_timer->start(1000);
    apply_theme(current_theme_key());
}

BibleMediaPlayer::~BibleMediaPlayer()
{
    // A window destroyed without being closed still gives its share of the mixer back.
    leave_mixer();
}

// Builds the widgets from top to bottom: banner, media controls in three rows, then a splitter
// with the playlist on the left and volume, options and status on the right. Widgets that other
// methods update are kept in members; the rest are reached through their parents. Starting values
// are set before the matching signals are connected, so building the window does not run the
// handlers.
void BibleMediaPlayer::init_ui()
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(20, 20, 20, 20);
    layout->setSpacing(15);

    QFrame *banner = make_banner(this, u"software_banner_bible_07.png"_s);
    banner->layout()->setContentsMargins(10, 10, 10, 10);
    banner->setMaximumHeight(120);
    // The object name in the selector confines the dark ground to the frame itself. A QLabel is a
    // QFrame too, so a plain QFrame rule would also reach labels inside the banner.
    banner->setStyleSheet(
        u"QFrame#banner_frame { background-color: #000e28; border-radius: 8px; }"_s);
    layout->addWidget(banner);

    auto *controls = new QGroupBox(u"Media Controls"_s, this);
    auto *controls_layout = new QVBoxLayout(controls);
    auto *row1 = new QHBoxLayout;
    row1->addWidget(bold_label(u"Bible Version:"_s, controls));
    version_combo = new QComboBox(controls);
    version_combo->setObjectName(u"version_combo"_s);
    version_combo->setMinimumWidth(200);
    // Items go in the order of bible_versions, because on_version_change() uses the combo index as
    // an index into that list. Anything that adds to one must add to the other.
    for (const QString &folder : bible_versions)
        version_combo->addItem(QFileInfo(folder).fileName());
    connect(version_combo, &QComboBox::currentIndexChanged, this,
            &BibleMediaPlayer::on_version_change);
    row1->addWidget(version_combo);
    QPushButton *browse = button(u"Browse Folder"_s, u"browse_button"_s, controls);
    connect(browse, &QPushButton::clicked, this, &BibleMediaPlayer::browse_mp3_folder);
    row1->addWidget(browse);
    row1->addStretch();
    row1->addWidget(bold_label(u"Search:"_s, controls));
    search_input = new QLineEdit(controls);
    search_input->setObjectName(u"search_input"_s);
    search_input->setPlaceholderText(u"Enter keyword or reference..."_s);
    search_input->setMinimumWidth(250);
    // Return in the field and the Search button run the same slot, so both ways of searching
    // behave alike.
    connect(search_input, &QLineEdit::returnPressed, this, &BibleMediaPlayer::search_playlist);
    row1->addWidget(search_input);
    QPushButton *search = button(u"Search"_s, u"search_button"_s, controls);
    connect(search, &QPushButton::clicked, this, &BibleMediaPlayer::search_playlist);
    row1->addWidget(search);
    controls_layout->addLayout(row1);

    auto *row2 = new QHBoxLayout;
    QPushButton *previous = button(u"⏮ Previous"_s, u"previous_button"_s, controls);
    play_button = button(u"▶ Play"_s, u"play_button"_s, controls);
    stop_button = button(u"⏹ Stop"_s, u"stop_button"_s, controls);
    QPushButton *next = button(u"Next ⏭"_s, u"next_button"_s, controls);
    for (QPushButton *b : {previous, play_button, stop_button, next}) {
        b->setMinimumHeight(40);
        row2->addWidget(b);
    }
    connect(previous, &QPushButton::clicked, this, &BibleMediaPlayer::play_previous);
    connect(play_button, &QPushButton::clicked, this, &BibleMediaPlayer::toggle_play_pause);
    connect(stop_button, &QPushButton::clicked, this, &BibleMediaPlayer::stop);
    connect(next, &QPushButton::clicked, this, &BibleMediaPlayer::play_next);
    controls_layout->addLayout(row2);

    auto *row3 = new QHBoxLayout;
    elapsed_label = new QLabel(u"00:00"_s, controls);
    elapsed_label->setObjectName(u"elapsed_label"_s);
    elapsed_label->setMinimumWidth(50);
    progress_bar = new QProgressBar(controls);
    progress_bar->setObjectName(u"progress_bar"_s);
    // The bar counts in percent and starts at 0; stop() puts it back there.
    progress_bar->setRange(0, 100);
    progress_bar->setValue(0);
    progress_bar->setTextVisible(false);
    total_label = new QLabel(u"00:00"_s, controls);
    total_label->setObjectName(u"total_label"_s);
    row3->addWidget(elapsed_label);
    row3->addWidget(progress_bar);
    row3->addWidget(total_label);
    controls_layout->addLayout(row3);
    layout->addWidget(controls);

    auto *splitter = new QSplitter(Qt::Horizontal, this);
    splitter->setHandleWidth(5);
    auto *playlist_group = new QGroupBox(u"Playlist"_s, splitter);
    auto *playlist_layout = new QVBoxLayout(playlist_group);
    playlist_widget = new QListWidget(playlist_group);
    playlist_widget->setObjectName(u"playlist_widget"_s);
    name_for_screen_reader(playlist_widget, u"Playlist"_s, u"Activate a track to play it"_s);
    playlist_widget->setMinimumHeight(300);
    // The slot gets the item and not a row, which lets play_selected() read the playlist position
    // stored in it.
    connect(playlist_widget, &QListWidget::itemDoubleClicked, this,
            &BibleMediaPlayer::play_selected);
    playlist_layout->addWidget(playlist_widget);
    auto *list_buttons = new QHBoxLayout;
    QPushButton *shuffle = button(u"🔀 Shuffle"_s, u"shuffle_button"_s, playlist_group);
    QPushButton *sort = button(u"📊 Sort A-Z"_s, u"sort_button"_s, playlist_group);
    QPushButton *clear = button(u"🗑 Clear"_s, u"clear_button"_s, playlist_group);
    connect(shuffle, &QPushButton::clicked, this, &BibleMediaPlayer::shuffle_playlist);
    connect(sort, &QPushButton::clicked, this, &BibleMediaPlayer::sort_ascending);
    connect(clear, &QPushButton::clicked, this, &BibleMediaPlayer::clear_playlist);
    for (QPushButton *b : {shuffle, sort, clear})
        list_buttons->addWidget(b);
    playlist_layout->addLayout(list_buttons);

    auto *side = new QWidget(splitter);
    auto *side_layout = new QVBoxLayout(side);
    side_layout->setContentsMargins(0, 0, 0, 0);
    auto *volume_group = new QGroupBox(u"Volume Control"_s, side);
    auto *volume_layout = new QHBoxLayout(volume_group);
    volume_layout->addWidget(new QLabel(u"🔊 Volume:"_s, volume_group));
    auto *slider = new QSlider(Qt::Horizontal, volume_group);
    slider->setObjectName(u"volume_slider"_s);
    slider->setRange(0, 100);
    // Set before the connection below, so opening the window leaves the mixer's volume as it is,
    // and the label starts at a matching 100%.
    slider->setValue(100);
    connect(slider, &QSlider::valueChanged, this, &BibleMediaPlayer::set_volume);
    volume_layout->addWidget(slider);
    volume_label = new QLabel(u"100%"_s, volume_group);
    volume_label->setObjectName(u"volume_label"_s);
    volume_label->setMinimumWidth(40);
    volume_layout->addWidget(volume_label);
    side_layout->addWidget(volume_group);

    auto *options = new QGroupBox(u"Playback Options"_s, side);
    auto *options_layout = new QVBoxLayout(options);
    autoplay_button = button(u"🔄 Autoplay: OFF"_s, u"autoplay_button"_s, options);
    // A checkable button flips its own state on a click; toggle_autoplay() then sets it again from
    // autoplay_enabled, which is the state that counts.
    autoplay_button->setCheckable(true);
    connect(autoplay_button, &QPushButton::clicked, this, &BibleMediaPlayer::toggle_autoplay);
    options_layout->addWidget(autoplay_button);
    auto *repeat_row = new QHBoxLayout;
    repeat_row->addWidget(new QLabel(u"Repeat:"_s, options));
    auto *repeat_combo = new QComboBox(options);
    repeat_combo->setObjectName(u"repeat_combo"_s);
    // repeat_mode_for() compares these texts exactly. If "Repeat One" or "Repeat All" is reworded
    // here alone, the choice falls through to "None".
    repeat_combo->addItems({u"None"_s, u"Repeat One"_s, u"Repeat All"_s});
    connect(repeat_combo, &QComboBox::currentTextChanged, this, &BibleMediaPlayer::set_repeat_mode);
    repeat_row->addWidget(repeat_combo);
    options_layout->addLayout(repeat_row);
    side_layout->addWidget(options);

    auto *status_group = new QGroupBox(u"Status"_s, side);
    auto *status_layout = new QVBoxLayout(status_group);
    status_label = new QLabel(u"🎵 No MP3 Playing"_s, status_group);
    status_label->setObjectName(u"status_label"_s);
    status_label->setWordWrap(true);
    status_label->setTextFormat(Qt::PlainText); // titles come from file names
    status_label->setStyleSheet(u"font-size: 14px; padding: 10px;"_s);
    track_label = new QLabel(u"Ready to play..."_s, status_group);
    track_label->setObjectName(u"track_label"_s);
    track_label->setWordWrap(true);
    status_layout->addWidget(status_label);
    status_layout->addWidget(track_label);
    if (!holds_mixer) {
        // The window opens all the same; this says why nothing will play.
        auto *sound_off = new QLabel(u"🔇 "_s + audio_mixer().sound_off_line(), status_group);
        sound_off->setObjectName(u"sound_off_label"_s);
        sound_off->setWordWrap(true);
        sound_off->setTextFormat(Qt::PlainText);
        status_layout->addWidget(sound_off);
    }
    side_layout->addWidget(status_group);
    side_layout->addStretch();

    // The explicit calls fix the order, playlist at index 0 and side panel at index 1, which the
    // stretch factors below rely on to share extra width 2 to 1.
    splitter->addWidget(playlist_group);
    splitter->addWidget(side);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 1);
    layout->addWidget(splitter);
}

void BibleMediaPlayer::load_bible_versions()
{
    bible_versions = list_bible_versions(get_base_path());
}

// Lists the folder's files and shows them without starting one. current_index is not reset; play()
// returns to the first track if the index lies beyond the new list.
void BibleMediaPlayer::load_playlist(const QString &folder)
{
    current_directory = folder;
    const QFileInfo info(folder);
    // The default folder is offered even when it is missing, so a path that leads nowhere is an
    // ordinary case here and leaves the shown list as it was.
    if (!info.exists() || !info.isDir())
        return;
    playlist = list_mp3_files(folder);
    show_whole_playlist();
}

void BibleMediaPlayer::on_version_change(int index)
{
    // A combo box reports -1 when nothing is selected, which the lower bound turns away.
    if (index >= 0 && index < bible_versions.size())
        load_playlist(bible_versions.at(index));
}

void BibleMediaPlayer::browse_mp3_folder()
{
    QString folder =
        dialogs().existing_directory(this, u"Select MP3_01_WEB Folder"_s, get_base_path());
    // An empty path is what a cancelled folder dialog gives.
    if (folder.isEmpty())
        return;
    // Picking the parent of the default folder works as well: if it holds an MP3_01_WEB folder,
    // that one is taken instead.
    const QString nested = QDir(folder).filePath(DEFAULT_MP3_FOLDER.toString());
    if (QFileInfo(nested).isDir())
        folder = nested;
    // A folder that is already offered is not added again. A new one goes to the end of both the
    // list and the combo box, which keeps their indexes in step.
    if (!bible_versions.contains(folder)) {
        bible_versions.append(folder);
        version_combo->addItem(QFileInfo(folder).fileName());
    }
    // Changing the index is what loads the folder, through on_version_change(). If the folder was
    // the selected one already, the index does not change and nothing is loaded again.
    version_combo->setCurrentIndex(int(bible_versions.indexOf(folder)));
}

// Three states lead to three actions: playing pauses, paused resumes, and stopped starts the
// current track. is_playing stays true during a pause, which is how a resume is told from a fresh
// start.
void BibleMediaPlayer::toggle_play_pause()
{
    if (playlist.isEmpty())
        return;
    if (is_playing && !paused) {
        audio_mixer().pause();
        paused = true;
        play_button->setText(u"▶ Play"_s);
    } else if (is_playing) {
        audio_mixer().resume();
        paused = false;
        play_button->setText(u"⏸ Pause"_s);
    } else {
        play();
    }
}

// Starts the track at current_index from its beginning. Callers set the index first; this method
// checks it, hands the file to the mixer and brings the button, the selection and the status lines
// up to date.
void BibleMediaPlayer::play()
{
    if (playlist.isEmpty())
        return;
    // An index left over from a longer list, or one below zero, starts at the first track.
    if (current_index < 0 || current_index >= playlist.size())
        current_index = 0;
    const QString file = playlist.at(current_index);
    // The playlist holds bare file names, so the folder is put in front here. Without a share of
    // the mixer nothing is loaded, and the mixer's own error text is shown in its place.
    const QString error = holds_mixer
                              ? audio_mixer().play_file(QDir(current_directory).filePath(file))
                              : audio_mixer().error();
    if (!error.isEmpty()) {
        status_label->setText(u"❌ Error playing: "_s + error);
        return;
    }
    is_playing = true;
    paused = false;
    play_button->setText(u"⏸ Pause"_s);
    select_current_row();
    status_label->setText(u"🎵 Now Playing: "_s + get_formatted_mp3_title(file));
    // The index counts from 0 and the line from 1, so index 0 of 50 tracks reads "Track 1 of 50".
    track_label->setText(u"Track %1 of %2"_s.arg(current_index + 1).arg(playlist.size()));
}

// Halts the sound and puts the display back to its idle state. is_playing has to be cleared along
// with it, or check_end_of_song() would take the silence for the end of a track and go on to the
// next. current_index stays, so Play starts the same track again.
void BibleMediaPlayer::stop()
{
    audio_mixer().halt();
    is_playing = false;
    paused = false;
    play_button->setText(u"▶ Play"_s);
    playlist_widget->clearSelection();
    progress_bar->setValue(0);
    elapsed_label->setText(format_play_time(0));
    status_label->setText(u"⏹ Stopped"_s);
    track_label->setText(u"Ready to play..."_s);
}

void BibleMediaPlayer::play_selected(QListWidgetItem *item)
{
    if (!item)
        return;
    // With a search showing positions 4 and 9, a double click on the second row sets 9 and not 1.
    current_index = item->data(position_role).toInt();
    play();
}

// Steps through the whole playlist even while a search narrows the view, and from the first track
// goes round to the last. With no tracks the index becomes 0 and play() returns at once.
void BibleMediaPlayer::play_previous()
{
    current_index = step_index(current_index, int(playlist.size()), -1);
    play();
}

void BibleMediaPlayer::play_next()
{
    current_index = step_index(current_index, int(playlist.size()), 1);
    play();
}

void BibleMediaPlayer::set_volume(int value)
{
    // The slider's 0 to 100 becomes 0.0 to 1.0 for the mixer, so 75 gives 0.75. The divisor is a
    // double, since dividing two ints would give 0 for anything below 100.
    volume = value / 100.0;
    audio_mixer().set_volume(volume);
    volume_label->setText(QString::number(value) + u'%');
}

void BibleMediaPlayer::toggle_autoplay()
{
    autoplay_enabled = !autoplay_enabled;
    // setChecked() does not emit clicked, so this cannot call the slot again.
    autoplay_button->setChecked(autoplay_enabled);
    if (autoplay_enabled) {
        autoplay_button->setText(u"🔄 Autoplay: ON"_s);
        autoplay_button->setStyleSheet(green_button_style);
    } else {
        autoplay_button->setText(u"🔄 Autoplay: OFF"_s);
        // An empty style sheet drops the green, and the button takes its look from the window
        // again.
        autoplay_button->setStyleSheet(QString());
    }
}

void BibleMediaPlayer::set_repeat_mode(const QString &choice)
{
    // Takes effect at the next end of a track, when check_end_of_song() reads it; the track being
    // played is not touched.
    repeat_mode = repeat_mode_for(choice);
}

void BibleMediaPlayer::shuffle_playlist()
{
    if (playlist.isEmpty())
        return;
    // The index follows the current entry to its new position, so the playing track goes on, and
    // Next leads to whatever now stands behind it.
    current_index = shuffle_keeping_current(playlist, current_index, *QRandomGenerator::global());
    // The items must be rebuilt because their stored positions refer to the old order. This also
    // ends a search, as the whole list is shown again.
    show_whole_playlist();
    select_current_row();
}

void BibleMediaPlayer::sort_ascending()
{
    if (playlist.isEmpty())
        return;
    // Works like the shuffle above: the current entry keeps its place as current, and the rows are
    // rebuilt for the new positions.
    current_index = sort_keeping_current(playlist, current_index);
    show_whole_playlist();
    select_current_row();
}

void BibleMediaPlayer::clear_playlist()
{
    playlist.clear();
    playlist_widget->clear();
    // stop() writes its own status line, so the text about the cleared list has to come after it.
    stop();
    status_label->setText(u"📝 Playlist cleared"_s);
}

void BibleMediaPlayer::search_playlist()
{
    // The lookup expects a lower-cased and trimmed query, and a query of blanks alone becomes
    // empty here.
    const QString query = search_input->text().toLower().trimmed();
    if (query.isEmpty()) {
        // An empty search reads the selected folder again, which brings back the full list in
        // listing order and so also undoes a shuffle, a sort or a clearing.
        on_version_change(version_combo->currentIndex());
        return;
    }
    // The namespace is spelled out because the member function of the same name would otherwise
    // hide the free one. The search narrows the rows shown, while the playlist and the current
    // index stay as they are.
    const QList<int> matches = orvane::search_playlist(playlist, query);
    show_entries(matches);
    if (matches.isEmpty())
        status_label->setText(u"🔍 No matches found for '"_s + query + u'\'');
    else
        status_label->setText(u"🔍 Found %1 matches for '"_s.arg(matches.size()) + query + u'\'');
}

// Runs on the end timer. A track has ended when the window believes it is playing and the mixer is
// silent; a stopped window has is_playing cleared and returns at once.
void BibleMediaPlayer::check_end_of_song()
{
    if (!is_playing || audio_mixer().is_playing())
        return;
    switch (end_of_track_action(repeat_mode, autoplay_enabled)) {
    case EndOfTrack::PlaySameAgain:
        play();
        break;
    case EndOfTrack::PlayNext:
        // The step wraps, so after the last track the first one follows, and a list of one track
        // plays again.
        play_next();
        break;
    case EndOfTrack::Finish:
        // Selection and track line are left in place, unlike after stop(). With is_playing
        // cleared, Play starts the same track from its beginning.
        is_playing = false;
        paused = false;
        play_button->setText(u"▶ Play"_s);
        status_label->setText(u"🏁 Finished playing"_s);
        break;
    }
}

void BibleMediaPlayer::update_position()
{
    // The mixer reports no position for a music track; the display stays as stop() left it.
}

// Applies the window's theme first and then the buttons' own styles on top. It needs the widgets
// of init_ui() and runs again whenever the theme changes.
void BibleMediaPlayer::apply_theme(const QString &theme_key)
{
    apply_tool_theme(this, theme_key);
    // The own grounds of these buttons and the track line's grey stay in every theme; a text
    // that would hardly stand out there takes the theme's colour that reads.
    const Theme colors = theme_manager().get_theme_colors(theme_key);
    const auto own_style = [&colors](const QString &ground, const QString &hover) {
        return u"QPushButton { background-color: %1; color: %2; } "
               "QPushButton:hover { background-color: %3; }"_s.arg(
                   ground, legible_text_color(colors.button_fg, ground, colors), hover);
    };
    // Kept in a member because toggle_autoplay() needs the same green between theme changes.
    green_button_style = own_style(u"#4CAF50"_s, u"#45a049"_s);
    play_button->setStyleSheet(green_button_style +
                               u" QPushButton { font-size: 16px; font-weight: bold; }"_s);
    stop_button->setStyleSheet(own_style(u"#f44336"_s, u"#da190b"_s));
    // Autoplay that is already on must get the newly computed style, or its text colour would
    // remain that of the previous theme.
    if (autoplay_enabled)
        autoplay_button->setStyleSheet(green_button_style);
    track_label->setStyleSheet(u"color: %1; font-size: 12px; padding: 5px;"_s.arg(
        legible_text_color(u"#888888"_s, colors.window_bg, colors)));
}

// Silences the player and stops both timers, so a closed window no longer polls the mixer. The
// destructor calls leave_mixer() again later, which then finds nothing to give back.
void BibleMediaPlayer::closeEvent(QCloseEvent *event)
{
    stop();
    end_timer->stop();
    position_timer->stop();
    leave_mixer();
    event->accept();
}

// Replaces the rows with the given playlist positions, in the given order. Clearing the widget
// deletes its items, so item pointers from before this call must not be used afterwards. The
// positions must be valid for the playlist as it stands.
void BibleMediaPlayer::show_entries(const QList<int> &positions)
{
    playlist_widget->clear();
    for (int position : positions) {
        auto *item = new QListWidgetItem(get_formatted_mp3_title(playlist.at(position)));
        item->setData(position_role, position);
        playlist_widget->addItem(item);
    }
}

void BibleMediaPlayer::show_whole_playlist()
{
    QList<int> all(playlist.size());
    // Fills in 0, 1, 2 and so on, so here row and playlist position agree.
    std::iota(all.begin(), all.end(), 0);
    show_entries(all);
}

// Looks for the row by its stored position, since the row number may differ after a search. If the
// current track is not among the rows shown, nothing stays selected.
void BibleMediaPlayer::select_current_row()
{
    playlist_widget->clearSelection();
    for (int row = 0; row < playlist_widget->count(); ++row) {
        QListWidgetItem *item = playlist_widget->item(row);
        if (item->data(position_role).toInt() == current_index) {
            playlist_widget->setCurrentItem(item);
            return;
        }
    }
}

void BibleMediaPlayer::leave_mixer()
{
    // Makes a second call harmless: closing and then destroying the window releases the share
    // once, and a window that never got one releases none.
    if (!holds_mixer)
        return;
    // The track is halted while the share is still held; after the release the mixer is no longer
    // this window's to control.
    audio_mixer().halt();
    holds_mixer = false;
    audio_mixer().release();
}

} // namespace orvane
