#pragma once

#include "common/user_json.h"
#include "scripture/version_catalog.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <utility>
#include <vector>

namespace orvane::test {

// Chapters per book in the King James order, 1,189 in all.
constexpr std::array<int, 66> kjv_chapters = {
    50, 40, 27, 36, 34, 24, 21, 4, 31, 24, 22, 25, 29, 36, 10, 13, 10, 42, 150, 31, 12, 8,
    66, 52, 5,  48, 12, 14, 3,  9, 1,  4,  7,  3,  3,  3,  2,  14, 4,  28, 16,  24, 21, 28,
    16, 16, 13, 6,  6,  4,  4,  5, 3,  6,  4,  3,  1,  13, 5,  5,  3,  5,  1,   1,  1,  22};

// A flat version file with one verse per chapter; `books` gives the names and chapter counts.
inline QByteArray version_file(const std::vector<std::pair<QString, int>> &books)
{
    Json verses = Json::array();
    for (const auto &[book, chapters] : books) {
        for (int chapter = 1; chapter <= chapters; ++chapter)
            verses.push_back(
                {{"book_name", to_std(book)}, {"chapter", chapter}, {"verse", 1}, {"text", "x"}});
    }
    return dump_user_json(Json{{"verses", verses}});
}

inline std::vector<std::pair<QString, int>> kjv_books()
{
    std::vector<std::pair<QString, int>> books;
    for (size_t i = 0; i < BOOK_ORDER.size(); ++i)
        books.emplace_back(BOOK_ORDER[i].toString(), kjv_chapters[i]);
    return books;
}

} // namespace orvane::test
