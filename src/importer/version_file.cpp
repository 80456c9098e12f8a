/*
 * Turns lists of verses, and the marks that go with them, into compact JSON documents held in
 * memory as UTF-8 bytes. Plain verse and title lists share one record builder and differ just in
 * the top-level member, while marks take a richer record with spans, titles and notes nested in
 * it. Records follow the order of the input; nothing here sorts them, merges them or writes to
 * disk.
 */
#include "importer/version_file.h"

#include "common/user_json.h"
#include "importer/note_references.h"

namespace orvane {

namespace {

QByteArray records_json(const VerseList &verses, const char *member)
{
    Json records = Json::array();
    for (const Verse &verse : verses) {
        records.push_back(Json{{"book_name", to_std(verse.book_name)},
                               {"chapter", verse.chapter},
                               {"verse", verse.verse},
                               {"text", to_std(verse.text)}});
    }
    const std::string text = Json{{member, std::move(records)}}.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

Json spans_json(const QList<MarkSpan> &spans)
{
    Json out = Json::array();
    for (const MarkSpan &span : spans)
        out.push_back(Json::array({span.start, span.end}));
    return out;
}

// Serves a verse, a title and a note alike, so the three carry spans under the same keys. An empty
// list adds no key, so a reader must take a missing key as no spans.
void add_spans(Json &record, const MarkSpans &spans)
{
    if (!spans.jesus.isEmpty())
        record["jesus"] = spans_json(spans.jesus);
    if (!spans.added.isEmpty())
        record["added"] = spans_json(spans.added);
    if (!spans.divine_name.isEmpty())
        record["divine_name"] = spans_json(spans.divine_name);
}

} // namespace

// Each element given becomes a record, even one without marks, so leaving such verses out rests
// with the caller. `unresolved` is handed on as it came and not reset here, so set it to zero
// before the call.
QByteArray marks_file_json(const std::vector<MarkedVerse> &verses, int *unresolved)
{
    Json records = Json::array();
    for (const MarkedVerse &verse : verses) {
        Json record{{"book_name", to_std(verse.book_name)},
                    {"chapter", verse.chapter},
                    {"verse", verse.verse}};
        const VerseMarks &marks = verse.marks;
        add_spans(record, marks.spans);
        if (!marks.titles.isEmpty()) {
            Json titles = Json::array();
            for (const VerseTitle &title : marks.titles) {
                Json item{{"at", title.at}, {"text", to_std(title.text)}};
                add_spans(item, title.spans);
                titles.push_back(std::move(item));
            }
            record["titles"] = std::move(titles);
        }
        if (!marks.notes.isEmpty()) {
            Json notes = Json::array();
            for (const VerseNote &note : marks.notes) {
                Json item{{"at", note.at}, {"text", to_std(note.text)}};
                add_spans(item, note.spans);
                QStringList references;
                for (const QString &target : note.targets) {
                    for (const QString &reference : resolve_note_target(target, unresolved)) {
                        // Two targets of one note may resolve to the same reference; the first
                        // keeps its place and later ones are dropped.
                        if (!references.contains(reference))
                            references.append(reference);
                    }
                }
                if (!references.isEmpty()) {
                    Json list = Json::array();
                    for (const QString &reference : references)
                        list.push_back(to_std(reference));
                    item["references"] = std::move(list);
                }
                if (note.cross_reference)
                    item["cross_reference"] = true;
                notes.push_back(std::move(item));
            }
            record["notes"] = std::move(notes);
        }
        records.push_back(std::move(record));
    }
    const std::string text = Json{{"marks", std::move(records)}}.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

QByteArray version_file_json(const VerseList &verses)
{
    return records_json(verses, "verses");
}

QByteArray titles_file_json(const VerseList &titles)
{
    return records_json(titles, "titles");
}

} // namespace orvane
