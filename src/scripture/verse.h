#pragma once

#include <QString>

#include <vector>

namespace orvane {

// One verse of a loaded version. A version is the list of its verses in file order.
struct Verse
{
    QString book_name;
    int chapter = 0;
    int verse = 0;
    QString text;
};

using VerseList = std::vector<Verse>;

} // namespace orvane
