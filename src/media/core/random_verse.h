#pragma once

#include "common/safe_file.h"
#include "scripture/verse.h"

#include <QImage>
#include <QRandomGenerator>
#include <QSize>
#include <QString>
#include <QStringList>

#include <utility>

namespace orvane {

inline constexpr QStringView PASSAGE_NOT_FOUND = u"Passage not found";
inline constexpr QStringView RANDOM_DEFAULT_VERSION = u"WEB";
inline constexpr int RANDOM_DEFAULT_FONT_SIZE = 18;
inline constexpr QSize RANDOM_PICTURE_SIZE = QSize(800, 600);

// A reference of messages.json split at single spaces: the book (every piece but the last,
// joined with single spaces) and the chapter-and-verse part (the last piece).
std::pair<QString, QString> parse_verse_ref(const QString &reference);

// The text of the first verse, in list order, whose book name ends with `book` and whose
// chapter and verse are the given ones; "Passage not found" when there is none.
QString get_passage_text(const VerseList &verses, const QString &book, int chapter, int verse);

// What the generator shows for one reference of the list, with `version` named when nothing is
// found: the verse texts of the reference's range joined by blanks, an empty line and
// "- {book} {chapter:verses}". A range that runs past the chapter's end stops there, with the
// same result as looking up every verse of it. A malformed reference (no colon, a verse that is
// not a number) throws std::runtime_error with the reason.
QString compose_passage(const VerseList &verses, const QString &reference, const QString &version);

// The "verse" members of messages.json in file order; an entry without one (or not an object)
// gives an empty reference. Throws std::runtime_error when the bytes are not a JSON array.
QStringList parse_verse_list(const QByteArray &json);

// The list shipped beside the program is a few kilobytes; a larger file is refused unread.
inline constexpr qint64 MAX_VERSE_LIST_SIZE = 16 * 1024 * 1024;
// Reads messages.json at `path` through parse_verse_list(); throws std::runtime_error for a file
// that cannot be read, is larger than MAX_VERSE_LIST_SIZE or does not parse.
QStringList read_verse_list(const QString &path);

// bible_random_settings.json.
struct RandomSettings
{
    QString version = RANDOM_DEFAULT_VERSION.toString();
    int font_size = RANDOM_DEFAULT_FONT_SIZE;
};

// Reads the settings; a missing file gives the defaults silently. A file that cannot be read or
// parsed gives the defaults and sets `error`. A member of the wrong type, a version outside the
// reader's list or a size that is not a whole number within int keeps its default.
RandomSettings load_random_settings(const QString &path, QString *error = nullptr);
// Writes {"version": ..., "font_size": ...} whole, through the guarded rewrite: a file there that
// cannot be parsed is first kept aside as "{name}.corrupt-{date}_{time}", one that cannot be read
// is not written over (the error says why).
RewriteResult save_random_settings(const QString &path, const RandomSettings &settings);

// The background pictures: files of `directory` whose lower-cased names begin with "bg_" and end
// with ".jpg" or ".jpeg", in listing order.
QStringList list_wallpapers(const QString &directory);

// The next picture to show: any index when there is one, otherwise one that differs from
// `last` (-1 for none). -1 when `count` is 0.
int choose_wallpaper(int count, int last, QRandomGenerator &random);

// `picture` scaled smoothly to the smallest size that covers `area` keeping its aspect ratio,
// with what overflows cut off evenly on both sides.
QImage cover_scaled(const QImage &picture, QSize area = RANDOM_PICTURE_SIZE);

} // namespace orvane
