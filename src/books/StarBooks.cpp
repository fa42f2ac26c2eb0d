// The star books: "5 Star" (five slots a county) and "Star XX" (twenty), each star of a worked
// station filling one slot of the county worked. A slot holds the QSO ID, negated for self credit.
#include "books/BookRebuild.h"
#include "books/StationAwards.h"
#include "books/clsBook.h"
#include "core/AwardIds.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"

#include <algorithm>

namespace {

using Slot = clsBook::SlotCell;

// The county's row of a multi-slot book with the station of each slot's QSO (found by the
// slot's absolute value when selfSlotsName, else by positive slots only); empty without a row.
QList<Slot> slotsOf(SqliteDatabase& db, const BookCatalogue::Book& book, qint64 county, bool selfSlotsName)
{
    QStringList fields;
    QStringList joins;
    for (int k = 1; k <= book.slotCount; ++k) {
        const QString column = QStringLiteral("b.") + SchemaNames::QuoteColumnName(book.slotColumn(k));
        fields << column << QStringLiteral("q%1.[Call ID]").arg(k);
        joins << QStringLiteral("LEFT JOIN [QSO - Master] AS q%1 ON q%1.[QSO ID] = %2").arg(k).arg(selfSlotsName ? QStringLiteral("abs(") + column + QLatin1Char(')') : column);
    }
    SqliteStatement st = db.prepare(QStringLiteral("SELECT ") + fields.join(QStringLiteral(", ")) + QStringLiteral(" FROM ")
                                    + SchemaNames::QuoteTableName(book.table) + QStringLiteral(" AS b ") + joins.join(QLatin1Char(' '))
                                    + QStringLiteral(" WHERE b.[County ID] = ?"));
    st.bindAll({county});
    QList<Slot> cells;
    if (!st.step())
        return cells;
    for (int k = 0; k < book.slotCount; ++k) {
        Slot s;
        s.qsoId = st.value(2 * k);
        s.callId = st.value(2 * k + 1).toLongLong();
        cells << s;
    }
    return cells;
}

void setSlot(SqliteDatabase& db, const BookCatalogue::Book& book, qint64 county, int k, qint64 value)
{
    db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE [County ID] = ?").arg(SchemaNames::QuoteTableName(book.table), SchemaNames::QuoteColumnName(book.slotColumn(k))),
            {value, county});
}

// Inserts the county with its first count slots set to the value.
void insertCounty(SqliteDatabase& db, const BookCatalogue::Book& book, qint64 county, int count, qint64 value)
{
    QStringList columns{QStringLiteral("[County ID]")};
    QStringList marks{QStringLiteral("?")};
    QVariantList values{county};
    for (int k = 1; k <= count; ++k) {
        columns << SchemaNames::QuoteColumnName(book.slotColumn(k));
        marks << QStringLiteral("?");
        values << value;
    }
    db.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(SchemaNames::QuoteTableName(book.table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
            values);
}

} // namespace

QList<clsBook::SlotCell> clsBook::starRow(qint64 county, bool byAbsoluteSlot)
{
    QHash<qint64, QList<SlotCell>>* kept = runStarRows();
    if (!kept)
        return slotsOf(db(), *m_book, county, byAbsoluteSlot);
    auto found = kept->constFind(county);
    if (found == kept->constEnd())
        found = kept->insert(county, slotsOf(db(), *m_book, county, byAbsoluteSlot));
    return *found;
}

void clsBook::starRowWritten(qint64 county)
{
    if (QHash<qint64, QList<SlotCell>>* kept = runStarRows())
        kept->remove(county);
}

bool clsBook::Post5Star(bool selfCredit)
{
    clsQSO& q = qso();
    bool& posted = selfCredit ? m_selfCredited : m_credited;
    posted = false;
    const qint64 county = selfCredit ? q.CountyIDMine() : q.CountyIDHis();
    if (county < 1 || county > 4000 || !m_book)
        return false;
    const qint64 worked = lookUp();
    const qint64 station = selfCredit ? CountyHunterDirectory::of(m_session).own().CallID() : worked;
    const qint64 value = selfCredit ? -q.QSOID() : q.QSOID();
    int n = starsHeld(station, q.LogDate());

    const QList<Slot> cells = starRow(county, false);
    int shown = 0;
    int highest = 0;
    if (!cells.isEmpty()) {
        // One self credit a county.
        if (selfCredit && std::any_of(cells.begin(), cells.end(), [](const Slot& s) { return !s.qsoId.isNull() && s.qsoId.toLongLong() < 0; }))
            return false;
        for (int k = 1; k <= cells.size(); ++k) {
            const Slot& s = cells[k - 1];
            if (!s.qsoId.isNull()) {
                if (s.qsoId.toLongLong() > 0 && s.callId == worked) {
                    --n;
                    --shown;
                }
                ++shown;
                highest = k;
                continue;
            }
            if (n <= 0)
                break;
            setSlot(db(), *m_book, county, k, value);
            --n;
            ++shown;
            highest = k;
            posted = true;
        }
    } else if (n > 0) {
        const int count = qMin(n, m_book->slotCount);
        insertCounty(db(), *m_book, county, count, value);
        shown = highest = count;
        posted = true;
    }
    if (posted)
        starRowWritten(county);
    if (posted)
        m_lineSuffix = QStringLiteral(" - ") + QString::number(shown) + QStringLiteral(" Star(s) (Total: ") + QString::number(highest) + QStringLiteral(" Star(s))");
    return posted;
}

bool clsBook::PostStarXX(bool selfCredit)
{
    clsQSO& q = qso();
    bool& posted = selfCredit ? m_selfCredited : m_credited;
    posted = false;
    const qint64 county = selfCredit ? q.CountyIDMine() : q.CountyIDHis();
    const qint64 worked = lookUp();
    const qint64 station = selfCredit ? CountyHunterDirectory::of(m_session).own().CallID() : worked;
    int n = starsHeld(station, q.LogDate());
    if (county < 1 || county > 4000 || n == 0 || !m_book)
        return false;
    const qint64 value = selfCredit ? -q.QSOID() : q.QSOID();

    const QList<Slot> cells = starRow(county, true);
    int filled = 0;
    int total = 0;
    if (!cells.isEmpty()) {
        if (!cells.last().qsoId.isNull())
            return false;
        for (int k = 1; k <= cells.size(); ++k) {
            const Slot& s = cells[k - 1];
            if (!s.qsoId.isNull()) {
                if (s.callId == worked)
                    --n;
                ++total;
                continue;
            }
            if (n < 1)
                break;
            setSlot(db(), *m_book, county, k, value);
            --n;
            ++filled;
            ++total;
        }
    } else {
        // The book has twenty slots: a station of more stars fills them all.
        filled = total = qMin(n, m_book->slotCount);
        insertCounty(db(), *m_book, county, filled, value);
    }
    // Raised only when a slot was written: the need of a county stays while nothing was.
    posted = filled > 0;
    if (posted)
        starRowWritten(county);
    if (posted)
        m_lineSuffix = QStringLiteral(" - ") + QString::number(filled) + QStringLiteral(" Credit(s) (Total: ") + QString::number(total) + QStringLiteral(" Credit(s))");
    return posted;
}

// --- Rebuilds ---

void BookRebuild::storeSlots(const QMap<qint64, QList<qint64>>& rows)
{
    QStringList columns{QStringLiteral("[County ID]")};
    QStringList marks{QStringLiteral("?")};
    for (int k = 1; k <= m_book->slotCount; ++k) {
        columns << SchemaNames::QuoteColumnName(m_book->slotColumn(k));
        marks << QStringLiteral("?");
    }
    SqliteStatement st = db().prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                          .arg(SchemaNames::QuoteTableName(m_book->table), columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));
    for (auto it = rows.constBegin(); it != rows.constEnd(); ++it) {
        QVariantList values{it.key()};
        for (int k = 0; k < m_book->slotCount; ++k) {
            const qint64 v = k < it->size() ? it->at(k) : 0;
            values << (v != 0 ? QVariant(v) : QVariant());
        }
        st.execute(values);
    }
}

namespace {

// A county's slots while it is rebuilt: the QSO and its station.
struct Held
{
    qint64 qsoId = 0;
    qint64 callId = 0;
};

QList<qint64> idsOf(const QList<Held>& cells)
{
    QList<qint64> ids;
    for (const Held& h : cells)
        ids << h.qsoId;
    return ids;
}

int heldBy(const QList<Held>& cells, qint64 callId)
{
    return int(std::count_if(cells.begin(), cells.end(), [&](const Held& h) { return h.qsoId != 0 && h.callId == callId; }));
}

} // namespace

void BookRebuild::Recreate5Star()
{
    GenericBookClearAll();
    const StationAwards stars(db(), AwardIds::Polaris, 1999);
    m_progress->setTaskCaption(QStringLiteral("Processing State:"));

    Selection selection;
    selection.conditions << QStringLiteral("q.[County ID] BETWEEN 1 AND 3999")
                         << QStringLiteral("q.[Call ID] IN (SELECT [Call ID] FROM [Worked all Counties] WHERE [Award ID] BETWEEN 1001 AND 1005)");
    QList<LoggedQso> rows = select(selection);
    std::stable_sort(rows.begin(), rows.end(), [](const LoggedQso& a, const LoggedQso& b) {
        if (a.his != b.his)
            return a.his < b.his;
        if (a.date != b.date)
            return a.date < b.date;
        return a.callId < b.callId;
    });

    QMap<qint64, QList<Held>> book;
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& r = rows[i];
        QList<Held>& cells = book[r.his];
        // One slot per star the station held on the QSO's day, its earlier QSOs' slots included.
        for (const auto& [awardId, date] : stars.held(r.callId)) {
            if (awardId > 1005 || date > r.date || cells.size() >= 5)
                continue;
            const int s = heldBy(cells, r.callId);
            if (s == 0 || awardId >= AwardIds::Polaris + s)
                cells << Held{r.qsoId, r.callId};
        }
        if (cells.isEmpty())
            book.remove(r.his);
        m_progress->setCount(QString::number(book.size()));
        step(i + 1, int(rows.size()));
    }

    // Self credit: my counties, once each, with as many slots as my stars on the first day.
    Selection mine;
    mine.conditions << QStringLiteral("q.[County ID - Mine] BETWEEN 1 AND 3999") << QStringLiteral("upper(trim(q.[Operation - Mine])) <> 'F'")
                    << QStringLiteral("substr(q.[Date], 1, 10) > '2017-02-15'");
    QList<LoggedQso> own = select(mine);
    std::stable_sort(own.begin(), own.end(), [](const LoggedQso& a, const LoggedQso& b) { return a.mine < b.mine; });
    if (!own.isEmpty()) {
        m_progress->setCountCaption(QStringLiteral("My Added Counties:"));
        const int limit = stars.countBy(ownCallId(), own.first().date, 1999);
        qint64 last = -1;
        int added = 0;
        for (int i = 0; i < own.size(); ++i) {
            const LoggedQso& r = own[i];
            const bool first = r.mine != last;
            last = r.mine;
            if (first && limit > 0) {
                QList<Held>& cells = book[r.mine];
                if (cells.size() < 5) {
                    if (cells.isEmpty())
                        ++added;
                    for (int n = 0; n < limit && cells.size() < 5; ++n)
                        cells << Held{-r.qsoId, ownCallId()};
                }
                m_progress->setCount(QString::number(added));
            }
            step(i + 1, int(own.size()));
        }
    }

    QMap<qint64, QList<qint64>> stored;
    for (auto it = book.constBegin(); it != book.constEnd(); ++it)
        stored.insert(it.key(), idsOf(*it));
    storeSlots(stored);
}

void BookRebuild::RecreateStarXX()
{
    GenericBookClearAll();
    const qint64 own = ownCallId();
    const QVariant held = db().scalar(QStringLiteral("SELECT min(date([Award Date])) FROM [Worked all Counties] WHERE [Award ID] = ? AND [Call ID] = ?"),
                                      {AwardIds::FiveStar, own});
    const QDate fiveStars = held.isNull() ? QDate() : QDate::fromString(held.toString(), Qt::ISODate);
    if (!fiveStars.isValid()) {
        m_log->addLine(QStringLiteral("Total Records: 0"));
        m_progress->setCountCaption(QStringLiteral(" Counties:"));
        return;
    }
    const StationAwards stars(db(), AwardIds::Polaris, 1999);
    const QString from = qMax(fiveStars, QDate(2011, 7, 9)).toString(Qt::ISODate);

    Selection selection;
    selection.conditions << QStringLiteral("q.[County ID] BETWEEN 1 AND 3077") << QStringLiteral("substr(q.[Date], 1, 10) >= ?")
                         << QStringLiteral("q.[Call ID] < 100000")
                         << QStringLiteral("q.[Call ID] IN (SELECT [Call ID] FROM [Worked all Counties] WHERE [Award ID] = 1001)");
    selection.values << from;
    m_progress->setCountCaption(QStringLiteral("Remaining Records:"));
    QList<LoggedQso> rows = select(selection);
    std::stable_sort(rows.begin(), rows.end(), [](const LoggedQso& a, const LoggedQso& b) {
        if (a.his != b.his)
            return a.his < b.his;
        if (a.date != b.date)
            return a.date < b.date;
        return a.callId < b.callId;
    });

    // A county without a credit has no row, as posting leaves it.
    QMap<qint64, QList<Held>> book;
    for (int i = 0; i < rows.size(); ++i) {
        const LoggedQso& r = rows[i];
        QList<Held>& cells = book[r.his];
        // Each star the station had by then (1998 at most), less the slots it holds already.
        int available = stars.countBy(r.callId, r.date, 1998) - heldBy(cells, r.callId);
        while (available-- > 0 && cells.size() < 20)
            cells << Held{r.qsoId, r.callId};
        if (cells.isEmpty())
            book.remove(r.his);
        step(i + 1, int(rows.size()));
    }

    // Self credit: the first QSO of each of my counties with a 5 Stars holder, by my stars.
    m_progress->setCountCaption(QStringLiteral(" My Counties:"));
    m_progress->setThinkingCaption(QStringLiteral("Creating ") + m_bookName + QStringLiteral(" Book - Self Credit"));
    Selection mine;
    mine.conditions << QStringLiteral("q.[County ID - Mine] BETWEEN 1 AND 3077") << QStringLiteral("substr(q.[Date], 1, 10) > '2017-02-15'")
                    << QStringLiteral("substr(q.[Date], 1, 10) >= ?") << QStringLiteral("upper(trim(q.[Operation - Mine])) IN ('P', 'M')")
                    << QStringLiteral("q.[Call ID] IN (SELECT [Call ID] FROM [Worked all Counties] WHERE [Award ID] = ?)");
    mine.values << fiveStars.toString(Qt::ISODate) << AwardIds::FiveStar;
    QList<LoggedQso> ownRows = select(mine);
    std::stable_sort(ownRows.begin(), ownRows.end(), [](const LoggedQso& a, const LoggedQso& b) { return a.mine < b.mine; });
    qint64 last = -1;
    int counted = 0;
    for (int i = 0; i < ownRows.size(); ++i) {
        const LoggedQso& r = ownRows[i];
        if (r.mine != last) {
            last = r.mine;
            QList<Held>& cells = book[r.mine];
            int n = stars.countBy(own, r.date, 1999) - heldBy(cells, r.callId);
            while (n-- > 0 && cells.size() < 20)
                cells << Held{-r.qsoId, r.callId};
            if (cells.isEmpty())
                book.remove(r.mine);
            m_progress->setCount(QString::number(++counted));
        }
        step(i + 1, int(ownRows.size()));
    }
    m_progress->setCountCaption(QStringLiteral(" Counties:"));

    QMap<qint64, QList<qint64>> stored;
    for (auto it = book.constBegin(); it != book.constEnd(); ++it)
        stored.insert(it.key(), idsOf(*it));
    storeSlots(stored);
}
