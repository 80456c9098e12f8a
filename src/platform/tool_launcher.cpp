#include "platform/tool_launcher.h"

#include "common/ui/dialogs.h"

#include <QEvent>
#include <QKeySequence>
#include <QList>
#include <QShortcut>
#include <QTimer>
#include <QWidget>

#include <exception>

using namespace Qt::Literals::StringLiterals;

namespace orvane {

namespace {

QString error_text(const std::exception &error)
{
    return QString::fromUtf8(error.what());
}

// Hands the keyboard back to the reader when its window closes: without it the focus stays with
// whatever window the system picks, and a keyboard user must find the reader again.
class FocusReturn : public QObject
{
public:
    FocusReturn(QWidget *window, QWidget *home) : QObject(window), home(home) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The window may still refuse to close (unsaved work): it is looked at once it has
        // answered.
        // A window deleted on closing is gone by then, so the home widget keeps the timer.
        if (event->type() == QEvent::Close && watched == parent() && home) {
            const QPointer<QWidget> window = static_cast<QWidget *>(watched);
            const QPointer<QWidget> to = home;
            QTimer::singleShot(0, to, [window, to] {
                if (to && to->isVisible() && (!window || !window->isVisible())) {
                    to->window()->activateWindow();
                    to->setFocus(Qt::OtherFocusReason);
                }
            });
        }
        return false;
    }

private:
    QPointer<QWidget> home;
};

} // namespace

ToolLauncher::ToolLauncher(QWidget *host_window, std::function<ToolContext()> context)
    : host(host_window), make_context(std::move(context))
{}

ToolLauncher::~ToolLauncher()
{
    // A window may own another registered one, so each is checked again just before it goes.
    QList<QPointer<QWidget>> windows;
    for (QWidget *window : std::as_const(child_windows))
        windows.append(window);
    child_windows.clear();
    for (const QPointer<QWidget> &window : std::as_const(windows))
        delete window.data();
}

void ToolLauncher::open(QStringView key)
{
    if (const LaunchRow *launch = tools.find_launch(key))
        open(*launch);
}

void ToolLauncher::open(const LaunchRow &launch)
{
    try {
        switch (launch.opening) {
        case Opening::RunFunction:
            run_function(launch.tool, make_context());
            break;
        case Opening::RunUnparented: {
            ToolContext context = make_context();
            context.parent = nullptr;
            run_function(launch.tool, context);
            break;
        }
        case Opening::SingleWindow:
            if (QWidget *existing = kept_window(launch.member);
                existing && existing->isVisible()) {
                existing->raise();
                existing->activateWindow();
                break;
            }
            open_window(launch, make_context());
            break;
        case Opening::NewWindow:
            open_window(launch, make_context());
            break;
        }
    } catch (const std::exception &error) {
        // Without a message of its own the failure is the tool's, and the reader stays usable.
        if (!launch.failure.isEmpty())
            dialogs().critical(host, u"Error"_s, launch.failure + error_text(error));
    }
}

QWidget *ToolLauncher::open_window(const LaunchRow &launch, const ToolContext &context)
{
    const ToolEntry *entry = tools.lazy_import(launch.tool);
    if (!entry || !entry->create_window)
        return nullptr;
    QWidget *window = entry->create_window(context);
    if (!window)
        return nullptr;
    if (!launch.member.isEmpty())
        tool_windows.insert(launch.member, window);
    register_window(window);
    window->show();
    return window;
}

QWidget *ToolLauncher::open_tool_window(const QString &tool)
{
    const ToolEntry *entry = tools.lazy_import(tool);
    if (!entry || !entry->create_window)
        return nullptr;
    QWidget *window = entry->create_window(make_context());
    if (!window)
        return nullptr;
    register_window(window);
    window->show();
    return window;
}

void ToolLauncher::run_function(const QString &tool, const ToolContext &context)
{
    const ToolEntry *entry = tools.lazy_import(tool);
    if (entry && entry->run)
        entry->run(context);
}

void ToolLauncher::register_window(QWidget *window)
{
    if (!window || child_windows.contains(window))
        return;
    child_windows.insert(window);
    // Tool windows never keep the process alive once the reader has closed.
    window->setAttribute(Qt::WA_QuitOnClose, false);
    // Escape leaves a tool window as it leaves a dialog (a dialog does it itself).
    if (!window->inherits("QDialog")) {
        auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
        escape->setContext(Qt::WindowShortcut);
        QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
    }
    window->installEventFilter(new FocusReturn(window, focus_home));
    // A window that deleted itself can no longer be closed; forget it rather than dangle.
    QObject::connect(window, &QObject::destroyed, &connections,
                     [this, window] { child_windows.remove(window); });
}

void ToolLauncher::close_all()
{
    // A window that refuses to close, or fails while closing, must not keep the reader open.
    const auto close_quietly = [](QWidget *window) {
        try {
            if (window)
                window->close();
        } catch (...) {
        }
    };
    const QList<QWidget *> registered = child_windows.values();
    for (QWidget *window : registered) {
        if (child_windows.contains(window))
            close_quietly(window);
    }
    for (const QPointer<QWidget> &window : std::as_const(tool_windows))
        close_quietly(window.data());
    // Only a tool that was opened can have anything open.
    for (const QString &name : tools.names()) {
        if (!tools.is_loaded(name))
            continue;
        try {
            const ToolEntry *entry = tools.lazy_import(name);
            if (entry && entry->close)
                entry->close();
        } catch (...) {
        }
    }
}

} // namespace orvane
