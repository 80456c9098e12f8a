// The search query language: whatever is typed, the parser either explains in one line why it is
// no query, or gives a query the index accepts and answers exactly as the direct scan does.

#include "fuzz_support.h"
#include "search/search_index.h"
#include "search/search_scan.h"
#include "version_fixture.h"

#include <QCoreApplication>
#include <QTemporaryDir>

namespace {

using namespace orvane;
using namespace Qt::StringLiterals;

const VerseList verses = {
    {u"Genesis"_s, 1, 1, u"In the beginning{H7225} God{H430} created{H1254} the heaven."_s},
    {u"Psalms"_s, 23, 1, u"The LORD is my shepherd; I shall not want."_s},
    {u"John"_s, 3, 16, u"For God so loved{G25} the world, that he gave his only Son."_s},
    {u"John"_s, 11, 35, u"Jesús lloró. JESUS wept; don't weep."_s},
    {u"1 John"_s, 4, 8, u"He that loveth{G25} not knoweth not God; for God{G2316} is love{G26}."_s},
    {u"Revelation"_s, 22, 21, u"The grace of our Lord Jesus Christ be with you all. Amen."_s},
};

QTemporaryDir *folder = nullptr;
SearchIndex *fixture_index = nullptr;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    new QCoreApplication(*argc, *argv);
    folder = new QTemporaryDir;
    QFile file(folder->filePath(u"KJV.json"_s));
    const QByteArray bytes = test::version_json(verses);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        std::abort();
    file.close();
    fixture_index = new SearchIndex(folder->filePath(u"index.db"_s));
    if (!fixture_index->open() || fixture_index->update(folder->path(), {u"KJV"_s}).indexed.size() != 1)
        std::abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte picks how the rest becomes text: UTF-8, or UTF-16 units as they come
    // (unpaired surrogates included).
    const QByteArray rest = orvane::fuzz::input(data + 1, size - 1);
    const QString text = data[0] % 2 == 0
                             ? QString::fromUtf8(rest)
                             : QString(reinterpret_cast<const QChar *>(rest.constData()),
                                       rest.size() / 2);
    const SearchQuery query = parse_search_query(text);
    if (!query.ok()) {
        FUZZ_CHECK(!query.error.contains(u'\n'));
        return 0;
    }
    const SearchResults found = fixture_index->search(query);
    FUZZ_CHECK(found.error.isEmpty());
    const SearchResults scanned = scan_search(query, {}, {{u"KJV"_s, &verses}});
    FUZZ_CHECK(found.hits == scanned.hits);
    for (const HitText &hit : fixture_index->texts(query, found.hits)) {
        for (const TextSpan &span : hit.spans)
            FUZZ_CHECK(span.start >= 0 && span.length > 0
                       && span.start + span.length <= hit.text.size());
    }
    return 0;
}
