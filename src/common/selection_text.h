#pragma once

#include <QString>

namespace orvane {

// A view's selection as it goes into the notes file: the pilcrow and the typographic double and
// right single quotes deleted, every run of white space (the paragraph and line separators a view
// puts at line breaks included) joined into one space, nothing at either end. One line, so the
// note's title is the text itself.
QString clean_selection_for_note(const QString &selected);

} // namespace orvane
