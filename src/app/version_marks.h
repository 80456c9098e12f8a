#pragma once

class QComboBox;

namespace orvane {

// Greys out, and makes unselectable, the entries of a version selector whose file is not in the
// program's folder; each says in its tooltip which file to add. The marks are made afresh
// whenever the user comes to the selector (pointer, focus, opening its list), so a file copied
// in while the program runs is offered at once.
void watch_missing_versions(QComboBox *combo);

// Marks the entries once, as the watch does each time.
void mark_missing_versions(QComboBox *combo);

} // namespace orvane
