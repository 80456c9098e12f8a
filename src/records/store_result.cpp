/*
 * Words the set-aside notice from a result's file name and path.
 */
#include "records/store_result.h"

#include "common/safe_file.h"

namespace orvane {

QString set_aside_notice(const StoreResult &result)
{
    return set_aside_notice(result.file_name, result.set_aside_path);
}

} // namespace orvane
