/*
 * Gathers the references that notes and commentaries give for verses and serves them by verse.
 * read_note_references() fixes the order of the files, and read_file() merges each one into a
 * shared vector, with a hash from verse key to vector position for lookups. NoteReferences::of()
 * keeps one finished set per directory. The order of reading matters, because the first source to
 * give a reference is the one kept for it.
 */
#include "scripture/note_references.h"

#include "common/app_paths.h"
#include "scripture/commentary_catalog.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMutex>

#include <map>
#include <memory>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString verse_key(const QString &book, int chapter, int verse)
{
    return u"%1 %2:%3"_s.arg(book).arg(chapter).arg(verse);
}

} // namespace

void NoteReferences::read_file(const QString &path, const QString &source)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return;
    // Malformed JSON gives a null document, and a missing or differently typed "marks" gives an
    // empty array, so either way the loop has nothing to do.
    const QJsonArray records = QJsonDocument::fromJson(file.readAll())[u"marks"].toArray();
    for (const QJsonValue &record : records) {
        const QJsonArray notes = record[u"notes"].toArray();
        std::vector<NoteReference> found;
        for (const QJsonValue &note : notes) {
            for (const QJsonValue &reference : note[u"references"].toArray()) {
                if (reference.isString() && !reference.toString().isEmpty())
                    found.push_back({reference.toString(), source});
            }
        }
        // Skipped before a key is made, so all() holds no verse with an empty list.
        if (found.empty())
            continue;
        const QString key = verse_key(record[u"book_name"].toString(), record[u"chapter"].toInt(),
                                      record[u"verse"].toInt());
        auto at = index.constFind(key);
        if (at == index.cend()) {
            // The hash stores a position, not a pointer, because verses may move its elements as
            // it grows.
            at = index.insert(key, qsizetype(verses.size()));
            verses.push_back({key, {}});
        }
        std::vector<NoteReference> &list = verses[std::size_t(*at)].second;
        for (NoteReference &reference : found) {
            // Only the reference text is compared. If "WEB" has already given "Isaiah 7:14" and a
            // commentary repeats it, the entry with source "WEB" stays and the later one is
            // dropped.
            const bool seen = std::any_of(list.cbegin(), list.cend(), [&](const NoteReference &r) {
                return r.reference == reference.reference;
            });
            if (!seen)
                list.push_back(std::move(reference));
        }
    }
}

NoteReferences read_note_references(const QString &directory)
{
    NoteReferences references;
    const QDir folder(directory);
    // 11 is the length of "_marks.json", so "WEB_marks.json" gives the source "WEB".
    for (const QString &name : folder.entryList({u"*_marks.json"_s}, QDir::Files, QDir::Name))
        references.read_file(folder.filePath(name), name.chopped(11));
    const QDir commentaries(folder.filePath(COMMENTARIES_FOLDER.toString()));
    QStringList modules;
    // Known commentaries come first, in table order, then the other folders by name. A known one
    // that is not installed does no harm, since read_file() returns when the file does not open.
    for (const KnownCommentary &known : KNOWN_COMMENTARIES)
        modules << known.module.toString();
    for (const QString &name :
         commentaries.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (!modules.contains(name))
            modules << name;
    for (const QString &module : std::as_const(modules)) {
        // A folder that is not in the table is shown under its own name.
        QString title = module;
        for (const KnownCommentary &known : KNOWN_COMMENTARIES) {
            if (known.module == module)
                title = known.title.toString();
        }
        references.read_file(
            QDir(commentaries.filePath(module)).filePath(COMMENTARY_MARKS_FILE.toString()), title);
    }
    return references;
}

const NoteReferences &NoteReferences::of(const QString &directory)
{
    static QMutex mutex;
    static std::map<QString, std::unique_ptr<NoteReferences>> read;
    const QString folder = directory.isEmpty() ? get_base_path() : directory;
    // Held while the files are read, so a second caller waits instead of reading them again. The
    // returned reference stays valid after unlocking: entries are never erased, and each set is
    // allocated apart from the map.
    const QMutexLocker lock(&mutex);
    std::unique_ptr<NoteReferences> &entry = read[folder];
    if (!entry)
        entry = std::make_unique<NoteReferences>(read_note_references(folder));
    return *entry;
}

std::vector<NoteReference>
NoteReferences::for_verse(const QString &book, int chapter, int verse) const
{
    // The key is matched exactly, letter case included, so the book must be spelled as in the
    // marks files.
    const auto at = index.constFind(verse_key(book, chapter, verse));
    return at == index.cend() ? std::vector<NoteReference>{} : verses[std::size_t(*at)].second;
}

} // namespace orvane
