#include "importer/version_file.h"

#include "common/user_json.h"

namespace orvane {

QByteArray version_file_json(const VerseList &verses)
{
    Json records = Json::array();
    for (const Verse &verse : verses) {
        records.push_back(Json{{"book_name", to_std(verse.book_name)},
                               {"chapter", verse.chapter},
                               {"verse", verse.verse},
                               {"text", to_std(verse.text)}});
    }
    const std::string text = Json{{"verses", std::move(records)}}.dump();
    return QByteArray(text.data(), qsizetype(text.size()));
}

} // namespace orvane
