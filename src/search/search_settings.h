#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// What the search window keeps between runs: the versions chosen and the latest queries. It is
// kept apart from the index, which is derived and may be deleted at any time.
inline constexpr QStringView SEARCH_SETTINGS_FILE = u"search_all.json";
inline constexpr int SEARCH_HISTORY_SIZE = 20;

struct SearchSettings
{
    QStringList versions; // empty: every installed version
    QStringList history;  // the latest query first, at most SEARCH_HISTORY_SIZE
};

// A missing, unreadable or malformed file gives the defaults; entries of the wrong type are
// skipped rather than failing the whole file.
SearchSettings read_search_settings(const QString &path);
// Written whole and atomically; the error text, or an empty string.
QString write_search_settings(const QString &path, const SearchSettings &settings);

// `history` with `query` at its front, an earlier copy of it removed, cut to the history's size.
// A blank query changes nothing.
QStringList remembered(QStringList history, const QString &query);

} // namespace orvane
