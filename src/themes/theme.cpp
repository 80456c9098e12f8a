/*
 * Holds the colours of every theme in one fixed list and answers lookups on it in both directions,
 * from stored key to theme and from display name back to key. Lookups by key share one linear
 * search that yields a pointer into the list or null, and each public function decides what null
 * means: false, the "default" colours or an empty string. The display-name functions walk the list
 * themselves, in table order. The list is built on first use and never changes afterwards, so no
 * function has to be called before another.
 */
#include "themes/theme.h"

#include <algorithm>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

// The table sits inside a function so that it is built at the first call, which lets code that
// runs during static initialisation in another source file use it without depending on link order.
// C++ guarantees that this first build happens once even when several threads arrive together.
// Callers get a reference to the shared list, not a copy.
const QList<ThemeEntry> &theme_table()
{
    // Position matters: menus follow this order, so moving an entry moves it for users. The
    // designated initialisers must follow the order in which Theme declares its fields, and a role
    // left out would compile as an empty string, not as an error. Keep keys and display names
    // unique, because each lookup stops at the first match and would hide a later duplicate. When
    // changing high_contrast, recheck its ratios: white on the #0a4a9c ground has luminances of 1
    // and about 0.074, so (1 + 0.05) / (0.074 + 0.05) gives roughly 8.5:1.
    static const QList<ThemeEntry> table = {
        {u"default"_s,
         {.name = u"Default"_s,
          .window_bg = u"#2d3640"_s,
          .text_bg = u"white"_s,
          .text_fg = u"green"_s,
          .menu_fg = u"white"_s,
          .button_bg = u"#4CAF50"_s,
          .button_fg = u"white"_s,
          .button_hover = u"#45a049"_s,
          .button_pressed = u"#3d8b40"_s,
          .input_bg = u"#ADD8E6"_s,
          .input_fg = u"black"_s,
          .tree_bg = u"#1e2329"_s,
          .tree_fg = u"white"_s,
          .tree_selected = u"#4CAF50"_s,
          .border_color = u"#4a5568"_s,
          .accent_color = u"#fbbc04"_s}},
        {u"dark"_s,
         {.name = u"Dark"_s,
          .window_bg = u"#1a1a1a"_s,
          .text_bg = u"black"_s,
          .text_fg = u"green"_s,
          .menu_fg = u"white"_s,
          .button_bg = u"#333333"_s,
          .button_fg = u"white"_s,
          .button_hover = u"#555555"_s,
          .button_pressed = u"#222222"_s,
          .input_bg = u"#2d2d2d"_s,
          .input_fg = u"white"_s,
          .tree_bg = u"#0d1117"_s,
          .tree_fg = u"white"_s,
          .tree_selected = u"#238636"_s,
          .border_color = u"#30363d"_s,
          .accent_color = u"#f0883e"_s}},
        {u"light"_s,
         {.name = u"Light"_s,
          .window_bg = u"#f5f5f5"_s,
          .text_bg = u"white"_s,
          .text_fg = u"black"_s,
          .menu_fg = u"black"_s,
          .button_bg = u"#e0e0e0"_s,
          .button_fg = u"black"_s,
          .button_hover = u"#d0d0d0"_s,
          .button_pressed = u"#c0c0c0"_s,
          .input_bg = u"white"_s,
          .input_fg = u"black"_s,
          .tree_bg = u"#fafafa"_s,
          .tree_fg = u"black"_s,
          .tree_selected = u"#0078d4"_s,
          .border_color = u"#cccccc"_s,
          .accent_color = u"#0078d4"_s}},
        {u"matrix"_s,
         {.name = u"Matrix"_s,
          .window_bg = u"#000000"_s,
          .text_bg = u"#001100"_s,
          .text_fg = u"#00ff00"_s,
          .menu_fg = u"#00ff00"_s,
          .button_bg = u"#003300"_s,
          .button_fg = u"#00ff00"_s,
          .button_hover = u"#004400"_s,
          .button_pressed = u"#002200"_s,
          .input_bg = u"#001100"_s,
          .input_fg = u"#00ff00"_s,
          .tree_bg = u"#000000"_s,
          .tree_fg = u"#00ff00"_s,
          .tree_selected = u"#006600"_s,
          .border_color = u"#003300"_s,
          .accent_color = u"#00ff00"_s}},
        {u"yellow_paper"_s,
         {.name = u"Yellow Paper"_s,
          .window_bg = u"#f4f1de"_s,
          .text_bg = u"#fffef7"_s,
          .text_fg = u"#2d3640"_s,
          .menu_fg = u"#2d3640"_s,
          .button_bg = u"#e9c46a"_s,
          .button_fg = u"#2d3640"_s,
          .button_hover = u"#f4a261"_s,
          .button_pressed = u"#e76f51"_s,
          .input_bg = u"#fffef7"_s,
          .input_fg = u"#2d3640"_s,
          .tree_bg = u"#f4f1de"_s,
          .tree_fg = u"#2d3640"_s,
          .tree_selected = u"#e9c46a"_s,
          .border_color = u"#e9c46a"_s,
          .accent_color = u"#e76f51"_s}},
        {u"royal_blue"_s,
         {.name = u"Royal Blue"_s,
          .window_bg = u"#1e3a8a"_s,
          .text_bg = u"#dbeafe"_s,
          .text_fg = u"#1e3a8a"_s,
          .menu_fg = u"#ffffff"_s,
          .button_bg = u"#3b82f6"_s,
          .button_fg = u"white"_s,
          .button_hover = u"#2563eb"_s,
          .button_pressed = u"#1d4ed8"_s,
          .input_bg = u"#dbeafe"_s,
          .input_fg = u"#1e3a8a"_s,
          .tree_bg = u"#1e40af"_s,
          .tree_fg = u"white"_s,
          .tree_selected = u"#3b82f6"_s,
          .border_color = u"#3b82f6"_s,
          .accent_color = u"#fbbf24"_s}},
        {u"carnation"_s,
         {.name = u"Carnation"_s,
          .window_bg = u"#e03449"_s,
          .text_bg = u"#ffffff"_s,
          .text_fg = u"#2d3640"_s,
          .menu_fg = u"#ffffff"_s,
          .button_bg = u"#dc2626"_s,
          .button_fg = u"white"_s,
          .button_hover = u"#b91c1c"_s,
          .button_pressed = u"#991b1b"_s,
          .input_bg = u"#ffffff"_s,
          .input_fg = u"#2d3640"_s,
          .tree_bg = u"#fecaca"_s,
          .tree_fg = u"#2d3640"_s,
          .tree_selected = u"#dc2626"_s,
          .border_color = u"#dc2626"_s,
          .accent_color = u"#fbbf24"_s}},
        {u"ash"_s,
         {.name = u"Ash"_s,
          .window_bg = u"#3f3f3f"_s,
          .text_bg = u"#2d2d2d"_s,
          .text_fg = u"#dcdccc"_s,
          .menu_fg = u"#dcdccc"_s,
          .button_bg = u"#555555"_s,
          .button_fg = u"#dcdccc"_s,
          .button_hover = u"#666666"_s,
          .button_pressed = u"#444444"_s,
          .input_bg = u"#2d2d2d"_s,
          .input_fg = u"#dcdccc"_s,
          .tree_bg = u"#333333"_s,
          .tree_fg = u"#dcdccc"_s,
          .tree_selected = u"#555555"_s,
          .border_color = u"#555555"_s,
          .accent_color = u"#8ac6f2"_s}},
        {u"mocha"_s,
         {.name = u"Mocha"_s,
          .window_bg = u"#3c2415"_s,
          .text_bg = u"#2a1810"_s,
          .text_fg = u"#d4a574"_s,
          .menu_fg = u"#d4a574"_s,
          .button_bg = u"#5d3a1a"_s,
          .button_fg = u"#d4a574"_s,
          .button_hover = u"#6b4423"_s,
          .button_pressed = u"#4a2f14"_s,
          .input_bg = u"#2a1810"_s,
          .input_fg = u"#d4a574"_s,
          .tree_bg = u"#2f1c11"_s,
          .tree_fg = u"#d4a574"_s,
          .tree_selected = u"#5d3a1a"_s,
          .border_color = u"#5d3a1a"_s,
          .accent_color = u"#f4a261"_s}},
        {u"choco"_s,
         {.name = u"Choco"_s,
          .window_bg = u"#1a0f0b"_s,
          .text_bg = u"#0f0704"_s,
          .text_fg = u"#d77261"_s,
          .menu_fg = u"#d77261"_s,
          .button_bg = u"#2d1a14"_s,
          .button_fg = u"#d77261"_s,
          .button_hover = u"#3d241e"_s,
          .button_pressed = u"#1d100a"_s,
          .input_bg = u"#0f0704"_s,
          .input_fg = u"#d77261"_s,
          .tree_bg = u"#140a07"_s,
          .tree_fg = u"#d77261"_s,
          .tree_selected = u"#2d1a14"_s,
          .border_color = u"#2d1a14"_s,
          .accent_color = u"#f4a261"_s}},
        {u"army"_s,
         {.name = u"Army"_s,
          .window_bg = u"#2d3319"_s,
          .text_bg = u"#1a1f0f"_s,
          .text_fg = u"#a8b88a"_s,
          .menu_fg = u"#a8b88a"_s,
          .button_bg = u"#4a5c2a"_s,
          .button_fg = u"#a8b88a"_s,
          .button_hover = u"#5a6c3a"_s,
          .button_pressed = u"#3a4c1a"_s,
          .input_bg = u"#1a1f0f"_s,
          .input_fg = u"#a8b88a"_s,
          .tree_bg = u"#242b16"_s,
          .tree_fg = u"#a8b88a"_s,
          .tree_selected = u"#4a5c2a"_s,
          .border_color = u"#4a5c2a"_s,
          .accent_color = u"#8fbc8f"_s}},
        {u"obsidian"_s,
         {.name = u"Obsidian"_s,
          .window_bg = u"#293134"_s,
          .text_bg = u"#1e2326"_s,
          .text_fg = u"#cf6b1d"_s,
          .menu_fg = u"#cf6b1d"_s,
          .button_bg = u"#3d4447"_s,
          .button_fg = u"#cf6b1d"_s,
          .button_hover = u"#4d5457"_s,
          .button_pressed = u"#2d3437"_s,
          .input_bg = u"#1e2326"_s,
          .input_fg = u"#cf6b1d"_s,
          .tree_bg = u"#232629"_s,
          .tree_fg = u"#cf6b1d"_s,
          .tree_selected = u"#3d4447"_s,
          .border_color = u"#3d4447"_s,
          .accent_color = u"#f4a261"_s}},
        {u"green"_s,
         {.name = u"Green"_s,
          .window_bg = u"#1a3d1a"_s,
          .text_bg = u"#8FBC8F"_s,
          .text_fg = u"#006400"_s,
          .menu_fg = u"#90ee90"_s,
          .button_bg = u"#2d5a2d"_s,
          .button_fg = u"white"_s,
          .button_hover = u"#3d6a3d"_s,
          .button_pressed = u"#1d4a1d"_s,
          .input_bg = u"#8FBC8F"_s,
          .input_fg = u"#006400"_s,
          .tree_bg = u"#0f2f0f"_s,
          .tree_fg = u"#90ee90"_s,
          .tree_selected = u"#2d5a2d"_s,
          .border_color = u"#2d5a2d"_s,
          .accent_color = u"#90ee90"_s}},
        {u"red"_s,
         {.name = u"Red"_s,
          .window_bg = u"#3d1a1a"_s,
          .text_bg = u"#FFB6C1"_s,
          .text_fg = u"#8B0000"_s,
          .menu_fg = u"#ffb6c1"_s,
          .button_bg = u"#5a2d2d"_s,
          .button_fg = u"white"_s,
          .button_hover = u"#6a3d3d"_s,
          .button_pressed = u"#4a1d1d"_s,
          .input_bg = u"#FFB6C1"_s,
          .input_fg = u"#8B0000"_s,
          .tree_bg = u"#2f0f0f"_s,
          .tree_fg = u"#ffb6c1"_s,
          .tree_selected = u"#5a2d2d"_s,
          .border_color = u"#5a2d2d"_s,
          .accent_color = u"#ff6b6b"_s}},
        // Black grounds, white text and a yellow accent: every text reads at 7:1 or more on the
        // ground it is drawn on, for readers who need more than the other themes give.
        {u"high_contrast"_s,
         {.name = u"High Contrast"_s,
          .window_bg = u"#000000"_s,
          .text_bg = u"#000000"_s,
          .text_fg = u"#ffffff"_s,
          .menu_fg = u"#ffffff"_s,
          .button_bg = u"#1a1a1a"_s,
          .button_fg = u"#ffffff"_s,
          .button_hover = u"#3a3a3a"_s,
          .button_pressed = u"#0a4a9c"_s,
          .input_bg = u"#000000"_s,
          .input_fg = u"#ffffff"_s,
          .tree_bg = u"#000000"_s,
          .tree_fg = u"#ffffff"_s,
          .tree_selected = u"#0a4a9c"_s,
          .border_color = u"#b0b0b0"_s,
          .accent_color = u"#ffff00"_s}},
    };
    // The list is const and lives until static destruction, so references and pointers to its
    // entries stay valid while the program runs.
    return table;
}

namespace {

// Shared search behind the key lookups. The result points into the static table, so the caller
// must not delete it, and it is null when no entry matches.
const ThemeEntry *find_entry(const QString &key)
{
    // Binding by reference is essential here: the returned pointer must refer to the static list,
    // not to a local copy that ends with this function.
    const auto &table = theme_table();
    // QString equality is exact, so "royal_blue" stops at the sixth entry while "Royal_Blue" or an
    // empty key runs through all fifteen and ends at cend().
    const auto it = std::find_if(table.cbegin(), table.cend(),
                                 [&](const ThemeEntry &entry) { return entry.key == key; });
    // The end iterator must not be dereferenced, so a miss becomes null before &* turns the
    // iterator into a plain pointer.
    return it == table.cend() ? nullptr : &*it;
}

} // namespace

bool is_theme_key(const QString &key)
{
    return find_entry(key) != nullptr;
}

// Returns a Theme by value, so a caller may alter its copy without touching the table.
Theme theme_colors(const QString &key)
{
    const ThemeEntry *entry = find_entry(key);
    // The second search runs only after a miss, and its result is dereferenced unchecked. That
    // relies on the table keeping an entry with the key "default"; renaming or removing it would
    // make every unknown key dereference null. For example, "Dark" misses because of its capital
    // and yields the colours of "default".
    return entry ? entry->theme : find_entry(u"default"_s)->theme;
}

QStringList theme_display_names()
{
    QStringList names;
    // Walking the table in order keeps indexes aligned: name 5 is "Royal Blue", and
    // theme_table()[5] has the key "royal_blue".
    for (const ThemeEntry &entry : theme_table())
        names.append(entry.theme.name);
    return names;
}

QString theme_display_name(const QString &key)
{
    const ThemeEntry *entry = find_entry(key);
    // Unlike theme_colors(), a miss does not fall back to "default", so a caller can tell an
    // unknown key from a real theme.
    return entry ? entry->theme.name : QString();
}

// Reverse of theme_display_name(), for turning a name picked from a list into the key: "Yellow
// Paper" gives "yellow_paper". The names in the table are all different, so every key survives the
// round trip.
QString theme_key_for_display_name(const QString &display_name)
{
    for (const ThemeEntry &entry : theme_table()) {
        // The comparison is exact, so a translated, trimmed or recased name does not match.
        if (entry.theme.name == display_name)
            return entry.key;
    }
    // Reached for an unknown name and also for an empty one, since no theme has an empty name.
    // Passing this empty key on to theme_colors() gives the "default" colours.
    return {};
}

} // namespace orvane
