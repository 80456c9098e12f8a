#pragma once

class QWidget;

namespace orvane {

// Tools → "Backup User Data..." and "Restore User Data...": the dialogs and messages around the
// archive of the user's files. `parent` owns the message boxes.
void backup_user_data(QWidget *parent);
void restore_user_data(QWidget *parent);

} // namespace orvane
