#pragma once

#include "platform/tool_context.h"
#include "reference/term_window.h"

namespace orvane {

// The concordance: the terms of bible_concordance.xml (or ten built-in ones) and up to twenty
// verses holding the selected term.
class BibleConcordance : public TermVersesWindow
{
    Q_OBJECT

public:
    explicit BibleConcordance(const ToolContext &context);

    static Kind kind();
};

// The subject index: the subjects of bible_index.xml, drawn with a rule between verses.
class BibleSubjectIndex : public TermVersesWindow
{
    Q_OBJECT

public:
    explicit BibleSubjectIndex(const ToolContext &context);

    static Kind kind();
};

// The registry's factories: nullptr (the window does not open) when the data file is present
// but cannot be read as XML.
QWidget *open_concordance(const ToolContext &context);
QWidget *open_subject_index(const ToolContext &context);

} // namespace orvane
