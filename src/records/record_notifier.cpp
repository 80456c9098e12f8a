/*
 * Keeps the process's single notifier, constructed on the first call.
 */
#include "records/record_notifier.h"

namespace orvane {

RecordNotifier &record_notifier()
{
    static RecordNotifier notifier;
    return notifier;
}

} // namespace orvane
