/*
 * Builds Jotwell's help window from the fixed texts below: a frameless title bar over a scroll
 * area with one column of labels. JotwellHelpApp is a helper object, not the window itself; it
 * fills the widget it is given and becomes its child, so both go together. It also filters the
 * window's events to turn wheel movement into steps of the vertical scroll bar.
 * open_jotwell_help_window() creates the pair and shows the window.
 */
#include "help/jotwell_help.h"

#include "help/frameless_title_bar.h"

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <array>

namespace orvane {

namespace {

// One heading with its paragraph. Both point to string literals, which last as long as the
// program, so nothing is freed.
struct HelpSection
{
    const char16_t *heading;
    const char16_t *text;
};

const char16_t *const introduction =
    u"Jotwell is a sleek, user-friendly note-taking application built into Orvane. It makes it "
    u"effortless to capture and manage your thoughts, ideas and important information while you "
    u"study: a verse that struck you, a question for your group, an outline for a lesson. Every "
    u"note is saved at once in notes.xml beside the program, and the other study tools can add "
    u"selected text to it with \"Add to Notes\". Explore its key features below.";

// The size must follow the list: an extra section does not compile, while a missing one leaves an
// entry with null pointers.
const std::array<HelpSection, 7> sections = {{
    {u"Easy Note Creation and Editing:",
     u"Type a title and the content of a note and press \"Add Note\"; both are needed. To change a "
     u"note, click it in the list or grid: its title and content come back into the fields, and "
     u"\"Update Note\" stores your changes. Use it for quick reminders or for detailed study "
     u"notes."},
    {u"Search and Filter Functionality:",
     u"Type a word into the search field at the bottom and press \"Search\" to see only the notes "
     u"whose title or content contain it, in any letter case. Notes keep the order in which they "
     u"were made, with their creation date, so you can find them by keyword, by content or by "
     u"when you wrote them; an empty search shows every note again."},
    {u"Efficient Note Organization:",
     u"\"Grid View\" shows your notes as cards, three to a row, so that you can see several notes "
     u"at once; \"List View\" returns to one line per note. \"A-\" and \"A+\" change the size of "
     u"the content text."},
    {u"Customizable Color Themes:",
     u"Jotwell follows the colour theme chosen in Orvane, from Dark and Light to Blue, Green, Red "
     u"and the other themes, and changes with it at once."},
    {u"Backup and Restore Functionality:",
     u"\"Save to TXT\" in the File menu writes all your notes to a text file of your choice. The "
     u"backup of user data in Orvane's main window includes your notes, and its restore brings "
     u"them back."},
    {u"Intuitive User Interface:",
     u"A clean, modern layout keeps the fields, buttons and notes in one window, so that users of "
     u"all skill levels can start writing at once."},
    {u"Cross-Platform Compatibility:",
     u"Jotwell runs wherever Orvane runs, and your notes are one plain XML file that you can copy "
     u"to another computer to keep them available across devices."},
}};

// The fixed width makes the line breaks, and so the height of each label, independent of the
// window's size.
QLabel *text_label(QWidget *parent, const QString &text, bool bold)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFixedWidth(460);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    QFont font(QStringLiteral("Roboto Condensed"), 12);
    font.setBold(bold);
    label->setFont(font);
    label->setStyleSheet(QStringLiteral("background-color: white; color: black;"));
    return label;
}

} // namespace

JotwellHelpApp::JotwellHelpApp(QWidget *top) : QObject(top), window(top)
{
    // Changing the flags hides a window that is already visible, so the helper has to be
    // constructed before show().
    window->setWindowFlags(Qt::Window | Qt::FramelessWindowHint);
    window->setWindowTitle(QStringLiteral("Orvane Help"));
    window->resize(500, 600);
    window->setObjectName(QStringLiteral("jotwell_help"));

    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new FramelessTitleBar(
        window, QStringLiteral("Orvane Help"), QStringLiteral("#2d3640"),
        QStringLiteral("font-family: 'Trebuchet MS'; font-size: 14pt; color: white; "
                       "background-color: #2d3640; padding: 15px 10px;"),
        10));

    area = new QScrollArea(window);
    area->setObjectName(QStringLiteral("help_scroll_area"));
    area->setWidgetResizable(true);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The same step as one wheel notch in scroll_by_wheel(), so an arrow click and a notch move
    // the page equally far.
    area->verticalScrollBar()->setSingleStep(scroll_unit);
    // Made without a parent; setWidget() below hands it to the scroll area, which then owns it.
    auto *panel = new QWidget;
    panel->setObjectName(QStringLiteral("help_panel"));
    panel->setStyleSheet(QStringLiteral("QWidget#help_panel { background-color: white; }"));
    auto *column = new QVBoxLayout(panel);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(0);
    // The column's own spacing is 0, so these gaps are the only ones around a heading; two
    // headings in a row stand 20 pixels apart.
    const auto heading = [&](const QString &text) {
        column->addSpacing(10);
        column->addWidget(text_label(panel, text, true));
        column->addSpacing(10);
    };
    heading(QStringLiteral("Help Content"));
    heading(QStringLiteral("Introducing Jotwell: Your Efficient Note-Taking Solution"));
    column->addWidget(
        text_label(panel, QString::fromUtf16(introduction) + QLatin1Char('\n'), false));
    for (std::size_t i = 0; i < sections.size(); ++i) {
        column->addWidget(text_label(panel, QString::fromUtf16(sections[i].heading), true));
        // Each text but the last ends in a line feed, which leaves an empty line before the next
        // heading.
        const bool last = i + 1 == sections.size();
        column->addWidget(text_label(
            panel, QString::fromUtf16(sections[i].text) + (last ? QString() : QStringLiteral("\n")),
            false));
    }
    column->addStretch();
    area->setWidget(panel);
    layout->addWidget(area);

    // Wheel events over the text climb from the labels to the viewport and are caught there,
    // before the scroll area scrolls by itself. The filter on the window catches those that reach
    // it from elsewhere, such as the title bar.
    window->installEventFilter(this);
    area->viewport()->installEventFilter(this);
}

// A usual wheel notch is 120, positive when turned away from the user, so the sign is reversed:
// 120 gives -1 unit and moves up, -240 gives 2 units down, and 60 gives 0 and moves nothing. The
// scroll bar keeps the value within its range.
void JotwellHelpApp::scroll_by_wheel(int delta)
{
    const int units = -delta / 120; // C++ division truncates toward zero
    QScrollBar *bar = area->verticalScrollBar();
    bar->setValue(bar->value() + units * scroll_unit);
}

bool JotwellHelpApp::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Wheel) {
        scroll_by_wheel(static_cast<QWheelEvent *>(event)->angleDelta().y());
        // Consumes the event, or the scroll area would scroll a second time for the same turn.
        return true;
    }
    return QObject::eventFilter(watched, event);
}

// The window deletes itself on close and takes the helper with it, so the returned pointer is
// valid only until then.
QWidget *open_jotwell_help_window()
{
    auto *window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    new JotwellHelpApp(window);
    window->show();
    return window;
}

} // namespace orvane
