#pragma once

#include "scripture/load_result.h"
#include "scripture/verse.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>

namespace orvane {

// How a window turns a version name into a file name.
enum class FileNameRule {
    Mapped,    // version_file_map, else the name itself (the reader)
    AsGiven,   // the name itself (the reference library)
    LowerCase, // the lower-cased name (PDF printer, word counter)
};

enum class AcceptedShapes {
    FlatOnly,     // only "verses"
    FlatOrNested, // "verses", else "books"
};

// What a JSON object that holds none of the accepted shapes gives.
enum class OtherShape {
    Fail,  // the error "Unknown JSON format for {version}"
    Empty, // an empty verse list
};

// The one version reader, configured by each window with its own rules. The defaults are the
// reader window's: map the name, accept both shapes, fail on anything else, no byte-order mark.
struct VersionReadOptions
{
    FileNameRule file_name = FileNameRule::Mapped;
    // With AsGiven or LowerCase: when no file has that name, try the mapped name as well, so a
    // tool offering "Polish" finds the reader's polugdanska.json.
    bool mapped_fallback = false;
    AcceptedShapes shapes = AcceptedShapes::FlatOrNested;
    OtherShape other_shape = OtherShape::Fail;
    bool skip_bom = false;
    // Applied to each book name of the nested shape (the parallel Bible's numeral table).
    std::function<QString(const QString &)> nested_book_name;
    // Names that function for read_version_file_cached(), which keeps only lists read with the
    // same name; reads with a function but no name are never cached.
    QString nested_book_name_key;
    // Where the file lies; empty means the application directory.
    QString directory;
};

// Larger files are refused before they are read: a whole Bible is a few megabytes.
inline constexpr qint64 MAX_VERSION_FILE_SIZE = 256 * 1024 * 1024;

// The file name `rule` gives for `version`, for example "tpikjpb.json" or "kjv.json".
QString version_file_for(const QString &version, FileNameRule rule);

// The path of the version's file as read_version_file() finds it, or an empty string when there
// is none (or the name holds a path separator).
QString find_version_file(const QString &version, const VersionReadOptions &options = {});

// The versions of `versions`, in their order, for which find_version_file() finds no file, from
// one listing of the folder.
QStringList versions_without_file(const QStringList &versions,
                                  const VersionReadOptions &options = {});

// The version a window opens on: `preferred` when its file is there, else the first of `versions`
// whose file is, else `preferred` all the same (a window then says the version is not installed).
QString first_installed_version(const QStringList &versions,
                                const QString &preferred,
                                const VersionReadOptions &options = {});

// Finds the version's file (without regard to letter case), reads and parses it. The file is
// parsed whole before anything is built, so text that is not JSON never yields a partial list.
//
// Every record must be complete: "book_name" and "text" strings, "chapter" and "verse" integers
// (a float such as 3.0 or a text such as "3" is not an integer) within the range of int. A
// record that lacks a member or holds one of the wrong type fails the whole load with an error
// naming the record, in both shapes; members beyond these are ignored. A top level that is not
// an object counts as an unknown shape.
LoadResult<VerseList> read_version_file(const QString &version,
                                        const VersionReadOptions &options = {});

// The parsing step of read_version_file() over bytes already read. `version` names the version
// in error texts. Only the shape, byte-order-mark and book-name options are used.
LoadResult<VerseList> parse_version_json(QByteArrayView bytes,
                                         const QString &version,
                                         const VersionReadOptions &options = {});

} // namespace orvane
