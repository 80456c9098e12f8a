#pragma once

#include "records/store_result.h"

class QWidget;

namespace orvane {

// Tells the user what a store change did beyond its count: that an unreadable file was kept
// under another name, or that nothing could be saved ("Error", "Failed to save {file}: {error}").
// True when the change was written.
bool report_store_result(QWidget *parent, const StoreResult &result);

} // namespace orvane
