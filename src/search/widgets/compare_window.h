#pragma once

#include "platform/tool_context.h"
#include "scripture/strongs_tags.h"
#include "search/search_index.h"

#include <QWidget>

#include <memory>
#include <vector>

class QComboBox;
class QLabel;
class QTextEdit;

namespace orvane {

class StrongsHover;

inline constexpr QStringView COMPARE_VERSIONS_TITLE = u"Compare Versions";
// More rows than this per verse no longer read as a comparison.
inline constexpr int MAX_COMPARED_VERSIONS = 20;

// What to compare: a verse (or, with `verse` 0, a chapter) in `versions` (empty: every indexed
// version).
struct CompareRequest
{
    QString book;
    int chapter = 0;
    int verse = 0;
    QStringList versions;
};

// The passage's verses in each version, one row per version, the rows of one verse together, in
// the reader's verse blocks. The texts come from the search index, which holds every version.
class CompareWindow : public QWidget
{
    Q_OBJECT

public:
    CompareWindow(const ToolContext &context, CompareRequest request, const QString &index_file,
                  QWidget *parent = nullptr);
    ~CompareWindow() override;

    // Shows the verse asked for, or its whole chapter.
    void show_chapter(bool whole);
    // The rows shown, version and verse, in their order.
    const std::vector<VersionVerse> &rows() const { return shown; }
    QTextEdit *view() const { return text; }

private:
    void apply_theme(const QString &theme_key);
    void fill();
    void open_strongs_entry(const StrongsNumber &number);

    ToolContext context;
    CompareRequest request;
    SearchIndex *index; // shared by the run's comparisons
    std::vector<VersionVerse> shown;
    bool whole_chapter = false;
    QLabel *heading = nullptr;
    QComboBox *extent = nullptr;
    QTextEdit *text = nullptr;
    StrongsHover *hover = nullptr;
    QLabel *status = nullptr;
};

// The window for `request` (not yet shown), parented to nothing, as the reader's tools are.
// `index_file` empty: the index beside the program's versions.
QWidget *open_compare_window(const ToolContext &context,
                             const CompareRequest &request,
                             const QString &index_file = {});

// The request for a reference as the reader writes it ("John 3:16", "John 3"), or one with an
// empty book when it names no verse or chapter.
CompareRequest compare_request_for(const QString &reference, const QStringList &versions = {});

} // namespace orvane
