#pragma once

#include "platform/tool_context.h"
#include "records/highlights_store.h"

#include <QWidget>

#include <vector>

class QTextEdit;

namespace orvane {

// "Highlighted Bookmarks Viewer": the passages of highlights.xml, newest first, and the removal
// of the one the user selects. Passages are shown as plain text.
class HighlightViewer : public QWidget
{
    Q_OBJECT

public:
    explicit HighlightViewer(const ToolContext &context);
    ~HighlightViewer() override;

    void setup_ui();
    void load_highlights();
    void show_context_menu(const QPoint &position);
    void delete_highlight();
    void apply_theme(const QString &theme_key);

private:
    // Where a listed passage's text lies in the view.
    struct Listed
    {
        Highlight highlight;
        int start = 0;
        int end = 0;
    };

    // The positions, in `file`, of the listed passages lying wholly inside the selection.
    QList<int> selected_positions(const HighlightsFile &file, int start, int end) const;

    QTextEdit *text_area = nullptr;
    std::vector<Listed> listed;
};

} // namespace orvane
