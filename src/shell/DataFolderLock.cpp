// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/DataFolderLock.h"
#include "core/Session.h"
#include "platform/InstanceLock.h"
#include "platform/Prompt.h"

#include <QDir>
#include <memory>

namespace DataFolderLock {

// Takes the lock of a data folder and keeps it in the session's slot, where it outlives the call
// that took it.
const QString AlreadyRunningText =
    QStringLiteral("Vurida is already running.\r\nOnly one copy of Vurida can run at a time.");

bool lock(Session& session, const QString& folder)
{
    const QString path = InstanceLock::pathFor(folder);
    std::shared_ptr<InstanceLock>& held = session.instanceLockSlot();
    // Going to the same folder again ends here, instead of trying a second lock against the one
    // already held.
    if (held && held->isLocked() && held->path() == path)
        return true;

    auto lock = std::make_shared<InstanceLock>(path);
    if (!lock->tryLock()) {
        const QString text = lock->heldByAnother()
            ? AlreadyRunningText + QStringLiteral("\r\n\r\nThe data folder '%1' is in use.").arg(QDir::toNativeSeparators(folder))
            : QStringLiteral("Vurida cannot lock the data folder '%1': the lock file %2.")
                  .arg(QDir::toNativeSeparators(folder), lock->errorText());
        session.prompt().tell(QString::fromLatin1(Session::AppName), text, Prompt::Icon::Critical);
        return false;
    }
    // The old lock is let go of once the new one is secured, so a failed attempt leaves the
    // session's lock as it was.
    held = std::move(lock);
    return true;
}

} // namespace DataFolderLock
