#include "core/CallIds.h"
#include "core/RecordRunners.h"

namespace CallIds {

long long NextCallIDAfter(long long largest, bool hasAny)
{
    if (!hasAny || largest < FirstUserCallId)
        return FirstUserCallId;
    return largest + 1;
}

long long NextCallID(Session& session)
{
    RecordSet rs;
    OpenLogRecordset(session, rs, QStringLiteral("SELECT MAX([Call ID]) AS [Last ID] FROM [County Hunters]"));
    const bool hasAny = rs.recordCount() > 0 && !rs.isNull(QStringLiteral("Last ID"));
    return NextCallIDAfter(hasAny ? rs.number(QStringLiteral("Last ID")) : 0, hasAny);
}

} // namespace CallIds

QString BuildSoundsLikeAlias(const QString& call)
{
    static const QString table = QStringLiteral("AEEEESEAIAAONNOEURSEUEUSIEO1UE4ISNAI");
    QString alias;
    alias.reserve(call.size());
    for (const QChar c : call) {
        const ushort u = c.toUpper().unicode();
        if (u >= 'A' && u <= 'Z')
            alias += table.at(u - 'A');
        else if (u >= '0' && u <= '9')
            alias += table.at(26 + (u - '0'));
        else
            alias += c;
    }
    return alias;
}
