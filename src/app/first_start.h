#pragma once

#include <QString>

class QWidget;

namespace orvane {

// How a start with no Bible text goes about importing one.
struct FirstStartSetup
{
    QString importer; // the orvane-import program
    QString out_dir;  // where the texts go
};

// The importer beside the program, into the folder the user's files go to (the user's data
// folder for an installed program, whose own folder only the administrator writes).
FirstStartSetup default_first_start_setup();

// True when the start should offer to import: the data folder holds no Bible text, and the
// start is not a headless one. ORVANE_FIRST_IMPORT=offer asks for the offer on any start (a test
// of it offscreen), ORVANE_FIRST_IMPORT=off never makes it.
bool first_import_wanted();

// Offers the import through the dialog seam and runs it with a progress bar and Cancel; where no
// module is installed, names the packages that bring them. Returns true when the data folder
// holds a Bible text afterwards. The data folder is chosen again, so the reader built next reads
// what was imported.
bool offer_first_import(QWidget *parent, const FirstStartSetup &setup);

} // namespace orvane
