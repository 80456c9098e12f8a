#pragma once

#include "platform/tool_context.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QListWidget;
class QTextEdit;

namespace orvane {

// Finds the verses near a named verse (its book, two chapters either side) that share the most
// keywords with it, lists the best twenty and opens one in the reader on a double click.
class CrossReferenceExplorer : public QWidget
{
    Q_OBJECT

public:
    explicit CrossReferenceExplorer(const ToolContext &context);

    void find_references();
    void show_selected_text();
    void open_selected_reference();
    void apply_theme(const QString &theme_key);

private:
    OpenReferenceCallback open_reference_callback;
    QLineEdit *reference_input = nullptr;
    QComboBox *version_combo = nullptr;
    QListWidget *results = nullptr;
    QTextEdit *preview = nullptr;
};

} // namespace orvane
