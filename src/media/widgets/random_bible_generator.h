#pragma once

#include "platform/tool_context.h"
#include "scripture/verse.h"

#include <QHash>
#include <QMainWindow>
#include <QPixmap>
#include <QStringList>

class QComboBox;
class QLabel;
class QPushButton;
class QTimer;

namespace orvane {

// Sortivo: one passage at a time from messages.json, over a background picture, drawn by hand
// or on a timer. The version and the text size persist in bible_random_settings.json.
class RandomBibleGenerator : public QMainWindow
{
    Q_OBJECT

public:
    explicit RandomBibleGenerator(const ToolContext &context);

    void init_ui();
    void load_wallpapers();
    void update_wallpaper();
    void load_data();
    void load_settings();
    void save_settings();
    void generate_verse();
    void copy_text();
    void save_screenshot();
    void increase_font_size();
    void decrease_font_size();
    void change_version(const QString &version);
    void change_interval(const QString &interval);
    void apply_theme(const QString &theme_key);

    QStringList messages;
    VerseList bible_data;
    QString current_version;
    int font_size;
    bool auto_update_enabled = false;
    QTimer *update_timer = nullptr;
    QStringList wallpaper_files;
    int current_wallpaper = -1; // position in wallpaper_files of the picture shown last

private:
    void set_passage_style();
    QList<QWidget *> controls() const;

    QWidget *central = nullptr;
    QLabel *background = nullptr;
    QLabel *verse_label = nullptr;
    QPushButton *screenshot_button = nullptr;
    QPushButton *generate_button = nullptr;
    QPushButton *copy_button = nullptr;
    QPushButton *decrease_button = nullptr;
    QPushButton *increase_button = nullptr;
    QComboBox *version_combo = nullptr;
    QComboBox *interval_combo = nullptr;
    // Pictures already scaled to the window, by path and modification time: the same pixels a
    // fresh scaling gives, without decoding the file at every draw.
    QHash<QString, QPair<qint64, QPixmap>> scaled_pictures;
};

} // namespace orvane
