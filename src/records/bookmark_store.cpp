#include "records/bookmark_store.h"

#include "common/app_paths.h"
#include "common/safe_file.h"
#include "records/record_file.h"

#include <tuple>

namespace orvane {

namespace {

auto fields(const Bookmark &b)
{
    return std::tie(b.reference, b.tags, b.note, b.created);
}

Json new_object(const Bookmark &b)
{
    Json object = Json::object();
    object["reference"] = to_std(b.reference);
    object["tags"] = to_std(b.tags);
    object["note"] = to_std(b.note);
    object["created"] = to_std(b.created);
    return object;
}

// Collects the references while the parser runs, without building the document: this runs at
// every display. Only the "reference" members of objects directly inside the top-level array
// count; when a member repeats, the last one wins, as it does when the file is read whole.
class ReferenceCollector : public nlohmann::json_sax<Json>
{
public:
    QSet<QString> refs;

    bool null() override { return scalar(); }
    bool boolean(bool) override { return scalar(); }
    bool number_integer(number_integer_t) override { return scalar(); }
    bool number_unsigned(number_unsigned_t) override { return scalar(); }
    bool number_float(number_float_t, const string_t &) override { return scalar(); }
    bool binary(binary_t &) override { return scalar(); }

    bool string(string_t &value) override
    {
        if (depth == 0)
            return false;
        if (depth == 2 && at_reference) {
            reference = value;
            has_reference = true;
            at_reference = false;
        }
        return true;
    }

    bool start_object(std::size_t) override
    {
        if (depth == 0)
            return false;
        if (depth == 1)
            has_reference = false;
        else if (depth == 2)
            scalar();
        ++depth;
        return true;
    }

    bool key(string_t &name) override
    {
        if (depth == 2)
            at_reference = name == "reference";
        return true;
    }

    bool end_object() override
    {
        --depth;
        if (depth == 1 && has_reference && !reference.empty())
            refs.insert(to_qstring(reference));
        return true;
    }

    bool start_array(std::size_t) override
    {
        if (depth == 2)
            scalar();
        ++depth;
        return true;
    }

    bool end_array() override
    {
        --depth;
        return true;
    }

    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    // Any value other than a text under "reference" leaves the record without one.
    bool scalar()
    {
        if (depth == 0)
            return false;
        if (depth == 2 && at_reference) {
            has_reference = false;
            at_reference = false;
        }
        return true;
    }

    int depth = 0;
    bool at_reference = false;
    bool has_reference = false;
    std::string reference;
};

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
    if (!source.is_object()) {
        if (!source.is_null() && fields(*this) == fields(from_json(source)))
            return source;
        return new_object(*this);
    }
    Json object = source;
    update_text_member(object, "reference", reference);
    update_text_member(object, "tags", tags);
    update_text_member(object, "note", note);
    update_text_member(object, "created", created);
    return object;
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
    b.source = new_object(b);
    return b;
}

QString bookmarks_file_name()
{
    return QStringLiteral("bookmarks.json");
}

QSet<QString> bookmark_refs_from_json(QByteArrayView bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes = bytes.sliced(3);
    ReferenceCollector collector;
    if (!Json::sax_parse(bytes.begin(), bytes.end(), &collector))
        return {};
    return std::move(collector.refs);
}

QSet<QString> get_bookmark_refs()
{
    const UserFile file = read_user_file(app_file(bookmarks_file_name()));
    if (file.status != UserFileStatus::Ok)
        return {};
    return bookmark_refs_from_json(file.bytes);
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
    return modify_bookmarks([&](std::vector<Bookmark> &bookmarks) {
        QSet<QString> present;
        for (const Bookmark &b : bookmarks)
            present.insert(b.reference);
        int added = 0;
        for (const QString &reference : references) {
            if (reference.isEmpty() || present.contains(reference))
                continue;
            bookmarks.push_back(make_bookmark(reference, {}, {}, now));
            present.insert(reference);
            ++added;
        }
        return added;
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
