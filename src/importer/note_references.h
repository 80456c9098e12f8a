#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// The verses a module's reference points at, as the reader takes references: "John 3:16",
// "Matthew 19:4-6", "Genesis 1" (a whole chapter). Modules spell them as OSIS identifiers
// ("Matt.15.13", "Gen.1.1-Gen.1.3"), as the short names of their own tools ("mt 19:4-6",
// "joh 3:16 joh 3:18", "Scofield:Ro 3:23" for a note at that verse) or as words ("Exodus 23:13;
// Psalm 16:4"). A part naming no book of the sixty-six ("Wisdom 14:21") or no number is left out
// and counted in `unresolved`, the note keeping it as its text.
QStringList resolve_note_target(const QString &target, int *unresolved = nullptr);

} // namespace orvane
