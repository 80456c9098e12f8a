// The Strong's Greek and Hebrew files, picked by the first byte: any bytes give a lexicon or a
// refusal with its reason, and a lexicon keeps its promises (every listed label finds its entry,
// an empty search keeps every label, a search only finds labels of the map, a sort only reorders
// them by their numbers), whether read from bytes or through the capped file reader.

#include "fuzz_support.h"
#include "reference/lexicon_data.h"

#include <QSet>

#include <random>

namespace {

using namespace orvane;

template<typename Lexicon> void check_sorted(const Lexicon &lexicon)
{
    std::mt19937 random(7);
    const QStringList &labels = lexicon.entries().labels();
    for (const SortOrder order : {SortOrder::Ascending, SortOrder::Descending, SortOrder::Random}) {
        const std::optional<QStringList> sorted = sort_labels(labels, order, random);
        if (!sorted) {
            FUZZ_CHECK(order != SortOrder::Random);
            continue;
        }
        QStringList a = *sorted, b = labels;
        a.sort();
        b.sort();
        FUZZ_CHECK(a == b);
        if (order == SortOrder::Random)
            continue;
        for (qsizetype i = 1; i < sorted->size(); ++i) {
            const qint64 before = *label_number(sorted->at(i - 1));
            const qint64 after = *label_number(sorted->at(i));
            FUZZ_CHECK(order == SortOrder::Ascending ? before <= after : before >= after);
        }
    }
}

template<typename Lexicon> void check(const LexiconFile<Lexicon> &file, const QString &probe)
{
    if (!file.lexicon) {
        FUZZ_CHECK(!file.error.isEmpty());
        return;
    }
    const Lexicon &lexicon = *file.lexicon;
    const QStringList &labels = lexicon.entries().labels();
    FUZZ_CHECK(QSet<QString>(labels.cbegin(), labels.cend()).size() == labels.size());
    for (const QString &label : lexicon.loaded_labels())
        FUZZ_CHECK(lexicon.find(label) != nullptr && labels.contains(label));
    FUZZ_CHECK(lexicon.loaded_labels().size() >= labels.size());
    FUZZ_CHECK(lexicon.search(QString()) == labels);
    for (const QString &found : lexicon.search(probe))
        FUZZ_CHECK(labels.contains(found));
    check_sorted(lexicon);
    for (const auto &entry : lexicon.entries().entries())
        (void)Lexicon::entry_lines(entry);
}

// The bytes parsed, and read again as the file `name` through the capped reader.
template<typename Lexicon>
void run(const QByteArray &bytes, const QString &name, const QString &probe)
{
    const LexiconFile<Lexicon> parsed = Lexicon::parse(bytes);
    check(parsed, probe);
    const fuzz::AppDir &dir = fuzz::app_dir();
    dir.write(name, bytes);
    const LexiconFile<Lexicon> read = Lexicon::read(dir.file(name));
    FUZZ_CHECK(read.lexicon.has_value() == parsed.lexicon.has_value());
    if (read.lexicon)
        FUZZ_CHECK(read.lexicon->loaded_labels() == parsed.lexicon->loaded_labels());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Qt::Literals::StringLiterals;
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzz::input(data + 1, size - 1);
    // A piece of the input as the search text, so searches meet the file's own words.
    const QString probe = QString::fromUtf8(bytes.mid(bytes.size() / 2, 3));
    if (data[0] % 2 == 0) {
        run<GreekLexicon>(bytes, u"bible_strongsgreek.xml"_s, probe);
        (void)clean_translit(probe);
    } else {
        run<HebrewLexicon>(bytes, u"bible_strongshebrew.xml"_s, probe);
    }
    return 0;
}
