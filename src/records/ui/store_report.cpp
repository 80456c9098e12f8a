#include "records/ui/store_report.h"

#include "common/ui/dialogs.h"

namespace orvane {

bool report_store_result(QWidget *parent, const StoreResult &result)
{
    // Said first and even when the write then failed: the user's old records now lie elsewhere.
    if (result.was_set_aside())
        dialogs().warning(parent, set_aside_title(), set_aside_notice(result));
    if (!result.ok()) {
        dialogs().critical(
            parent, QStringLiteral("Error"),
            QStringLiteral("Failed to save %1: %2").arg(result.file_name, result.error));
        return false;
    }
    return true;
}

} // namespace orvane
