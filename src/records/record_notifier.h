#pragma once

#include <QObject>

namespace orvane {

// Announces, within the process, that a window changed a shared user file, so other windows
// that show it (the reader's highlights, an open Bookmark Manager) can redraw from the file.
// Interface thread only.
class RecordNotifier : public QObject
{
    Q_OBJECT

Q_SIGNALS:
    void bookmarks_changed();
};

RecordNotifier &record_notifier();

} // namespace orvane
