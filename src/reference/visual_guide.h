#pragma once

#include "common/image/lanczos_image.h"
#include "reference/visual_guide_data.h"

#include <QPointer>
#include <QWidget>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollArea;
class QTimer;

namespace orvane {

class GuideCanvas;

// The visual guide: a picture viewer over bible_visualguide.xml with paging, Lanczos zoom and
// saving as JPEG. Every guide keeps its own state, so several may be open at once; it deletes
// itself when closed.
class VisualGuide : public QWidget
{
    Q_OBJECT

public:
    // Builds a guide and shows its first picture, or says why it cannot ("Failed to load
    // data: ...", "Failed to load banner image: ...") and returns nullptr. Not shown yet.
    static VisualGuide *create();

    // The guides open now.
    static QList<VisualGuide *> open_guides();

    // Reads bible_visualguide.xml; returns why it could not, or an empty string.
    QString load_data();
    void show_item(int index);
    void select_item(int index);
    void navigate_prev();
    void navigate_next();
    void zoom_in();
    void zoom_out();
    void reset_zoom();
    void fit_to_canvas();
    void apply_zoom();
    void save_screenshot();
    void apply_visual_theme(const QString &theme_key);
    void schedule_theme_check();

    double zoom() const { return zoom_level; }
    QString current_image_path() const { return current_path; }
    QSize current_image_size() const { return current.size(); }
    QString applied_theme() const { return applied_theme_key; }
    // The width and height fitting works with: the viewing area's visible part.
    QSize canvas_size() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    VisualGuide();

    void build_widgets();
    void set_background_color(const QString &color);

    std::vector<GuideItem> items;
    LanczosImage current;
    QString current_path;
    double zoom_level = 1.0;
    bool laid_out = false;
    QString applied_theme_key;
    QImage banner_image;

    QFrame *banner_row = nullptr;
    QFrame *top_bar = nullptr;
    QComboBox *picture_combo = nullptr;
    QList<QPushButton *> buttons;
    QPushButton *plus_button = nullptr;
    QLabel *name_strip = nullptr;
    QFrame *view_frame = nullptr;
    QScrollArea *scroll = nullptr;
    GuideCanvas *canvas = nullptr;
    QTimer *theme_timer = nullptr;
};

// Opens a guide and returns when it has been closed; other windows stay responsive meanwhile.
void bible_visual_guide_gui();

// Closes every open guide; nothing happens when none is open.
void close_visual_window();

} // namespace orvane
