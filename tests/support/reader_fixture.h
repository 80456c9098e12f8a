#pragma once

#include "reader/widgets/main_window.h"
#include "app/reader_start.h"
#include "recording_dialogs.h"
#include "temp_app_dir.h"
#include "themes/theme_manager.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

#include <memory>

namespace orvane::test {

// A version file of two verses, enough for the reader to start.
inline QByteArray small_version(const QString &marker)
{
    return QStringLiteral(R"({"verses": [
        {"book_name": "Genesis", "chapter": 1, "verse": 1, "text": "In the beginning %1"},
        {"book_name": "John", "chapter": 3, "verse": 16, "text": "For God so loved %1"}]})")
        .arg(marker)
        .toUtf8();
}

// A fresh application directory, recorded message boxes and a theme manager that has read that
// directory. Tests put their files in `dir` before calling start().
struct ReaderFixture
{
    TempAppDir dir;
    RecordingDialogs dialogs;
    std::unique_ptr<BibleReaderApp> reader;

    void write_versions(const QStringList &names) const
    {
        for (const QString &name : names)
            dir.write(name + QStringLiteral(".json"), small_version(name));
    }

    // The real imported texts and the program's own data, for the tools that need their files.
    void copy_program_data() const
    {
        const QDir source(qEnvironmentVariable("ORVANE_SOURCE_DIR"));
        for (const QDir &data : {QDir(qEnvironmentVariable("ORVANE_TEST_DATA_DIR")),
                                 QDir(source.filePath(QStringLiteral("data")))}) {
            for (const QString &name : data.entryList(QDir::Files))
                QFile::copy(data.filePath(name), dir.file(name));
        }
    }

    // Starts the reader as the program does; with `wait_ready` also waits for its delayed
    // start-up to finish.
    BibleReaderApp &start(bool wait_ready = true)
    {
        reset_theme_manager_for_tests();
        reader = start_reader();
        if (wait_ready)
            [this] {
                QTRY_COMPARE(reader->windowTitle(), QStringLiteral("Orvane Lite"));
            }();
        return *reader;
    }

    ~ReaderFixture()
    {
        reader.reset();
        reset_theme_manager_for_tests();
    }
};

} // namespace orvane::test
