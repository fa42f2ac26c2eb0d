// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/cards/CardNumbers.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"

#include <limits>
#include <stdexcept>

// Sorts card numbers into the MRC and QSL ranges on either side of LastMRC, and finds the next
// number of a kind by reading the largest one stored in the log database.
QString CardNumbers::KindOf(qint64 number)
{
    return number <= LastMRC ? QStringLiteral("MRC") : QStringLiteral("QSL");
}

qint64 GetNextMRCNumber(Session& session, const QString& kind)
{
    const bool mrc = kind.trimmed().compare(QLatin1String("MRC"), Qt::CaseInsensitive) == 0;
    if (!mrc && kind.trimmed().compare(QLatin1String("QSL"), Qt::CaseInsensitive) != 0)
        throw std::invalid_argument("'" + kind.toStdString() + "' is no kind of card: MRC or QSL");
    const qint64 low = mrc ? 1 : CardNumbers::FirstQSL;
    const qint64 high = mrc ? CardNumbers::LastMRC : std::numeric_limits<qint64>::max();
    // The range limits keep QSL numbers from raising the MRC maximum. Gaps are not filled: with 1,
    // 2 and 9 stored the next number is 10.
    const QVariant largest = session.logDb().scalar(
        QStringLiteral("SELECT max(n) FROM (SELECT max([MRC ID]) AS n FROM [MRC - Data] WHERE [MRC ID] BETWEEN ?1 AND ?2 "
                       "UNION ALL SELECT max([MRC ID]) FROM [MRC - Status] WHERE [MRC ID] BETWEEN ?1 AND ?2)"),
        {low, high});
    if (largest.isNull())
        return low;
    const qint64 next = largest.toLongLong() + 1;
    // After card 100000 the sum would be 100001, which already belongs to the QSL range.
    if (mrc && next > CardNumbers::LastMRC)
        throw std::runtime_error(QStringLiteral("No new MRC card can be made: card %1 is taken, and MRC cards are numbered up to %1.")
                                     .arg(CardNumbers::LastMRC)
                                     .toStdString());
    return next;
}
