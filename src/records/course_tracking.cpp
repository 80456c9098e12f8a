#include "records/course_tracking.h"

#include "common/app_paths.h"
#include "common/safe_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <utility>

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
// A link is never taken for the file, so a planted one is still replaced.
bool file_holds(const QString &path, const QByteArray &bytes)
{
    const QFileInfo info(path);
    if (info.isSymLink() || !info.isFile() || info.size() != bytes.size())
        return false;
    const UserFile current = read_user_file(path);
    return current.status == UserFileStatus::Ok && current.bytes == bytes;
}

} // namespace

QString course_tracker_file_name()
{
    return u"coursetracker.xml"_s;
}

QString course_tracker_directory(const QString &temp_path)
{
    // The system's folder gives an empty or a dangling path when TMPDIR names a folder that is
    // not there; the file would then land in whatever folder the program was started from.
    if (!temp_path.isEmpty() && QFileInfo(temp_path).isDir())
        return temp_path;
#ifndef Q_OS_WIN
    if (QFileInfo(u"/tmp"_s).isDir())
        return u"/tmp"_s;
#endif
    return user_files_directory();
}

QString course_tracker_path()
{
    return QDir(course_tracker_directory(QDir::tempPath())).filePath(course_tracker_file_name());
}

QString ensure_xml_file(const QString &path)
{
    // A dangling link counts as nothing there, and is replaced.
    if (QFileInfo::exists(path))
        return {};
    return save_file_replacing_link(path, "<tracked_modifications />");
}

CourseTracking::CourseTracking(QString path, XmlNode tree)
    : file_path(std::move(path)), root(std::move(tree))
{}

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
    // The temporary folder is shared on some systems: never write through a link found there.
    return save_file_replacing_link(file_path, bytes);
}

std::pair<QString, QString> split_description_and_refs(const QString &lesson)
{
    const qsizetype cut = lesson.indexOf(u" - "_s);
    if (cut < 0)
        return {lesson, QString()};
    return {lesson.first(cut).trimmed(), lesson.sliced(cut + 3).trimmed()};
}

QList<ReferenceLink> reference_links(const QString &references)
{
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
    return (299.0 * channels[0] + 587.0 * channels[1] + 114.0 * channels[2]) / 1000.0;
}

QString link_color_for_background(const QString &text_bg)
{
    return get_brightness(text_bg) >= 128 ? u"#004d00"_s : u"#90ee90"_s;
}

} // namespace orvane
