// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/clsNeedsAtAGlance.h"
#include "core/RecordRunners.h"
#include "platform/RecordSet.h"

// Works out which band and mode-group pairs a county still lacks in the log. GetBandVSMode()
// starts with every pair needed and clears those that the county's QSOs prove worked. Bands() and
// Groups() supply the labels, and their order must agree with the table's indexes.
const QStringList& clsNeedsAtAGlance::Bands()
{
    static const QStringList bands = {QStringLiteral("6"),  QStringLiteral("10"), QStringLiteral("12"), QStringLiteral("15"),
                                      QStringLiteral("17"), QStringLiteral("20"), QStringLiteral("30"), QStringLiteral("40"),
                                      QStringLiteral("60"), QStringLiteral("80"), QStringLiteral("160")};
    return bands;
}

const QStringList& clsNeedsAtAGlance::Groups()
{
    static const QStringList groups = {QStringLiteral("CW"), QStringLiteral("SSB"), QStringLiteral("Digital")};
    return groups;
}

clsNeedsAtAGlance::clsNeedsAtAGlance(Session& session)
    : m_session(session)
{
}

clsNeedsAtAGlance::Table clsNeedsAtAGlance::GetBandVSMode(qint64 countyId)
{
    Table table;
    table.countyId = countyId;
    // Cells are only ever cleared after this, so a county without a QSO keeps all 33 as needed.
    for (auto& group : table.needed)
        group.fill(true);
    // Every band and mode worked in the county with the mode's type, once each.
    RecordSet rs;
    // The LEFT JOIN keeps QSOs whose mode is not in [Modes]; CW and SSB are recognised by name and
    // need no type.
    OpenLogRecordset(m_session, rs,
                     QStringLiteral("SELECT DISTINCT trim(q.[Band]) AS [Band], trim(q.[Mode]) AS [Mode], m.[Type] AS [Type] "
                                    "FROM [QSO - Master] AS q LEFT JOIN [Modes] AS m ON q.[Mode] = m.[Mode] COLLATE NOCASE "
                                    "WHERE q.[County ID] = ?"),
                     {countyId});
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        // The position in Bands() is the table's column: "40" gives 7. A band not listed gives -1
        // and must be skipped before it is used as an index.
        const int band = int(Bands().indexOf(rs.text(QStringLiteral("Band"))));
        if (band < 0)
            continue;
        const QString mode = rs.text(QStringLiteral("Mode"));
        if (mode.compare(QLatin1String("CW"), Qt::CaseInsensitive) == 0)
            table.needed[CW][band] = false;
        if (mode.compare(QLatin1String("SSB"), Qt::CaseInsensitive) == 0)
            table.needed[SSB][band] = false;
        if (rs.text(QStringLiteral("Type")).compare(QLatin1String("Data"), Qt::CaseInsensitive) == 0)
            table.needed[Digital][band] = false;
    }
    return table;
}
