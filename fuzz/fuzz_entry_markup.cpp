// The importer's entry markup: any entry gives verse text in the program's form (single spaces,
// no pilcrow, no byte-order mark, something visible or nothing), the text with Strong's numbers
// is the same text with the numbers added, every mark lies within the text it marks, and the
// HTML rendering never fails.

#include "fuzz_support.h"
#include "importer/markup.h"

#include <QRegularExpression>

namespace {

void check_spans(const orvane::MarkSpans &spans, const QString &text)
{
    for (const auto *list : {&spans.jesus, &spans.added, &spans.divine_name}) {
        for (const orvane::MarkSpan &span : *list)
            FUZZ_CHECK(0 <= span.start && span.start <= span.end && span.end <= text.size());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace orvane;
    const QByteArray bytes = fuzz::input(data, size);
    pugi::xml_document doc;
    if (!parse_entry_markup(bytes, doc))
        return 0;
    const VerseTexts texts = verse_texts(doc.first_child());
    for (const QString &text : {texts.plain, texts.with_strongs}) {
        FUZZ_CHECK(text == clean_text(text));
        FUZZ_CHECK(!text.contains(QChar(0xFEFF)) && !text.contains(QChar(0x00B6)));
        FUZZ_CHECK(!text.startsWith(u' ') && !text.endsWith(u' ') && !text.contains(u"  "));
    }
    check_spans(texts.marks.spans, texts.plain);
    for (const VerseTitle &title : texts.marks.titles) {
        FUZZ_CHECK(0 <= title.at && title.at <= texts.plain.size() && !title.text.isEmpty());
        check_spans(title.spans, title.text);
    }
    for (const VerseNote &note : texts.marks.notes) {
        FUZZ_CHECK(0 <= note.at && note.at <= texts.plain.size());
        FUZZ_CHECK(note.text == clean_text(note.text));
        check_spans(note.spans, note.text);
    }
    static const QRegularExpression numbers(QStringLiteral(R"(\{[GH][0-9]+\})"));
    QString without = texts.with_strongs;
    without.remove(numbers);
    QString plain = texts.plain;
    plain.remove(numbers);
    FUZZ_CHECK(clean_text(without) == clean_text(plain));
    FUZZ_CHECK(markup_text(doc.first_child()) == clean_text(markup_text(doc.first_child())));
    (void)markup_html(entry_element(doc));
    return 0;
}
