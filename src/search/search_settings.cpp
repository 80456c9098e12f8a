/*
 * Loads and saves the search window's choices as a JSON object of two string arrays, and updates
 * the query history. Reading answers bad input with defaults and no report, while writing hands
 * back the error text. remembered works on a copy and saves nothing.
 */
#include "search/search_settings.h"

#include "common/safe_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace orvane {

namespace {

// A value that is no array reads as an empty one, so a missing key simply gives an empty list.
QStringList strings_of(const QJsonValue &value, qsizetype at_most)
{
    QStringList strings;
    for (const QJsonValue &item : value.toArray()) {
        if (item.isString() && !item.toString().isEmpty() && strings.size() < at_most)
            strings.append(item.toString());
    }
    return strings;
}

} // namespace

SearchSettings read_search_settings(const QString &path)
{
    SearchSettings settings;
    QFile file(path);
    // Nobody's settings run to megabytes: anything larger is not ours.
    if (!file.open(QIODevice::ReadOnly) || file.size() > 1 << 20)
        return settings;
    const QJsonObject root = QJsonDocument::fromJson(file.readAll()).object();
    settings.versions = strings_of(root.value(u"versions"_s), 1000);
    settings.versions.removeDuplicates();
    // Duplicates are skipped before they count towards the limit, and each query keeps its first,
    // latest place.
    for (const QString &query : strings_of(root.value(u"history"_s), 1000))
        if (!settings.history.contains(query) && settings.history.size() < SEARCH_HISTORY_SIZE)
            settings.history.append(query);
    return settings;
}

QString write_search_settings(const QString &path, const SearchSettings &settings)
{
    QJsonObject root;
    root.insert(u"versions"_s, QJsonArray::fromStringList(settings.versions));
    root.insert(u"history"_s, QJsonArray::fromStringList(settings.history));
    return save_file_atomically(path, QJsonDocument(root).toJson());
}

QStringList remembered(QStringList history, const QString &query)
{
    const QString trimmed = query.trimmed();
    if (trimmed.isEmpty())
        return history;
    history.removeAll(trimmed);
    history.prepend(trimmed);
    // With 20 entries a new query makes 21 and the oldest goes; a repeated one was taken out
    // above, so nothing is lost.
    while (history.size() > SEARCH_HISTORY_SIZE)
        history.removeLast();
    return history;
}

} // namespace orvane
