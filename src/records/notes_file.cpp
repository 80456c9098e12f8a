#include "records/notes_file.h"

#include "common/app_paths.h"
#include "common/xml_text.h"

#include <QHash>

#include <pugixml.hpp>

namespace orvane {

namespace {

const QString date_format = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Whitespace-only text is kept, so a title of spaces and the file's own indentation survive.
// Comments and processing instructions are kept too: dropped, the texts on either side would run
// together when the appender writes the tree back, changing a note. With declarations parsed, one
// that is not at the very start is refused, as XML has it.
constexpr unsigned parse_flags = pugi::parse_default | pugi::parse_ws_pcdata |
                                 pugi::parse_comments | pugi::parse_pi | pugi::parse_declaration;

bool is_blank(const char *text)
{
    for (; *text; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\n' && *text != '\r')
            return false;
    return true;
}

// Parses bytes as the notes tree. pugixml is lenient about the document's outline, so a file with
// more than one root or with stray text beside the root is refused here, as it is not XML.
bool load_tree(pugi::xml_document &doc, const QByteArray &bytes, QString *error)
{
    const pugi::xml_parse_result parsed = doc.load_buffer(
        bytes.constData(), std::size_t(bytes.size()), parse_flags, pugi::encoding_utf8);
    if (!parsed) {
        *error = QStringLiteral("%1 at offset %2")
                     .arg(QString::fromUtf8(parsed.description()))
                     .arg(parsed.offset);
        return false;
    }
    int roots = 0;
    for (pugi::xml_node node : doc.children()) {
        if (node.type() == pugi::node_element)
            ++roots;
        else if (node.type() == pugi::node_pcdata && !is_blank(node.value()))
            roots = 2;
    }
    if (roots != 1) {
        *error = QStringLiteral("The document does not have exactly one root element.");
        return false;
    }
    return true;
}

QString text_of(const pugi::xml_node &element)
{
    return QString::fromUtf8(element.text().get());
}

// XML readers turn every line end into a line feed; writing one keeps the file's lines uniform.
QString single_line_feeds(QString text)
{
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

void add_text_element(pugi::xml_node parent, const char *name, const QString &text)
{
    pugi::xml_node element = parent.append_child(name);
    const std::string utf8 = xml_text(text);
    // No text node at all for an empty text, so the element is written self-closed.
    if (!utf8.empty())
        element.text().set(utf8.c_str());
}

bool is_line_boundary(char16_t c)
{
    switch (c) {
    case u'\n':
    case u'\r':
    case u'\v':
    case u'\f':
    case 0x1C:
    case 0x1D:
    case 0x1E:
    case 0x85:
    case 0x2028:
    case 0x2029:
        return true;
    default:
        return false;
    }
}

QString note_key(const Note &note)
{
    return note.title + QChar(0) + note.content + QChar(0) + note_date_text(note.creation_date);
}

StoreResult store_result(const RewriteResult &written, int count)
{
    StoreResult result;
    result.file_name = notes_file_name();
    result.error = written.error;
    result.set_aside_path = written.set_aside_path;
    if (result.ok())
        result.count = count;
    return result;
}

QByteArray platform_line_ends(QByteArray bytes)
{
#ifdef Q_OS_WIN
    bytes.replace("\n", "\r\n");
#endif
    return bytes;
}

} // namespace

QString shortened(const QString &text, qsizetype characters)
{
    qsizetype end = 0;
    for (qsizetype seen = 0; end < text.size() && seen < characters; ++seen)
        end +=
            (text[end].isHighSurrogate() && end + 1 < text.size() && text[end + 1].isLowSurrogate())
                ? 2
                : 1;
    return end < text.size() ? text.left(end) + QStringLiteral("...") : text;
}

QString notes_file_name()
{
    return QStringLiteral("notes.xml");
}

QString convert_special_characters(const QString &text)
{
    QString converted = text;
    converted.replace(QChar(0x00B6), QLatin1Char(' '));
    converted.replace(QChar(0x201D), QLatin1Char('"'));
    converted.replace(QChar(0x201C), QLatin1Char('"'));
    converted.replace(QChar(0x2019), QLatin1Char('\''));
    return converted;
}

QString note_date_text(const QDateTime &time)
{
    return time.toString(date_format);
}

NotesFile parse_notes(const QByteArray &bytes)
{
    NotesFile file;
    pugi::xml_document doc;
    if (!load_tree(doc, bytes, &file.error)) {
        file.status = UserFileStatus::Corrupt;
        return file;
    }
    file.status = UserFileStatus::Ok;
    int position = 0;
    for (pugi::xml_node element : doc.document_element().children("note")) {
        ++position;
        const pugi::xml_node title = element.child("title");
        const pugi::xml_node date = element.child("creation_date");
        QString problem;
        QDateTime creation;
        if (!title)
            problem = QStringLiteral("has no title");
        else if (!date)
            problem = QStringLiteral("has no creation date");
        else if (creation = QDateTime::fromString(text_of(date), date_format); !creation.isValid())
            problem = QStringLiteral("has a creation date \"%1\" that is not of the form "
                                     "YYYY-MM-DD HH:MM:SS")
                          .arg(text_of(date));
        if (!problem.isEmpty()) {
            file.notes.clear();
            file.note_error = true;
            file.error =
                QStringLiteral("Note %1 in %2 %3.").arg(position).arg(notes_file_name(), problem);
            return file;
        }
        file.notes.push_back({convert_special_characters(text_of(title)),
                              convert_special_characters(text_of(element.child("content"))),
                              creation});
    }
    return file;
}

NotesFile read_notes_file()
{
    const QString path = app_file(notes_file_name());
    UserFile raw = read_user_file(path);
    NotesFile file;
    if (raw.status == UserFileStatus::Ok)
        file = parse_notes(raw.bytes);
    else
        file.status = raw.status, file.error = raw.error;
    file.path = path;
    return file;
}

QByteArray notes_document(const std::vector<Note> &notes)
{
    pugi::xml_document doc;
    pugi::xml_node root = doc.append_child("notes");
    for (const Note &note : notes) {
        pugi::xml_node element = root.append_child("note");
        add_text_element(element, "title",
                         single_line_feeds(convert_special_characters(note.title)));
        add_text_element(element, "content",
                         single_line_feeds(convert_special_characters(note.content)));
        add_text_element(element, "creation_date", note_date_text(note.creation_date));
    }
    QByteArray bytes = xml_bytes(doc, "    ", pugi::format_indent | pugi::format_no_declaration);
    // pugixml puts a space before the slash of an empty element. A text never holds " />"
    // (its ">" is escaped) and no element carries attributes, so this only touches empty tags.
    bytes.replace(" />", "/>");
    return "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n" + bytes;
}

std::vector<Note> notes_added_since(const std::vector<Note> &known,
                                    const std::vector<Note> &current)
{
    QHash<QString, int> remaining;
    for (const Note &note : known)
        ++remaining[note_key(note)];
    std::vector<Note> added;
    for (const Note &note : current) {
        auto found = remaining.find(note_key(note));
        if (found != remaining.end() && *found > 0)
            --*found;
        else
            added.push_back(note);
    }
    return added;
}

StoreResult save_notes_file(std::vector<Note> &notes, std::vector<Note> &known)
{
    const QString path = app_file(notes_file_name());
    const UserFile raw = read_user_file(path);
    UserFileStatus found = raw.status;
    if (found == UserFileStatus::Ok) {
        NotesFile current = parse_notes(raw.bytes);
        // Notes that cannot be read are kept aside like a file that cannot be parsed.
        if (current.status != UserFileStatus::Ok || current.note_error)
            found = UserFileStatus::Corrupt;
        else
            for (Note &note : notes_added_since(known, current.notes))
                notes.push_back(std::move(note));
    }
    const QByteArray bytes = notes_document(notes);
    const StoreResult result =
        store_result(rewrite_user_file(path, found, raw.error, bytes), int(notes.size()));
    // What the file now holds (whole seconds, converted texts), to compare the next read with.
    if (result.ok())
        known = parse_notes(bytes).notes;
    return result;
}

QString note_title(const QString &text)
{
    qsizetype end = 0;
    while (end < text.size() && !is_line_boundary(text[end].unicode()))
        ++end;
    const QString line = xml_allowed_text(text.left(end)).trimmed();
    if (line.isEmpty())
        return QStringLiteral("Note");
    return shortened(line, 60);
}

StoreResult append_note(const QString &text)
{
    return append_note(text, QDateTime::currentDateTime());
}

StoreResult append_note(const QString &text, const QDateTime &now)
{
    const QString path = app_file(notes_file_name());
    const UserFile raw = read_user_file(path);
    UserFileStatus found = raw.status;
    pugi::xml_document doc;
    QString parse_error;
    if (found == UserFileStatus::Ok && !load_tree(doc, raw.bytes, &parse_error)) {
        found = UserFileStatus::Corrupt;
        doc.reset();
    }
    pugi::xml_node root = doc.document_element();
    if (!root)
        root = doc.append_child("notes");
    else
        drop_xml_forbidden(root);

    pugi::xml_node note = root.append_child("note");
    add_text_element(note, "title", note_title(text));
    add_text_element(note, "content", text);
    add_text_element(note, "creation_date", note_date_text(now));

    // Only the root is written: whatever lay outside it (its declaration, a final line break)
    // gives way to the declaration of this layout.
    const QByteArray bytes =
        "<?xml version='1.0' encoding='utf-8'?>\n" + xml_node_bytes(root, "", pugi::format_raw);
    return store_result(rewrite_user_file(path, found, raw.error, platform_line_ends(bytes)), 1);
}

} // namespace orvane
