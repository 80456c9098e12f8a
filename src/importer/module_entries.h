#pragma once

#include <QByteArray>
#include <QString>

namespace orvane {

// An installed module as the SWORD library lists it.
struct ModuleInfo
{
    QString name;         // "engKJV2006eb"
    QString category;     // "Biblical Texts", "Commentaries", "Lexicons / Dictionaries", ...
    QString description;  // "King James Version"
    bool strongs = false; // its words carry Strong's numbers
};

// One verse-keyed entry of a Bible text or a commentary.
struct VerseEntry
{
    QString book; // OSIS identifier: "Gen", "1Sam"
    int chapter = 0;
    int verse = 0;
    QByteArray markup; // the entry's OSIS markup in UTF-8; empty for modules in other markups
    QString plain;     // for modules in other markups, SWORD's own plain rendering
};

// One entry of a dictionary, with its key ("00025", "LOVE") and its markup in UTF-8.
struct KeyedEntry
{
    QString key;
    QByteArray markup;
};

} // namespace orvane
