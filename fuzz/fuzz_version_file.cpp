// Version files, both shapes, every reading option: the options agree wherever their rules
// overlap, and a list read is written by the importer's writer and read back the same. Every
// verse is also read for Strong's tags, and the search by number runs over the list.

#include "fuzz_support.h"
#include "importer/version_file.h"
#include "scripture/passage_search.h"
#include "scripture/strongs_tags.h"
#include "scripture/version_reader.h"

namespace {

bool same(const orvane::VerseList &a, const orvane::VerseList &b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].book_name != b[i].book_name || a[i].chapter != b[i].chapter ||
            a[i].verse != b[i].verse || a[i].text != b[i].text)
            return false;
    }
    return true;
}

bool valid(const orvane::StrongsNumber &number)
{
    return (number.letter == u'G' || number.letter == u'H') && number.number >= 1 &&
           number.number <= orvane::MAX_STRONGS_NUMBER;
}

// The words lie in the plain text in text order, each with its numbers; a text without a brace
// is its own plain text. Returns the first number found, for the search.
std::optional<orvane::StrongsNumber> check_tags(const QString &text)
{
    using namespace orvane;
    const TaggedVerse verse = read_tagged_verse(text);
    FUZZ_CHECK(verse.plain.size() <= text.size());
    FUZZ_CHECK(has_strongs_tags(text) == !verse.words.empty());
    if (!text.contains(u'{'))
        FUZZ_CHECK(verse.plain == text && verse.words.empty());
    qsizetype end = 0;
    for (const TaggedWord &word : verse.words) {
        FUZZ_CHECK(word.start >= end && word.length >= 0);
        FUZZ_CHECK(word.start + word.length <= verse.plain.size());
        FUZZ_CHECK(!word.numbers.empty());
        for (const StrongsNumber &number : word.numbers)
            FUZZ_CHECK(valid(number) && parse_strongs_number(number.key()) == number);
        end = word.start + word.length;
    }
    if (verse.words.empty())
        return std::nullopt;
    return verse.words.front().numbers.front();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    using namespace Qt::Literals::StringLiterals;
    if (size == 0)
        return 0;
    // The first byte picks the options, the rest is the file.
    const std::uint8_t choice = data[0];
    const QByteArray bytes = fuzz::input(data + 1, size - 1);
    VersionReadOptions options;
    options.shapes = choice & 1 ? AcceptedShapes::FlatOnly : AcceptedShapes::FlatOrNested;
    options.other_shape = choice & 2 ? OtherShape::Empty : OtherShape::Fail;
    options.skip_bom = choice & 4;
    if (choice & 8)
        options.nested_book_name = [](const QString &name) {
            return name.toUpper();
        };

    const LoadResult<VerseList> read = parse_version_json(bytes, u"Fuzz"_s, options);
    if (!read)
        return 0;

    // Looser options read the same list: skipping a byte-order mark, an empty list for another
    // shape, and (when the read found the flat shape rather than falling back) the nested shape.
    VersionReadOptions looser = options;
    looser.skip_bom = true;
    looser.other_shape = OtherShape::Empty;
    if (options.other_shape == OtherShape::Fail)
        looser.shapes = AcceptedShapes::FlatOrNested;
    const LoadResult<VerseList> loose = parse_version_json(bytes, u"Fuzz"_s, looser);
    FUZZ_CHECK(loose && same(*loose, *read));

    // What the importer writes for the list reads back as the same list, with every option.
    const QByteArray written = version_file_json(*read);
    const LoadResult<VerseList> again = parse_version_json(written, u"Fuzz"_s, {});
    FUZZ_CHECK(again && same(*again, *read));
    FUZZ_CHECK(version_file_json(*again) == written);

    std::optional<StrongsNumber> wanted;
    for (const Verse &verse : *read) {
        const std::optional<StrongsNumber> first = check_tags(verse.text);
        wanted = wanted ? wanted : first;
    }
    const StrongsSearchResult found =
        search_by_strongs(*read, u"Fuzz"_s, wanted.value_or(StrongsNumber{u'G', 26}));
    FUZZ_CHECK(!wanted || found.outcome != StrongsSearchResult::Outcome::NoNumbers);
    if (wanted)
        FUZZ_CHECK(found.outcome == StrongsSearchResult::Outcome::Found);
    for (const StrongsVerseMatch &match : found.verses) {
        FUZZ_CHECK(!match.hits.empty());
        for (const TaggedWord &word : match.hits)
            FUZZ_CHECK(word.start + word.length <= match.text.plain.size());
    }
    return 0;
}
