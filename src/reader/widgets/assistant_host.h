#pragma once

#include "reader/core/assistant_commands.h"
#include "scripture/verse.h"

#include <QString>
#include <QStringList>

#include <span>
#include <vector>

namespace orvane {

// What the Bible Assistant does through the reader: all it may know of it.
class AssistantHost
{
public:
    virtual ~AssistantHost() = default;

    virtual QStringList version_names() const = 0;
    virtual QString current_version() const = 0;
    // Selects `version` in the version selector, which loads and shows it.
    virtual void select_version(const QString &version) = 0;
    virtual const VerseList &loaded_verses() const = 0;

    // Puts `query` into the search box, runs the search and brings the reader to the front.
    virtual void open_reference_in_reader(const QString &query) = 0;
    virtual void display_book_list() = 0;
    // Shows `verses` as verse blocks, or `none_found` as a line when there are none; the
    // position is kept and the reader stays where it is among the windows.
    virtual void show_found_verses(const std::vector<const Verse *> &verses,
                                   const QString &none_found) = 0;

    virtual QString read_selection_aloud() = 0;
    virtual void stop_audio_reader() = 0;
    virtual void toggle_module_bar() = 0;
    virtual void reset_ui_visibility() = 0;
    virtual void change_theme(const QString &key) = 0;
    // The tools the assistant opens by name, and the launch key of each.
    virtual std::span<const AssistantModule> assistant_modules() const = 0;
    // Opens the tool of a module-bar key or a menu operation ("concordance", "open_jotwell").
    virtual void open_launch(const QString &key) = 0;
    virtual void close_reader() = 0;
};

} // namespace orvane
