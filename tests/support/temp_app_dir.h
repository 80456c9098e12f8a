#pragma once

#include "common/app_paths.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace orvane::test {

// A fresh application directory for one test; the program's files are looked up there.
class TempAppDir
{
public:
    TempAppDir() { set_base_path(dir.path()); }
    ~TempAppDir() { set_base_path({}); }

    QString path() const { return dir.path(); }
    QString file(const QString &name) const { return QDir(dir.path()).filePath(name); }

    void write(const QString &name, const QByteArray &bytes) const
    {
        QFile f(file(name));
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    QByteArray read(const QString &name) const
    {
        QFile f(file(name));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    bool exists(const QString &name) const { return QFile::exists(file(name)); }

    // Copies a fixture from tests/data (under the source folder) into the directory.
    bool copy_fixture(const QString &fixture, const QString &as = {}) const;

private:
    QTemporaryDir dir;
};

// The folder of the repository's test fixtures.
QString fixture_dir();

} // namespace orvane::test
