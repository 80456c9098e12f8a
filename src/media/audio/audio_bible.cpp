/*
 * Turns the verses of a Bible version into one MP3 per chapter. Verses are first grouped into
 * chapter texts, in a map keyed by canonical position that also gives the final order. The texts
 * are then spoken one after another on the calling thread, and each block of samples goes to a
 * pool job that encodes and saves it. The loop and its jobs share local state, so the pool must be
 * drained before the function returns.
 */
#include "media/audio/audio_bible.h"

#include "common/safe_file.h"
#include "media/audio/mp3_encoder.h"
#include "media/audio/speech_render.h"
#include "scripture/version_catalog.h"

#include <QDir>
#include <QFile>
#include <QMutex>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <map>

namespace orvane {

// Book 9, "1 Samuel", chapter 3 gives 09_1_Samuel_003.mp3; the padding keeps book 9 before book 10
// when names are sorted as text.
QString chapter_file_name(int book_number, const QString &book_name, int chapter)
{
    QString name = book_name;
    name.replace(u' ', u'_');
    return QStringLiteral("%1_%2_%3.mp3")
        .arg(book_number, 2, 10, QLatin1Char('0'))
        .arg(name)
        .arg(chapter, 3, 10, QLatin1Char('0'));
}

std::vector<ChapterText>
chapters_to_read(const VerseList &verses, const QStringList &books, QStringList *unknown)
{
    const QStringList &order = book_order_list();
    QList<int> wanted; // canonical indexes
    if (books.isEmpty()) {
        for (int i = 0; i < order.size(); ++i)
            wanted.append(i);
    } else {
        for (const QString &book : books) {
            const int index = order.indexOf(book);
            if (index < 0) {
                if (unknown)
                    unknown->append(book);
            } else if (!wanted.contains(index)) {
                wanted.append(index);
            }
        }
        // The caller's order and repeats have no effect: Exodus, Genesis, Exodus was collected as
        // 1, 0 and becomes 0, 1.
        std::sort(wanted.begin(), wanted.end());
    }

    // (book, chapter) -> position in the result, so a version listed out of order still reads
    // each chapter's verses in file order.
    std::map<std::pair<int, int>, ChapterText> found;
    QHash<QString, int> index_of;
    for (int index : wanted)
        index_of.insert(order.at(index), index);
    for (const Verse &v : verses) {
        const auto book = index_of.constFind(v.book_name);
        if (book == index_of.constEnd())
            continue;
        ChapterText &chapter = found[{*book, v.chapter}];
        // The heading makes the text non-empty, so this runs only at a chapter's first verse; a
        // chapter without verses gets no entry.
        if (chapter.text.isEmpty()) {
            chapter.book_number = *book + 1;
            chapter.book_name = v.book_name;
            chapter.chapter = v.chapter;
            chapter.text = QStringLiteral("%1, chapter %2.\n").arg(v.book_name).arg(v.chapter);
        }
        chapter.text += v.text.trimmed() + u'\n';
    }
    if (unknown) {
        for (int index : wanted) {
            const bool present = std::any_of(found.begin(), found.end(), [index](const auto &e) {
                return e.first.first == index;
            });
            if (!present)
                unknown->append(order.at(index));
        }
    }
    std::vector<ChapterText> result;
    result.reserve(found.size());
    for (auto &entry : found)
        result.push_back(std::move(entry.second));
    return result;
}

AudioBibleResult write_audio_bible(const std::vector<ChapterText> &chapters,
                                   const QString &folder,
                                   bool replace,
                                   const std::function<void(const QString &)> &progress)
{
    AudioBibleResult result;
    if (!QDir().mkpath(folder)) {
        result.errors.append(QStringLiteral("cannot create the folder ") + folder);
        return result;
    }
    SpeechRenderer speech;
    const int rate = speech.sample_rate();
    QThreadPool pool;
    // Leaves one core for the speech on the calling thread: 8 cores give 7 workers, and the loop
    // below then pauses while more than 14 chapters are pending.
    pool.setMaxThreadCount(std::max(1, QThread::idealThreadCount() - 1));
    QMutex errors_lock;
    std::atomic<int> pending = 0;
    int encode_failures = 0;
    const int total = int(chapters.size());
    int done = 0;
    for (const ChapterText &chapter : chapters) {
        ++done;
        const QString name =
            chapter_file_name(chapter.book_number, chapter.book_name, chapter.chapter);
        const QString path = QDir(folder).filePath(name);
        // Tested before speaking, so a repeated run spends no synthesis on chapters already there.
        // They still count in done: with the first 4 of 10 present, progress starts at 5/10.
        if (!replace && QFile::exists(path)) {
            ++result.skipped;
            continue;
        }
        std::vector<int16_t> samples;
        try {
            samples = speech.speak(chapter.text);
        } catch (const std::exception &error) {
            result.errors.append(name + QStringLiteral(": ") + QString::fromUtf8(error.what()));
            continue;
        }
        result.audio_seconds += double(samples.size()) / rate;
        ++result.written;
        if (progress)
            progress(QStringLiteral("audio %1/%2: %3 %4")
                         .arg(done)
                         .arg(total)
                         .arg(chapter.book_name)
                         .arg(chapter.chapter));
        // Raised before the job is queued, so a job that ends at once cannot bring the count below
        // zero.
        ++pending;
        pool.start([samples = std::move(samples), rate, path, name, &result, &errors_lock, &pending,
                    &encode_failures] {
            QString error;
            // Encoding fails by throwing, saving by returning a text; both end up in error, and
            // the pending count is still lowered afterwards.
            try {
                error = save_file_atomically(path, encode_mp3(samples, rate, 32));
            } catch (const std::exception &failure) {
                error = QString::fromUtf8(failure.what());
            }
            if (!error.isEmpty()) {
                const QMutexLocker lock(&errors_lock);
                result.errors.append(name + QStringLiteral(": ") + error);
                ++encode_failures;
            }
            --pending;
        });
        // Speech runs far faster than encoding: keep the queue short so memory stays small.
        while (pending > pool.maxThreadCount() * 2)
            QThread::msleep(5);
    }
    // The jobs refer to locals of this function, and encode_failures is a plain int to be read
    // only after they have ended. Chapters were counted as written before encoding, so the
    // failures are taken off here.
    pool.waitForDone();
    result.written -= encode_failures;
    return result;
}

} // namespace orvane
