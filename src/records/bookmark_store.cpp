#include "records/bookmark_store.h"

#include "common/app_paths.h"
#include "common/safe_file.h"
#include "records/record_file.h"

#include <QFile>

#include <cstring>
#include <new>

#include <simdjson.h>

namespace orvane {

namespace {

// The whole-document reader decides whenever the fast one declines (damaged files, numbers
// beyond 64 bits), so both always agree on what a file holds.
QSet<QString> refs_from_document(QByteArrayView bytes)
{
    QSet<QString> refs;
    const std::optional<Json> value = parse_json(bytes);
    if (!value || !value->is_array())
        return refs;
    for (const Json &item : *value) {
        const QString reference = json_string(item, "reference");
        if (!reference.isEmpty())
            refs.insert(reference);
    }
    return refs;
}

simdjson::dom::parser &fast_parser()
{
    // One parser per thread keeps its buffers from one display to the next. Its depth limit is
    // the user files' own, so a file too deep for the store is no bookmark set here either.
    thread_local simdjson::dom::parser parser = [] {
        simdjson::dom::parser made;
        if (made.allocate(64 * 1024, MAX_USER_JSON_DEPTH))
            throw std::bad_alloc();
        return made;
    }();
    return parser;
}

// `bytes` must be followed by simdjson::SIMDJSON_PADDING readable bytes.
QSet<QString> refs_from_padded(QByteArrayView bytes)
{
    const std::optional<QByteArrayView> content = skip_byte_order_mark(bytes);
    if (!content)
        return {};
    simdjson::dom::element document;
    if (fast_parser().parse(content->data(), std::size_t(content->size()), false).get(document))
        return refs_from_document(bytes);

    QSet<QString> refs;
    simdjson::dom::array records;
    if (document.get_array().get(records))
        return refs;
    refs.reserve(qsizetype(records.size()));
    for (const simdjson::dom::element record : records) {
        simdjson::dom::object members;
        if (record.get_object().get(members))
            continue;
        // A repeated member: the last one counts, as in the whole-document reader.
        std::string_view reference;
        for (const simdjson::dom::key_value_pair member : members) {
            if (member.key == "reference" && member.value.get_string().get(reference))
                reference = {};
        }
        if (!reference.empty())
            refs.insert(QString::fromUtf8(reference.data(), qsizetype(reference.size())));
    }
    return refs;
}

} // namespace

Bookmark Bookmark::from_json(const Json &value)
{
    Bookmark b;
    b.reference = json_string(value, "reference");
    b.tags = json_string(value, "tags");
    b.note = json_string(value, "note");
    b.created = json_string(value, "created");
    b.source = value;
    return b;
}

Json Bookmark::to_json() const
{
    return record_to_json(*this);
}

void Bookmark::put_members(Json &object, bool all) const
{
    put_text_member(object, "reference", reference, all);
    put_text_member(object, "tags", tags, all);
    put_text_member(object, "note", note, all);
    put_text_member(object, "created", created, all);
}

Bookmark make_bookmark(const QString &reference,
                       const QString &tags,
                       const QString &note,
                       const QDateTime &now)
{
    Bookmark b;
    b.reference = reference;
    b.tags = tags;
    b.note = note;
    b.created = iso_datetime(now);
    return b;
}

QString bookmarks_file_name()
{
    return QStringLiteral("bookmarks.json");
}

QSet<QString> bookmark_refs_from_json(QByteArrayView bytes)
{
    const simdjson::padded_string padded(bytes.data(), std::size_t(bytes.size()));
    return refs_from_padded(QByteArrayView(padded.data(), qsizetype(padded.size())));
}

QSet<QString> get_bookmark_refs()
{
    // Read straight into a padded buffer: this runs at every display. The buffer is kept, like
    // the parser, so that no display allocates and frees a block of the file's size; a fresh one
    // each time would also make the allocator merge the small blocks of the last set read.
    QFile file(app_file(bookmarks_file_name()));
    if (open_user_file(file, nullptr) != UserFileStatus::Ok)
        return {};
    const qint64 size = file.size();
    thread_local QByteArray buffer;
    buffer.resize(size + qint64(simdjson::SIMDJSON_PADDING));
    if (file.read(buffer.data(), size) != size)
        return {};
    std::memset(buffer.data() + size, 0, simdjson::SIMDJSON_PADDING);
    return refs_from_padded(QByteArrayView(buffer.constData(), size));
}

std::vector<Bookmark> read_bookmarks()
{
    return records_from_json<Bookmark>(read_json_array_file(bookmarks_file_name()).array);
}

QByteArray bookmarks_to_json(const std::vector<Bookmark> &bookmarks)
{
    return dump_user_json(records_to_json(bookmarks));
}

StoreResult modify_bookmarks(const std::function<int(std::vector<Bookmark> &)> &change)
{
    return modify_record_file<Bookmark>(bookmarks_file_name(), change);
}

StoreResult add_bookmarks(const QStringList &references, const QDateTime &now)
{
    std::vector<Bookmark> candidates;
    for (const QString &reference : references) {
        if (!reference.isEmpty())
            candidates.push_back(make_bookmark(reference, {}, {}, now));
    }
    return modify_bookmarks([&](std::vector<Bookmark> &bookmarks) {
        return append_new_references(bookmarks, candidates);
    });
}

StoreResult remove_bookmarks(const QStringList &references)
{
    QSet<QString> doomed(references.begin(), references.end());
    // An empty text is no reference; it must not match entries that lack one.
    doomed.remove(QString());
    return modify_bookmarks([&](std::vector<Bookmark> &bookmarks) {
        const auto removed = std::erase_if(
            bookmarks, [&](const Bookmark &b) { return doomed.contains(b.reference); });
        return int(removed);
    });
}

} // namespace orvane
