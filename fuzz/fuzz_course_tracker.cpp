// coursetracker.xml: any bytes are read or refused, and a refused file is left exactly as it
// was (the window does not open, nothing is written). A readable file, once a lesson is ticked
// and written, reads back with that lesson ticked and every other lesson as it was, and with the
// same elements, attributes and texts; unticking it writes it back unticked.

#include "common/xml_text.h"
#include "fuzz_support.h"
#include "records/course_content.h"
#include "records/course_tracking.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace {

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

// What a reader sees again of a written text: the characters XML forbids are dropped; in an
// attribute (the pretty form writes line feeds and tabs unescaped) those become blanks.
QString read_back(const QString &text, bool attribute)
{
    QString seen = xml_allowed_text(text);
    if (attribute)
        seen.replace(u'\n', u' ').replace(u'\t', u' ');
    return seen;
}

// The tree without the white space the pretty writer adds or replays: element names,
// attributes and the texts trimmed, as they read back.
QString outline(const XmlNode &node, bool written)
{
    if (node.kind == XmlNode::Kind::Text)
        return (written ? read_back(node.text, false) : node.text).trimmed();
    QString text = u'<' + node.name;
    for (const auto &[name, value] : node.attributes)
        text += u' ' + name + u'=' + (written ? read_back(value, true) : value);
    text += u'>';
    for (const XmlNode &child : node.children) {
        const QString inner = outline(child, written);
        if (!inner.isEmpty())
            text += inner + u'|';
    }
    return text + u"</>"_s;
}

// The lesson texts of the root's elements that keep their text exactly when written: those
// whose only content is one text. The rest (a lesson element holding elements) gets the
// writer's line breaks around its text, and no longer matches a lesson.
QSet<QString> kept_lessons(const XmlNode &root)
{
    QSet<QString> kept, changed;
    for (const XmlNode &child : root.children) {
        if (!child.is_element(u"bible_text"_s))
            continue;
        const QString text = child.leading_text();
        const bool plain =
            (child.children.empty() ||
             (child.children.size() == 1 && child.children.front().kind == XmlNode::Kind::Text)) &&
            read_back(text, false) == text;
        (plain ? kept : changed).insert(text);
    }
    return kept - changed;
}

QStringList lessons_in(const XmlNode &root)
{
    QStringList lessons;
    for (const XmlNode &child : root.children) {
        if (child.is_element(u"bible_text"_s))
            lessons.append(child.leading_text());
    }
    return lessons;
}

CourseTracking reload(const QString &path)
{
    QString error;
    std::optional<CourseTracking> tracking = CourseTracking::load(path, &error);
    FUZZ_CHECK(tracking.has_value());
    return std::move(*tracking);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace Qt::Literals::StringLiterals;
    const QByteArray bytes = fuzz::input(data, size);
    const fuzz::AppDir &dir = fuzz::app_dir();
    const QString path = course_tracker_path();
    FUZZ_CHECK(QFileInfo(path).absolutePath() == QFileInfo(dir.path()).canonicalFilePath());
    dir.write(course_tracker_file_name(), bytes);

    // The window creates the file only when nothing is there.
    FUZZ_CHECK(ensure_xml_file(path).isEmpty());
    FUZZ_CHECK(dir.read(course_tracker_file_name()) == bytes);

    QString error;
    std::optional<CourseTracking> tracking = CourseTracking::load(path, &error);
    if (!tracking) {
        FUZZ_CHECK(!error.isEmpty());
        FUZZ_CHECK(dir.read(course_tracker_file_name()) == bytes);
        FUZZ_CHECK(dir.others(course_tracker_file_name()).isEmpty());
        return 0;
    }
    const QStringList present = lessons_in(tracking->tree());
    const QSet<QString> kept = kept_lessons(tracking->tree());
    // A lesson of the course, picked by the input; the checklist asks for no other.
    const QStringList course =
        course_content().value(int(size % std::size_t(course_content().size()))).lessons;
    const QString lesson = course.value(int(size % course.size()));
    const bool matches_again = kept.contains(lesson) || !present.contains(lesson);
    std::vector<std::pair<QString, bool>> others;
    for (const QString &text : present + course) {
        if (text != lesson && (kept.contains(text) || !present.contains(text)))
            others.emplace_back(text, tracking->is_tracked(text));
    }

    FUZZ_CHECK(tracking->track_modification(lesson, true).isEmpty());
    CourseTracking ticked = reload(path);
    FUZZ_CHECK(!matches_again || ticked.is_tracked(lesson));
    for (const auto &[text, tracked] : others)
        FUZZ_CHECK(ticked.is_tracked(text) == tracked);
    // The same elements, attributes and texts as the tree that was written.
    FUZZ_CHECK(outline(ticked.tree(), false) == outline(tracking->tree(), true));
    if (!matches_again)
        return 0;

    FUZZ_CHECK(ticked.track_modification(lesson, false).isEmpty());
    const CourseTracking unticked = reload(path);
    for (const auto &[text, tracked] : others)
        FUZZ_CHECK(unticked.is_tracked(text) == tracked);
    // Only the first element of the lesson loses its tick; a later one keeps its own.
    FUZZ_CHECK(lessons_in(unticked.tree()).count(lesson) > 1 || !unticked.is_tracked(lesson));
    FUZZ_CHECK(dir.others(course_tracker_file_name()).isEmpty());
    return 0;
}
