/*
 * Checks how preferences travel between preferences.json, the reader window and the preferences
 * dialog. The tests write files first, start a reader on them through ReaderFixture, work its
 * actions, keys or dialog, and then compare widgets and the stored bytes. Two layouts are told
 * apart: a theme change stores the version as bible_version, while saving the dialog stores it as
 * default_version. Files have to be in place before start(), since that is when they are read. The
 * study text tests start a second reader to show that a stored choice comes back.
 */
#include "reader/core/preferences_file.h"
#include "reader/widgets/main_window.h"
#include "reader/widgets/preferences_dialog.h"
#include "reference/verse_document.h"
#include "themes/contrast.h"
#include "themes/theme.h"
#include "reader_fixture.h"
#include "reader_widgets.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFrame>
#include <QMenuBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTextCursor>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;
using namespace orvane::test;

namespace {

// What a theme change writes: the "bible_version" layout of the reader's state.
QByteArray theme_change_bytes(const QString &theme,
                              const QString &version,
                              int font_size = 14,
                              bool show_menubar = true)
{
    // Members not set here keep the defaults of WindowPreferences. The bytes come from the
    // reader's own functions for layout and output, so the tests fix which values are stored and
    // take the format from there.
    WindowPreferences state;
    state.theme = theme;
    state.font_size = font_size;
    state.show_menubar = show_menubar;
    return dump_user_json(preferences_with_bible_version(state, version));
}

QPushButton *dialog_button(PreferencesDialog &dialog, QDialogButtonBox::StandardButton which)
{
    // The button box returns null for a button it does not have, so callers should ask for those
    // the dialog offers.
    return dialog.buttons->button(which);
}

} // namespace

// Each test, and each data row, makes its own fixture, so files and windows are not carried from
// one case to the next.
class TestPreferences : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void start_up_applies_the_file_data();
    void start_up_applies_the_file();
    void any_content_starts_without_a_crash_data();
    void any_content_starts_without_a_crash();
    void nothing_is_written_during_start_up();
    void theme_changes_write_the_bible_version_layout();
    void dialog_shows_the_reader_state();
    void dialog_save_applies_and_writes_the_default_version_layout();
    void dialog_cancel_and_restore_defaults_change_nothing();
    void keyboard_handler_with_menu_bar_hidden();
    void ui_reset_shows_its_box_even_when_all_is_visible();
    void fullscreen_follows_its_check_mark();
    void strongs_numbers_toggle_is_kept();
    void study_text_toggles_are_kept_data();
    void study_text_toggles_are_kept();
};

void TestPreferences::start_up_applies_the_file_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("version");
    QTest::addColumn<int>("font_size");
    QTest::addColumn<QString>("theme");
    QTest::addColumn<bool>("banner");

    QTest::newRow("bible_version alone")
        << QByteArray(R"({"bible_version": "NET"})") << u"NET"_s << 14 << u"default"_s << true;
    // Both keys may be present in one file; default_version wins, so WEB is expected and not NET.
    QTest::newRow("default_version over bible_version")
        << QByteArray(R"({"default_version": "WEB", "bible_version": "NET"})") << u"WEB"_s << 14
        << u"default"_s << true;
    // A name that is not among the installed versions leaves the reader on KJV and is not an
    // error.
    QTest::newRow("unknown version ignored") << QByteArray(R"({"default_version": "Klingon"})")
                                             << u"KJV"_s << 14 << u"default"_s << true;
    // The size is brought down to the upper limit, so 100 gives 48, and the other members of the
    // file still apply.
    QTest::newRow("size limited, theme and banner applied")
        << QByteArray(R"({"font_size": 100, "theme": "dark", "show_banner": false})") << u"KJV"_s
        << 48 << u"dark"_s << false;
    // A number written as a string is not converted: the size stays at the default 14 and does not
    // become 16.
    QTest::newRow("text size ignored")
        << QByteArray(R"({"font_size": "16"})") << u"KJV"_s << 14 << u"default"_s << true;
}

void TestPreferences::start_up_applies_the_file()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, version);
    QFETCH(int, font_size);
    QFETCH(QString, theme);
    QFETCH(bool, banner);
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s, u"NET"_s, u"WEB"_s});
    fx.dir.write(u"preferences.json"_s, json);
    BibleReaderApp &reader = fx.start();

    QCOMPARE(widgets(reader).version_combo->currentText(), version);
    // Sizes are set in pixels. The point size of such a font would be -1.
    QCOMPARE(widgets(reader).text_widget->font().pixelSize(), font_size);
    QCOMPARE(theme_manager().get_current_theme(), theme);
    // The theme manager works with keys and the combo box shows display names, so the key is
    // translated before comparing.
    QCOMPARE(widgets(reader).theme_combo->currentText(), theme_display_name(theme));
    // isHidden() tells whether the widget itself was hidden. isVisible() would also depend on its
    // parents being shown.
    QCOMPARE(!widgets(reader).banner_container->isHidden(), banner);
    QCOMPARE(widgets(reader).banner_action->isChecked(), banner);
    // The loaded text is that of the selected version.
    QVERIFY(reader.model().verses().front().text.endsWith(version));
}

void TestPreferences::any_content_starts_without_a_crash_data()
{
    QTest::addColumn<QByteArray>("preferences");
    QTest::addColumn<QByteArray>("current_theme");
    QTest::newRow("empty files") << QByteArray() << QByteArray();
    QTest::newRow("truncated") << QByteArray("{\"theme\": ") << QByteArray("{\"current_theme\"");
    QTest::newRow("arrays") << QByteArray("[1, 2]") << QByteArray("[\"dark\"]");
    // Neither value is valid UTF-8: the byte 0xFF never occurs in it, and 0xC3 must be followed by
    // a continuation byte, which 0x28 is not.
    QTest::newRow("not UTF-8") << QByteArray("\xff\xfe{\x00") << QByteArray("\xc3\x28");
    // Well-formed JSON in which the members have unsuitable values, including an empty string and
    // a number where a yes or no belongs. 1e400 is beyond the range of a double.
    QTest::newRow("every member of the wrong type")
        << QByteArray(R"({"fullscreen": {"a": 1}, "show_banner": [], "show_menubar": "",
            "show_module_bar": 0.0, "font_size": 1e400, "font_family": null, "theme": {},
            "default_version": ["KJV"], "bible_version": false})")
        << QByteArray(R"({"current_theme": 42})");
    // Strings of the right type that name nothing: a theme that looks like a path, and a version
    // equal to KJV but for a trailing null character. The raw literal leaves the escape for the
    // JSON parser.
    QTest::newRow("names that are no theme or version")
        << QByteArray(R"({"theme": "../../etc", "default_version": "KJV\u0000"})")
        << QByteArray(R"({"current_theme": "no such theme"})");
}

void TestPreferences::any_content_starts_without_a_crash()
{
    QFETCH(QByteArray, preferences);
    QFETCH(QByteArray, current_theme);
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    fx.dir.write(u"preferences.json"_s, preferences);
    fx.dir.write(u"current_theme.json"_s, current_theme);
    BibleReaderApp &reader = fx.start();
    // The outcome is the same for all rows: the default version, a font size not below the
    // minimum, and no message box.
    QCOMPARE(widgets(reader).version_combo->currentText(), u"KJV"_s);
    QVERIFY(widgets(reader).text_widget->font().pixelSize() >= MIN_PREFERRED_FONT_SIZE);
    QVERIFY(fx.dialogs.messages.isEmpty());
}

void TestPreferences::nothing_is_written_during_start_up()
{
    // The file sets a theme and a version because applying them changes the same state as a user's
    // choice does, and start-up must not take that for a change to be stored.
    const QByteArray stored = R"({"theme": "dark", "bible_version": "NET"})";
    {
        // The block destroys the first fixture before the second one is made.
        ReaderFixture fx;
        fx.write_versions({u"KJV"_s, u"NET"_s});
        fx.dir.write(u"preferences.json"_s, stored);
        fx.start();
        QCOMPARE(fx.dir.read(u"preferences.json"_s), stored);
    }
    // Without the default version the window never leaves start-up, so even a theme change is
    // not stored.
    ReaderFixture fx;
    // No versions are written for this fixture, so the default version cannot be loaded.
    fx.dir.write(u"preferences.json"_s, stored);
    BibleReaderApp &reader = fx.start(false);
    // Calls the later part of start-up directly. It has to return with the reader still marked as
    // initializing.
    reader.delayed_initialization();
    QVERIFY(reader.is_initializing());
    // The stored theme "dark" has not been applied either, as start-up did not get that far.
    QCOMPARE(theme_manager().get_current_theme(), u"default"_s);
    // The theme does change on screen; only the writing is held back. Storing now would replace
    // the user's file with the state of a half-started window.
    widgets(reader).theme_action(u"green"_s)->trigger();
    QCOMPARE(theme_manager().get_current_theme(), u"green"_s);
    QCOMPARE(fx.dir.read(u"preferences.json"_s), stored);
}

void TestPreferences::theme_changes_write_the_bible_version_layout()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s, u"NET"_s});
    // The file begins in the default_version layout, so the test also sees a theme change replace
    // that key with bible_version.
    fx.dir.write(u"preferences.json"_s, R"({"default_version": "KJV", "font_size": 20})");
    BibleReaderApp &reader = fx.start();

    // Changing the version alone writes nothing; the next theme change records it.
    widgets(reader).version_combo->setCurrentText(u"NET"_s);
    // Comparing the exact bytes shows that the file was not rewritten, not even with equal content
    // in another form.
    QCOMPARE(fx.dir.read(u"preferences.json"_s),
             QByteArray(R"({"default_version": "KJV", "font_size": 20})"));
    widgets(reader).theme_action(u"mocha"_s)->trigger();
    // The earlier change to NET is stored along with the theme, and the size 20 read from the file
    // is kept.
    QCOMPARE(fx.dir.read(u"preferences.json"_s), theme_change_bytes(u"mocha"_s, u"NET"_s, 20));

    // A second way to the same write: the combo box takes the display name "Light", and the key
    // "light" is stored.
    widgets(reader).theme_combo->setCurrentText(u"Light"_s);
    QCOMPARE(fx.dir.read(u"preferences.json"_s), theme_change_bytes(u"light"_s, u"NET"_s, 20));

    // Hiding the menu bar reaches the file with the next theme change, here made by a direct call,
    // so show_menubar is false in the expected bytes.
    widgets(reader).menubar_action->trigger();
    reader.change_theme(u"obsidian"_s);
    QCOMPARE(fx.dir.read(u"preferences.json"_s),
             theme_change_bytes(u"obsidian"_s, u"NET"_s, 20, false));
}

void TestPreferences::dialog_shows_the_reader_state()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s, u"NET"_s});
    // The values differ from the defaults so that a dialog filled with defaults would be noticed.
    // The font family is one the dialog does not offer.
    fx.dir.write(u"preferences.json"_s,
                 R"({"show_module_bar": false, "font_size": 30, "font_family": "Not Listed",
                     "theme": "army", "bible_version": "NET"})");
    BibleReaderApp &reader = fx.start();

    // The dialog is not shown: its fields must be filled by the constructor.
    PreferencesDialog dialog(&reader, reader);
    QCOMPARE(dialog.windowTitle(), u"Preferences"_s);
    QVERIFY(!dialog.fullscreen_check->isChecked());
    QVERIFY(dialog.banner_check->isChecked());
    QVERIFY(dialog.menubar_check->isChecked());
    QVERIFY(!dialog.module_bar_check->isChecked());
    QCOMPARE(dialog.font_size_spin->value(), 30);
    // A family that is not in the list makes the dialog fall back to its default entry.
    QCOMPARE(dialog.font_family_combo->currentText(), u"Roboto Condensed"_s);
    // Fixes the length of the family list, so adding or removing a family means changing this
    // number too.
    QCOMPARE(dialog.font_family_combo->count(), 10);
    QCOMPARE(dialog.theme_combo->currentText(), u"Army"_s);
    QCOMPARE(dialog.version_combo->currentText(), u"NET"_s);
    QCOMPARE(dialog.version_combo->count(), widgets(reader).version_combo->count());
    // The window colour of a theme serves as the sign that its style sheet is in use.
    QVERIFY(dialog.styleSheet().contains(theme_manager().get_theme_colors(u"army"_s).window_bg));

    // The dialog exists already, so it has to follow a theme change made elsewhere and not just
    // take its colours once.
    reader.change_theme(u"red"_s);
    QVERIFY(dialog.styleSheet().contains(theme_manager().get_theme_colors(u"red"_s).window_bg));
}

void TestPreferences::dialog_save_applies_and_writes_the_default_version_layout()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s, u"NET"_s});
    BibleReaderApp &reader = fx.start();

    PreferencesDialog dialog(&reader, reader);
    // Shown first, so that being invisible after the click really means that Save closed it.
    dialog.show();
    dialog.banner_check->setChecked(false);
    dialog.font_size_spin->setValue(22);
    dialog.font_family_combo->setCurrentText(u"Verdana"_s);
    dialog.theme_combo->setCurrentText(u"Yellow Paper"_s);
    dialog.version_combo->setCurrentText(u"NET"_s);
    dialog_button(dialog, QDialogButtonBox::Save)->click();

    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QVERIFY(!dialog.isVisible());
    QCOMPARE(widgets(reader).version_combo->currentText(), u"NET"_s);
    // The fixture's verse texts end with the name of their version, which shows that the text was
    // loaded anew and not just the combo box changed.
    QVERIFY(reader.model().verses().front().text.endsWith(u"NET"_s));
    QVERIFY(widgets(reader).banner_container->isHidden());
    QCOMPARE(widgets(reader).text_widget->font().pixelSize(), 22);
    QCOMPARE(widgets(reader).text_widget->font().family(), u"Verdana"_s);
    QCOMPARE(theme_manager().get_current_theme(), u"yellow_paper"_s);

    // Starts from the defaults and sets just what the dialog changed, apart from the version,
    // which is passed separately.
    WindowPreferences saved;
    saved.show_banner = false;
    saved.font_size = 22;
    saved.font_family = u"Verdana"_s;
    saved.theme = u"yellow_paper"_s;
    // Saving also changes the theme, and a theme change by itself stores bible_version. Whatever
    // is written on the way, the file must end in the default_version layout.
    QCOMPARE(fx.dir.read(u"preferences.json"_s),
             dump_user_json(preferences_with_default_version(saved, u"NET"_s)));
}

void TestPreferences::dialog_cancel_and_restore_defaults_change_nothing()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s, u"NET"_s});
    // Size, theme and version all differ from the defaults, so restored fields cannot be confused
    // with the reader's state.
    const QByteArray stored = R"({"font_size": 30, "theme": "choco", "bible_version": "NET"})";
    fx.dir.write(u"preferences.json"_s, stored);
    BibleReaderApp &reader = fx.start();

    PreferencesDialog dialog(&reader, reader);
    dialog.show();
    // This button resets the fields and leaves the dialog open; nothing counts until it is saved.
    dialog_button(dialog, QDialogButtonBox::RestoreDefaults)->click();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.font_size_spin->value(), 14);
    QCOMPARE(dialog.font_family_combo->currentText(), u"Roboto Condensed"_s);
    QCOMPARE(dialog.theme_combo->currentText(), u"Default"_s);
    QCOMPARE(dialog.version_combo->currentText(), u"KJV"_s);
    QVERIFY(dialog.banner_check->isChecked() && !dialog.fullscreen_check->isChecked());

    // After the cancel the reader still has size 30, the theme choco and NET, so the restored
    // defaults stayed within the dialog.
    dialog_button(dialog, QDialogButtonBox::Cancel)->click();
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QCOMPARE(widgets(reader).text_widget->font().pixelSize(), 30);
    QCOMPARE(theme_manager().get_current_theme(), u"choco"_s);
    QCOMPARE(widgets(reader).version_combo->currentText(), u"NET"_s);
    QCOMPARE(fx.dir.read(u"preferences.json"_s), stored);
}

void TestPreferences::keyboard_handler_with_menu_bar_hidden()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    reader.activateWindow();
    // Shortcuts are matched against the active window, so keys sent before the activation has
    // arrived could be lost.
    QVERIFY(QTest::qWaitForWindowActive(&reader));

    // From here on the menu bar is hidden. Qt does not fire the shortcuts of actions that are
    // reachable only through a hidden menu bar, so the keys below depend on the window handling
    // them itself.
    QTest::keyClick(&reader, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(reader.menuBar()->isHidden());
    QVERIFY(!widgets(reader).menubar_action->isChecked());

    QTest::keyClick(&reader, Qt::Key_T, Qt::ControlModifier);
    // 0.9 times 255 is 229.5, so the value read back is about 0.898 or 0.902, both within the
    // tolerance of 0.01.
    QVERIFY(qAbs(reader.windowOpacity() - 0.9) < 0.01); // kept in steps of 1/255
    QVERIFY(widgets(reader).transparency_action->isChecked());
    QTest::keyClick(&reader, Qt::Key_B, Qt::ControlModifier);
    QVERIFY(widgets(reader).banner_container->isHidden());
    QTest::keyClick(&reader, Qt::Key_G, Qt::ControlModifier | Qt::ShiftModifier);
    QVERIFY(widgets(reader).module_bar->isHidden());
    QVERIFY(!widgets(reader).module_bar_action->isChecked());
    // Only the exact combination counts.
    QTest::keyClick(&reader, Qt::Key_M, Qt::ControlModifier | Qt::AltModifier);
    // The bar is hidden at this point, so if Ctrl+Alt+M were taken for Ctrl+M it would come back.
    QVERIFY(reader.menuBar()->isHidden());

    QTest::keyClick(&reader, Qt::Key_T, Qt::ControlModifier);
    // Full opacity is a whole step, 255 of 255, so it can be compared exactly.
    QCOMPARE(reader.windowOpacity(), 1.0);
    QVERIFY(!widgets(reader).transparency_action->isChecked());
    QTest::keyClick(&reader, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(!reader.menuBar()->isHidden());
    QVERIFY(widgets(reader).menubar_action->isChecked());
    QVERIFY(fx.dialogs.messages.isEmpty());

    // Transparency is never stored.
    reader.change_theme(u"dark"_s);
    // The theme change is there to cause a write. The shortened word matches "transparency" as
    // well as "transparent".
    QVERIFY(!fx.dir.read(u"preferences.json"_s).contains("transparen"));
}

void TestPreferences::ui_reset_shows_its_box_even_when_all_is_visible()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    BibleReaderApp &reader = fx.start();
    reader.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&reader));

    // Nothing is hidden yet, but the box must appear all the same, so that the key is seen to
    // work.
    QTest::keyClick(&reader, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    // The fixture records message boxes, which lets the test read kind, title and text afterwards.
    QCOMPARE(fx.dialogs.messages.size(), 1);
    QCOMPARE(fx.dialogs.last().kind, u"information"_s);
    QCOMPARE(fx.dialogs.last().title, u"UI Reset"_s);
    QCOMPARE(fx.dialogs.last().text, u"All UI elements have been restored to visible state."_s);

    // Hides the three bars and turns transparency on, to see which of the four the reset undoes.
    widgets(reader).banner_action->trigger();
    widgets(reader).menubar_action->trigger();
    widgets(reader).module_bar_action->trigger();
    widgets(reader).transparency_action->trigger();
    QVERIFY(widgets(reader).banner_container->isHidden() && reader.menuBar()->isHidden() &&
            widgets(reader).module_bar->isHidden());
    // The menu bar is hidden now, so this also shows that the reset key works without it. That
    // matters, as the key is a way to get the menu back.
    QTest::keyClick(&reader, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(fx.dialogs.messages.size(), 2);
    QVERIFY(!widgets(reader).banner_container->isHidden() && !reader.menuBar()->isHidden() &&
            !widgets(reader).module_bar->isHidden());
    // The check marks have to follow the widgets, or the next click on an entry would do the
    // opposite of what it shows.
    QVERIFY(widgets(reader).banner_action->isChecked() &&
            widgets(reader).menubar_action->isChecked() &&
            widgets(reader).module_bar_action->isChecked());
    // The reset is about visibility and leaves transparency on.
    QVERIFY(qAbs(reader.windowOpacity() - 0.9) < 0.01); // kept in steps of 1/255
}

void TestPreferences::fullscreen_follows_its_check_mark()
{
    ReaderFixture fx;
    fx.write_versions({u"KJV"_s});
    fx.dir.write(u"preferences.json"_s, R"({"fullscreen": true})");
    BibleReaderApp &reader = fx.start();
    QVERIFY(reader.isFullScreen());
    QVERIFY(widgets(reader).fullscreen_action->isChecked());

    // Starting in full screen must leave a window that the same action can bring back to normal,
    // with its mark cleared.
    widgets(reader).fullscreen_action->trigger();
    QVERIFY(!reader.isFullScreen());
    QVERIFY(!widgets(reader).fullscreen_action->isChecked());

    // With the menu bar hidden, F11 still has to switch to full screen and set the mark of the
    // action it bypasses.
    widgets(reader).menubar_action->trigger();
    QVERIFY(reader.menuBar()->isHidden());
    QTest::keyClick(&reader, Qt::Key_F11);
    QVERIFY(reader.isFullScreen());
    QVERIFY(widgets(reader).fullscreen_action->isChecked());
}

void TestPreferences::strongs_numbers_toggle_is_kept()
{
    // Adds a second version whose text carries numbers in braces after the words. It is written
    // before start() so that the reader offers it as KJV_Strongs.
    const auto write_tagged = [](ReaderFixture &fx) {
        fx.write_versions({u"KJV"_s});
        fx.dir.write(u"KJV_Strongs.json"_s, QByteArray(R"({"verses": [
            {"book_name": "Genesis", "chapter": 1, "verse": 1,
             "text": "In the beginning{H7225} God{H430} created{H1254}"}]})"));
    };
    const auto shown = [](BibleReaderApp &reader) {
        // Section 1 is the second line of the view, the verse text; the line before it is the
        // heading.
        return widgets(reader).text_widget->toPlainText().section(u'\n', 1, 1);
    };
    {
        ReaderFixture fx;
        write_tagged(fx);
        BibleReaderApp &reader = fx.start();
        auto *action = reader.findChild<QAction *>(u"strongs_action"_s);
        // The numbers are off unless the user asks for them.
        QVERIFY(action && action->isCheckable() && !action->isChecked());
        QCOMPARE(action->text(), u"Strong's Numbers"_s);
        widgets(reader).version_combo->setCurrentText(u"KJV_Strongs"_s);
        reader.model().display_passage(u"Genesis"_s, 1);
        // With the numbers off, the tags disappear whole: "beginning{H7225}" is shown as
        // "beginning".
        QCOMPARE(shown(reader), u"In the beginning God created"_s);

        action->trigger();
        QVERIFY(reader.strongs_numbers_shown());
        // The number follows its word directly, without the braces and the letter: "God{H430}"
        // becomes "God430". The view changes at once, without opening the passage again.
        QCOMPARE(shown(reader), u"In the beginning7225 God430 created1254"_s);
        // Unlike a change of version, this choice is stored as soon as it is made.
        QVERIFY(fx.dir.read(u"preferences.json"_s).contains(R"("show_strongs_numbers": true)"));
        // Copied, saved and read aloud as words.
        widgets(reader).text_widget->selectAll();
        // The view's plain text contains the numbers, so the words have to be taken through these
        // functions and not from the text as displayed.
        QVERIFY(widgets(reader).text_widget->selected_words().contains(
            u"In the beginning God created"_s));
        QVERIFY(!widgets(reader).text_widget->all_words().contains(u"7225"_s));
    }
    {
        // A new reader on a file with the stored choice: the entry must be checked and the numbers
        // shown from the start.
        ReaderFixture fx;
        write_tagged(fx);
        fx.dir.write(u"preferences.json"_s,
                     R"({"show_strongs_numbers": true, "bible_version": "KJV_Strongs"})");
        BibleReaderApp &reader = fx.start();
        QVERIFY(reader.findChild<QAction *>(u"strongs_action"_s)->isChecked());
        reader.model().display_passage(u"Genesis"_s, 1);
        QCOMPARE(shown(reader), u"In the beginning7225 God430 created1254"_s);
        // Switches off through the function instead of the menu entry; view and file must follow
        // just the same.
        reader.set_strongs_numbers_shown(false);
        QCOMPARE(shown(reader), u"In the beginning God created"_s);
        // Switching off removes the key instead of storing false, so a file without it means off.
        QVERIFY(!fx.dir.read(u"preferences.json"_s).contains("show_strongs_numbers"));
    }
}

void TestPreferences::study_text_toggles_are_kept_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("key");
    // Names the sign that is_shown() looks for in the test below. A new row needs a branch there,
    // or it is treated as a note.
    QTest::addColumn<QString>("shown");

    QTest::newRow("words of Jesus") << u"words_of_jesus_action"_s << u"Words of Jesus in Red"_s
                                    << u"show_words_of_jesus"_s << u"red"_s;
    QTest::newRow("added words") << u"added_words_action"_s << u"Added Words in Italics"_s
                                 << u"show_added_words"_s << u"italic"_s;
    QTest::newRow("divine name") << u"divine_name_action"_s << u"Divine Name in Small Capitals"_s
                                 << u"show_divine_name"_s << u"small capitals"_s;
    QTest::newRow("titles") << u"psalm_titles_action"_s << u"Psalm Titles"_s
                            << u"show_psalm_titles"_s << u"title"_s;
    QTest::newRow("notes") << u"notes_action"_s << u"Notes"_s << u"show_notes"_s << u"note"_s;
}

void TestPreferences::study_text_toggles_are_kept()
{
    QFETCH(QString, action);
    QFETCH(QString, label);
    QFETCH(QString, key);
    QFETCH(QString, shown);
    const auto write_marked = [](ReaderFixture &fx) {
        fx.write_versions({u"KJV"_s});
        // Replaces the KJV file just made by write_versions() with one verse whose letters the
        // marks can be counted against.
        fx.dir.write(u"KJV.json"_s, QByteArray(R"({"verses": [
            {"book_name": "John", "chapter": 3, "verse": 16,
             "text": "For the LORD so loved the world"}]})"));
        // The ranges count from 0 and leave out their end: in "For the LORD so loved the world", 0
        // to 3 is "For", 8 to 12 is "LORD" and 13 to 15 is "so". The note at 3 stands right after
        // "For".
        fx.dir.write(u"KJV_marks.json"_s, QByteArray(R"({"marks": [
            {"book_name": "John", "chapter": 3, "verse": 16, "jesus": [[0, 3]],
             "divine_name": [[8, 12]], "added": [[13, 15]],
             "titles": [{"at": 0, "text": "A Title"}], "notes": [{"at": 3, "text": "A note"}]}]})"));
    };
    // Whether the view shows the kind: the format of the word it marks, or its line or marker.
    const auto is_shown = [&shown](BibleReaderApp &reader) {
        const QTextDocument *document = widgets(reader).text_widget->document();
        // The cursor returned by find() has the word selected, and its format is that of the
        // word's last character. find() ignores case by default, so a marked word must not occur
        // earlier in the view. If nothing is found, the format is a plain one and the check fails.
        const auto format_of = [document](const QString &word) {
            QTextCursor found = document->find(word);
            return found.charFormat();
        };
        // The colour depends on the theme. The default theme is used because these fixtures store
        // no other.
        if (shown == u"red")
            return format_of(u"For"_s).foreground().color() ==
                   QColor(words_of_jesus_color(theme_colors(u"default"_s)));
        if (shown == u"italic")
            return format_of(u"so"_s).fontItalic();
        if (shown == u"small capitals")
            return format_of(u"LORD"_s).fontCapitalization() == QFont::SmallCaps;
        // The title has to stand above the verse's heading, as the first line of the view.
        if (shown == u"title")
            return document->toPlainText().startsWith(u"A Title\nJohn 3:16"_s);
        return document->toPlainText().contains(NOTE_MARKER);
    };
    {
        ReaderFixture fx;
        write_marked(fx);
        BibleReaderApp &reader = fx.start();
        // Found by object name, so a renamed action gives null and fails the check on the next
        // line.
        auto *entry = reader.findChild<QAction *>(action);
        QVERIFY(entry && entry->isCheckable() && !entry->isChecked());
        QCOMPARE(entry->text(), label);
        reader.model().display_passage(u"John"_s, 3);
        // The marks are loaded but must stay out of sight until asked for; this also shows that
        // is_shown() can say no.
        QVERIFY(!is_shown(reader));

        entry->trigger();
        QVERIFY(is_shown(reader));
        // The key is stored at once, without a theme change or a save.
        QVERIFY(fx.dir.read(u"preferences.json"_s).contains(u"\"%1\": true"_s.arg(key).toUtf8()));
        // Copied and read aloud as the words, without a note's marker.
        widgets(reader).text_widget->selectAll();
        const QString words = widgets(reader).text_widget->selected_words();
        // The phrase must be unbroken. A marker left in after "For" would split it, so this covers
        // the notes row as well.
        QVERIFY2(words.contains(u"For the LORD so loved the world"_s), qPrintable(words));
        QVERIFY(!widgets(reader).text_widget->all_words().contains(NOTE_MARKER));
    }
    {
        ReaderFixture fx;
        write_marked(fx);
        // The second reader gets a file with nothing but this key, so the choice has to work
        // without the other members.
        fx.dir.write(u"preferences.json"_s, u"{\"%1\": true}"_s.arg(key).toUtf8());
        BibleReaderApp &reader = fx.start();
        auto *entry = reader.findChild<QAction *>(action);
        QVERIFY(entry->isChecked());
        reader.model().display_passage(u"John"_s, 3);
        QVERIFY(is_shown(reader));
        // The entry starts out checked, so one trigger turns the feature off. The open passage
        // must change with it.
        entry->trigger();
        QVERIFY(!is_shown(reader));
        // As with the numbers, switching off takes the key out of the file instead of storing
        // false.
        QVERIFY(!fx.dir.read(u"preferences.json"_s).contains(key.toUtf8()));
    }
}

QTEST_MAIN(TestPreferences)
#include "test_preferences.moc"
