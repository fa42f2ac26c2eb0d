// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/clsSubModes.h"
#include "core/RecordRunners.h"
#include "qso/colSubModes.h"

// Reads the sub-modes of the log into a list and hands that list out. A call to colSubModes()
// before any load makes an empty list, which the next load replaces.
clsSubModes::clsSubModes(qint64 modeId, const QString& subMode)
    : m_modeId(modeId)
    , m_subMode(subMode)
{
}

::colSubModes& clsSubModes::colSubModes() const
{
    if (!m_colSubModes)
        m_colSubModes = std::make_shared<::colSubModes>();
    return *m_colSubModes;
}

void clsSubModes::LoadSubModes(Session& session)
{
    // Filled apart from m_colSubModes, so a throw while reading leaves the old list in place.
    auto list = std::make_shared<::colSubModes>();
    RecordSet rs;
    OpenLogRecordset(session, rs,
                     QStringLiteral("SELECT [Mode ID], [Sub Mode] FROM [Modes - Sub] WHERE [Sub Mode] IS NOT NULL "
                                    "ORDER BY [Mode ID], [Sort Code]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        list->Add(rs.number(QStringLiteral("Mode ID")), rs.text(QStringLiteral("Sub Mode")), QString());
    m_colSubModes = std::move(list);
}
