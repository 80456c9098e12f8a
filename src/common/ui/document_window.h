#pragma once

#include <QString>

class QWidget;

namespace orvane {

// A window of its own showing an HTML document of the program (the manual) with its pictures,
// which lie beside it. Links inside the document move within it; links to elsewhere go to the
// desktop through the dialog seam. Returns the shown window, owned by `parent` when one is given
// and deleted when closed; nullptr with `error` set when the file cannot be read.
QWidget *show_document_window(QWidget *parent,
                              const QString &path,
                              const QString &title,
                              QString *error = nullptr);

} // namespace orvane
