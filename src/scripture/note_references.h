#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace orvane {

// A reference a note or a commentary gives for a verse, and where it comes from: the version
// whose note it is ("WEB") or the commentary's title.
struct NoteReference
{
    QString reference; // "Isaiah 7:14", "Matthew 19:4-6", "Genesis 1"
    QString source;
};

// Every reference the imported notes give, from the marks files beside the versions in
// `directory` ("{Version}_marks.json") and from the commentaries' folders under it.
class NoteReferences
{
public:
    // Read once per directory and kept for the run; a missing or unreadable file gives nothing.
    static const NoteReferences &of(const QString &directory);

    // The references given for one verse (the book as its canonical name), each once, the
    // versions' notes first, then the commentaries', in the order of their files.
    std::vector<NoteReference> for_verse(const QString &book, int chapter, int verse) const;

    // Every verse that has any, as "Book C:V", with its references.
    const std::vector<std::pair<QString, std::vector<NoteReference>>> &all() const
    {
        return verses;
    }

private:
    std::vector<std::pair<QString, std::vector<NoteReference>>> verses;
    QHash<QString, qsizetype> index;
    void read_file(const QString &path, const QString &source);
    friend NoteReferences read_note_references(const QString &directory);
};

NoteReferences read_note_references(const QString &directory);

} // namespace orvane
