#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace orvane {

// Commentary pages are the files of a folder whose names end in ".htm" (any letter case; ".html"
// is not a page). A page is listed under its file name without the extension, underscores shown
// as spaces ("Psalm_23.htm" is "Psalm 23"); the file of an entry is found again the other way
// round, so a file whose name holds a space is listed but never found.
bool is_commentary_page(const QString &file_name);
QString commentary_entry_name(const QString &file_name);
QString commentary_file_name(const QString &entry);

// The entries of the pages in `directory`, in the order the folder lists them: by name, without
// regard to letter case.
QStringList list_commentary_entries(const QString &directory);

// A commentary the viewer offers: Matthew Henry's pages in the application directory first, then
// each commentary folder under it that holds pages (the known ones by their titles, in their
// order, any other by its folder's name).
struct CommentaryChoice
{
    QString title;
    QString directory;
    QString only_book; // the one book it covers, when it covers one only: "Psalms"
};
QList<CommentaryChoice> installed_commentaries(const QString &base);

// What the viewer says when the chosen commentary has no page for an entry another one showed:
// "Spurgeon's Treasury of David covers only the Psalms; it has no page on Genesis 1.", or
// "Scofield Reference Notes has no page on Obadiah 1."
QString no_commentary_page_text(const CommentaryChoice &choice, const QString &entry);

struct CommentaryPage
{
    enum class Status { Ok, Missing, Unreadable };
    Status status = Status::Missing;
    QString html;
    QString error; // when Unreadable
};

// Reads the page of `entry` from `directory` (its file found without regard to letter case).
CommentaryPage read_commentary_page(const QString &directory, const QString &entry);

// A page's bytes as text: UTF-8 when they are valid UTF-8 (a byte-order mark skipped), otherwise
// Latin-1, which decodes any bytes.
QString decode_commentary_page(const QByteArray &bytes);

// The page's text as a browser's parser sees it: every text node in document order with nothing
// added between them, the markup and comments gone, character references decoded. The content of
// "script" and "style" elements is code, not text, and is left out.
QString parse_html(const QString &html);

// The commentary's text size from the bytes of preferences.json: an integer "font_size" limited
// to 10..24; 14 for anything else (no file, not JSON, another type, a float such as 14.0).
int commentary_font_size(const QByteArray &preferences);
// commentary_font_size() of the file at `path`; 14 when it is missing or unreadable.
int commentary_font_size_from_file(const QString &path);

} // namespace orvane
