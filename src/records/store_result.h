#pragma once

#include "common/safe_file.h"

#include <QString>

namespace orvane {

// What a change to a record file did. Stores never show messages; the window reports the error
// ("Failed to save {file_name}: {error}") or, on success, the count and, when an unparsable file
// had to be moved out of the way first, where it now lies.
struct StoreResult
{
    int count = 0;          // records added, removed or changed
    QString file_name;      // the bare file name, for messages
    QString error;          // set when nothing was written: the read, set-aside or write failure
    QString set_aside_path; // where the unparsable old file was kept before the new one was written

    bool ok() const { return error.isEmpty(); }
    bool was_set_aside() const { return !set_aside_path.isEmpty(); }
};

// set_aside_notice() of the file the result names (set_aside_title() gives its title).
QString set_aside_notice(const StoreResult &result);

} // namespace orvane
