// The reference works' data files, picked by the first byte: the term lists of the concordance
// and subject index, the topical Bible's topics, the named-entry files (dictionary, trivia),
// the visual guide's list and the commentary pages. Any bytes give a result or a refusal; the
// lists read keep their promises (code-point order, every filter result taken from the list).

#include "fuzz_support.h"
#include "reference/commentary_pages.h"
#include "reference/named_entries.h"
#include "reference/term_list.h"
#include "reference/topical_topics.h"
#include "reference/visual_guide_data.h"

#include <QDir>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    using namespace Qt::Literals::StringLiterals;
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzz::input(data + 1, size - 1);
    switch (data[0] % 5) {
    case 0: {
        const TermFile file = parse_term_file(bytes);
        if (file.status != TermFile::Status::Ok)
            return 0;
        const QStringList sorted = sort_terms(file.terms, u"A-Z"_s);
        FUZZ_CHECK(sorted.size() == file.terms.size());
        for (qsizetype i = 1; i < sorted.size(); ++i)
            FUZZ_CHECK(!code_point_less(sorted[i], sorted[i - 1]));
        for (const QString &term : file.terms.mid(0, 4)) {
            for (const QString &found : search_terms(file.terms, term))
                FUZZ_CHECK(file.terms.contains(found));
            (void)split_term_alternatives(term);
        }
        break;
    }
    case 1:
        (void)parse_topic_file(bytes);
        break;
    case 2: {
        const NamedEntryFile file = parse_named_entries(bytes, "entry", "verse");
        if (!file.ok())
            return 0;
        const NamedEntryIndex index(file.entries);
        for (const NamedEntry &entry : file.entries)
            FUZZ_CHECK(index.by_name.contains(entry.name));
        for (const QString &name : filter_names(index.names, index.names.value(0)))
            FUZZ_CHECK(index.names.contains(name));
        break;
    }
    case 3: {
        const GuideData guide = parse_visual_guide(bytes, QDir::tempPath());
        FUZZ_CHECK(guide.items.has_value() || !guide.error.isEmpty());
        break;
    }
    case 4:
        (void)parse_html(decode_commentary_page(bytes));
        (void)commentary_font_size(bytes);
        break;
    }
    return 0;
}
