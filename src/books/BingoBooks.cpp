// The BINGO books: the letter test of the BINGO series, "BINGO - Cinco" (five slots a county,
// one per BINGO award of the station worked) and "BINGO - Natural" (an initial of the county
// in the call's suffix).
#include "books/BookRebuild.h"
#include "books/StationAwards.h"
#include "books/clsBook.h"
#include "books/colGenericBook.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/clsQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"

#include <algorithm>

namespace {

const QDate FirstCincoDay(2015, 9, 15);

int cincoLevel(int highestAward)
{
    return qBound(0, highestAward - 70, 5);
}

} // namespace

bool clsBook::IsBingoCall()
{
    clsQSO& q = qso();
    const qint64 worked = lookUp();
    // An import run counts the stars from the award dates it keeps.
    if (const std::optional<int> stars = starsFromRun(worked, q.LogDate()))
        return CountyHunters::BingoLettersFit(q.LogCall(), q.County()) || *stars > 0;
    return CountyHunters::IsBingoCall(m_session, worked, q.LogCall(), q.LogDate(), q.County());
}

bool clsBook::CallSuffixHasCountyInitial(const QString& call, const QString& county)
{
    return CountyHunters::CallSuffixHasCountyInitial(call, county);
}

bool clsBook::PostBingoCinco(bool selfCredit)
{
    clsQSO& q = qso();
    bool& posted = selfCredit ? m_selfCredited : m_credited;
    posted = false;
    const qint64 worked = lookUp();
    const qint64 county = selfCredit ? q.CountyIDMine() : q.CountyIDHis();
    const qint64 station = selfCredit ? CountyHunterDirectory::of(m_session).own().CallID() : worked;
    int allowance = CountyHunters::CheckForBINGOCredits(m_session, station, q.LogDate());
    if (county < 1 || county > 4000 || !m_book)
        return false;
    const qint64 value = selfCredit ? -q.QSOID() : q.QSOID();
    const QString table = SchemaNames::QuoteTableName(m_book->table);

    QStringList fields;
    QStringList joins;
    for (int k = 1; k <= 5; ++k) {
        const QString column = QStringLiteral("b.") + SchemaNames::QuoteColumnName(m_book->slotColumn(k));
        fields << column << QStringLiteral("q%1.[Call ID]").arg(k);
        joins << QStringLiteral("LEFT JOIN [QSO - Master] AS q%1 ON q%1.[QSO ID] = abs(%2)").arg(k).arg(column);
    }
    SqliteStatement st = db().prepare(QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + table
                                      + QStringLiteral(" AS b ") + joins.join(QLatin1Char(' ')) + QStringLiteral(" WHERE b.[County ID] = ?"));
    st.bindAll({county});
    int wrote = 0;
    if (st.step()) {
        QList<QVariant> cells;
        for (int k = 0; k < 5; ++k) {
            cells << st.value(2 * k);
            const bool mineSlot = !cells.last().isNull() && cells.last().toLongLong() < 0;
            if (selfCredit ? mineSlot : (!cells.last().isNull() && st.value(2 * k + 1).toLongLong() == worked))
                --allowance;
        }
        for (int k = 1; k <= 5 && allowance > 0; ++k) {
            if (!cells[k - 1].isNull())
                continue;
            db().exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE [County ID] = ?").arg(table, SchemaNames::QuoteColumnName(m_book->slotColumn(k))), {value, county});
            --allowance;
            ++wrote;
        }
    } else if (allowance > 0) {
        wrote = qMin(allowance, 5);
        QStringList columns{QStringLiteral("[County ID]")};
        QVariantList values{county};
        for (int k = 1; k <= wrote; ++k) {
            columns << SchemaNames::QuoteColumnName(m_book->slotColumn(k));
            values << value;
        }
        QStringList marks;
        for (int i = 0; i < values.size(); ++i)
            marks << QStringLiteral("?");
        db().exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))), values);
    }
    if (wrote == 0)
        return false;

    QStringList filled;
    for (int k = 1; k <= 5; ++k)
        filled << QStringLiteral("(%1 IS NOT NULL)").arg(SchemaNames::QuoteColumnName(m_book->slotColumn(k)));
    const qint64 total = db().scalar(QStringLiteral("SELECT ") + filled.join(QStringLiteral(" + ")) + QStringLiteral(" FROM ") + table
                                         + QStringLiteral(" WHERE [County ID] = ?"),
                                     {county})
                             .toLongLong();
    m_lineSuffix = QStringLiteral(" - ") + QString::number(wrote) + QStringLiteral(" Credit(s) - (Total: ") + QString::number(total) + QStringLiteral(" Credits)");
    // Raised only when a slot was written: a full county keeps its need line honest.
    posted = true;
    return true;
}

// --- Rebuilds ---

void BookRebuild::RecreateBingoCinco()
{
    GenericBookClearAll();
    const StationAwards bingo(db(), AwardIds::Bingo, AwardIds::LastBingo);
    m_progress->setTaskCaption(QStringLiteral("Processing State:"));
    m_progress->setCountCaption(QStringLiteral("Counties:"));

    Selection selection;
    selection.conditions << QStringLiteral("q.[County ID] BETWEEN 1 AND 3999") << QStringLiteral("substr(q.[Date], 1, 10) >= ?");
    selection.values << FirstCincoDay.toString(Qt::ISODate);
    selection.orderTail = QStringLiteral("q.[Call ID], q.[QSO ID]");
    QList<LoggedQso> rows = select(selection);
    std::stable_sort(rows.begin(), rows.end(), [](const LoggedQso& a, const LoggedQso& b) { return a.his < b.his; });

    struct Slot
    {
        qint64 qsoId = 0;
        qint64 callId = 0;
    };
    QMap<qint64, QList<Slot>> book;
    qint64 county = -1;
    int claimed = 0;
    const LoggedQso* previous = nullptr;
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& r = rows[i];
        if (r.his != county) {
            county = r.his;
            claimed = 0;
            previous = nullptr;
        }
        QList<Slot>& cells = book[county];
        cells.resize(5);
        const int m = cincoLevel(bingo.highestBy(r.callId, r.date));
        const bool repeat = previous && previous->callId == r.callId && previous->call == r.call && previous->date == r.date;
        if (m > 0 || repeat) {
            // The slots the station holds already: those among 1 to 4, or all five with slot 5.
            int held = 0;
            for (int k = 0; k < 4; ++k)
                held += cells[k].qsoId != 0 && cells[k].callId == r.callId;
            if (cells[4].qsoId != 0 && cells[4].callId == r.callId)
                held = 5;
            if (m != held) {
                claimed = qMin(5, claimed + m - held);
                for (int k = 0; k < claimed; ++k) {
                    if (cells[k].qsoId == 0)
                        cells[k] = {r.qsoId, r.callId};
                }
            }
        }
        previous = &r;
        step(i + 1, int(rows.size()));
    }

    // Self credit from my BINGO award on: my counties, once each, by my credit level.
    const QList<QPair<int, QDate>> mine = bingo.held(ownCallId());
    const auto award = std::find_if(mine.begin(), mine.end(), [](const QPair<int, QDate>& a) { return a.first == AwardIds::Bingo; });
    if (award != mine.end()) {
        const QDate from = qMax(award->second, QDate(2017, 2, 16));
        Selection own;
        own.conditions << QStringLiteral("q.[County ID - Mine] BETWEEN 1 AND 3999") << QStringLiteral("upper(trim(q.[Operation - Mine])) <> 'F'")
                       << QStringLiteral("substr(q.[Date], 1, 10) >= ?");
        own.values << from.toString(Qt::ISODate);
        QList<LoggedQso> ownRows = select(own);
        std::stable_sort(ownRows.begin(), ownRows.end(), [](const LoggedQso& a, const LoggedQso& b) { return a.mine < b.mine; });
        if (!ownRows.isEmpty()) {
            m_progress->setCountCaption(QStringLiteral("My Added Counties:"));
            const int limit = cincoLevel(bingo.highestBy(ownCallId(), ownRows.first().date));
            qint64 last = -1;
            int added = 0;
            for (int i = 0; i < ownRows.size(); ++i) {
                const LoggedQso& r = ownRows[i];
                if (r.mine != last) {
                    last = r.mine;
                    QList<Slot>& cells = book[r.mine];
                    cells.resize(5);
                    if (limit > 0 && cells[4].qsoId <= 0) {
                        if (cells[0].qsoId == 0)
                            ++added;
                        int given = 0;
                        for (int k = 0; k < 5 && given < limit; ++k) {
                            if (cells[k].qsoId == 0) {
                                cells[k] = {-r.qsoId, ownCallId()};
                                ++given;
                            }
                        }
                    }
                    m_progress->setCount(QString::number(added));
                }
                step(i + 1, int(ownRows.size()));
            }
        }
    }

    QMap<qint64, QList<qint64>> stored;
    for (auto it = book.constBegin(); it != book.constEnd(); ++it) {
        QList<qint64> ids;
        for (const Slot& s : *it)
            ids << s.qsoId;
        if (std::any_of(ids.begin(), ids.end(), [](qint64 v) { return v != 0; }))
            stored.insert(it.key(), ids);
    }
    storeSlots(stored);
}

void BookRebuild::RecreateBingoNatural()
{
    GenericBookClearAll();
    // County names as they stood: the renamed county keeps its old name for QSOs before the change.
    QHash<qint64, QString> names;
    SqliteStatement st = db().prepare(QStringLiteral("SELECT [County ID], [County] FROM [List of Counties]"));
    while (st.step())
        names.insert(st.value(0).toLongLong(), st.value(1).toString());
    QHash<qint64, QPair<QString, QDate>> renamed;
    SqliteStatement old = db().prepare(QStringLiteral("SELECT [County ID], [Old County Name], date([Date Changed]) FROM [List of Counties - Renamed]"));
    while (old.step())
        renamed.insert(old.value(0).toLongLong(), {old.value(1).toString(), QDate::fromString(old.value(2).toString(), Qt::ISODate)});

    Selection selection;
    // As posting does: the counties only, independent cities not.
    selection.conditions << QStringLiteral("q.[County ID] BETWEEN 1 AND 4000");
    const QList<LoggedQso> rows = select(selection);
    colGenericBook book;
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& r = rows[i];
        if (!book.contains(r.his)) {
            QString name = names.value(r.his);
            const auto was = renamed.constFind(r.his);
            if (was != renamed.constEnd() && was->second.isValid() && was->second > r.date)
                name = was->first;
            if (CountyHunters::CallSuffixHasCountyInitial(r.call, name))
                claim(book, r.his, r.qsoId);
        }
        step(i + 1, int(rows.size()));
    }
    store(book);
}
