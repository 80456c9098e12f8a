#pragma once

#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

namespace orvane {

// The folder the MP3 player opens first, and the one the audio Bible is written into.
inline constexpr QStringView DEFAULT_MP3_FOLDER = u"MP3_01_WEB";

// The shown title of a recording: without its extension and its three-character prefix,
// underscores as blanks and leading zeros taken off every whole number ("01_Genesis_001.mp3"
// gives "Genesis 1").
QString get_formatted_mp3_title(const QString &file_name);

// The names of the files directly in `folder` that end in ".mp3" (in that case exactly), in the
// order the file system lists them. Subfolders and their files are not listed.
QStringList list_mp3_files(const QString &folder);

// The folders a player offers: `base`/MP3_01_WEB first (even when it is missing), then, in
// listing order, every other subfolder of `base` that holds an MP3 file (as list_mp3_files()
// sees one), so the default folder comes once and a folder of pictures is no version.
QStringList list_bible_versions(const QString &base);

// Positions in `playlist` of the names whose lower-cased form contains `query` (already
// lower-cased and trimmed).
QList<int> search_playlist(const QStringList &playlist, const QString &query);

// One step back or forward through `count` tracks, wrapping at both ends; 0 with none.
int step_index(int current, int count, int step);

// What the end of a track leads to.
enum class EndOfTrack { PlaySameAgain, PlayNext, Finish };
EndOfTrack end_of_track_action(const QString &repeat_mode, bool autoplay);

// "Repeat One" -> "One", "Repeat All" -> "All", anything else "None".
QString repeat_mode_for(const QString &choice);

// Reorders the playlist in place and returns the new position of the entry that was at
// `current` (unchanged when `current` was not a valid position).
int shuffle_keeping_current(QStringList &playlist, int current, QRandomGenerator &random);
int sort_keeping_current(QStringList &playlist, int current);

// "mm:ss".
QString format_play_time(int seconds);

} // namespace orvane
