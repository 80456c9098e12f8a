/*
 * Gives a text view its copy, note, speech, save, size and colour operations, and makes the
 * widgets that trigger them. Widgets are built lazily and wired to the operations, which take
 * their text from the view's current selection or, for saving, from its whole content. Size and
 * colour meet in color_style(): a size step or a colour choice rebuilds the view's entire style
 * sheet from font_size, font_family and the chosen set. Speech runs on a worker whose result is
 * queued back to this object, with the speaking flag admitting one reading at a time.
 */
#include "platform/window/text_view_actions.h"

#include "common/safe_file.h"
#include "common/selection_text.h"
#include "common/speech/qt_speech_engine.h"
#include "common/ui/dialogs.h"
#include "records/notes_file.h"
#include "records/ui/store_report.h"
#include "themes/button_styles.h"
#include "themes/stylesheet.h"
#include "themes/theme.h"
#include "themes/theme_manager.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QMenu>
#include <QPushButton>
#include <QTextCursor>
#include <QToolButton>

#include <system_error>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// The table is built at the first call and kept, so references to it stay valid. Its order is the
// order of the drop-down.
const QList<ColorSet> &color_themes()
{
    static const QList<ColorSet> table = {
        {u"Theme"_s, u"white"_s, u"green"_s},     {u"Default"_s, u"white"_s, u"green"_s},
        {u"Dark"_s, u"black"_s, u"green"_s},      {u"Dark 2"_s, u"black"_s, u"white"_s},
        {u"Light"_s, u"white"_s, u"black"_s},     {u"Yellow"_s, u"#FFFFE0"_s, u"#2d3640"_s},
        {u"Red"_s, u"#FFB6C1"_s, u"#8B0000"_s},   {u"Green"_s, u"#8FBC8F"_s, u"#006400"_s},
        {u"Blue"_s, u"#87CEEB"_s, u"#191970"_s},  {u"Cafe"_s, u"#D0AB85"_s, u"#88381a"_s},
        {u"Ash"_s, u"#3f3f3f"_s, u"#dcdccc"_s},   {u"Obsidian"_s, u"#293134"_s, u"#cf6b1d"_s},
        {u"Choco"_s, u"#1a0f0b"_s, u"#d77261"_s}, {u"Carnation"_s, u"#e03449"_s, u"#ffffff"_s},
    };
    return table;
}

// The match is exact and case-sensitive. The fallback keeps the requested name: "dark" is not
// "Dark", so it gives {"dark", white, green}.
ColorSet color_set(const QString &name)
{
    for (const ColorSet &entry : color_themes()) {
        if (entry.name == name)
            return entry;
    }
    return {name, u"white"_s, u"green"_s};
}

// The owner is both the QObject parent, which deletes this object with it, and the parent of the
// widgets and dialogs made here.
TextViewActions::TextViewActions(QWidget *owner,
                                 TextViewHandle text_view,
                                 TextActionsConfig settings)
    : QObject(owner), window(owner), view(text_view), config(std::move(settings))
{
    font_family = theme_manager().get_font_family();
}

// Members are destroyed in reverse order of declaration, so the speech worker goes before the
// config, the view and the QObject base that its callback relies on.
TextViewActions::~TextViewActions() = default;

QComboBox *TextViewActions::color_combo()
{
    // With Colors::None this returns null, so callers must be ready for no widget. The pointer is
    // a QPointer: if the drop-down has been destroyed, the next call makes a new one.
    if (colors || config.colors == TextActionsConfig::Colors::None)
        return colors;
    colors = new QComboBox(window);
    colors->setObjectName(u"color_combo"_s);
    colors->setToolTip(u"Select color theme"_s);
    for (const ColorSet &entry : color_themes()) {
        if (entry.name == u"Theme" && config.colors == TextActionsConfig::Colors::WithoutTheme)
            continue;
        colors->addItem(entry.name);
    }
    colors->setCurrentText(config.colors == TextActionsConfig::Colors::WithTheme ? u"Theme"_s
                                                                                 : u"Default"_s);
    // Connected only after the entries and the preselection are in place; earlier, filling the
    // list would already restyle the view.
    connect(colors, &QComboBox::currentTextChanged, this, &TextViewActions::change_color_theme);
    return colors;
}

QAbstractButton *TextViewActions::decrease_button()
{
    if (!smaller) {
        // The cast gives the conditional expression a common type, since neither button class
        // converts to the other.
        smaller = config.size_tool_buttons ? static_cast<QAbstractButton *>(new QToolButton(window))
                                           : new QPushButton(window);
        smaller->setObjectName(u"decrease_font_btn"_s);
        smaller->setText(u"A-"_s);
        smaller->setToolTip(u"Decrease font size"_s);
        if (!config.size_tool_buttons)
            smaller->setFixedSize(40, 30);
        connect(smaller, &QAbstractButton::clicked, this, &TextViewActions::decrease_font_size);
    }
    return smaller;
}

QAbstractButton *TextViewActions::increase_button()
{
    if (!larger) {
        larger = config.size_tool_buttons ? static_cast<QAbstractButton *>(new QToolButton(window))
                                          : new QPushButton(window);
        larger->setObjectName(u"increase_font_btn"_s);
        larger->setText(u"A+"_s);
        larger->setToolTip(u"Increase font size"_s);
        if (!config.size_tool_buttons)
            larger->setFixedSize(40, 30);
        connect(larger, &QAbstractButton::clicked, this, &TextViewActions::increase_font_size);
    }
    return larger;
}

QPushButton *TextViewActions::menu_button()
{
    if (!plus) {
        plus = new QPushButton(u"+"_s, window);
        plus->setObjectName(u"menu_button"_s);
        plus->setToolTip(u"Menu"_s);
        // The menu is a child of the button and is made together with it, so plus_menu is valid
        // only while that button exists.
        plus_menu = new QMenu(plus);
        connect(plus_menu->addAction(u"Save to TXT"_s), &QAction::triggered, this,
                &TextViewActions::save_to_txt);
        if (config.attach_plus_menu)
            plus->setMenu(plus_menu);
        else
            connect(plus, &QPushButton::clicked, this, &TextViewActions::show_menu);
    }
    return plus;
}

QMenu *TextViewActions::build_context_menu(const std::function<void(QMenu *)> &extend)
{
    // Each call makes a new menu that deletes itself when closed. One that is never shown stays
    // until the view's widget is destroyed, unless the caller deletes it.
    auto *menu = new QMenu(view.widget());
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(u"Copy Text"_s), &QAction::triggered, this,
            &TextViewActions::copy_text);
    if (config.read_aloud)
        connect(menu->addAction(u"Read Aloud"_s), &QAction::triggered, this,
                &TextViewActions::read_aloud);
    connect(menu->addAction(u"Add to Notes"_s), &QAction::triggered, this,
            &TextViewActions::highlight_text);
    if (extend)
        extend(menu);
    return menu;
}

void TextViewActions::show_context_menu(const QPoint &position,
                                        const std::function<void(QMenu *)> &extend)
{
    // popup() returns at once, so the chosen action runs later through its signal and not before
    // this method ends.
    QMenu *menu = build_context_menu(extend);
    menu->popup(view.viewport()->mapToGlobal(position));
}

void TextViewActions::copy_text()
{
    const QTextCursor cursor = view.textCursor();
    // Without a selection the clipboard keeps what it held.
    if (cursor.hasSelection())
        QApplication::clipboard()->setText(cursor.selectedText());
}

void TextViewActions::highlight_text()
{
    const QTextCursor cursor = view.textCursor();
    if (!cursor.hasSelection()) {
        dialogs().warning(window, u"No Text Selected"_s,
                          u"No text selected. Select text to add to notes."_s);
        return;
    }
    append_note(clean_selection_for_note(cursor.selectedText()));
}

void TextViewActions::append_note(const QString &text)
{
    // The qualified name is needed because the member of the same name hides the free function.
    const StoreResult result = ::orvane::append_note(text);
    if (config.report_note_errors_as_error && !result.ok()) {
        dialogs().warning(window, u"Error"_s, u"An error occurred: "_s + result.error);
        return;
    }
    // Reached on success as well, and on failure when the config leaves the message to the shared
    // report. The confirmation below appears only if this returns true.
    if (!report_store_result(window, result))
        return;
    dialogs().information(window, u"Note Added"_s, u"Selected text was added to Jotwell."_s);
}

void TextViewActions::set_speech_engine_factory(SpeechEngineFactory factory)
{
    // The worker was built with the old factory, so it is dropped and the next read_aloud() builds
    // one from the new factory. An empty factory brings back the default engine there.
    speech.reset();
    speech_factory = std::move(factory);
}

void TextViewActions::read_aloud()
{
    const QTextCursor cursor = view.textCursor();
    if (!cursor.hasSelection()) {
        dialogs().warning(
            window, u"No Text Selected"_s,
            u"No text selected. Select a text and press 'Read Aloud' to activate voice-to-text reader."_s);
        return;
    }
    // One reading at a time: a request while speaking is dropped, as the window's own thread
    // would have been busy with the first one.
    if (speaking)
        return;
    if (!speech) {
        if (!speech_factory)
            speech_factory = qt_speech_engine_factory();
        speech = std::make_unique<SpeechWorker>(speech_factory, config.keep_speech_engine);
    }
    // Set before the try block because the catch branch calls speech_done() directly. Set
    // afterwards, the flag would stay true after a failed start and later requests would be
    // dropped.
    speaking = true;
    // The worker calls back on its own thread and never once it is shut down, which destroying
    // it here does first.
    try {
        speech->speak(cursor.selectedText(), [this](const SpeechOutcome &outcome) {
            // The queued call runs speech_done() on this object's thread, where dialogs may be
            // shown. It carries a copy of the error, as the outcome is only a reference; no error
            // means the text was spoken.
            QMetaObject::invokeMethod(
                this,
                [this, error = outcome.error] { speech_done(!error, error.value_or(QString())); },
                Qt::QueuedConnection);
        });
    } catch (const std::system_error &e) {
        speech_done(false, QString::fromLocal8Bit(e.what()));
    }
}

void TextViewActions::speech_done(bool spoken, const QString &error)
{
    // Cleared before the dialog and the signal, so a handler of reading_finished can start the
    // next reading. The signal is emitted even when the config keeps failures silent.
    speaking = false;
    if (!spoken && config.report_speech_errors)
        dialogs().warning(window, u"TTS Error"_s, u"Text-to-speech engine error: "_s + error);
    Q_EMIT reading_finished(spoken, error);
}

void TextViewActions::save_to_txt()
{
    const QString text = config.text_to_save ? config.text_to_save() : view.toPlainText();
    if (text.isEmpty() && !config.empty_title.isEmpty()) {
        dialogs().warning(window, config.empty_title, config.empty_text);
        return;
    }
    QString path = dialogs().save_file_name(window, config.dialog_title, QString(), config.filter);
    if (path.isEmpty())
        return;
    // With the suffix "txt", "psalms" becomes "psalms.txt", while "psalms.v2" is left alone
    // because "v2" already counts as a suffix.
    if (!config.default_suffix.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += u'.' + config.default_suffix;
    // An empty string means success; anything else is the reason for the failure.
    const QString error = save_file_atomically(path, text.toUtf8());
    if (!error.isEmpty()) {
        // The configured failure message leaves out the reason; only the general one names the
        // file and the error.
        if (config.failure_title.isEmpty()) {
            // Never silent: the user would believe the text is on disk.
            dialogs().critical(window, u"Error"_s,
                               u"Failed to save %1: %2"_s.arg(QFileInfo(path).fileName(), error));
        } else {
            dialogs().critical(window, config.failure_title, config.failure_text);
        }
        return;
    }
    dialogs().information(window, config.success_title,
                          config.success_shows_path
                              ? config.success_text + QFileInfo(path).absoluteFilePath()
                              : config.success_text);
}

void TextViewActions::show_menu()
{
    // Going through menu_button() ensures that plus_menu exists before it is used, even if the
    // window never asked for the button.
    QPushButton *button = menu_button();
    plus_menu->popup(button->mapToGlobal(QPoint(0, button->height())));
}

void TextViewActions::size_step(int delta)
{
    // The limits are tested before the step, so a size can pass one by less than a step. With the
    // defaults 14 climbs by 2 to exactly 24 and stops; with a step of 3 it goes 17, 20, 23, 26. No
    // upper limit means no ceiling.
    if (delta > 0 && config.upper && font_size >= *config.upper)
        return;
    if (delta < 0 && font_size <= config.lower)
        return;
    font_size += delta;
    // Reapplying the current set is what brings the new size to the view. Without a drop-down
    // nothing is restyled here, and only after_size_step can act on the new size.
    if (colors)
        change_color_theme(colors->currentText());
    if (config.after_size_step)
        config.after_size_step();
}

void TextViewActions::increase_font_size()
{
    size_step(config.step);
}

void TextViewActions::decrease_font_size()
{
    size_step(-config.step);
}

QString TextViewActions::color_style(const ColorSet &set) const
{
    // The rule is left open so that later parts can add declarations, and is closed in the return.
    // For "Dark" at size 14 it reads: background-color: black; color: green; font-size: 14px; then
    // the family. With colors_only, a size step yields the same style as before.
    QString style = view.style_selector() +
                    u" { background-color: %1; color: %2;"_s.arg(set.background, set.text);
    if (!config.colors_only)
        style += u" font-size: %1px; font-family: '%2';"_s.arg(font_size).arg(font_family);
    if (!config.view_style_extras.isEmpty())
        style += u' ' + config.view_style_extras;
    // The view's own rule stands over the window's, its focus ring among them.
    return style + u" }"_s +
           focus_ring_rule(theme_manager().get_theme_colors(), view.style_selector());
}

void TextViewActions::change_color_theme(const QString &name)
{
    // This replaces the whole style sheet of the view's widget, so whatever must survive a colour
    // change has to come from color_style().
    view.widget()->setStyleSheet(color_style(color_set(name)));
}

void TextViewActions::update_font_button_styles(const QString &theme_key)
{
    // Returning early also keeps the calls below from creating buttons the window does not have,
    // since the getters make them on demand.
    if (!config.size_buttons)
        return;
    const Theme colors_of_theme = theme_colors(theme_key);
    const QString selector = config.size_tool_buttons ? u"QToolButton"_s : u"QPushButton"_s;
    const QString style = themed_button_style(colors_of_theme, config.button_padding, selector);
    decrease_button()->setStyleSheet(style);
    increase_button()->setStyleSheet(style);
}

void TextViewActions::apply_theme(const QString &theme_key)
{
    // Only stored here: the view shows the new family once change_color_theme() runs again.
    font_family = theme_manager().get_font_family();
    if (colors && config.follow_theme_name) {
        const int index = colors->findText(theme_display_name(theme_key));
        if (index >= 0) {
            // Unblocked, the new index would emit currentTextChanged and apply the entry's colours
            // to the view. The next size step does apply them, as it reads the drop-down's current
            // text.
            const QSignalBlocker blocker(colors);
            colors->setCurrentIndex(index);
        }
    }
    update_font_button_styles(theme_key);
}

} // namespace orvane
