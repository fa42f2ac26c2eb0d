#include "books/clsBook.h"
#include "books/AwardChain.h"
#include "books/LogTableCache.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "platform/SqliteDatabase.h"

// The rules of the star, BINGO, 5 Band, 5 Mode, Nth-time, USA-PA, YL/OM, county-list,
// award-chain and transmitted-county books. Those not built yet are visited by posting and
// removal but credit nothing.


void clsBook::RemoveUSAPAEntry()
{
    if (const BookCatalogue::Book* combined = BookCatalogue::find(QStringLiteral("USA-PA"))) {
        if (LogTableCache::exists(db(), combined->table))
            removeFromSlots(*combined, combined->table);
    }
}

// --- Award-chain books ---

namespace {

// The engine's posting state that crediting both ends of a QSO changes.
struct ChainCredit
{
    qint64& countyId;
    const bool& credited;
    QString& selfCreditLines;
};

// My county (when it may count), then his, each by the single-slot rule with the positive QSO
// ID: one QSO can stand for both. My county's credit is listed under the book's name with the
// self-credit lines of the saved-QSO dialog.
template <typename PostCounty>
bool creditBothEnds(const clsQSO& q, bool myCountyCounts, const QString& book, ChainCredit state, PostCounty postCounty)
{
    bool wrote = false;
    if (myCountyCounts && AwardChain::HasCounty(q.CountyIDMine())) {
        state.countyId = q.CountyIDMine();
        postCounty();
        if (state.credited) {
            state.selfCreditLines += QStringLiteral("     ") + book + QLatin1Char('\n');
            wrote = true;
        }
        state.countyId = q.CountyIDHis();
    }
    if (AwardChain::HasCounty(q.CountyIDHis())) {
        postCounty();
        wrote = wrote || state.credited;
    }
    return wrote;
}

} // namespace

bool clsBook::PostMasterGold()
{
    clsQSO& q = qso();
    const QDate date = q.LogDate();
    if (date < AwardChain::FirstMasterGoldDay || !holdsAward(AwardIds::Bingo, ownerCallId(), date))
        return false;
    // The book closes with the day Master Gold is earned, as its rebuild's window does.
    if (holdsAward(AwardIds::MasterGold, ownerCallId(), date.addDays(-1)))
        return false;
    return creditBothEnds(q, true, QStringLiteral("Master Gold"), {m_countyId, m_credited, m_selfCreditBuffer}, [this] { PostCountyEntry(false); });
}

bool clsBook::PostMasterPlatinum(qint64 callId)
{
    clsQSO& q = qso();
    const QDate date = q.LogDate();
    if (date < AwardChain::FirstMasterPlatinumDay)
        return false;
    if (holdsAward(AwardIds::MasterGold, callId, date) && q.CountyIDHis() == q.CountyIDMine())
        return false;
    const bool myCountyCounts = holdsAward(AwardIds::MasterGold, ownerCallId(), date);
    return creditBothEnds(q, myCountyCounts, QStringLiteral("Master Platinum"), {m_countyId, m_credited, m_selfCreditBuffer},
                          [this] { PostCountyEntry(false); });
}

bool clsBook::PostCallEntry()
{
    clsQSO& q = qso();
    if (q.CountyIDHis() <= 0 || q.CountyIDHis() > 4000 || !m_book)
        return false;
    m_credited = false;
    // A completed book takes no more stations.
    if (!AwardChain::IsCallBookOpen(db(), *m_book))
        return false;
    const QString table = SchemaNames::QuoteTableName(m_book->table);
    db().exec(QStringLiteral("INSERT INTO %1 ([Call ID], [QSO ID]) SELECT ?, ? WHERE NOT EXISTS (SELECT 1 FROM %1 WHERE [Call ID] = ?)").arg(table),
              {q.CallID(), q.QSOID(), q.CallID()});
    m_credited = db().changes() > 0;
    return m_credited;
}

// Whether Polaris and Gemini are open is read from the books when a station is posted
// (AwardChain::IsCallBookOpen), so a removal has nothing to refresh.
void clsBook::UpdatePolarisGeminiOpen(const QString&) {}
