/*
 * Keeps the ticks of the course in an XML file and turns lesson texts into links.
 * CourseTracking::load() parses the file into a tree, track_modification() changes that tree, and
 * save() lays it out anew and replaces the file when the bytes differ. load() does not create a
 * missing file; ensure_xml_file() does, and move_old_course_tracker() leaves an existing
 * destination alone, so a move has to come before the creation. The remaining functions hold no
 * state: they split a lesson at its first " - ", give each reference its book and choose a link
 * colour by the brightness of the background.
 */
#include "records/course_tracking.h"

#include "common/app_paths.h"
#include "common/safe_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <vector>
#include <array>
#include <cerrno>
#include <cstring>
#include <optional>
#include <utility>

#ifndef Q_OS_WIN
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

const QString root_name = u"tracked_modifications"_s;
const QString element_name = u"bible_text"_s;
const QString tracked_attribute = u"tracked"_s;

QString platform_newline()
{
#ifdef Q_OS_WIN
    return u"\r\n"_s;
#else
    return u"\n"_s;
#endif
}

// Ticking, and every build of the checklist, writes the file; most writes carry the bytes it
// already holds. Skipping those leaves the same file and spares hundreds of writes at opening.
bool file_holds(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (!info.isFile() || info.size() != bytes.size())
        return false;
    const UserFile current = read_user_file(path);
    // A file that cannot be read counts as different, so save() goes on to try the write and
    // reports its error.
    return current.status == UserFileStatus::Ok && current.bytes == bytes;
}

// Readers ignore the white space between elements and the pretty form lays out its own: kept, it
// came back as extra lines at every write, and the file grew at every opening. Among the children
// of an element that holds elements, texts are trimmed and blank ones dropped, so a file written,
// read and written again is the same; an element holding text alone (a lesson's key) keeps it
// exactly.
void drop_layout_space(XmlNode &root)
{
    // An explicit stack stands in for recursion, so deep nesting does not use up the call stack;
    // the order of visits does not matter, as each element is judged by its own children.
    std::vector<XmlNode *> pending{&root};
    while (!pending.empty()) {
        XmlNode *node = pending.back();
        pending.pop_back();
        std::vector<XmlNode> &children = node->children;
        const bool holds_elements =
            std::any_of(children.cbegin(), children.cend(),
                        [](const XmlNode &child) { return child.kind == XmlNode::Kind::Element; });
        if (holds_elements) {
            std::erase_if(children, [](XmlNode &child) {
                if (child.kind != XmlNode::Kind::Text)
                    return false;
                child.text = child.text.trimmed();
                return child.text.isEmpty();
            });
        }
        // Pointers are taken after the erase above, which moves elements within the vector.
        // Nothing alters this vector again, so they stay valid until popped.
        for (XmlNode &child : children) {
            if (child.kind == XmlNode::Kind::Element)
                pending.push_back(&child);
        }
    }
}

} // namespace

QString course_tracker_file_name()
{
    return u"coursetracker.xml"_s;
}

QString old_course_tracker_directory(const QString &temp_path)
{
    if (!temp_path.isEmpty() && QFileInfo(temp_path).isDir())
        return temp_path;
#ifndef Q_OS_WIN
    if (QFileInfo(u"/tmp"_s).isDir())
        return u"/tmp"_s;
#endif
    return {};
}

QString course_tracker_path()
{
    return app_file(course_tracker_file_name());
}

QString old_course_tracker_path()
{
    const QString folder = old_course_tracker_directory(QDir::tempPath());
    return folder.isEmpty() ? QString() : QDir(folder).filePath(course_tracker_file_name());
}

namespace {

// The bytes of the tracking file at `path` when it is a regular file of the user's own, opened
// without following a link; anyone may put a file at a fixed name in a shared folder.
std::optional<QByteArray> read_own_file(const QString &path, QString &refusal)
{
#ifndef Q_OS_WIN
    const QByteArray native = QFile::encodeName(path);
    // O_NOFOLLOW makes a link in the last path component fail with ELOOP, and O_NONBLOCK keeps the
    // open from waiting on a FIFO that has no writer. The checks below use the descriptor, not the
    // path, so they concern the very file that is read.
    const int fd = ::open(native.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        refusal = errno == ELOOP ? u"it is a link"_s : QString::fromLocal8Bit(std::strerror(errno));
        return std::nullopt;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        refusal = u"it is not a regular file"_s;
        return std::nullopt;
    }
    if (st.st_uid != ::geteuid()) {
        ::close(fd);
        refusal = u"it belongs to another account"_s;
        return std::nullopt;
    }
    QFile file;
    // On success AutoCloseHandle gives the descriptor to `file`, so the returns further down do
    // not close it; on failure it is still ours to close.
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        refusal = file.errorString();
        return std::nullopt;
    }
    if (st.st_size > MAX_USER_FILE_SIZE) {
        refusal = u"it is larger than %1 MB"_s.arg(MAX_USER_FILE_SIZE / (1024 * 1024));
        return std::nullopt;
    }
    // One byte beyond the limit is asked for, so a file that grew after fstat() shows as too large
    // instead of being cut off silently.
    QByteArray bytes = file.read(MAX_USER_FILE_SIZE + 1);
    if (file.error() != QFileDevice::NoError || bytes.size() > MAX_USER_FILE_SIZE) {
        refusal = file.error() != QFileDevice::NoError ? file.errorString()
                                                        : u"it grew while it was read"_s;
        return std::nullopt;
    }
    return bytes;
#else
    // The temporary folder is the user's own there.
    const UserFile file = read_user_file(path);
    if (file.status != UserFileStatus::Ok) {
        refusal = file.error;
        return std::nullopt;
    }
    return file.bytes;
#endif
}

} // namespace

QString move_old_course_tracker(const QString &old_path, const QString &new_path)
{
    const QFileInfo old_file(old_path);
    // exists() follows links, so a dangling one needs isSymLink() to get past here; on POSIX
    // systems read_own_file() then names the refusal.
    if (old_path.isEmpty() || (!old_file.exists() && !old_file.isSymLink()))
        return {};
    const QFileInfo new_file(new_path);
    if (new_file.exists() || new_file.isSymLink() ||
        old_file.absoluteFilePath() == new_file.absoluteFilePath())
        return {};
    QString refusal;
    const std::optional<QByteArray> bytes = read_own_file(old_path, refusal);
    if (!bytes)
        return u"Left %1 where it is, not moved to %2: %3."_s.arg(old_path, new_path, refusal);
    if (const QString error = save_file_atomically(new_path, *bytes); !error.isEmpty())
        return u"Could not move %1 to %2: %3."_s.arg(old_path, new_path, error);
    // The old file goes only after the copy is written, so a failure at either step leaves the
    // progress in at least one place. If the removal fails, the next call finds `new_path` taken
    // and does nothing.
    if (!QFile::remove(old_path))
        return u"Copied %1 to %2 (the course progress now lives there), but could not remove "
               "the old file."_s.arg(old_path, new_path);
    return u"Moved %1 to %2: the course progress now lives with your other files."_s.arg(
        old_path, new_path);
}

QString ensure_xml_file(const QString &path)
{
    // A dangling link counts as nothing there, and is replaced.
    if (QFileInfo::exists(path))
        return {};
    return save_file_atomically(path, "<tracked_modifications />");
}

CourseTracking::CourseTracking(QString path, XmlNode tree)
    : file_path(std::move(path)), root(std::move(tree))
{
    drop_layout_space(root);
}

std::optional<CourseTracking> CourseTracking::load(const QString &path, QString *error)
{
    const UserFile file = read_user_file(path);
    if (file.status == UserFileStatus::Missing) {
        if (error)
            *error = u"%1 does not exist."_s.arg(QFileInfo(path).fileName());
        return std::nullopt;
    }
    if (file.status != UserFileStatus::Ok) {
        if (error)
            *error = file.error;
        return std::nullopt;
    }
    XmlParseResult parsed = parse_xml_tree(file.bytes);
    if (!parsed.root) {
        if (error)
            *error = parsed.error;
        return std::nullopt;
    }
    return CourseTracking(path, std::move(*parsed.root));
}

bool CourseTracking::is_tracked(const QString &lesson) const
{
    for (const XmlNode &child : root.children) {
        // The attribute is tested for presence, not for its value: tracked="false" counts as
        // ticked too.
        if (child.is_element(element_name) && child.leading_text() == lesson &&
            child.attribute(tracked_attribute))
            return true;
    }
    return false;
}

QString CourseTracking::track_modification(const QString &lesson, bool checked, bool write)
{
    XmlNode *found = nullptr;
    for (XmlNode &child : root.children) {
        if (child.is_element(element_name) && child.leading_text() == lesson) {
            found = &child;
            break;
        }
    }
    if (found) {
        // Unticking strips the attribute but leaves the element, so a later tick finds it again in
        // the same place. Unticking a lesson that has no element changes nothing.
        if (checked)
            found->set_attribute(tracked_attribute, u"true"_s);
        else
            found->remove_attribute(tracked_attribute);
    } else if (checked) {
        XmlNode added = XmlNode::element(element_name);
        added.set_attribute(tracked_attribute, u"true"_s);
        added.children.push_back(XmlNode::text_node(lesson));
        root.children.push_back(std::move(added));
    }
    return write ? save() : QString();
}

QByteArray CourseTracking::file_bytes() const
{
    return write_xml_pretty(root, u"  "_s, platform_newline());
}

QString CourseTracking::save() const
{
    const QByteArray bytes = file_bytes();
    if (file_holds(file_path, bytes))
        return {};
    return save_file_atomically(file_path, bytes);
}

std::pair<QString, QString> split_description_and_refs(const QString &lesson)
{
    // The first separator decides: "A - B - C" gives "A" and "B - C", while the hyphen in "John
    // 10-11" has no spaces and does not cut. The 3 below is the separator's length.
    const qsizetype cut = lesson.indexOf(u" - "_s);
    if (cut < 0)
        return {lesson, QString()};
    return {lesson.first(cut).trimmed(), lesson.sliced(cut + 3).trimmed()};
}

QList<ReferenceLink> reference_links(const QString &references)
{
    // The lazy group ends at the first white space followed by a digit, so a leading number stays
    // in the name: "1 John 3" gives "1 John".
    static const QRegularExpression book_before_number(
        u"^(.*?)\\s+\\d"_s, QRegularExpression::UseUnicodePropertiesOption);
    QList<ReferenceLink> links;
    QString book;
    for (const QString &raw : references.split(u',')) {
        const QString piece = raw.trimmed();
        if (piece.isEmpty())
            continue;
        const bool has_letter =
            std::any_of(piece.cbegin(), piece.cend(), [](QChar c) { return c.isLetter(); });
        // Example: "Genesis 37, 39, 41" sets `book` to "Genesis" at the first piece, and the
        // others get the targets "Genesis 39" and "Genesis 41". A piece with letters that the
        // pattern does not match, such as "Jude", becomes the book as a whole.
        if (has_letter) {
            const QRegularExpressionMatch match = book_before_number.match(piece);
            book = match.hasMatch() ? match.captured(1).trimmed() : piece;
            links.append({piece, piece});
        } else {
            links.append({piece, (book + u' ' + piece).trimmed()});
        }
    }
    return links;
}

QString build_reference_links(const QString &references, const QString &link_color)
{
    QStringList anchors;
    for (const ReferenceLink &link : reference_links(references)) {
        // The three-argument arg() substitutes in one pass, so a "%2" inside a reference is not
        // taken for a placeholder; escaping keeps quotes and "&" from breaking the anchor.
        anchors.append(u"<a href=\"%1\" style=\"color: %2; font-weight: bold; "
                       "text-decoration: none;\">%3</a>"_s.arg(link.target.toHtmlEscaped(),
                                                               link_color.toHtmlEscaped(),
                                                               link.text.toHtmlEscaped()));
    }
    return anchors.join(u", "_s);
}

double get_brightness(const QString &color)
{
    static const std::array<std::pair<QStringView, QStringView>, 10> names = {{
        {u"white", u"#ffffff"},
        {u"black", u"#000000"},
        {u"red", u"#ff0000"},
        {u"green", u"#008000"},
        {u"blue", u"#0000ff"},
        {u"yellow", u"#ffff00"},
        {u"cyan", u"#00ffff"},
        {u"magenta", u"#ff00ff"},
        {u"gray", u"#808080"},
        {u"grey", u"#808080"},
    }};
    QString hex = color;
    const QString lower = color.toLower();
    for (const auto &[name, value] : names) {
        if (lower == name)
            hex = value.toString();
    }
    qsizetype start = 0;
    while (start < hex.size() && hex[start] == u'#')
        ++start;
    hex = hex.sliced(start);
    // The short form doubles each digit: "1af" becomes "11aaff". A three-letter word that is not
    // in the table, such as "tan", is doubled too and then fails the digit test.
    if (hex.size() == 3)
        hex = QString(2, hex[0]) + QString(2, hex[1]) + QString(2, hex[2]);
    if (hex.size() < 6)
        return 128;
    std::array<int, 3> channels{};
    for (int i = 0; i < 3; ++i) {
        const QStringView pair = QStringView(hex).sliced(i * 2, 2);
        if (!std::all_of(pair.begin(), pair.end(), [](QChar c) {
                return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') ||
                       (c >= u'A' && c <= u'F');
            }))
            return 128;
        channels[i] = pair.toInt(nullptr, 16);
    }
    // The weights add up to 1000, so the result stays within 0 to 255. "green" (0, 128, 0) gives
    // 587 * 128 / 1000 = 75.136.
    return (299.0 * channels[0] + 587.0 * channels[1] + 114.0 * channels[2]) / 1000.0;
}

QString link_color_for_background(const QString &text_bg)
{
    // Text that cannot be read yields 128, which falls on the light side here and gets the dark
    // green.
    return get_brightness(text_bg) >= 128 ? u"#004d00"_s : u"#90ee90"_s;
}

} // namespace orvane
