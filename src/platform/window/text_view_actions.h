#pragma once

#include "common/speech/speech_engine.h"
#include "common/speech/speech_worker.h"
#include "common/ui/text_view_handle.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QAbstractButton;
class QComboBox;
class QMenu;
class QPoint;
class QPushButton;
class QWidget;

namespace orvane {

// One entry of the text colour sets: a background and a text colour for a single view.
struct ColorSet
{
    QString name;
    QString background;
    QString text;
};

// The fixed colour sets, "Theme" first. Not stored anywhere and separate from the themes.
const QList<ColorSet> &color_themes();

// The colours of `name`; a name that is not in the table gives "white" behind "green".
ColorSet color_set(const QString &name);

// What a tool window's text actions say and do where the windows differ.
struct TextActionsConfig
{
    // The context menu: "Copy Text", then "Read Aloud" when `read_aloud`, then "Add to Notes".
    bool read_aloud = true;

    // Read-aloud: one synthesiser made at the first request and kept for the window's life
    // (otherwise a new one for every request); a failure shown as "TTS Error" (otherwise silent).
    bool keep_speech_engine = false;
    bool report_speech_errors = false;

    // Add to Notes: a failed append shown as "Error", "An error occurred: {error}". Otherwise the
    // failure is told through the shared store report ("Failed to save notes.xml: ...").
    bool report_note_errors_as_error = false;

    // Save to TXT. An empty `empty_title` means an empty view is saved too, without a warning.
    QString empty_title = QStringLiteral("No Text Selected");
    QString empty_text = QStringLiteral("No text selected. Select a text to save.");
    QString dialog_title = QStringLiteral("Save File");
    QString filter = QStringLiteral("Text Files (*.txt);;All Files (*)");
    QString success_title = QStringLiteral("Save Successful");
    QString success_text = QStringLiteral("The text has been saved to: ");
    bool success_shows_path = true;
    QString failure_title = QStringLiteral("Save Failed");
    QString failure_text = QStringLiteral("Failed to save the text to the specified file.");
    // Added as ".{suffix}" to a chosen name that has none; empty adds nothing.
    QString default_suffix;
    // The text saved; the view's plain text when not set.
    std::function<QString()> text_to_save;

    // Text size: the step and the limits ("A+" adds only while below `upper`, "A-" subtracts
    // only while above `lower`), what is redrawn after a step, and the buttons' kind and padding.
    int step = 2;
    int lower = 10;
    std::optional<int> upper = 24;
    std::function<void()> after_size_step;
    bool size_tool_buttons = false; // tool buttons of natural size instead of 40 by 30 push buttons
    bool size_buttons = true;       // false: the window has no size buttons to style
    QString button_padding = QStringLiteral("2px");

    // The colour drop-down: none, the sets with "Theme" first and preselected, or without "Theme"
    // with "Default" preselected.
    enum class Colors { None, WithTheme, WithoutTheme };
    Colors colors = Colors::WithTheme;
    // Declarations added to the view's colour style (e.g. "border: 1px solid #4a5568;").
    QString view_style_extras;
    // Only the background and text colour in the view's colour style, no size or family.
    bool colors_only = false;
    // At a theme application, the drop-down shows the entry named like the theme, if any,
    // without applying that entry's colours.
    bool follow_theme_name = true;

    // The "+" button: its menu pops up below it (show_menu), or is attached to it as a drop-down.
    bool attach_plus_menu = false;
};

// The text actions every reference window offers on its read-only view: copy, add to notes,
// read aloud, save as text, text size and a colour set of the view's own. A window makes one,
// places the widgets it hands out and forwards its operations to it. Interface thread only.
class TextViewActions : public QObject
{
    Q_OBJECT

public:
    TextViewActions(QWidget *window, TextViewHandle view, TextActionsConfig config);
    ~TextViewActions() override;

    // The size of the view's text in pixels and its family (read again at every theme
    // application).
    int font_size = 14;
    QString font_family;

    // The widgets for the window's layout, made at the first call and owned by the window.
    QComboBox *color_combo();
    QAbstractButton *decrease_button();
    QAbstractButton *increase_button();
    QPushButton *menu_button();

    // Builds the context menu (its shared entries), lets `extend` add the window's own entries
    // and shows it at `position` (view viewport coordinates).
    void show_context_menu(const QPoint &position, const std::function<void(QMenu *)> &extend = {});
    // The menu show_context_menu() shows, not yet shown.
    QMenu *build_context_menu(const std::function<void(QMenu *)> &extend = {});

    void copy_text();
    void highlight_text();
    void append_note(const QString &text);
    void read_aloud();
    void save_to_txt();
    void show_menu();
    void increase_font_size();
    void decrease_font_size();
    void change_color_theme(const QString &name);
    void update_font_button_styles(const QString &theme_key);

    // What every window's theme application shares: the family read again, the drop-down
    // following the theme's name (see TextActionsConfig::follow_theme_name) and the size buttons
    // restyled. Call it after setting the window's style sheet.
    void apply_theme(const QString &theme_key);

    // The colour style change_color_theme() gives the view.
    QString color_style(const ColorSet &colors) const;

    bool is_speaking() const { return speaking; }
    // The view when it is a QTextEdit (every tool window's), else null.
    QTextEdit *text_view() const { return view.text_edit(); }
    TextViewHandle view_handle() const { return view; }
    const TextActionsConfig &settings() const { return config; }
    // Tests hand in recording engines; by default the system synthesiser, loaded at first use.
    void set_speech_engine_factory(SpeechEngineFactory factory);

Q_SIGNALS:
    // A reading ended: spoken, or failed with the synthesiser's error.
    void reading_finished(bool spoken, const QString &error);

private:
    void size_step(int delta);
    void speech_done(bool spoken, const QString &error);

    QWidget *window;
    TextViewHandle view;
    TextActionsConfig config;
    QPointer<QComboBox> colors;
    QPointer<QAbstractButton> smaller;
    QPointer<QAbstractButton> larger;
    QPointer<QPushButton> plus;
    QMenu *plus_menu = nullptr;
    SpeechEngineFactory speech_factory;
    std::unique_ptr<SpeechWorker> speech;
    bool speaking = false;
};

} // namespace orvane
