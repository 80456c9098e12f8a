/*
 * Turns the JSON marks file kept beside a version into display marks for the verses shown. Loading
 * finds the version's file, then the marks file next to it, parses that into records indexed by
 * book, chapter and verse, and keeps the result in a process-wide cache guarded by a mutex.
 * Parsing limits sizes and drops malformed members but knows no verse lengths, so offsets are
 * fitted to the text only when the source from study_mark_source() runs on a verse. That source
 * shares ownership of the parsed marks, which are not changed after parsing.
 */
#include "scripture/study_marks.h"

#include "common/app_paths.h"
#include "scripture/version_catalog.h"
#include "scripture/version_reader.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <algorithm>
#include <map>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

// Both parse() and find() build their keys here, as in "John 3:16", so the two always agree on the
// form. The book name is matched exactly, case included.
QString verse_key(const QString &book, int chapter, int verse)
{
    return u"%1 %2:%3"_s.arg(book).arg(chapter).arg(verse);
}

// A span the file gives as [start, end]; anything else is not one.
void read_spans(const QJsonValue &value, std::vector<StudySpan> &out)
{
    for (const QJsonValue &span : value.toArray()) {
        // The limit counts spans kept, not entries read, and applies to each kind separately
        // because every kind has its own vector.
        if (qsizetype(out.size()) >= MAX_MARKS_PER_VERSE)
            return;
        const QJsonArray pair = span.toArray();
        if (pair.size() != 2 || !pair[0].isDouble() || !pair[1].isDouble())
            continue;
        // Doubles from the file: out-of-range values are cut before they become integers.
        const double start = std::clamp(pair[0].toDouble(), 0.0, 1e9);
        const double end = std::clamp(pair[1].toDouble(), 0.0, 1e9);
        // Compared as doubles, before the fractions are dropped: [-3, 5] is kept as 0 to 5 and [9,
        // 4] is skipped, while [2.2, 2.8] passes and becomes the empty span 2 to 2, which
        // add_spans() later leaves out.
        if (end > start)
            out.push_back({qsizetype(start), qsizetype(end)});
    }
}

StudySpans read_span_kinds(const QJsonObject &object)
{
    StudySpans spans;
    read_spans(object[u"jesus"], spans.jesus);
    read_spans(object[u"added"], spans.added);
    read_spans(object[u"divine_name"], spans.divine_name);
    return spans;
}

// A title is shown on a line of its own inside its verse's paragraph: a break or control
// character in it would end that paragraph, so each becomes a space.
QString one_line(QString text)
{
    // Each character is replaced one for one, so the text keeps its length and the title's span
    // offsets still fit.
    for (QChar &c : text) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = u' ';
    }
    return text;
}

// A missing or non-numeric offset reads as 0, which places the title or note at the start of the
// verse.
qsizetype read_at(const QJsonValue &value)
{
    return qsizetype(std::clamp(value.toDouble(0), 0.0, 1e9));
}

// Marks of `spans` cut to `length`; a span that lies wholly beyond it shows nothing.
void add_spans(std::vector<TextMark> &marks,
               const std::vector<StudySpan> &spans,
               TextMark::Kind kind,
               qsizetype length)
{
    for (const StudySpan &span : spans) {
        // With a length of 10, a span 8 to 20 becomes a mark at 8 of length 2, while 12 to 20
        // collapses to 10 to 10 and is dropped.
        const qsizetype start = std::min(span.start, length);
        const qsizetype end = std::min(span.end, length);
        if (end > start)
            marks.push_back({kind, start, end - start, {}, {}, {}, {}});
    }
}

void add_span_kinds(std::vector<TextMark> &marks,
                    const StudySpans &spans,
                    const StudyDisplay &display,
                    qsizetype length)
{
    if (display.words_of_jesus)
        add_spans(marks, spans.jesus, TextMark::Kind::WordsOfJesus, length);
    if (display.added_words)
        add_spans(marks, spans.added, TextMark::Kind::Added, length);
    if (display.divine_name)
        add_spans(marks, spans.divine_name, TextMark::Kind::DivineName, length);
}

} // namespace

StudyMarks StudyMarks::parse(QByteArrayView json)
{
    StudyMarks marks;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(json.toByteArray(), &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return marks;
    const QJsonArray records = document.object()[u"marks"].toArray();
    for (const QJsonValue &value : records) {
        const QJsonObject record = value.toObject();
        const QJsonValue book = record[u"book_name"];
        if (!book.isString() || !record[u"chapter"].isDouble() || !record[u"verse"].isDouble())
            continue;
        VerseStudyMarks verse;
        verse.spans = read_span_kinds(record);
        for (const QJsonValue &title : record[u"titles"].toArray()) {
            if (qsizetype(verse.titles.size()) >= MAX_MARKS_PER_VERSE)
                break;
            if (!title[u"text"].isString())
                continue;
            // Spans are stored uncut even when the title text is shortened here;
            // study_mark_source() cuts them to the shortened text.
            verse.titles.push_back({read_at(title[u"at"]),
                                    one_line(title[u"text"].toString().left(MAX_NOTE_LENGTH)),
                                    read_span_kinds(title.toObject())});
        }
        for (const QJsonValue &note : record[u"notes"].toArray()) {
            if (qsizetype(verse.notes.size()) >= MAX_MARKS_PER_VERSE)
                break;
            if (!note[u"text"].isString())
                continue;
            // Unlike a title, a note keeps its line breaks.
            StudyNote read{read_at(note[u"at"]), note[u"text"].toString().left(MAX_NOTE_LENGTH),
                           {}};
            for (const QJsonValue &reference : note[u"references"].toArray()) {
                if (read.references.size() >= MAX_MARKS_PER_VERSE)
                    break;
                if (reference.isString() && !reference.toString().isEmpty())
                    read.references << reference.toString().left(200);
            }
            verse.notes.push_back(std::move(read));
        }
        const QString key =
            verse_key(book.toString(), record[u"chapter"].toInt(), record[u"verse"].toInt());
        // A verse named twice keeps its first record, as a version keeps its first verse.
        if (marks.index.contains(key))
            continue;
        // The index is taken before the append, so the current size is the position the new record
        // is about to get.
        marks.index.insert(key, qsizetype(marks.records.size()));
        marks.records.push_back(std::move(verse));
    }
    return marks;
}

const VerseStudyMarks *StudyMarks::find(const QString &book, int chapter, int verse) const
{
    const auto at = index.constFind(verse_key(book, chapter, verse));
    // The pointer leads into this object's records, so a caller must keep the StudyMarks alive
    // while using it.
    return at == index.cend() ? nullptr : &records[std::size_t(*at)];
}

QString study_marks_file_name(const QString &version)
{
    QString plain = version;
    // A tagged name in any case maps to its plain version; a name not in the table is used as
    // given.
    for (const auto &[untagged, tagged] : STRONGS_VERSIONS) {
        if (version.compare(tagged, Qt::CaseInsensitive) == 0)
            plain = untagged.toString();
    }
    return version_file_base(plain) + u"_marks.json"_s;
}

std::shared_ptr<const StudyMarks> StudyMarks::of_version(const QString &version,
                                                         const QString &directory)
{
    // One shared empty object stands for every "no marks" result, so callers get a non-null
    // pointer.
    static const auto none = std::make_shared<const StudyMarks>();
    VersionReadOptions options;
    options.directory = directory;
    const QString version_path = find_version_file(version, options);
    if (version_path.isEmpty())
        return none;
    const QString path =
        find_file_ci(QFileInfo(version_path).path(), study_marks_file_name(version));
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return none;

    struct Kept
    {
        QDateTime modified;
        qint64 size = 0;
        std::shared_ptr<const StudyMarks> marks;
    };
    static QMutex lock;
    static std::map<QString, Kept> kept;
    // Held through the read and the parse, so threads asking for the same file at once parse it a
    // single time; requests for other files wait as well.
    const QMutexLocker locker(&lock);
    Kept &entry = kept[info.absoluteFilePath()];
    // A newly created entry has null marks and so falls through to the read.
    if (entry.marks && entry.modified == info.lastModified() && entry.size == info.size())
        return entry.marks;
    // Storing the empty marks first means a file that is too large or cannot be opened is
    // remembered as having none, and is not tried again until its time or size changes. Callers
    // still holding the earlier marks keep them through their own shared pointer.
    entry = {info.lastModified(), info.size(), none};
    QFile file(path);
    if (info.size() <= MAX_STUDY_MARKS_FILE_SIZE && file.open(QIODevice::ReadOnly))
        entry.marks = std::make_shared<const StudyMarks>(parse(file.readAll()));
    return entry.marks;
}

MarkSource study_mark_source(std::shared_ptr<const StudyMarks> marks, StudyDisplay display)
{
    if (!marks || marks->size() == 0 || !display.any())
        return {};
    // The display choice is copied in, so a change of what is shown needs a new source.
    return [marks = std::move(marks), display](const Verse &verse, MarkedVerse &shown) {
        const VerseStudyMarks *found = marks->find(verse.book_name, verse.chapter, verse.verse);
        if (!found)
            return;
        const qsizetype length = shown.text.size();
        add_span_kinds(shown.marks, found->spans, display, length);
        if (display.titles) {
            for (const StudyTitle &title : found->titles) {
                // A title takes up no verse text, hence length 0. In a verse of 40 units, an
                // offset of 500 becomes 40, which puts the title after the verse.
                TextMark mark{TextMark::Kind::Title, std::min(title.at, length), 0, {}, title.text,
                              {}, {}};
                // Inner marks count from the start of the title's text, so they are cut to its
                // length and not the verse's.
                add_span_kinds(mark.inner, title.spans, display, title.text.size());
                shown.marks.push_back(std::move(mark));
            }
        }
        if (display.notes) {
            for (const StudyNote &note : found->notes)
                shown.marks.push_back({TextMark::Kind::NoteMarker, std::min(note.at, length), 0,
                                       {}, note.text, note.references, {}});
        }
    };
}

} // namespace orvane
