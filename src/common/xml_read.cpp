/*
 * Reads a data file into memory under a size cap, parses XML bytes with pugixml and moves through
 * the resulting tree. A caller reads the bytes first, hands them to parse_xml_document and then
 * walks the document with the navigation functions, which see elements only and use loops with
 * parent links in place of recursion. Failures come back as a status or an error text. The nodes
 * returned are handles into the document, so it must outlive them.
 */
#include "common/xml_read.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>
#include <cstring>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

bool is_text(const pugi::xml_node &node)
{
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

// Consecutive text nodes from `node` on, until the first element.
QString text_run(pugi::xml_node node)
{
    QString text;
    // A node that is neither text nor element, such as a comment, is stepped over without ending
    // the run: `a<!--x-->b` gives "ab".
    for (; node && node.type() != pugi::node_element; node = node.next_sibling()) {
        if (is_text(node))
            text += QString::fromUtf8(node.value());
    }
    return text;
}

} // namespace

DataFile read_data_file(const QString &path, qint64 max_size, qsizetype padding)
{
    DataFile result;
    // Clearing the bytes here keeps a read that breaks off halfway from handing out part of a
    // file.
    const auto fail = [&](DataFileStatus status, const QString &error) {
        result.status = status;
        result.error = error;
        result.bytes.clear();
        return result;
    };
    const auto not_regular = [&] {
        return fail(DataFileStatus::Unreadable, u"%1 is not a regular file"_s.arg(path));
    };
    const auto too_large = [&](const QString &how) {
        return fail(DataFileStatus::TooLarge, u"%1 is too large (%2)"_s.arg(path, how));
    };

    // A first look by name spares opening a device at all; the look at what was opened below
    // is the one that counts, since the name may be given to something else in between.
    const QFileInfo info(path);
    if (!info.exists())
        return fail(DataFileStatus::Missing, u"No such file: %1"_s.arg(path));
    if (!info.isFile())
        return not_regular();

#ifdef Q_OS_UNIX
    // Without O_NONBLOCK, opening a pipe waits until something writes to it.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // Saved at once, since the calls that build the message may change errno.
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR)
            return fail(DataFileStatus::Missing, u"No such file: %1"_s.arg(path));
        return fail(DataFileStatus::Unreadable,
                    u"Cannot read %1: %2"_s.arg(path, QString::fromLocal8Bit(strerror(error))));
    }
    // Closes the descriptor on each way out of the function, the early error returns included.
    struct Closing
    {
        int fd;
        ~Closing() { ::close(fd); }
    } closing{fd};
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode))
        return not_regular();
    const qint64 announced = opened.st_size;
    const auto read_some = [fd](char *to, qint64 count) -> qint64 {
        // A signal can interrupt a read before any byte has arrived; that is no failure, so the
        // read is tried again.
        for (;;) {
            const ssize_t got = ::read(fd, to, std::size_t(count));
            if (got >= 0 || errno != EINTR)
                return got;
        }
    };
    const auto read_error = [] { return QString::fromLocal8Bit(strerror(errno)); };
#else
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(DataFileStatus::Unreadable, u"Cannot read %1: %2"_s.arg(path, file.errorString()));
    const qint64 announced = file.size();
    const auto read_some = [&file](char *to, qint64 count) { return file.read(to, count); };
    const auto read_error = [&file] { return file.errorString(); };
#endif

    if (announced > max_size)
        return too_large(u"%1 bytes"_s.arg(announced));
    // Room for one byte more than announced, so that the end is seen without a second buffer.
    qint64 capacity = std::min(announced, max_size) + 1;
    QByteArray &bytes = result.bytes;
    bytes.resize(qsizetype(capacity) + padding);
    qint64 total = 0;
    for (;;) {
        if (total == capacity) {
            // A capacity above the cap is exactly `max_size` + 1, and a buffer filled that far
            // already proves the file too large.
            if (capacity > max_size)
                break;
            // Reached when the file holds more than it announced. With a large enough cap, an
            // announced size of 0 makes the capacity go 1, 65536, 131072 and so on, so a long file
            // needs few reallocations.
            capacity = std::min(max_size + 1, std::max<qint64>(capacity * 2, 64 * 1024));
            bytes.resize(qsizetype(capacity) + padding);
        }
        const qint64 got = read_some(bytes.data() + total, capacity - total);
        if (got < 0)
            return fail(DataFileStatus::Unreadable, u"Cannot read %1: %2"_s.arg(path, read_error()));
        if (got == 0)
            break;
        total += got;
    }
    if (total > max_size)
        return too_large(u"more than %1 bytes"_s.arg(max_size));
    bytes.resize(qsizetype(total) + padding);
    // Growing a QByteArray leaves the new bytes unset, so the padding has to be zeroed explicitly.
    std::memset(bytes.data() + total, 0, std::size_t(padding));
    result.size = qsizetype(total);
    result.status = DataFileStatus::Ok;
    return result;
}

QString read_data_file(const QString &path, qint64 max_size, QByteArray &bytes)
{
    // No padding is asked for, so `bytes` ends up with exactly the content, or empty after a
    // failure. The error text is empty on success, which makes it the return value in both cases.
    DataFile file = read_data_file(path, max_size);
    bytes = std::move(file.bytes);
    return file.error;
}

QString parse_xml_document(const QByteArray &bytes, pugi::xml_document &doc)
{
    // The parser passes bytes through as they are; text that is not UTF-8 would reach the
    // windows as replacement characters, so such a file is refused as a whole.
    QStringDecoder decoder(QStringDecoder::Utf8);
    // The decoder works only when its result is converted to a QString. Without this variable
    // nothing would be decoded and hasError() below would have nothing to report.
    const QString decoded = decoder(bytes);
    Q_UNUSED(decoded);
    if (decoder.hasError())
        return QStringLiteral("the file is not valid UTF-8");
    // load_buffer parses a copy of its own, so `doc` stays valid after `bytes` is gone. Naming the
    // encoding turns off pugixml's guessing.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(bytes.constData(), std::size_t(bytes.size()),
                        pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed)
        return QStringLiteral("%1 at offset %2")
            .arg(QString::fromUtf8(parsed.description()))
            .arg(parsed.offset);
    if (!first_element_child(doc))
        return QStringLiteral("the file has no root element");
    return {};
}

pugi::xml_node first_element_child(const pugi::xml_node &node)
{
    pugi::xml_node child = node.first_child();
    while (child && child.type() != pugi::node_element)
        child = child.next_sibling();
    return child;
}

pugi::xml_node next_element_sibling(const pugi::xml_node &node)
{
    pugi::xml_node sibling = node.next_sibling();
    while (sibling && sibling.type() != pugi::node_element)
        sibling = sibling.next_sibling();
    return sibling;
}

// In `<r><a><b/></a><c/></r>` with r as root, the calls give a, b and c in turn. From b the climb
// goes up to a and finds its sibling c; from c it reaches r and stops before looking at r's own
// siblings, which lie outside the subtree.
pugi::xml_node next_element(const pugi::xml_node &node, const pugi::xml_node &root)
{
    if (const pugi::xml_node child = first_element_child(node))
        return child;
    for (pugi::xml_node at = node; at && at != root; at = at.parent()) {
        if (const pugi::xml_node sibling = next_element_sibling(at))
            return sibling;
    }
    return {};
}

// Walks the subtree depth first, with `depth` as the level of `at`. A node without child elements
// gives 0.
int element_depth(const pugi::xml_node &node, int limit)
{
    pugi::xml_node at = first_element_child(node);
    int depth = at ? 1 : 0;
    int deepest = depth;
    while (at && deepest <= limit) {
        if (const pugi::xml_node child = first_element_child(at)) {
            at = child;
            deepest = std::max(deepest, ++depth);
            continue;
        }
        // Climbs until an ancestor has another sibling to visit, taking one level off `depth` for
        // each step up.
        while (at != node && !next_element_sibling(at)) {
            at = at.parent();
            --depth;
        }
        // Back at `node` the walk is over; looking for a sibling there would lead out of the
        // subtree.
        at = at == node ? pugi::xml_node() : next_element_sibling(at);
    }
    // With a limit of 3 and ten levels of nesting, the walk ends as soon as `deepest` is 4, and 4
    // is returned.
    return std::min(deepest, limit + 1);
}

QString leading_text(const pugi::xml_node &node)
{
    return node ? text_run(node.first_child()) : QString();
}

// In `<p><a/>x<b/>y</p>` the tail of a is "x" and the tail of b is "y".
QString tail_text(const pugi::xml_node &node)
{
    return node ? text_run(node.next_sibling()) : QString();
}

} // namespace orvane
