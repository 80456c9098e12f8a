/*
 * Checks how read_data_file treats the kinds of things a path can lead to: plain files, links,
 * files that hold more than their reported size, folders, pipes and an endless device. A table row
 * names the kind, a size cap and the status and error text that must come back; the test builds
 * that kind in a fresh temporary folder and reads it. The reading runs on a thread of its own, so
 * a blocked one fails the row instead of hanging the run. Rows that succeed are read again through
 * the overload that fills a byte array.
 */
#include "common/xml_read.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <future>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

// Lets the enum be stored in a column of the test table and fetched from it.
Q_DECLARE_METATYPE(orvane::DataFileStatus)

class TestDataFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void what_is_read_data();
    void what_is_read();
};

void TestDataFile::what_is_read_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("max_size");
    QTest::addColumn<DataFileStatus>("status");
    QTest::addColumn<QString>("error"); // a part of the error text

    QTest::newRow("regular file") << u"file"_s << qint64(1024) << DataFileStatus::Ok << QString();
    QTest::newRow("link to a regular file") << u"link"_s << qint64(1024) << DataFileStatus::Ok
                                            << QString();
    // The content written by the test is 12 bytes long. The cap is inclusive: 12 is accepted here,
    // while 11 in a later row is refused.
    QTest::newRow("exactly the cap") << u"file"_s << qint64(12) << DataFileStatus::Ok << QString();
    QTest::newRow("missing") << u"none"_s << qint64(1024) << DataFileStatus::Missing
                             << u"No such file"_s;
    QTest::newRow("dangling link") << u"dangling"_s << qint64(1024) << DataFileStatus::Missing
                                   << u"No such file"_s;
    QTest::newRow("larger than the cap") << u"file"_s << qint64(11) << DataFileStatus::TooLarge
                                         << u"too large (12 bytes)"_s;
    // Such a file says it is empty, and a reader trusting that read whatever it held.
    QTest::newRow("holds more than its size says")
        << u"proc"_s << qint64(16) << DataFileStatus::TooLarge << u"more than 16 bytes"_s;
    QTest::newRow("reads to its end whatever its size says")
        << u"proc"_s << qint64(1024 * 1024) << DataFileStatus::Ok << QString();
    QTest::newRow("folder") << u"folder"_s << qint64(1024) << DataFileStatus::Unreadable
                            << u"not a regular file"_s;
    // Opened without care, a pipe waits for a writer for ever.
    QTest::newRow("pipe") << u"fifo"_s << qint64(1024) << DataFileStatus::Unreadable
                          << u"not a regular file"_s;
    // Read without a cap on what comes, it grows until memory runs out.
    QTest::newRow("link to /dev/zero") << u"zero"_s << qint64(1024) << DataFileStatus::Unreadable
                                       << u"not a regular file"_s;
}

void TestDataFile::what_is_read()
{
    QFETCH(QString, kind);
    QFETCH(qint64, max_size);
    QFETCH(DataFileStatus, status);
    QFETCH(QString, error);

    QTemporaryDir dir;
    const QString path = dir.filePath(u"messages.json"_s);
    // The CR LF at the end would show a reader that translates line ends, since the bytes are
    // compared exactly.
    const QByteArray content = "[{\"v\": 1}]\r\n";
    const auto write = [&](const QString &to) {
        QFile file(to);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(content), content.size());
    };
    if (kind == u"file") {
        write(path);
    } else if (kind == u"link") {
        write(dir.filePath(u"real.json"_s));
        QVERIFY(QFile::link(dir.filePath(u"real.json"_s), path));
    } else if (kind == u"dangling") {
        // A symbolic link can be made without its target, and nothing creates gone.json.
        QVERIFY(QFile::link(dir.filePath(u"gone.json"_s), path));
    } else if (kind == u"proc") {
        QVERIFY(QFile::link(u"/proc/self/status"_s, path));
    } else if (kind == u"folder") {
        QVERIFY(QDir(dir.path()).mkdir(u"messages.json"_s));
    } else if (kind == u"fifo") {
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    } else if (kind == u"zero") {
        QVERIFY(QFile::link(u"/dev/zero"_s, path));
    }

    // The last argument asks for 8 bytes of padding. std::launch::async forces a real thread; a
    // deferred call would not start before get(), and wait_for would not report it as ready.
    auto reading = std::async(std::launch::async, [&] { return read_data_file(path, max_size, 8); });
    // QFAIL leaves the function, and the destructor of a future from std::async waits for its
    // task. A stuck reader must be let go first, or the test would hang right there.
    if (reading.wait_for(std::chrono::seconds(5)) != std::future_status::ready) {
        // A reader stuck on the pipe is let go by a writer that comes and goes.
        const int writer = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK);
        // Opening a pipe for writing with O_NONBLOCK fails at once when nobody is reading it, so
        // there may be nothing to close.
        if (writer >= 0)
            ::close(writer);
        QFAIL("the reading waited instead of refusing at once");
    }
    const DataFile file = reading.get();
    QVERIFY2(file.status == status, qPrintable(file.error));
    QVERIFY2(file.error.contains(error), qPrintable(file.error));
    if (status != DataFileStatus::Ok) {
        // A refusal hands back no partial content, also where the excess shows only while reading.
        QVERIFY(file.bytes.isEmpty());
        return;
    }
    QVERIFY(file.error.isEmpty());
    // The content, then the padding asked for, in zeros.
    QCOMPARE(file.bytes.size(), file.size + 8);
    // size leaves the padding out: for the 12-byte file, bytes holds 20 and the last 8 are zeros.
    QCOMPARE(file.bytes.sliced(file.size), QByteArray(8, '\0'));
    // This overload adds no padding and reports success as an empty error text.
    QByteArray bytes;
    QCOMPARE(read_data_file(path, max_size, bytes), QString());
    if (kind == u"proc") {
        // What such a file holds changes from one reading to the next.
        QVERIFY(file.bytes.startsWith("Name:") && bytes.startsWith("Name:"));
        return;
    }
    QCOMPARE(file.bytes.first(file.size), content);
    QCOMPARE(bytes, content);
}

QTEST_GUILESS_MAIN(TestDataFile)
#include "test_data_file.moc"
