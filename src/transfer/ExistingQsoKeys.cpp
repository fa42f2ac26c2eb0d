#include "transfer/ExistingQsoKeys.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"

#include <QVariant>
#include <algorithm>

namespace {

// An integer as the log stores it; anything else equals no bound Call or County ID.
bool integerOf(const QVariant& v, qint64& out)
{
    const int type = v.typeId();
    if (type != QMetaType::LongLong && type != QMetaType::Int && type != QMetaType::ULongLong && type != QMetaType::UInt)
        return false;
    out = v.toLongLong();
    return true;
}

bool textOf(const QVariant& v, QString& out)
{
    if (v.isNull() || !v.isValid())
        return false;
    out = v.toString();
    return true;
}

} // namespace

size_t qHash(const ExistingQsoKeys::Key& k, size_t seed)
{
    return qHashMulti(seed, k.callId, k.countyId, k.myCountyId, k.date, k.band, k.mode, k.time);
}

ExistingQsoKeys::Key ExistingQsoKeys::key(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, QString band,
                                          const QString& mode, const QString& time)
{
    // Compared as the log's text columns compare: ASCII letters without regard to case.
    return Key{callId,
               countyId,
               myCountyId,
               SqliteText::noCaseKey(date),
               std::move(band),
               SqliteText::noCaseKey(mode),
               SqliteText::noCaseKey(time)};
}

void ExistingQsoKeys::load(SqliteDatabase& db)
{
    m_keys.clear();
    SqliteStatement rows = db.prepare(QStringLiteral(
        "SELECT [Call ID], [County ID], [County ID - Mine], [Date], trim([Band]), [Mode], [Time] FROM [QSO - Master]"));
    while (rows.step()) {
        qint64 callId = 0, countyId = 0, myCountyId = 0;
        QString date, band, mode, time;
        // A Null (or a text in a number column) matches no value an import compares it with.
        if (integerOf(rows.value(0), callId) && integerOf(rows.value(1), countyId) && integerOf(rows.value(2), myCountyId)
            && textOf(rows.value(3), date) && textOf(rows.value(4), band) && textOf(rows.value(5), mode) && textOf(rows.value(6), time))
            m_keys.insert(key(callId, countyId, myCountyId, date, band, mode, time));
    }
}

bool ExistingQsoKeys::contains(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band,
                               const QString& mode, const QString& time) const
{
    return m_keys.contains(key(callId, countyId, myCountyId, date, band.trimmed(), mode, time));
}

void ExistingQsoKeys::insert(qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band,
                             const QString& mode, const QString& time)
{
    m_keys.insert(key(callId, countyId, myCountyId, date, SqliteText::trim(band), mode, time));
}
