#pragma once

#include "scripture/version_reader.h"

#include <QString>
#include <QStringList>

class QComboBox;
class QWidget;

namespace orvane {

// Greys out, and makes unselectable, the entries of a version selector whose file is not in the
// program's folder; each says in its tooltip which file to add. The marks are made afresh
// whenever the user comes to the selector (pointer, focus, opening its list), so a file copied
// in while the program runs is offered at once. `options` are the window's own rules for finding
// a version's file.
void watch_missing_versions(QComboBox *combo, const VersionReadOptions &options = {});

// Marks the entries once, as the watch does each time.
void mark_missing_versions(QComboBox *combo, const VersionReadOptions &options = {});

// A tool window's version selector: filled with `versions`, watched as above, and set to
// `preferred` when its file is there, else to the first listed version that is installed.
void offer_versions(QComboBox *combo,
                    const QStringList &versions,
                    const QString &preferred,
                    const VersionReadOptions &options = {});

// When the file of `version` is not there: a warning box saying the version is not installed and
// which file to add, and true. False, and nothing shown, when the file is there.
bool warn_if_version_missing(QWidget *parent,
                             const QString &version,
                             const VersionReadOptions &options = {});

} // namespace orvane
