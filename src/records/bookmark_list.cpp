/*
 * Prepares bookmarks for a searchable list and builds the texts shown for them. Loading a set of
 * bookmarks also builds one lower-cased search string per bookmark; filtering scans those strings
 * and answers with positions in the loaded set, so positions obtained before a reload no longer
 * apply. The entry text and the preview use none of that state.
 */
#include "records/bookmark_list.h"

#include "scripture/bible_reference.h"

namespace orvane {

void BookmarkList::set_bookmarks(std::vector<Bookmark> bookmarks)
{
    all = std::move(bookmarks);
    haystacks.clear();
    haystacks.reserve(all.size());
    for (const Bookmark &bookmark : all)
        haystacks.push_back((bookmark.reference + QLatin1Char(' ') + bookmark.tags +
                             QLatin1Char(' ') + bookmark.note)
                                .toLower());
}

std::vector<qsizetype> BookmarkList::filter(const QString &search) const
{
    const QString needle = search.trimmed().toLower();
    std::vector<qsizetype> shown;
    shown.reserve(all.size());
    // One index serves both vectors because set_bookmarks() fills them together. A match may span
    // the joins: "16 fai" finds John 3:16 tagged faith.
    for (qsizetype i = 0; i < qsizetype(all.size()); ++i)
        if (needle.isEmpty() || haystacks[std::size_t(i)].contains(needle))
            shown.push_back(i);
    return shown;
}

QString BookmarkList::entry_text(const Bookmark &bookmark)
{
    // A record the program made always has its reference; one read from the file may lack it.
    const bool has_reference =
        bookmark.source.is_discarded() ||
        (bookmark.source.is_object() && bookmark.source.contains("reference") &&
         bookmark.source["reference"].is_string());
    // An empty reference stored as text stays blank; a missing or numeric one becomes "Unknown".
    const QString reference = has_reference ? bookmark.reference : QStringLiteral("Unknown");
    return bookmark.tags.isEmpty() ? reference
                                   : QStringLiteral("%1 [%2]").arg(reference, bookmark.tags);
}

QString bookmark_preview(const QString &reference)
{
    const std::optional<ParsedReference> parsed = parse_reference(reference);
    if (!parsed || !parsed->verse)
        return QStringLiteral("Invalid reference.");
    const LoadResult<SharedVerseList> kjv = load_bible_data(QStringLiteral("KJV"));
    std::optional<QString> text;
    if (kjv && *kjv)
        text = get_verse_text(**kjv, parsed->book, parsed->chapter, *parsed->verse);
    if (!text)
        return QStringLiteral("Verse not found in KJV.");
    return reference + QStringLiteral("\n\n") + *text;
}

} // namespace orvane
