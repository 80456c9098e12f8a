#include "records/store_result.h"

#include <QFileInfo>

namespace orvane {

QString set_aside_title()
{
    return QStringLiteral("File Kept Aside");
}

QString set_aside_notice(const StoreResult &result)
{
    return QStringLiteral("The file %1 could not be read. It has been kept as %2 and a new %1 has "
                          "been written.")
        .arg(result.file_name, QFileInfo(result.set_aside_path).fileName());
}

} // namespace orvane
