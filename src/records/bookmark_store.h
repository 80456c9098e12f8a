#pragma once

#include "common/user_json.h"
#include "records/store_result.h"

#include <QByteArrayView>
#include <QDateTime>
#include <QSet>
#include <QStringList>

#include <functional>
#include <vector>

namespace orvane {

// One entry of bookmarks.json. A missing member, or one that is not a text, reads as "".
struct Bookmark
{
    QString reference;
    QString tags;
    QString note;
    QString created; // local date-time as stored; edits never change it

    // The value as read from the file. Members the program does not know, members of another
    // type and entries that are not objects at all are written back exactly as they were, so a
    // rewrite by one window never loses what another version of the program stored.
    // Records made by the program have none, and get every member in the stored order.
    Json source = Json(Json::value_t::discarded);

    static Bookmark from_json(const Json &value);
    Json to_json() const;
    void put_members(Json &object, bool all) const; // see record_to_json()

    // Equal in every member, as the manager's delete compares them.
    bool operator==(const Bookmark &other) const { return to_json() == other.to_json(); }
};

// A new bookmark as the context-menu actions and the manager make it.
Bookmark make_bookmark(const QString &reference,
                       const QString &tags = {},
                       const QString &note = {},
                       const QDateTime &now = QDateTime::currentDateTime());

QString bookmarks_file_name(); // "bookmarks.json"

// The non-empty "reference" texts of bookmarks.json, read afresh on every call. A missing,
// unreadable or unparsable file gives an empty set.
QSet<QString> get_bookmark_refs();
QSet<QString> bookmark_refs_from_json(QByteArrayView bytes);

// The whole file in stored order; empty when it is missing, unreadable or unparsable.
std::vector<Bookmark> read_bookmarks();

// The bytes every writer produces for this list.
QByteArray bookmarks_to_json(const std::vector<Bookmark> &bookmarks);

// Re-reads the file, applies `change` (which returns its count) and writes the list back whole.
// See modify_json_array_file() for missing, unparsable and unreadable files.
StoreResult modify_bookmarks(const std::function<int(std::vector<Bookmark> &)> &change);

// Appends, in order, a bookmark for each reference that no bookmark has yet (exact,
// case-sensitive); count = bookmarks added. The file is written even when none was added.
StoreResult add_bookmarks(const QStringList &references,
                          const QDateTime &now = QDateTime::currentDateTime());

// Removes every bookmark whose reference equals one of `references`; count = bookmarks removed.
StoreResult remove_bookmarks(const QStringList &references);

} // namespace orvane
