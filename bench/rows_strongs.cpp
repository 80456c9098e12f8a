// The search by Strong's number on the imported KJV_Strongs.json, against a direct count of the
// tag over the same verse texts.

#include "bench_rows.h"
#include "scripture/passage_search.h"
#include "scripture/version_reader.h"

#include <memory>

using namespace Qt::StringLiterals;

namespace orvane::bench {

namespace {

struct TaggedVersion
{
    std::optional<VerseList> verses;
    QString error;
};

// Read once for every row; Skip when the file is not there.
const VerseList &kjv_strongs(Session &s, const std::shared_ptr<TaggedVersion> &version)
{
    if (!version->verses && version->error.isEmpty()) {
        if (!s.has_file(u"KJV_Strongs.json"_s)) {
            version->error = u"no KJV_Strongs.json in the data folder (run orvane-import)"_s;
        } else {
            VersionReadOptions options;
            options.directory = s.data_dir();
            LoadResult<VerseList> read = read_version_file(u"KJV_Strongs"_s, options);
            if (read)
                version->verses = std::move(*read);
            else
                version->error = read.error_message();
        }
    }
    if (!version->verses)
        throw Skip{version->error};
    return *version->verses;
}

// The verses whose text holds the tag, found by a substring scan: what any search must read.
int direct_count(const VerseList &verses, const QString &tag)
{
    int count = 0;
    for (const Verse &verse : verses)
        count += verse.text.contains(tag) ? 1 : 0;
    return count;
}

void add_search_row(Registry &registry,
                    Session &s,
                    const std::shared_ptr<TaggedVersion> &version,
                    const QString &typed,
                    double goal)
{
    const auto found = std::make_shared<std::pair<int, int>>(-1, -1); // search, direct count
    const StrongsNumber number = *strongs_query(typed);
    const QString tag = u'{' + number.key() + u'}';
    registry.add(
        {.key = u"strongs_search_"_s + number.key().toLower(),
         .name =
             u"search by Strong's number %1 in KJV_Strongs, verses and tagged words"_s.arg(typed),
         .measure =
             [&s, version, number, found] {
                 const VerseList &verses = kjv_strongs(s, version);
                 return timed([&verses, number, found] {
                     const StrongsSearchResult result =
                         search_by_strongs(verses, u"KJV_Strongs"_s, number);
                     found->first = int(result.verses.size());
                 })();
             },
         .floor =
             [&s, version, tag, found] {
                 const VerseList &verses = kjv_strongs(s, version);
                 return timed(
                     [&verses, tag, found] { found->second = direct_count(verses, tag); })();
             },
         .goal = Goal::absolute(goal),
         .note =
             [found] {
                 if (found->first < 0)
                     return QString();
                 return u"%1 verses; the direct count finds %2"_s.arg(found->first)
                     .arg(found->second);
             }});
}

} // namespace

void add_strongs_rows(Registry &registry, Session &session)
{
    const auto version = std::make_shared<TaggedVersion>();
    add_search_row(registry, session, version, u"G26"_s, 20);
    // Thousands of verses: the whole result within the first screen's time.
    add_search_row(registry, session, version, u"H430"_s, 50);
}

} // namespace orvane::bench
