#pragma once

#include "platform/tool_context.h"

#include <QString>
#include <QStringList>
#include <QWidget>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QProgressBar;
class QPushButton;
class QSlider;
class QTimer;

namespace orvane {

// The MP3 Bible player: a folder of chapter recordings as a playlist, played through the
// process's shared mixer. Each window holds the mixer from its creation until it closes, so
// several players (and the quiz) can be open at once.
class BibleMediaPlayer : public QWidget
{
    Q_OBJECT

public:
    explicit BibleMediaPlayer(const ToolContext &context);
    ~BibleMediaPlayer() override;

    void load_bible_versions();
    void load_playlist(const QString &folder);
    void on_version_change(int index);
    void browse_mp3_folder();
    void toggle_play_pause();
    void play();
    void stop();
    void play_selected(QListWidgetItem *item);
    void play_previous();
    void play_next();
    void set_volume(int value);
    void toggle_autoplay();
    void set_repeat_mode(const QString &choice);
    void shuffle_playlist();
    void sort_ascending();
    void clear_playlist();
    void search_playlist();
    void check_end_of_song();
    void update_position();
    void apply_theme(const QString &theme_key);

    QStringList bible_versions;
    QString current_directory;
    QStringList playlist;
    int current_index = 0;
    bool is_playing = false;
    bool paused = false;
    double volume = 1.0;
    bool autoplay_enabled = false;
    QString repeat_mode = QStringLiteral("None");

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void init_ui();
    // Fills the list with the titles of the playlist entries at `positions`.
    void show_entries(const QList<int> &positions);
    void show_whole_playlist();
    void select_current_row();
    void leave_mixer();

    bool holds_mixer = false;
    QComboBox *version_combo = nullptr;
    QLineEdit *search_input = nullptr;
    QPushButton *play_button = nullptr;
    QPushButton *stop_button = nullptr;
    QPushButton *autoplay_button = nullptr;
    QString green_button_style; // play, and autoplay when on: the theme's text on the green
    QLabel *elapsed_label = nullptr;
    QLabel *total_label = nullptr;
    QProgressBar *progress_bar = nullptr;
    QListWidget *playlist_widget = nullptr;
    QLabel *volume_label = nullptr;
    QLabel *status_label = nullptr;
    QLabel *track_label = nullptr;
    QTimer *end_timer = nullptr;
    QTimer *position_timer = nullptr;
};

} // namespace orvane
