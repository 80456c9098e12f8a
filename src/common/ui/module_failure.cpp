#include "common/ui/module_failure.h"

#include "common/modules/module_loader.h"
#include "common/ui/dialogs.h"

#include <QApplication>
#include <QThread>

using namespace Qt::StringLiterals;

namespace orvane {

void report_module_failures_in_message_boxes()
{
    set_module_failure_reporter([](const QString &title, const QString &reason) {
        const auto show = [title, reason] {
            dialogs().critical(QApplication::activeWindow(), u"Error"_s,
                               u"Failed to load the %1 module: %2"_s.arg(title, reason));
        };
        // An encoding on a worker thread may be the first to need a module.
        if (QThread::currentThread() == qApp->thread())
            show();
        else
            QMetaObject::invokeMethod(qApp, show, Qt::QueuedConnection);
    });
}

} // namespace orvane
