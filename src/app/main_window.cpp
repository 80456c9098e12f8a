/*
 * Constructs the reader window and connects it to Qt's event handling. The constructor sets the
 * loading title and then calls setup_ui(), which goes on to setup_menus(). Key presses and
 * filtered events are handed to QMainWindow, whose answer is returned unchanged.
 */
#include "app/main_window.h"
#include "app/tool_registry.h"

#include <QCloseEvent>

namespace orvane {

// Placeholder bodies, replaced as this part of the reader is built.

BibleReaderApp::BibleReaderApp(QWidget *parent)
    : QMainWindow(parent)
    , tool_registry(std::make_unique<ToolRegistry>())
{
    setWindowTitle(QStringLiteral("Orvane Lite - Loading..."));
    setup_ui();
}

BibleReaderApp::~BibleReaderApp() = default;

void BibleReaderApp::setup_ui()
{
    setup_menus();
}

void BibleReaderApp::setup_menus()
{
}

void BibleReaderApp::closeEvent(QCloseEvent *event)
{
    // Accepting the event lets the window close without a question.
    event->accept();
}

void BibleReaderApp::keyPressEvent(QKeyEvent *event)
{
    QMainWindow::keyPressEvent(event);
}

bool BibleReaderApp::eventFilter(QObject *watched, QEvent *event)
{
    // The result tells Qt whether the event was consumed; returning true here would keep it from
    // the watched object.
    return QMainWindow::eventFilter(watched, event);
}

void BibleReaderApp::delayed_initialization()
{
}

void BibleReaderApp::open_additional_window(const QString &key)
{
}

void BibleReaderApp::open_pdf_printer()
{
}

void BibleReaderApp::open_word_counter()
{
}

void BibleReaderApp::open_course_tracker()
{
}

void BibleReaderApp::open_jotwell()
{
}

void BibleReaderApp::open_reading_plan()
{
}

void BibleReaderApp::open_cross_reference()
{
}

void BibleReaderApp::open_bookmarks()
{
}

void BibleReaderApp::open_study_journal()
{
}

void BibleReaderApp::open_memorization_trainer()
{
}

void BibleReaderApp::open_random_bible_generator()
{
}

void BibleReaderApp::open_credits()
{
}

void BibleReaderApp::open_about()
{
}

void BibleReaderApp::open_chatbot()
{
}

void BibleReaderApp::register_window(QWidget *window)
{
}

void BibleReaderApp::open_reference_in_reader(const QString &text)
{
}

OpenReferenceCallback BibleReaderApp::open_reference_callback()
{
    // The lambda captures the window itself, so whoever holds the callback must not call it after
    // the window is destroyed.
    return [this](const QString &text) { open_reference_in_reader(text); };
}

void BibleReaderApp::open_help()
{
}

void BibleReaderApp::open_manual()
{
}

} // namespace orvane
