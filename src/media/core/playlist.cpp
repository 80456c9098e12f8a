/*
 * Turns folders of MP3 files into playlists and answers what a player asks while it runs through
 * one: which tracks match a search, which index comes next, what follows the end of a track. The
 * functions keep no playing state; the caller holds the list and the current index and hands them
 * in. Shuffling and sorting share one routine that rearranges positions first and rebuilds the
 * list from them, so the caller's index can follow its entry.
 */
#include "media/core/playlist.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <numeric>

namespace orvane {

QString get_formatted_mp3_title(const QString &file_name)
{
    QString title = file_name;
    const qsizetype dot = title.lastIndexOf(u'.');
    if (dot > 0)
        title.truncate(dot);
    title.remove(0, 3);
    // Underscores have to go before the number search: "_" counts as a word character, so \b would
    // see no boundary in "Genesis_001" and the zeros would stay.
    title.replace(u'_', u' ');
    static const QRegularExpression number(QStringLiteral("\\b\\d+\\b"));
    QString result;
    qsizetype from = 0;
    for (const QRegularExpressionMatch &match : number.globalMatch(title)) {
        result += QStringView(title).mid(from, match.capturedStart() - from);
        QStringView digits = match.capturedView();
        // The last digit is kept even when it is a zero, so "000" becomes "0" and does not vanish.
        while (digits.size() > 1 && digits.front() == u'0')
            digits = digits.mid(1);
        result += digits;
        from = match.capturedEnd();
    }
    result += QStringView(title).mid(from);
    return result;
}

namespace {

bool holds_mp3_file(const QString &folder)
{
    QDirIterator entries(folder, QDir::Files);
    while (entries.hasNext()) {
        if (entries.next().endsWith(u".mp3", Qt::CaseSensitive))
            return true;
    }
    return false;
}

} // namespace

QStringList list_mp3_files(const QString &folder)
{
    QStringList names;
    const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
    for (const QFileInfo &entry : entries) {
        if (entry.fileName().endsWith(u".mp3", Qt::CaseSensitive))
            names.append(entry.fileName());
    }
    return names;
}

QStringList list_bible_versions(const QString &base)
{
    const QDir dir(base);
    QStringList folders = {dir.filePath(DEFAULT_MP3_FOLDER.toString())};
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted)) {
        // File names are matched without regard to case, so "mp3_01_web" is the default again.
        if (name.compare(DEFAULT_MP3_FOLDER, Qt::CaseInsensitive) != 0 &&
            holds_mp3_file(dir.filePath(name)))
            folders.append(dir.filePath(name));
    }
    return folders;
}

QList<int> search_playlist(const QStringList &playlist, const QString &query)
{
    QList<int> matches;
    for (int i = 0; i < playlist.size(); ++i) {
        if (playlist.at(i).toLower().contains(query))
            matches.append(i);
    }
    return matches;
}

int step_index(int current, int count, int step)
{
    if (count <= 0)
        return 0;
    // In C++ the result of % takes the sign of the dividend, so stepping back from 0 in 5 tracks
    // gives -1, and adding the count makes that 4.
    const int next = (current + step) % count;
    return next < 0 ? next + count : next;
}

EndOfTrack end_of_track_action(const QString &repeat_mode, bool autoplay)
{
    // Tested first, so repeating one track wins over autoplay when both are on.
    if (repeat_mode == u"One")
        return EndOfTrack::PlaySameAgain;
    if (autoplay || repeat_mode == u"All")
        return EndOfTrack::PlayNext;
    return EndOfTrack::Finish;
}

QString repeat_mode_for(const QString &choice)
{
    if (choice == u"Repeat One")
        return QStringLiteral("One");
    if (choice == u"Repeat All")
        return QStringLiteral("All");
    return QStringLiteral("None");
}

namespace {

template<typename Reorder> int reorder(QStringList &playlist, int current, Reorder apply)
{
    const bool valid = current >= 0 && current < playlist.size();
    // Names may repeat in a list built by hand, so the entry is followed by its position.
    QList<int> positions(playlist.size());
    std::iota(positions.begin(), positions.end(), 0);
    // The playlist must stay untouched until this has run, because the sort compares names through
    // these positions. Sorting c, a, b gives the positions 1, 2, 0, so a current index of 0
    // becomes 2.
    apply(positions);
    QStringList reordered;
    reordered.reserve(playlist.size());
    int moved_to = current;
    for (int i = 0; i < positions.size(); ++i) {
        reordered.append(playlist.at(positions.at(i)));
        if (valid && positions.at(i) == current)
            moved_to = i;
    }
    playlist = std::move(reordered);
    return moved_to;
}

} // namespace

int shuffle_keeping_current(QStringList &playlist, int current, QRandomGenerator &random)
{
    return reorder(playlist, current,
                   [&random](QList<int> &p) { std::shuffle(p.begin(), p.end(), random); });
}

int sort_keeping_current(QStringList &playlist, int current)
{
    // The stable sort leaves equal names in their earlier order. Names compare as text, so "10_"
    // comes before "2_".
    return reorder(playlist, current, [&playlist](QList<int> &p) {
        // Code-point order, case-sensitive, as file names compare.
        std::stable_sort(p.begin(), p.end(),
                         [&playlist](int a, int b) { return playlist.at(a) < playlist.at(b); });
    });
}

// Minutes are not carried into hours: 3725 seconds give "62:05".
QString format_play_time(int seconds)
{
    return QStringLiteral("%1:%2")
        .arg(seconds / 60, 2, 10, QLatin1Char('0'))
        .arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

} // namespace orvane
