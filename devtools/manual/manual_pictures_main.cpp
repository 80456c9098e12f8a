// orvane-manual-pictures: draws the manual's picture of the reader and of every registered tool
// window, offscreen in the default theme over real data, and writes the stamp the manual's check
// reads. `cmake --build build --target manual-pictures` runs it over the imported texts.

#include "app/reader_start.h"
#include "common/app_paths.h"
#include "common/safe_file.h"
#include "common/ui/dialogs.h"
#include "help/manual_pictures.h"
#include "platform/tool_launcher.h"
#include "platform/tool_registry.h"
#include "reader/widgets/main_window.h"
#include "records/bookmark_store.h"
#include "records/card_store.h"
#include "records/journal_store.h"
#include "records/notes_file.h"
#include "themes/theme_manager.h"

#include <QApplication>
#include <QBuffer>
#include <QCommandLineParser>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QSet>
#include <QTemporaryDir>
#include <QTextStream>
#include <QTimer>
#include <QToolButton>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;
using namespace orvane;

namespace {

// Message boxes would wait for a click that never comes; the pictures show windows only.
class SilentDialogs : public QtDialogs
{
public:
    void warning(QWidget *, const QString &title, const QString &text) override { say(title, text); }
    void information(QWidget *, const QString &, const QString &) override {}
    void critical(QWidget *, const QString &title, const QString &text) override { say(title, text); }
    bool question(QWidget *, const QString &, const QString &) override { return false; }
    std::optional<QString> get_text(QWidget *, const QString &, const QString &) override
    {
        return std::nullopt;
    }
    QString save_file_name(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString open_file_name(QWidget *, const QString &, const QString &, const QString &) override
    {
        return {};
    }
    QString existing_directory(QWidget *, const QString &, const QString &) override { return {}; }
    bool print_dialog(QWidget *, QPrinter *, const QString &) override { return false; }
    bool open_url(const QUrl &) override { return false; }

private:
    static void say(const QString &title, const QString &text)
    {
        QTextStream(stderr) << "orvane-manual-pictures: " << title << ": " << text << "\n";
    }
};

// Copies the data files of `from` (not its programs) into `to`, folders included.
void copy_data(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QFileInfo file(it.next());
        const QString relative = source.relativeFilePath(file.filePath());
        if (file.isExecutable() || relative.startsWith(u"lib/"_s) || relative.contains(u".so"_s))
            continue;
        const QString target = QDir(to).filePath(relative);
        QDir().mkpath(QFileInfo(target).path());
        QFile::remove(target);
        QFile::copy(file.filePath(), target);
    }
}

QSet<QWidget *> shown_windows()
{
    QSet<QWidget *> shown;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->isVisible())
            shown.insert(widget);
    }
    return shown;
}

// Runs the event loop for `ms`, so a window finishes loading and painting.
void settle(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

QByteArray png_of(QWidget *window)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    window->grab().save(&buffer, "PNG");
    return bytes;
}

// A window that lists entries shows one of them, as a user would pick it, rather than an empty
// page beside its list.
void show_an_entry(QWidget *window)
{
    for (QListWidget *list : window->findChildren<QListWidget *>()) {
        if (!list->isVisible() || list->count() == 0)
            continue;
        QListWidgetItem *item = list->item(std::min(2, list->count() - 1));
        list->setCurrentItem(item);
        Q_EMIT list->itemClicked(item);
        return;
    }
}

// A window over the search index answers once the index is up to date: its picture shows the
// hits of a query, as a user sees them after typing one. False while that is still under way.
bool shows_its_work(QWidget *window)
{
    auto *query = window->findChild<QLineEdit *>(u"query_field"_s);
    auto *status = window->findChild<QLabel *>(u"status_label"_s);
    auto *go = window->findChild<QToolButton *>(u"search_button"_s);
    if (!query || !status || !go)
        return true;
    if (status->text().contains(u"Indexing"_s))
        return false;
    if (query->text().isEmpty()) {
        query->setText(u"shepherd"_s);
        go->click();
        return false;
    }
    return true;
}

// Opens `tool` as the reader does and takes the picture of the window titled `title` once it
// has settled, then closes it. Tools that run their own window return only when it closes, so
// the picture is taken from a timer that runs inside their loop too.
QByteArray picture_of_tool(BibleReaderApp &reader, const ToolDescriptor &tool)
{
    LaunchRow launch;
    if (!tool.launches.empty()) {
        launch = tool.launches.front();
    } else {
        launch.key = tool.name;
        launch.tool = tool.name;
    }
    const QSet<QWidget *> before = shown_windows();
    QByteArray png;
    QElapsedTimer seen;
    QTimer watch;
    watch.setInterval(50);
    QObject::connect(&watch, &QTimer::timeout, &reader, [&] {
        for (QWidget *window : shown_windows() - before) {
            if (window->windowTitle() != tool.title)
                continue;
            if (!seen.isValid()) {
                if (!shows_its_work(window))
                    return;
                seen.start();
                show_an_entry(window);
                return;
            }
            if (seen.elapsed() < 800)
                return;
            png = png_of(window);
            window->close();
            return;
        }
    });
    watch.start();
    reader.launcher().open(launch);
    QElapsedTimer waited;
    waited.start();
    while (png.isEmpty() && waited.elapsed() < 20000)
        settle(50);
    watch.stop();
    for (QWidget *window : shown_windows() - before)
        window->close();
    return png;
}

// A few records of a user, so the windows over them show what they hold rather than an empty
// list. Written by the stores themselves, in their own formats.
void write_sample_records(const QDir &folder)
{
    const QDateTime when(QDate(2026, 3, 1), QTime(8, 30));
    add_bookmarks({u"John 3:16"_s, u"Psalms 23:1"_s, u"Romans 8:28"_s, u"Philippians 4:13"_s},
                  when);
    append_note(u"The shepherd psalm: the Lord provides, leads and restores (Psalms 23)."_s, when);
    append_note(u"Nicodemus came by night; born again of water and of the Spirit (John 3:5)."_s,
                when.addDays(1));
    append_note(u"All things work together for good (Romans 8:28)."_s, when.addDays(2));
    std::vector<JournalEntry> entries;
    modify_journal(
        [](std::vector<JournalEntry> &list) {
            JournalEntry first;
            first.date = u"2026-03-01"_s;
            first.title = u"The Good Shepherd"_s;
            first.references = u"Psalms 23:1, John 10:11"_s;
            first.tags = u"comfort"_s;
            first.body = u"The Lord is my shepherd; I shall not want."_s;
            JournalEntry second = first;
            second.date = u"2026-03-02"_s;
            second.title = u"Born again"_s;
            second.references = u"John 3:3"_s;
            second.tags = u"new life"_s;
            second.body = u"Except a man be born again, he cannot see the kingdom of God."_s;
            list.push_back(first);
            list.push_back(second);
            return 2;
        },
        entries);
    std::vector<Card> cards(2);
    cards[0].reference = u"John 3:16"_s;
    cards[0].text = u"For God so loved the world, that he gave his only begotten Son"_s;
    cards[0].next_due = u"2026-03-01"_s;
    cards[1].reference = u"Psalms 23:1"_s;
    cards[1].text = u"The LORD is my shepherd; I shall not want."_s;
    cards[1].next_due = u"2026-03-02"_s;
    add_memorization_cards(cards);
    QFile highlights(folder.filePath(u"highlights.xml"_s));
    if (highlights.open(QIODevice::WriteOnly))
        highlights.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<highlights>\n"
                         "  <highlight timestamp=\"2026-03-01 08:30\">John 3:16 For God so loved "
                         "the world</highlight>\n"
                         "  <highlight timestamp=\"2026-03-02 07:10\">Psalms 23:1 The LORD is my "
                         "shepherd</highlight>\n</highlights>\n");
}

} // namespace

int main(int argc, char *argv[])
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("ORVANE_FIRST_IMPORT", "off");
    if (!qEnvironmentVariableIsSet("SDL_AUDIODRIVER"))
        qputenv("SDL_AUDIODRIVER", "dummy");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(
        u"Draws the manual's pictures of the reader and every tool window."_s);
    parser.addHelpOption();
    const QCommandLineOption data_option(
        u"data"_s, u"Copies the data files of <dir> into the program's folder (repeatable)."_s,
        u"dir"_s);
    const QCommandLineOption out_option(u"out"_s, u"Writes the pictures into <dir>."_s, u"dir"_s);
    parser.addOptions({data_option, out_option});
    parser.process(app);
    if (!parser.isSet(out_option)) {
        QTextStream(stderr) << "orvane-manual-pictures: --out is needed\n";
        return 1;
    }
    const QDir out(parser.value(out_option));
    QDir().mkpath(out.path());

    QTemporaryDir folder;
    for (const QString &data : parser.values(data_option))
        copy_data(data, folder.path());
    // The default theme, whatever a copied folder remembered.
    QFile::remove(QDir(folder.path()).filePath(u"current_theme.json"_s));
    QFile::remove(QDir(folder.path()).filePath(u"preferences.json"_s));
    set_base_path(folder.path());
    write_sample_records(QDir(folder.path()));
    SilentDialogs silent;
    set_dialogs(&silent);

    std::unique_ptr<BibleReaderApp> reader = start_reader();
    QElapsedTimer waited;
    waited.start();
    while (reader->windowTitle() != u"Orvane Lite"_s && waited.elapsed() < 30000)
        settle(50);
    reader->resize(1100, 760);
    reader->open_reference_callback()(u"John 3"_s);
    settle(500);

    PictureStamps stamps;
    int failures = 0;
    const auto keep = [&](const QString &name, const QString &title, const QByteArray &png) {
        if (png.isEmpty()) {
            QTextStream(stderr) << "orvane-manual-pictures: no picture of " << name << "\n";
            ++failures;
            return;
        }
        const QString path = out.filePath(name + u".png"_s);
        if (const QString error = save_file_atomically(path, png); !error.isEmpty()) {
            QTextStream(stderr) << "orvane-manual-pictures: " << path << ": " << error << "\n";
            ++failures;
            return;
        }
        stamps[name] = {title, picture_digest(png)};
        QTextStream(stdout) << "drew " << name << " (" << title << ")\n";
    };
    keep(READER_PICTURE.toString(), reader->windowTitle(), png_of(reader.get()));
    for (const QString &name : reader->tools().names()) {
        const ToolDescriptor *tool = reader->tools().descriptor(name);
        if (tool->title.isEmpty())
            continue;
        keep(name, tool->title, picture_of_tool(*reader, *tool));
    }
    if (const QString error = save_file_atomically(out.filePath(MANUAL_PICTURE_STAMP.toString()),
                                                   write_picture_stamps(stamps));
        !error.isEmpty()) {
        QTextStream(stderr) << "orvane-manual-pictures: " << error << "\n";
        ++failures;
    }
    reader.reset();
    set_dialogs(nullptr);
    return failures > 0 ? 1 : 0;
}
