/*
 * Lists stored passages in a read-only text area and deletes the one the user selects.
 * load_highlights writes each passage into the document and notes in `listed` the range of
 * characters it fills. delete_highlight goes the other way: selected_positions turns the
 * selection's range into places in a freshly read file, and the chosen entry is removed before the
 * view loads again. The ranges fit only the text of the last load, so document and `listed` are
 * cleared and filled together.
 */
#include "records/widgets/highlight_viewer.h"

#include "common/app_paths.h"
#include "common/ui/dialogs.h"
#include "platform/window/tool_window.h"
#include "themes/theme_manager.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPixmap>
#include <QPushButton>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString highlights_path()
{
    return app_file(highlights_file_name());
}

} // namespace

HighlightViewer::HighlightViewer(const ToolContext &)
{
    setWindowTitle(u"Highlighted Bookmarks Viewer"_s);
    setGeometry(100, 100, 500, 700);
    connect_tool_window_theme(this, [this](const QString &key) { apply_theme(key); });
    // The widgets come first because load_highlights writes into text_area, which is null until
    // setup_ui has run.
    setup_ui();
    apply_theme(current_theme_key());
    load_highlights();
}

HighlightViewer::~HighlightViewer() = default;

void HighlightViewer::setup_ui()
{
    auto *layout = new QVBoxLayout(this);

    auto *title_row = new QHBoxLayout;
    const QPixmap logo(app_file(u"orvane.png"_s));
    if (!logo.isNull()) {
        auto *logo_label = new QLabel(this);
        logo_label->setObjectName(u"logo_label"_s);
        logo_label->setPixmap(
            logo.scaled(QSize(32, 32), Qt::KeepAspectRatio, Qt::SmoothTransformation));
        title_row->addWidget(logo_label);
    }
    auto *title = new QLabel(u"Highlights Viewer"_s, this);
    title->setObjectName(u"title_label"_s);
    title->setFont(QFont(u"Trebuchet MS"_s, 14, QFont::Bold));
    title_row->addWidget(title);
    title_row->addStretch();
    layout->addLayout(title_row);

    text_area = make_read_only_view(this, u"text_area"_s);
    name_for_screen_reader(text_area, u"Highlights"_s);
    text_area->setAcceptRichText(false);
    connect(text_area, &QTextEdit::customContextMenuRequested, this,
            &HighlightViewer::show_context_menu);
    layout->addWidget(text_area);

    auto *buttons = new QHBoxLayout;
    const auto add_button = [&](const QString &text, const QString &name, auto action) {
        auto *button = new QPushButton(text, this);
        button->setObjectName(name);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
    };
    add_button(u"Refresh"_s, u"refresh_button"_s, &HighlightViewer::load_highlights);
    add_button(u"Delete Selected"_s, u"delete_button"_s, &HighlightViewer::delete_highlight);
    add_button(u"Close"_s, u"close_button"_s, &QWidget::close);
    buttons->addStretch();
    layout->addLayout(buttons);
}

void HighlightViewer::load_highlights()
{
    const HighlightsFile file = read_highlights(highlights_path());
    // A failed read returns before anything is cleared, so the passages listed earlier stay on
    // screen with ranges that still match.
    if (!file.root) {
        dialogs().critical(this, u"Error"_s, u"Failed to load highlights.xml"_s);
        return;
    }
    text_area->clear();
    listed.clear();
    QTextCursor cursor(text_area->document());
    bool first = true;
    for (const Highlight &highlight : listing_order(file.highlights)) {
        // Plain text: a passage holding markup shows it, and cannot change the view.
        if (!first)
            cursor.insertBlock();
        first = false;
        cursor.insertText(u'[' + highlight.stamp_label() + u"]\n"_s);
        // The stamp's line is already written, so the range covers the passage alone. With a
        // 10-character stamp that line takes 13 positions, counting brackets and line break, so a
        // decoded passage of 20 characters runs from 13 to 33; two line breaks and the new block
        // put the next stamp at 36.
        Listed entry{highlight, cursor.position(), 0};
        cursor.insertText(decode_html_references(highlight.text));
        entry.end = cursor.position();
        cursor.insertText(u"\n\n"_s);
        listed.push_back(std::move(entry));
    }
}

void HighlightViewer::show_context_menu(const QPoint &position)
{
    QMenu menu(this);
    menu.addAction(u"Delete Selected"_s, this, &HighlightViewer::delete_highlight);
    menu.addAction(u"Refresh"_s, this, &HighlightViewer::load_highlights);
    menu.exec(text_area->viewport()->mapToGlobal(position));
}

// A passage covered only in part is left out: for one running from 13 to 33, a selection of 10 to
// 40 yields it and 15 to 40 does not.
QList<int> HighlightViewer::selected_positions(const HighlightsFile &file, int start, int end) const
{
    QList<int> positions;
    for (const Listed &entry : listed) {
        // An empty passage has equal ends and would count as lying inside a selection that merely
        // passes over its place, so it is skipped.
        if (entry.start >= entry.end || entry.start < start || entry.end > end)
            continue;
        // The file may have changed since it was listed: the passage is looked up again by its
        // place, stamp and text.
        const Highlight &was = entry.highlight;
        const auto same = [&](const Highlight &now) {
            return now.has_timestamp == was.has_timestamp && now.timestamp == was.timestamp &&
                   now.text == was.text;
        };
        const auto &now = file.highlights;
        // The old place is tried first, so of two identical entries the listed one is picked while
        // it has not moved. The cast turns a negative position into a huge number, which the size
        // test rejects. Failing that, the first match is taken, and a passage that is gone adds
        // nothing.
        if (size_t(was.position) < now.size() && same(now[size_t(was.position)])) {
            positions.append(was.position);
        } else if (const auto found = std::find_if(now.begin(), now.end(), same);
                   found != now.end()) {
            positions.append(found->position);
        }
    }
    return positions;
}

void HighlightViewer::delete_highlight()
{
    const QTextCursor selection = text_area->textCursor();
    if (!selection.hasSelection()) {
        dialogs().information(this, u"Info"_s, u"Please select a highlight to delete."_s);
        return;
    }
    if (!dialogs().question(this, u"Confirmation"_s,
                            u"Are you sure you want to delete this highlight?"_s))
        return;

    // The file is read again once the question is answered, so the positions belong to the entries
    // about to be changed and not to those read for the listing.
    HighlightsFile file = read_highlights(highlights_path());
    if (!file.root) {
        dialogs().critical(this, u"Error"_s, u"Failed to delete the highlight."_s);
        return;
    }
    const std::optional<int> chosen = choose_highlight_to_delete(
        file.highlights, selection.selectedText(),
        selected_positions(file, selection.selectionStart(), selection.selectionEnd()));
    if (!chosen) {
        // Nothing is written: saying it was deleted would not be true.
        dialogs().information(this, u"Info"_s, u"No matching highlight found in the selection."_s);
        return;
    }
    if (const QString error = remove_highlight(highlights_path(), file, *chosen);
        !error.isEmpty()) {
        dialogs().critical(this, u"Error"_s,
                           u"Failed to save %1: %2"_s.arg(highlights_file_name(), error));
        return;
    }
    // The removal shifts the passages after it, so the view and its ranges are rebuilt before the
    // box opens.
    load_highlights();
    dialogs().information(this, u"Success"_s, u"Highlight deleted successfully."_s);
}

void HighlightViewer::apply_theme(const QString &theme_key)
{
    apply_tool_theme(this, theme_key);
}

} // namespace orvane
