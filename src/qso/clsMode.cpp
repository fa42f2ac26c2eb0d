// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/clsMode.h"
#include "core/RecordRunners.h"
#include "qso/colModes.h"

clsMode::clsMode(qint64 modeId, const QString& mode, const QString& type)
    : m_modeId(modeId)
    , m_mode(mode)
    , m_type(type)
{
}

::colModes& clsMode::colModes() const
{
    // Filled from a const method, which is why the member is mutable.
    if (!m_colModes)
        m_colModes = std::make_shared<::colModes>();
    return *m_colModes;
}

QStringList clsMode::LoadModes(Session& session)
{
    // Built aside and moved in at the end, so an error while reading leaves the earlier list in
    // place.
    auto list = std::make_shared<::colModes>();
    QStringList passedOver;
    RecordSet rs;
    OpenLogRecordset(session, rs, QStringLiteral("SELECT [Mode ID], [Mode], [Type] FROM [Modes] ORDER BY [Mode] COLLATE NOCASE, [Mode ID]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Mode"));
        // A second row of a name (a damaged or hand-edited table) must not cost the user every mode.
        if (list->Holds(name) || name.compare(QLatin1String(::colModes::InvalidKey), Qt::CaseInsensitive) == 0) {
            // A stored row named like the reserved key is passed over too, or it would clash with
            // the entry added after the loop.
            passedOver << name;
            continue;
        }
        list->Add(rs.number(QStringLiteral("Mode ID")), name, rs.text(QStringLiteral("Type")), name);
    }
    list->Add(0, QString::fromLatin1(::colModes::InvalidKey), QStringLiteral("XX"), QString::fromLatin1(::colModes::InvalidKey));
    // The old list is replaced, not emptied, so a reference got from colModes() before this must
    // be fetched again.
    m_colModes = std::move(list);
    return passedOver;
}
