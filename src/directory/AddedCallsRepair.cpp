#include "directory/AddedCallsRepair.h"
#include "core/CallSignCheck.h"
#include "core/RecordRunners.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"

namespace CountyHunters {

namespace {
constexpr qint64 FirstAddedCallId = 100000;
// A QSO whose station is not known yet; the schema upgrade resolves it by its call.
constexpr qint64 UnresolvedCallId = -1;
}

int DeleteAddedCalls(Session& session)
{
    int deleted = 0;
    {
        Transaction tx(session.logDb());
        RecordSet rs;
        OpenLogRecordset(session, rs, QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] >= ?"), {FirstAddedCallId});
        deleted = session.logDb().changes();
        tx.commit();
    }
    // Their entries go too, previous calls included.
    colCountyHunters& dir = CountyHunterDirectory::of(session).directory();
    for (int i = dir.Count() - 1; i >= 0; --i) {
        if (dir.at(i).CallID() >= FirstAddedCallId)
            dir.RemoveAt(i);
    }
    return deleted;
}

int RecreateAddedCalls(Session& session, QStringList* refused)
{
    RecordSet qsos;
    OpenLogRecordset(session, qsos,
                     QStringLiteral("SELECT [Call], [Call ID], [QSO ID] FROM [QSO - Master] WHERE [Call ID] >= ? ORDER BY [Call]"),
                     {FirstAddedCallId});
    QStringList calls;
    for (qsos.moveFirst(); !qsos.eof(); qsos.moveNext()) {
        const QString call = qsos.text(QStringLiteral("Call")).trimmed();
        if (!call.isEmpty() && (calls.isEmpty() || calls.last().compare(call, Qt::CaseInsensitive) != 0))
            calls << call;
    }
    qsos.close();

    CountyHunterDirectory& directory = CountyHunterDirectory::of(session);
    int added = 0;
    for (const QString& call : calls) {
        // A call the directory cannot take (a typing slip stored long ago) must not stop the
        // repair half-way with the added stations already gone: it is left out and named.
        if (!directory.directory().contains(call) && CallSignCheck::problem(call)) {
            // Its old Call ID was deleted with the added stations and will be given to the next
            // call added: its QSOs go back to "not resolved" instead of pointing at that call.
            Transaction tx(session.logDb());
            RecordSet rs;
            OpenLogRecordset(session, rs, QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = ? WHERE [Call] = ?"),
                             {UnresolvedCallId, call});
            tx.commit();
            if (refused)
                *refused << CallSignCheck::shown(call);
            continue;
        }
        bool addedNow = false;
        try {
            Transaction tx(session.logDb());
            if (!directory.directory().contains(call)) {
                clsCountyHunter& record = directory.working();
                record.ClearCallData();
                record.setCurrentCall(call);
                qint64 callId = 0;
                AddNew(session, record, callId, false, false);
                addedNow = true;
            }
            const qint64 callId = directory.directory().Item(call).CallID();
            RecordSet rs;
            OpenLogRecordset(session, rs, QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = ? WHERE [Call] = ?"), {callId, call});
            tx.commit();
        } catch (...) {
            // The station was rolled back with its QSOs; its entry must not stay behind.
            if (addedNow)
                directory.directory().Remove(call);
            throw;
        }
        if (addedNow)
            ++added;
    }
    return added;
}

} // namespace CountyHunters
