/*
 * Finds the fixtures through an environment variable and copies them into a test's directory.
 */
#include "temp_app_dir.h"

#include <QFileInfo>

namespace orvane::test {

QString fixture_dir()
{
    return QString::fromLocal8Bit(qgetenv("ORVANE_SOURCE_DIR")) + QStringLiteral("/tests/data");
}

bool TempAppDir::copy_fixture(const QString &fixture, const QString &as) const
{
    const QString source = QDir(fixture_dir()).filePath(fixture);
    const QString target = file(as.isEmpty() ? QFileInfo(fixture).fileName() : as);
    // QFile::copy() refuses to overwrite, so an earlier copy has to go first.
    QFile::remove(target);
    return QFile::copy(source, target);
}

} // namespace orvane::test
