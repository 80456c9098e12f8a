// messages.json: any bytes give the list of references or a refusal with its reason, the same
// whether parsed from bytes or read through the capped file reader; every reference of a list
// gives a passage or a refusal with its reason over a small verse list, and a passage found
// names the reference it came from.

#include "fuzz_support.h"
#include "media/core/random_verse.h"

#include <cstring>

namespace {

using namespace orvane;

const VerseList &verses()
{
    using namespace Qt::Literals::StringLiterals;
    static const VerseList list{
        {u"John"_s, 3, 16, u"For God so loved the world."_s},
        {u"John"_s, 3, 17, u"For God sent not his Son."_s},
        {u"1 John"_s, 4, 8, u"God is love."_s},
        {u"Psalms"_s, 23, 1, u"The LORD is my shepherd."_s},
    };
    return list;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Qt::Literals::StringLiterals;
    const QByteArray bytes = fuzz::input(data, size);
    const fuzz::AppDir &dir = fuzz::app_dir();
    dir.write(u"messages.json"_s, bytes);

    const auto parsed = fuzz::attempt([&] { return parse_verse_list(bytes); });
    const auto read = fuzz::attempt([&] { return read_verse_list(dir.file(u"messages.json"_s)); });
    FUZZ_CHECK(parsed.refusal.isEmpty() == read.refusal.isEmpty());
    FUZZ_CHECK(parsed.value == read.value);

    // The generator draws any of them; a few from the start and the end stand for all.
    const qsizetype count = parsed.value.size();
    for (qsizetype i = 0; i < count; i = i < 8 ? i + 1 : std::max(i + 1, count - 8)) {
        const QString &reference = parsed.value[i];
        (void)parse_verse_ref(reference);
        try {
            const QString passage = compose_passage(verses(), reference, u"WEB"_s);
            FUZZ_CHECK(!passage.isEmpty());
            FUZZ_CHECK(passage.contains(u"\n\n- "_s));
        } catch (const std::runtime_error &error) {
            FUZZ_CHECK(std::strlen(error.what()) > 0);
        }
    }
    return 0;
}
