#pragma once

#include "records/bookmark_store.h"

#include <QString>

#include <vector>

namespace orvane {

// The Bookmark Manager's list over a copy of bookmarks.json: each entry's text and the lower-cased
// text a filter is matched against, made once per read so that filtering as the user types is a
// scan of prepared strings.
class BookmarkList
{
public:
    void set_bookmarks(std::vector<Bookmark> bookmarks);
    const std::vector<Bookmark> &bookmarks() const { return all; }

    // The positions of the bookmarks an entry is shown for, in stored order: all of them for an
    // empty filter, else those whose reference, tags and note (joined by spaces) contain the
    // filter, trimmed, in any letter case.
    std::vector<qsizetype> filter(const QString &search) const;

    // "{reference} [{tags}]", or the reference alone without tags; "Unknown" for a bookmark that
    // has no reference text at all.
    static QString entry_text(const Bookmark &bookmark);

private:
    std::vector<Bookmark> all;
    std::vector<QString> haystacks;
};

// The manager's preview of a reference, always from the KJV in the application directory:
// "{reference}\n\n{text}", or "Invalid reference." (does not parse, or names no verse), or
// "Verse not found in KJV.".
QString bookmark_preview(const QString &reference);

} // namespace orvane
