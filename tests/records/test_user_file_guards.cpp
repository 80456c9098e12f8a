/*
 * Puts things that are not small readable files where the program keeps its user files, and checks
 * that it neither hangs, nor reads them, nor replaces them. The main test places one kind of
 * obstacle at four file names, runs the readers and writers over them, and compares a description
 * taken before with one taken after. A second test covers the temporary files a save leaves behind
 * when it is killed, which a later save clears away by name and age. The set-up uses POSIX calls,
 * since Qt alone cannot create a FIFO.
 */
#include "common/preferences_json.h"
#include "fresh_theme_manager.h"
#include "records/bookmark_store.h"
#include "records/card_store.h"
#include "temp_app_dir.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

using namespace orvane;
using namespace Qt::Literals::StringLiterals;

// What every user file does when something other than a small regular file lies at its name:
// reading gives nothing at once, writing reports an error and leaves the thing in place.
class TestUserFileGuards : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this after each test function and each data row, so a theme manager set up in
    // one row does not carry its state into the next.
    void cleanup() { reset_theme_manager_for_tests(); }
    void special_file_is_refused_and_kept_data();
    void special_file_is_refused_and_kept();
    void stale_temporary_files_go_with_the_next_save();
};

namespace {

enum class Kind { Unreadable, Fifo, LinkToZero, Oversized };

// Puts a thing of `kind` at `path`; returns a description of it to compare before and after.
QString make_special(Kind kind, const QString &path)
{
    // The POSIX calls below take bytes, so the name is converted the way QFile does it.
    const QByteArray local = QFile::encodeName(path);
    switch (kind) {
    // The content is valid JSON on purpose: only the missing permission can make reading fail.
    case Kind::Unreadable: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write("[]") != 2)
            return {};
        file.close();
        ::chmod(local.constData(), 0);
        break;
    }
    // Opening a FIFO for reading normally waits until someone opens it for writing, which never
    // happens here.
    case Kind::Fifo:
        if (::mkfifo(local.constData(), 0600) != 0)
            return {};
        break;
    // The link itself is small and harmless to look at; what it leads to delivers zero bytes
    // without end, so a reported size cannot be relied on.
    case Kind::LinkToZero:
        if (!QFile::link(u"/dev/zero"_s, path))
            return {};
        break;
    // One byte above the limit, the smallest size that must be refused. resize() sets the length
    // without the test having to write that much data.
    case Kind::Oversized: {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || !file.resize(MAX_USER_FILE_SIZE + 1))
            return {};
        break;
    }
    }
    struct stat info
    {
    };
    // lstat describes the link itself and not the device behind it. The inode is included because
    // a file swapped for another of the same size and mode would otherwise look unchanged.
    if (::lstat(local.constData(), &info) != 0)
        return {};
    return u"%1 %2 %3"_s.arg(info.st_mode).arg(info.st_size).arg(info.st_ino);
}

// Must build the same text as make_special, because the two are compared. If nothing is there any
// more the result is empty and differs from the earlier one.
QString describe(const QString &path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return {};
    return u"%1 %2 %3"_s.arg(info.st_mode).arg(info.st_size).arg(info.st_ino);
}

} // namespace

void TestUserFileGuards::special_file_is_refused_and_kept_data()
{
    // The kind travels as an int and is cast back in the test, so the enum needs no registration
    // with Qt's type system.
    QTest::addColumn<int>("kind_value");
    QTest::newRow("unreadable by permission") << int(Kind::Unreadable);
    QTest::newRow("a FIFO") << int(Kind::Fifo);
    QTest::newRow("a link to an endless device") << int(Kind::LinkToZero);
    QTest::newRow("larger than the cap") << int(Kind::Oversized);
}

void TestUserFileGuards::special_file_is_refused_and_kept()
{
    QFETCH(int, kind_value);
    const Kind kind = Kind(kind_value);
    // Root can read files of mode 0, so this row would find no obstacle at all.
    if (kind == Kind::Unreadable && ::geteuid() == 0)
        QSKIP("permissions do not bind the superuser");

    test::TempAppDir dir;
    const QStringList names = {u"bookmarks.json"_s, u"memorization_cards.json"_s,
                               u"preferences.json"_s, u"current_theme.json"_s};
    QStringList before;
    for (const QString &name : names) {
        before << make_special(kind, dir.file(name));
        // An empty description means the obstacle could not be set up; the checks that follow
        // would then prove nothing.
        QVERIFY2(!before.last().isEmpty(), qPrintable(name));
    }

    QElapsedTimer clock;
    // Started after the set-up, so the limit below covers only the program's own reads and writes.
    clock.start();
    QVERIFY(get_bookmark_refs().isEmpty());
    QVERIFY(read_bookmarks().empty());
    QVERIFY(read_cards().empty());
    QCOMPARE(read_preferences_file(dir.file(u"preferences.json"_s)), std::nullopt);
    // A fresh manager has to take its state from the obstructed theme file, and so ends up with
    // the default theme and font.
    ThemeManager &manager = test::fresh_theme_manager();
    QCOMPARE(manager.get_current_theme(), u"default"_s);
    QCOMPARE(manager.get_font_family(), u"Roboto Condensed"_s);

    const StoreResult bookmarks = add_bookmarks({u"John 3:16"_s});
    QVERIFY(!bookmarks.ok());
    QVERIFY(!bookmarks.error.isEmpty());
    const StoreResult cards = add_memorization_cards({make_card(u"John 3:16"_s, u"For God"_s)});
    QVERIFY(!cards.ok());
    const RewriteResult preferences =
        write_preferences_file(dir.file(u"preferences.json"_s), Json::object());
    QVERIFY(!preferences.ok());
    // Changing the theme still reports success, although the comparison below demands that the
    // theme file is left as it was.
    QVERIFY(manager.set_theme(u"dark"_s));
    // Promptly: a pipe read blocks forever and the device without end exhausts memory.
    QVERIFY2(clock.elapsed() < 5000, QByteArray::number(clock.elapsed()));

    QStringList after;
    for (const QString &name : names)
        after << describe(dir.file(name));
    // Mode, size and inode of all four are unchanged, so the writers neither emptied nor replaced
    // them.
    QCOMPARE(after, before);
    // Nothing kept aside and no temporary file left: the directory holds only the four.
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)
                 .size(),
             names.size());
    if (kind == Kind::Unreadable) {
        for (const QString &name : names)
            ::chmod(QFile::encodeName(dir.file(name)).constData(), 0600);
    }
}

void TestUserFileGuards::stale_temporary_files_go_with_the_next_save()
{
    test::TempAppDir dir;
    // Left by a save killed before its rename: complete, but never removed until now.
    const QStringList stale = {u"bookmarks.json.a1B2c3"_s, u"bookmarks.json.zzzzzz"_s};
    // Not of the writer's naming, or too young to be known dead.
    const QStringList kept = {u"bookmarks.json.a1B2c"_s, u"bookmarks.json.a1B2c3d"_s,
                              u"bookmarks.json.old-01"_s, u"bookmarks.json.Q9w8e7"_s,
                              u"notes.xml.a1B2c3"_s};
    // An hour back, old enough for a leftover to count as abandoned.
    const QDateTime old = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &name : stale + kept) {
        dir.write(name, "[]");
        QFile file(dir.file(name));
        // setFileTime works only on an open file.
        QVERIFY(file.open(QIODevice::ReadWrite));
        // This name has the right form, six letters and digits after the file name, and keeps its
        // fresh time, so only its age can spare it. The other kept names are made old, so only
        // their form can: five or seven characters, a hyphen, or a different base file.
        if (name != u"bookmarks.json.Q9w8e7"_s)
            QVERIFY(file.setFileTime(old, QFileDevice::FileModificationTime));
    }
    // One ordinary save of the bookmarks is enough to trigger the clearing; no separate call is
    // needed.
    QVERIFY(add_bookmarks({u"John 3:16"_s}).ok());
    for (const QString &name : stale)
        QVERIFY2(!dir.exists(name), qPrintable(name));
    for (const QString &name : kept)
        QVERIFY2(dir.exists(name), qPrintable(name));
}

// Files and the theme manager are used here without any window, so no GUI application is started.
QTEST_GUILESS_MAIN(TestUserFileGuards)
#include "test_user_file_guards.moc"
