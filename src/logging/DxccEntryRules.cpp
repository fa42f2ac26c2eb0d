// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/DxccEntryRules.h"
#include "core/FieldValidation.h"
#include "core/Session.h"
#include "logging/FixedEntryRules.h"
#include "qso/clsQSO.h"

#include <stdexcept>

namespace DxccEntryRules {

bool IsMaintainer(const QString& call)
{
    // Case is ignored but spaces are not: "brenvik" matches, " BRENVIK" does not.
    return call.compare(MaintainerCall, Qt::CaseInsensitive) == 0;
}

bool PostAllowed(Session& session, const Snapshot& e)
{
    // Text of spaces alone counts as empty. The country is checked only as text here; PostDXCCQSO
    // checks the entity ID itself.
    for (const QString* field : {&e.selectedCountry, &e.band, &e.mode, &e.hisRst, &e.myRst, &e.calls})
        if (field->trimmed().isEmpty())
            return false;
    bool numeric = false;
    e.frequency.trimmed().toDouble(&numeric);
    if (!numeric)
        return false;
    QString date = e.date;
    if (date.trimmed().isEmpty() || !ValidateDate(session, date))
        return false;
    // With Real Time Mode "12:34:56" is checked as "12:34"; otherwise the whole text must pass.
    QString time = e.realTime ? e.time.left(5) : e.time;
    return !time.trimmed().isEmpty() && ValidateTime(time);
}

QString RstRefusal(const Contact& c)
{
    QString mine = c.myRst;
    QString mode = c.mode;
    if (ValidateRST(mine, mode) == 0)
        return QStringLiteral("Invalid my RST: '%1' for '%2'").arg(c.myRst, c.mode);
    QString his = c.hisRst;
    // Set again because ValidateRST got a variable it may change; the second check must start from
    // the contact's own mode.
    mode = c.mode;
    if (ValidateRST(his, mode) == 0)
        return QStringLiteral("Invalid His RST: '%1' for '%2'").arg(c.hisRst, c.mode);
    return {};
}

qint64 PostDXCCQSO(Session& session, const Contact& c)
{
    const std::optional<QDate> date = FixedEntryRules::EntryDate(session, c.date);
    if (!date)
        throw std::runtime_error(QStringLiteral("The date '%1' is not a date of the log.").arg(c.date).toStdString());
    // Zero is the field's default, so an entity never chosen stops here, before AddNewDXCC is
    // reached.
    if (c.entityId <= 0)
        throw std::runtime_error(QStringLiteral("No DXCC entity is chosen for %1.").arg(c.call).toStdString());
    clsQSO qso;
    qso.setLogCall(c.call);
    qso.setEntityID(c.entityId);
    qso.setLogDate(*date);
    qso.setLogTime(c.time.left(5));
    qso.setFrequency(c.frequency);
    qso.setMode(c.mode);
    qso.setBand(c.band);
    qso.setRSTMine(c.myRst);
    qso.setRSTHis(c.hisRst);
    qso.AddNewDXCC(session);
    return qso.QSOID();
}

} // namespace DxccEntryRules
