#pragma once

#include "common/user_json.h"
#include "scripture/verse.h"

#include <QByteArray>

namespace orvane::test {

// A version file of the "verses" shape holding `verses`, for a test's application folder.
inline QByteArray version_json(const VerseList &verses)
{
    Json records = Json::array();
    for (const Verse &verse : verses)
        records.push_back({{"book_name", to_std(verse.book_name)},
                           {"chapter", verse.chapter},
                           {"verse", verse.verse},
                           {"text", to_std(verse.text)}});
    return dump_user_json(Json{{"verses", records}});
}

} // namespace orvane::test
