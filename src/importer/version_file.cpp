#include "importer/version_file.h"

#include "common/user_json.h"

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

} // namespace

QByteArray version_file_json(const VerseList &verses)
{
    return records_json(verses, "verses");
}

QByteArray titles_file_json(const VerseList &titles)
{
    return records_json(titles, "titles");
}

} // namespace orvane
