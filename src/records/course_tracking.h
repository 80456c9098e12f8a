#pragma once

#include "common/xml_tree.h"

#include <QList>
#include <QString>

#include <optional>
#include <utility>

namespace orvane {

// "coursetracker.xml", kept with the user's other files (app_file()).
QString course_tracker_file_name();
QString course_tracker_path();

// Where earlier versions kept the tracking file, for the system's temporary folder `temp_path`:
// that folder when it is one, otherwise "/tmp" (not on Windows); empty when neither is there.
QString old_course_tracker_directory(const QString &temp_path);
// The file there, for the system's temporary folder in use; empty when there is no such folder.
QString old_course_tracker_path();

// Moves a tracking file that an earlier version left at `old_path` (the shared temporary folder,
// where it was lost whenever the folder was cleaned) to `new_path`, when nothing is at
// `new_path` yet. Only a regular file owned by the user running the program is taken, never a
// link or a file of another account; it is copied through the atomic writer and then removed.
// Returns the one line to tell the console what was done or refused, or an empty string when
// there was nothing to move.
QString move_old_course_tracker(const QString &old_path = old_course_tracker_path(),
                                const QString &new_path = course_tracker_path());

// Creates the tracking file holding only `<tracked_modifications />` when nothing is at `path`.
// Returns the error text, or an empty string.
QString ensure_xml_file(const QString &path = course_tracker_path());

// The ticked lessons of the course: the parsed tracking file, kept for the window's life and
// written whole after every change. The white space between elements is not kept (readers
// ignore it; the pretty form lays out its own), so the file written, read back and written
// again is the same bytes; a lesson's text is kept exactly.
class CourseTracking
{
public:
    // Parses the file at `path`. Nothing when it cannot be read or is not well-formed XML;
    // `error` then says why.
    static std::optional<CourseTracking> load(const QString &path, QString *error);

    // An element with exactly `lesson` as its text carries a "tracked" attribute.
    bool is_tracked(const QString &lesson) const;

    // Sets or removes "tracked" on the first element of the lesson (a tick adds one when there is
    // none), then writes the whole tree unless `write` is false. The tree keeps the change even
    // when the write fails; the error text is returned.
    QString track_modification(const QString &lesson, bool checked, bool write = true);
    // Writes the whole tree (nothing when the file already holds its bytes); the error text.
    QString save() const;

    // The file's bytes for the tree as it stands: the pretty form, line ends of the platform.
    QByteArray file_bytes() const;

    const XmlNode &tree() const { return root; }
    const QString &path() const { return file_path; }

private:
    CourseTracking(QString path, XmlNode tree);

    QString file_path;
    XmlNode root;
};

// ("A.5. The good shepherd.", "John 10") for "A.5. The good shepherd. - John 10"; the whole text
// and no references when it holds no " - ".
std::pair<QString, QString> split_description_and_refs(const QString &lesson);

struct ReferenceLink
{
    QString text;   // the piece as listed ("41")
    QString target; // what the reader is asked to show ("Genesis 41")
};

// The comma-separated pieces of a references text; a piece without letters takes the book of the
// piece before it.
QList<ReferenceLink> reference_links(const QString &references);

// The links as rich text: one bold, undecorated anchor per piece in `link_color`, joined by ", ".
QString build_reference_links(const QString &references,
                              const QString &link_color = QStringLiteral("#004d00"));

// 0 (black) to 255 (white) for a colour text such as "#1e1e1e", "#fff" or "white"; 128 for a
// text that cannot be read.
double get_brightness(const QString &color);

// Dark green links on a light lesson background, light green on a dark one.
QString link_color_for_background(const QString &text_bg);

} // namespace orvane
