/*
 * Stateless helpers that turn a list of notes into display rows, search hits and export bytes.
 * search_notes() answers with positions rather than notes, so its result holds only until the list
 * changes.
 */
#include "records/jotwell_notes.h"

namespace orvane {

QString note_list_row(const Note &note)
{
    return shortened(note.title, 30) + QStringLiteral(" - ") + shortened(note.content, 50);
}

std::vector<Note> placeholder_notes(const QDateTime &now)
{
    // One Note is copied six times, so the placeholders are equal, creation time included.
    return std::vector<Note>(6, Note{QStringLiteral(" "), QStringLiteral(" "), now});
}

std::vector<qsizetype> search_notes(const std::vector<Note> &notes, const QString &search)
{
    const QString needle = search.toLower();
    std::vector<qsizetype> found;
    for (qsizetype i = 0; i < qsizetype(notes.size()); ++i) {
        const Note &note = notes[std::size_t(i)];
        if (needle.isEmpty() || note.title.toLower().contains(needle) ||
            note.content.toLower().contains(needle))
            found.push_back(i);
    }
    return found;
}

QString note_export_date(const QDateTime &time)
{
    // The six digits are the milliseconds times 1000, zero-padded: 7 ms gives ".007000".
    const int msec = time.time().msec();
    const QString seconds = note_date_text(time);
    return msec == 0 ? seconds
                     : seconds + QStringLiteral(".%1").arg(msec * 1000, 6, 10, QLatin1Char('0'));
}

QByteArray notes_text_export(const std::vector<Note> &notes)
{
    QString text;
    const QString rule = QString(50, QLatin1Char('-'));
    for (const Note &note : notes)
        text += QStringLiteral("Title: ") + note.title + QStringLiteral("\nContent: ") +
                note.content + QStringLiteral("\nDate: ") + note_export_date(note.creation_date) +
                QLatin1Char('\n') + rule + QLatin1Char('\n');
#ifdef Q_OS_WIN
    // Runs on the finished text, so line feeds inside a title or content are converted too.
    text.replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
#endif
    return text.toUtf8();
}

} // namespace orvane
