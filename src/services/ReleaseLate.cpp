#include "services/ReleaseLate.h"

#include <QCoreApplication>
#include <QMetaObject>

namespace grenlow {

void ReleaseLateHolder(std::shared_ptr<void> object)
{
    // While another holder keeps the object, dropping this reference destroys nothing.
    QCoreApplication* app = QCoreApplication::instance();
    if (!app || object.use_count() > 1) {
        object.reset();
        return;
    }
    // The holder is owned by the queued call. Should the application end before the call runs, the
    // holder is left to the process exit: destroying timers and windows while Qt clears its posted
    // events is not safe.
    auto* holder = new std::shared_ptr<void>(std::move(object));
    QMetaObject::invokeMethod(
        app, [holder] { delete holder; }, Qt::QueuedConnection);
}

} // namespace grenlow
