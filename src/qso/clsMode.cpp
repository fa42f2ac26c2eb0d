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
    if (!m_colModes)
        m_colModes = std::make_shared<::colModes>();
    return *m_colModes;
}

void clsMode::LoadModes(Session& session)
{
    auto list = std::make_shared<::colModes>();
    RecordSet rs;
    OpenLogRecordset(session, rs, QStringLiteral("SELECT [Mode ID], [Mode], [Type] FROM [Modes] ORDER BY [Mode]"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Mode"));
        list->Add(rs.number(QStringLiteral("Mode ID")), name, rs.text(QStringLiteral("Type")), name);
    }
    list->Add(0, QString::fromLatin1(::colModes::InvalidKey), QStringLiteral("XX"), QString::fromLatin1(::colModes::InvalidKey));
    m_colModes = std::move(list);
}
