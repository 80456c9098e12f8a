/*
 * Composes the text shown for a Bible reference and supplies what goes with it: the list of
 * references, the stored version and font size, and a background picture. A reference leaves
 * parse_verse_list() as plain text, and compose_passage() splits it, gathers the matching verses
 * and adds a source line. Malformed references and unusable lists throw, while settings that
 * cannot be read fall back to defaults and report through an error text.
 */
#include "media/core/random_verse.h"

#include "common/safe_file.h"
#include "common/user_json.h"
#include "common/xml_read.h"
#include "scripture/version_catalog.h"

#include <QDir>
#include <QHash>

#include <limits>
#include <stdexcept>

namespace orvane {

namespace {

std::runtime_error failure(const QString &text)
{
    return std::runtime_error(text.toStdString());
}

// A verse number as written; a number beyond int is kept as the largest int, which no verse has.
int verse_number(const QString &text)
{
    bool digits = !text.isEmpty();
    // isDigit() also accepts the digits of other scripts, so the test against 128 narrows it to 0
    // to 9; a sign or a blank fails as well.
    for (QChar c : text)
        digits = digits && c.isDigit() && c.unicode() < 128;
    if (!digits)
        throw failure(QStringLiteral("'%1' is not a number").arg(text));
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok || value > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return int(value);
}

} // namespace

// "1 John 3:16" gives "1 John" and "3:16". split() returns at least one piece even for an empty
// text, so takeLast() has something to take.
std::pair<QString, QString> parse_verse_ref(const QString &reference)
{
    QStringList pieces = reference.split(u' ');
    const QString last = pieces.takeLast();
    return {pieces.join(u' '), last};
}

// The book is compared by its ending, so a record whose name has more in front also fits, and list
// order decides between several.
QString get_passage_text(const VerseList &verses, const QString &book, int chapter, int verse)
{
    for (const Verse &v : verses) {
        if (v.chapter == chapter && v.verse == verse && v.book_name.endsWith(book))
            return v.text;
    }
    return PASSAGE_NOT_FOUND.toString();
}

QString compose_passage(const VerseList &verses, const QString &reference, const QString &version)
{
    const auto [book, chapter_and_verse] = parse_verse_ref(reference);
    // An empty reference from parse_verse_list() ends here, since it has no colon.
    const qsizetype colon = chapter_and_verse.indexOf(u':');
    if (colon < 0)
        throw failure(QStringLiteral("no chapter and verse in '%1'").arg(reference));
    const int chapter = verse_number(chapter_and_verse.left(colon));
    const QString verse_part = chapter_and_verse.mid(colon + 1);
    int first = 0;
    int last = 0;
    const qsizetype hyphen = verse_part.indexOf(u'-');
    if (hyphen >= 0) {
        first = verse_number(verse_part.left(hyphen));
        last = verse_number(verse_part.mid(hyphen + 1));
    } else {
        first = last = verse_number(verse_part);
    }

    // One pass collects, for each verse number of the chapter, the first record that
    // get_passage_text() would find; the range then stops at the highest number there is.
    QHash<int, const QString *> first_text;
    int highest = 0;
    for (const Verse &v : verses) {
        // A range written backwards, such as 16-14, lets no record through and so leads to the
        // not-found text.
        if (v.chapter != chapter || v.verse < first || v.verse > last ||
            !v.book_name.endsWith(book))
            continue;
        // The stored pointers lead into verses, which does not change while they are in use.
        if (!first_text.contains(v.verse))
            first_text.insert(v.verse, &v.text);
        highest = std::max(highest, v.verse);
    }
    QString text;
    // Without the cap, a range like 16-99999999999 would count up to the largest int. Numbers that
    // have no record are passed over.
    for (int verse = first; verse <= std::min(last, highest); ++verse) {
        if (const QString *found = first_text.value(verse))
            text += *found + u' ';
    }
    text = text.trimmed();
    // The source line repeats the range as written, even where the verses ended earlier.
    const QString source = QStringLiteral("- ") + book + u' ' + chapter_and_verse;
    if (text.isEmpty())
        return QStringLiteral("Verse not found in ") + version + QStringLiteral("\n\n") + source;
    return text + QStringLiteral("\n\n") + source;
}

QStringList parse_verse_list(const QByteArray &json)
{
    QString error;
    const std::optional<Json> value = parse_json(json, &error);
    if (!value)
        throw failure(error);
    if (!value->is_array())
        throw failure(QStringLiteral("messages.json does not hold a list"));
    QStringList references;
    references.reserve(qsizetype(value->size()));
    // An entry without a reference keeps its place as an empty string, so positions in the result
    // match the file.
    for (const Json &entry : *value)
        references.append(entry.is_object() ? json_string(entry, "verse") : QString());
    return references;
}

QStringList read_verse_list(const QString &path)
{
    QByteArray bytes;
    if (const QString error = read_data_file(path, MAX_VERSE_LIST_SIZE, bytes); !error.isEmpty())
        throw failure(error);
    return parse_verse_list(bytes);
}

RandomSettings load_random_settings(const QString &path, QString *error)
{
    RandomSettings settings;
    const UserJsonFile file = read_user_json_file(path, JsonTop::Object);
    if (file.status == UserFileStatus::Missing)
        return settings;
    if (file.status != UserFileStatus::Ok) {
        if (error)
            *error = file.error;
        return settings;
    }
    const QString version = json_string(file.value, "version");
    if (reader_versions().contains(version))
        settings.version = version;
    const auto size = file.value.find("font_size");
    if (size != file.value.end() && size->is_number_integer()) {
        // Read as long long first, so that 3000000000 is seen to be out of range and leaves the
        // default in place, where a direct read as int would narrow it.
        const auto value = size->get<long long>();
        if (value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max())
            settings.font_size = int(value);
    }
    return settings;
}

RewriteResult save_random_settings(const QString &path, const RandomSettings &settings)
{
    // Built new from the two settings; other members of an existing file are not merged in.
    Json object = Json::object();
    object["version"] = to_std(settings.version);
    object["font_size"] = settings.font_size;
    // As every user file: one that cannot be parsed is kept aside, one that cannot be read is
    // left alone.
    const UserJsonFile existing = read_user_json_file(path, JsonTop::Object);
    return rewrite_user_file(path, existing.status, existing.error, dump_user_json(object));
}

QStringList list_wallpapers(const QString &directory)
{
    QStringList pictures;
    const QStringList names =
        QDir(directory).entryList(QDir::Files | QDir::Readable, QDir::Unsorted);
    for (const QString &name : names) {
        const QString lower = name.toLower();
        if (lower.startsWith(u"bg_") && (lower.endsWith(u".jpg") || lower.endsWith(u".jpeg")))
            pictures.append(QDir(directory).filePath(name));
    }
    return pictures;
}

int choose_wallpaper(int count, int last, QRandomGenerator &random)
{
    if (count <= 0)
        return -1;
    if (count == 1)
        return 0;
    // Drawing among the others directly is the same as drawing again until it differs.
    if (last < 0 || last >= count)
        return random.bounded(count);
    // With 4 pictures and last at 1, the draw gives 0, 1 or 2, which becomes 0, 2 or 3, so the
    // others stay equally likely.
    const int pick = random.bounded(count - 1);
    return pick >= last ? pick + 1 : pick;
}

QImage cover_scaled(const QImage &picture, QSize area)
{
    if (picture.isNull())
        return {};
    // For an area of 800 by 600, a 1000 by 1000 picture becomes 800 by 800, and 100 rows are then
    // cut off at the top and at the bottom.
    const QImage scaled =
        picture.scaled(area, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
    const int x = (scaled.width() - area.width()) / 2;
    const int y = (scaled.height() - area.height()) / 2;
    return scaled.copy(x, y, area.width(), area.height());
}

} // namespace orvane
