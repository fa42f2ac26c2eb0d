// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogImport.h"
#include "transfer/ImportCancel.h"
#include "transfer/ImportedLog.h"
#include "transfer/KwikLogConversion.h"
#include "transfer/KwikLogFields.h"
#include "transfer/KwikLogImportRow.h"

#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "directory/AddedCallsRepair.h"
#include "directory/BatchCallResolution.h"
#include "platform/Clock.h"
#include "platform/HugePageHeap.h"
#include "platform/KeepFreedMemory.h"
#include "platform/ProgressRelay.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QDate>
#include <QDir>
#include <QScopeGuard>
#include <QSet>
#include <algorithm>
#include <exception>
#include <tuple>

namespace {

const QString kTitle = QStringLiteral("Import KwikLog Files");

bool same(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// ORDER BY of a text column: Null first, then the texts in their binary order.
int compareText(const KwikLogStagedText& a, const KwikLogStagedText& b)
{
    // One shared text, as the rows of a day or a county often hold.
    if (&a.toString() == &b.toString())
        return 0;
    if (a.isNull() || b.isNull())
        return int(!a.isNull()) - int(!b.isNull());
    return QString::compare(a.toString(), b.toString());
}

// Each row's text of a column as its place in compareText's order (Null before every text,
// equal texts one place), by the row's position: rows then sort by numbers, each text compared
// once for the whole column rather than at every comparison of a sort.
template <typename TextOf>
std::vector<qint32> textPlaces(const std::vector<KwikLogImport::Staged>& rows, TextOf textOf)
{
    // The rows share their texts: each distinct one is placed once.
    QHash<const QString*, qint32> places;
    for (const KwikLogImport::Staged& r : rows)
        if (const KwikLogStagedText text = textOf(r); !text.isNull())
            places.insert(&text.toString(), 0);
    std::vector<const QString*> texts;
    texts.reserve(size_t(places.size()));
    for (auto it = places.cbegin(); it != places.cend(); ++it)
        texts.push_back(it.key());
    std::sort(texts.begin(), texts.end(), [](const QString* a, const QString* b) { return QString::compare(*a, *b) < 0; });
    qint32 place = 0;
    for (size_t i = 0; i < texts.size(); ++i) {
        if (i > 0 && QString::compare(*texts[i - 1], *texts[i]) != 0)
            ++place;
        places[texts[i]] = place;
    }
    std::vector<qint32> of;
    of.reserve(rows.size());
    for (const KwikLogImport::Staged& r : rows) {
        const KwikLogStagedText text = textOf(r);
        of.push_back(text.isNull() ? -1 : places.value(&text.toString()));
    }
    return of;
}

std::vector<qint32> textPlaces(const std::vector<KwikLogImport::Staged>& rows, KwikLogStagedText KwikLogImport::Staged::*column)
{
    return textPlaces(rows, [column](const KwikLogImport::Staged& r) { return r.*column; });
}

// Trailing blanks of bands and modes as staged do not count.
bool isBand(const QString& band, std::initializer_list<const char*> bands)
{
    const QString b = band.trimmed();
    for (const char* one : bands)
        if (b == QLatin1String(one))
            return true;
    return false;
}

} // namespace

QString KwikLogImport::userCall() const
{
    return m_session.userCall().isEmpty() ? m_session.currentCall() : m_session.userCall();
}

QString KwikLogImport::errorFilePath() const
{
    return m_session.dataFolder() + QStringLiteral("/Error File - ") + m_session.currentCall() + QStringLiteral(".txt");
}

QString KwikLogImport::bookQsoReportPath() const
{
    return m_session.dataFolder() + QStringLiteral("/QSO's Created By Books - ") + m_session.currentCall() + QStringLiteral(".txt");
}

QString KwikLogImport::sortedErrorFilePath() const
{
    return m_session.dataFolder() + QStringLiteral("/Error File Sorted By Something - ") + m_session.currentCall() + QStringLiteral(".txt");
}

KwikLogImport::HomeCounty KwikLogImport::FindHomeCounty(Session& session)
{
    HomeCounty home;
    RecordSet rs = session.logDb().query(
        QStringLiteral("SELECT c.[State ID], c.[County ID], c.[County] FROM [County Hunters] h "
                       "JOIN [List of Counties] c ON h.[Home County] = c.[County] COLLATE NOCASE AND h.[State] = c.[State ID] COLLATE NOCASE "
                       "WHERE h.[Current Call] = ? COLLATE NOCASE LIMIT 1"),
        {session.userCall().isEmpty() ? session.currentCall() : session.userCall()});
    rs.moveFirst();
    if (!rs.eof()) {
        home.countyId = rs.number(QStringLiteral("County ID"));
        home.county = rs.text(QStringLiteral("County"));
        home.state = rs.text(QStringLiteral("State ID"));
    }
    return home;
}

// ---- Shared plumbing of the steps

void KwikLogImport::poll()
{
    if (UserStopsImport(m_session.prompt(), m_progress, kTitle))
        throw Cancelled{};
}

void KwikLogImport::show(const QString& step)
{
    if (m_stepShown)
        m_stepShown(step);
}

void KwikLogImport::raise(Counters::Box box, int by)
{
    m_counters[box] += by;
    if (m_countersChanged)
        m_countersChanged(m_counters);
}

void KwikLogImport::setCounter(Counters::Box box, int value)
{
    m_counters[box] = value;
    if (m_countersChanged)
        m_countersChanged(m_counters);
}

bool KwikLogImport::progressDue(qint64 position, qint64 total)
{
    const qint64 percent = total > 0 ? position * 100 / total : 100;
    if (percent == m_shownPercent && position != total)
        return false;
    m_shownPercent = percent;
    return true;
}

void KwikLogImport::progressRow(qint64 position, qint64 total, qint64 count)
{
    if (!progressDue(position, total))
        return;
    m_progress.setProgressValue(position);
    m_progress.setTask(QString::number(position) + QStringLiteral(" of ") + QString::number(total) + QStringLiteral(" Records"));
    m_progress.setCount(QString::number(count));
}

void KwikLogImport::load()
{
    if (m_loaded)
        return;
    m_rows.clear();
    SqliteDatabase& db = m_session.logDb();
    m_rows.reserve(size_t(db.scalar(QStringLiteral("SELECT count(*) FROM [Temp - QSOs]")).toLongLong()));
    // Room in 2 MB pages, asked before it is first touched: a page fault per 4 KB of a large log's
    // rows costs more than reading them.
    HugePageHeap::adviseLargeBlock(m_rows.data(), m_rows.capacity() * sizeof(Staged));
    SqliteStatement rs = db.prepare(KwikLogImportRow::SelectSql());
    m_texts.clear();
    ColumnPool<KwikLogStagedText> stored;
    while (rs.step())
        m_rows.push_back(KwikLogImportRow::read(rs, stored, m_texts));
    // Read as stored; the steps take them by Record ID, which the staging gives in that order
    // already, so the sort is rarely more than a check.
    const auto byRecord = [](const Staged& a, const Staged& b) { return a.recordId != b.recordId ? a.recordId < b.recordId : a.rowid < b.rowid; };
    if (!std::is_sorted(m_rows.begin(), m_rows.end(), byRecord))
        std::sort(m_rows.begin(), m_rows.end(), byRecord);
    m_loaded = true;
}

void KwikLogImport::flush()
{
    SqliteStatement update = m_session.logDb().prepare(KwikLogImportRow::UpdateSql());
    for (Staged& row : m_rows) {
        if (!row.dirty)
            continue;
        KwikLogImportRow::bindUpdate(update, row);
        update.run();
        row.dirty = false;
    }
}

void KwikLogImport::stepWritten()
{
    if (!m_inRun)
        flush();
}

// ---- Steps 07 to 10

int KwikLogImport::ConvertCallsAndCounties()
{
    try {
        load();

        // Step 07: one look-up per call, with the date of its first row.
        show(QStringLiteral("Step 07 - Convert Calls"));
        if (m_deleteNewCalls)
            CountyHunters::DeleteUnneededAddedCalls(m_session);
        // By call (case aside, a Null one first), then as staged.
        std::vector<qint32> callPlaces;
        {
            // Each call's capitals made once, not once per row.
            QHash<const QString*, KwikLogStagedText> upper;
            callPlaces = textPlaces(m_rows, [&](const Staged& r) {
                if (r.call.isNull())
                    return KwikLogStagedText();
                auto it = upper.constFind(&r.call.toString());
                if (it == upper.constEnd())
                    it = upper.insert(&r.call.toString(), m_texts.add(r.call.toString().toUpper()));
                return it.value();
            });
        }
        std::vector<Staged*> order;
        order.reserve(m_rows.size());
        for (Staged& r : m_rows)
            order.push_back(&r);
        std::stable_sort(order.begin(), order.end(), [&](const Staged* a, const Staged* b) {
            const qint32 pa = callPlaces[size_t(a - m_rows.data())], pb = callPlaces[size_t(b - m_rows.data())];
            return pa != pb ? pa < pb : a->recordId < b->recordId;
        });
        QList<CountyHunters::CallLookup> lookups;
        QList<QList<Staged*>> byCall;
        for (Staged* r : order) {
            const QString call = r->call.toString();
            if (byCall.isEmpty() || !same(call, lookups.last().call)) {
                const QDate date = QDate::fromString(r->logDate.toString(), Qt::ISODate);
                lookups.append({call, date.isValid() ? std::optional<QDate>(date) : std::nullopt});
                byCall.append(QList<Staged*>());
            }
            byCall.last().append(r);
        }
        m_progress.setThinkingCaption(QStringLiteral("Converting Call Data To ID's"));
        m_progress.setTaskCaption(QStringLiteral("Converting Calls:"));
        m_progress.setCountCaption(QStringLiteral("Unknown:"));
        m_progress.setProgressMin(0);
        m_progress.setProgressMax(qint64(order.size()));
        setCounter(Counters::NewCalls, 0);
        const QList<qint64> found = CountyHunters::GetCallIDs(m_session, lookups);
        qint64 position = 0;
        int unknown = 0;
        for (qsizetype i = 0; i < lookups.size(); ++i) {
            qint64 id = found[i];
            if (id == -1 && !lookups[i].call.trimmed().isEmpty()) {
                id = AddNewCallID(m_session, lookups[i].call.trimmed());
                ++unknown;
                raise(Counters::NewCalls);
            }
            for (Staged* r : byCall[i]) {
                if (r->callId != qMax<qint64>(id, 0)) {
                    r->callId = qMax<qint64>(id, 0);
                    r->dirty = true;
                }
            }
            position += byCall[i].size();
            progressRow(position, qint64(order.size()), unknown);
            m_progress.yieldIfDue();
        }

        // Steps 08 and 09: one resolution per state and county.
        QHash<QString, qint64> resolved;
        auto resolve = [&](const QString& state, const QString& county) {
            const QString key = state.toUpper() + QLatin1Char('\x1f') + county.toUpper();
            auto it = resolved.constFind(key);
            if (it == resolved.constEnd())
                it = resolved.insert(key, ResolveCountyID(m_session, state, county));
            return it.value();
        };
        std::vector<Staged*> live;
        live.reserve(m_rows.size());
        for (Staged& r : m_rows)
            if (!r.dup)
                live.push_back(&r);
        auto countySide = [&](bool his) {
            show(his ? QStringLiteral("Step 08 - Convert His County") : QStringLiteral("Step 09 - Convert My County"));
            m_progress.setThinkingCaption(his ? QStringLiteral("His County Data To ID's") : QStringLiteral("My County Data To ID's"));
            m_progress.setTaskCaption(his ? QStringLiteral("His County:") : QStringLiteral("My County:"));
            m_progress.setCountCaption(QStringLiteral("Unknown Counties:"));
            m_progress.setProgressMax(qint64(live.size()));
            qint64 unknownRows = 0;
            qint64 at = 0;
            // The rows share their texts: the side's pair of them is resolved once, however many
            // rows hold it.
            struct Resolved {
                qint64 id;
                bool unknown; // counted among the unknown counties
            };
            QHash<std::pair<const QString*, const QString*>, Resolved> sideResolved;
            for (Staged* r : live) {
                const KwikLogStagedText& stateText = his ? r->hisState : r->myState;
                const KwikLogStagedText& countyText = his ? r->hisCounty : r->myCounty;
                const std::pair<const QString*, const QString*> texts(&stateText.toString(), &countyText.toString());
                auto known = sideResolved.constFind(texts);
                if (known == sideResolved.constEnd()) {
                    QString state = stateText.toString();
                    QString county = countyText.toString();
                    if (his) {
                        if (countyText.isNull())
                            county = QStringLiteral("No County");
                    } else {
                        // A field of NUL bytes is no county.
                        if (county.trimmed().startsWith(QChar(0)))
                            county.clear();
                        if (state.trimmed().startsWith(QChar(0)))
                            state.clear();
                    }
                    const qint64 id = resolve(state, county);
                    known = sideResolved.insert(texts, {id, id == 9999 && (his || !county.isEmpty())});
                }
                const qint64 id = known->id;
                qint64& stored = his ? r->hisId : r->myId;
                if (stored != id) {
                    stored = id;
                    r->dirty = true;
                }
                if (known->unknown)
                    ++unknownRows;
                progressRow(++at, qint64(live.size()), unknownRows);
                poll();
            }
        };
        countySide(true);
        countySide(false);

        // Step 10: dates before 1940 or after today are marked.
        show(QStringLiteral("Step 10 - Check For Bad Dates"));
        setCounter(Counters::Dates, 0);
        m_progress.setThinkingCaption(QStringLiteral("Checking For Bad Dates"));
        m_progress.setTaskCaption(QStringLiteral("Date:"));
        m_progress.setCountCaption(QStringLiteral("Bad Dates:"));
        const QDate today = m_session.clock().todayLocal();
        qint64 at = 0;
        for (Staged* r : live) {
            const QDate date = QDate::fromString(r->logDate.toString().trimmed(), Qt::ISODate);
            const bool bad = !date.isValid() || date < QDate(1940, 1, 1) || date > today;
            if (bad != r->badDate) {
                r->badDate = bad;
                r->dirty = true;
            }
            if (bad)
                raise(Counters::Dates);
            progressRow(++at, qint64(live.size()), m_counters[Counters::Dates]);
            poll();
        }
        stepWritten();
    } catch (const Cancelled&) {
        // The rows in memory are ahead of the table now.
        m_loaded = false;
        return Stopped;
    }
    return Done;
}

// ---- Step 11

bool KwikLogImport::isMasterGoldStation(const QString& date, qint64 callId)
{
    const QString key = QString::number(callId) + QLatin1Char(' ') + date;
    auto it = m_masterGold.constFind(key);
    if (it != m_masterGold.constEnd())
        return it.value();
    SqliteDatabase& db = m_session.logDb();
    // By the station's few awards: "+" keeps the award's index, every holder of it, out of the
    // search.
    auto held = [&](int awardId) {
        return !db.scalar(QStringLiteral("SELECT 1 FROM [Worked all Counties] WHERE [Call ID] = ? AND +[Award ID] = ? "
                                         "AND day_of([Award Date]) <= ? LIMIT 1"),
                          {callId, awardId, date})
                    .isNull();
    };
    const bool station = held(71) && held(1001);
    m_masterGold.insert(key, station);
    return station;
}

int KwikLogImport::FindDuplicateStateRecords()
{
    try {
        load();
        show(QStringLiteral("Step 11 - Find Duplicate State Records"));
        auto isTc = [](const Staged& r) { return same(r.award.toString(), QStringLiteral("TC")); };
        auto isBook = [](const Staged& r) { return !r.qso && !r.award.isNull(); };
        // The rows a pass takes, in the order of their keys (compared in turn), rows of equal
        // keys as they are held. Texts are keyed by their places (textPlaces): the passes change
        // no date, award or time.
        auto select = [&](const auto& where, const auto& keysOf) {
            std::vector<Staged*> rows;
            rows.reserve(m_rows.size());
            for (Staged& r : m_rows)
                if (where(r))
                    rows.push_back(&r);
            std::stable_sort(rows.begin(), rows.end(), [&keysOf](const Staged* a, const Staged* b) { return keysOf(*a) < keysOf(*b); });
            return rows;
        };
        const std::vector<qint32> datePlaces = textPlaces(m_rows, &Staged::logDate);
        const std::vector<qint32> awardPlaces = textPlaces(m_rows, &Staged::award);
        std::vector<qint32> timePlaces; // made when a Master Gold row needs them
        const auto positionOf = [this](const Staged& r) { return size_t(&r - m_rows.data()); };
        const auto dateOf = [&](const Staged& r) { return datePlaces[positionOf(r)]; };
        // A contact before the book rows it ties.
        const auto bookLast = [](const Staged& r) { return !r.qso; };
        qint64 n = 0;
        qint64 duplicates = 0;

        // Pass 1: book rows against the contacts of their date, county and call; every group
        // of rows gets the next QSO number.
        m_progress.setThinkingCaption(QStringLiteral("Checking For Duplicate State Records:"));
        m_progress.setTaskCaption(QStringLiteral("Record: "));
        m_progress.setCountCaption(QStringLiteral("Duplicate Count:"));
        {
            const auto rows = select([&](const Staged& r) { return (isBook(r) && !isTc(r)) || (!r.dup && r.qso); },
                                     [&](const Staged& r) { return std::tuple{dateOf(r), r.hisId, r.callId, bookLast(r), r.recordId}; });
            QString date;
            qint64 his = -1, callId = -1;
            KwikLogStagedText mode, band;
            bool contact = false;
            bool open = false;
            qint64 at = 0;
            m_progress.setProgressMax(qint64(rows.size()));
            for (Staged* r : rows) {
                const QString rowDate = r->logDate.toString().trimmed();
                if (r->qso) {
                    ++n;
                    r->qsoId = n;
                    date = rowDate, his = r->hisId, callId = r->callId;
                    mode = r->mode.isNull() ? r->mode : m_texts.add(r->mode.toString().trimmed());
                    band = r->band.isNull() ? r->band : m_texts.add(r->band.toString().trimmed());
                    contact = true;
                    open = true;
                } else if (open && same(rowDate, date) && r->hisId == his && r->callId == callId) {
                    r->qsoId = n;
                    if (contact)
                        r->dup = true;
                    if (r->award.toString().contains(QLatin1String("Star"), Qt::CaseInsensitive)) {
                        r->mode = mode;
                        r->band = band;
                    }
                    ++duplicates;
                } else {
                    ++n;
                    r->qsoId = n;
                    date = rowDate, his = r->hisId, callId = r->callId;
                    mode = r->mode.isNull() ? r->mode : m_texts.add(r->mode.toString().trimmed());
                    band = r->band.isNull() ? r->band : m_texts.add(r->band.toString().trimmed());
                    contact = false;
                    open = true;
                }
                r->dirty = true;
                progressRow(++at, qint64(rows.size()), duplicates);
                poll();
            }
        }

        // Pass 2: transmitted counties, keyed by my county and the call, not by date.
        m_progress.setThinkingCaption(QStringLiteral("Checking For Duplicate Transmitted Records:"));
        {
            const auto rows = select([&](const Staged& r) { return !r.dup && (isTc(r) || r.qso); },
                                     [&](const Staged& r) { return std::tuple{dateOf(r), r.myId, r.callId, awardPlaces[positionOf(r)], r.recordId}; });
            bool open = false;
            qint64 my = -1, callId = -1, number = 0;
            for (Staged* r : rows) {
                if (r->qso) {
                    open = true;
                    my = r->myId, callId = r->callId, number = r->qsoId;
                    continue;
                }
                if (open && r->myId == my && r->callId == callId) {
                    r->dup = true;
                    r->qsoId = number;
                    ++duplicates;
                } else {
                    ++n;
                    open = true;
                    my = r->myId, callId = r->callId, number = n;
                    r->qsoId = n;
                }
                r->dirty = true;
                m_progress.yieldIfDue();
            }
        }

        // Pass 3: a Master Gold row under the user's own call belongs to the contact of that
        // day and county with a station that held BINGO and USA - CA then.
        {
            const QString own = userCall();
            const auto mg = select(
                [&](const Staged& r) { return same(r.award.toString(), QStringLiteral("Master Gold")) && same(r.call.toString(), own); },
                [&](const Staged& r) { return std::tuple{dateOf(r), r.recordId}; });
            if (!mg.empty()) {
                timePlaces = textPlaces(m_rows, &Staged::logTime);
                m_progress.setThinkingCaption(QStringLiteral("Checking For Master Gold Transmitted Counties:"));
                m_progress.setTaskCaption(QStringLiteral("Record: "));
                m_progress.setCountCaption(QStringLiteral("MG Count:"));
            }
            qint64 matches = 0;
            for (Staged* g : mg) {
                const auto candidates = select(
                    [&](const Staged& r) {
                        return r.qsoId > 0 && !same(r.call.toString(), own) && r.logDate == g->logDate && !r.dup && r.myId == g->myId;
                    },
                    [&](const Staged& r) { return std::tuple{dateOf(r), timePlaces[positionOf(r)], r.recordId}; });
                for (Staged* c : candidates) {
                    const QDate date = QDate::fromString(c->logDate.toString().trimmed(), Qt::ISODate);
                    if (!date.isValid() || !isMasterGoldStation(date.toString(Qt::ISODate), c->callId))
                        continue;
                    g->qsoId = c->qsoId;
                    g->call = c->call;
                    g->callId = c->callId;
                    g->dup = true;
                    g->dirty = true;
                    ++matches;
                    break;
                }
                if (!candidates.empty()) {
                    m_progress.setCount(QString::number(matches));
                    m_progress.setProgressValue(matches);
                }
                m_progress.yieldIfDue();
            }
        }

        // Pass 4: book rows without a contact. A bad book date may be a typing slip: with the
        // repair chosen such a row joins the call's one contact in that county.
        {
            const auto rows = select([&](const Staged& r) { return isBook(r) && !isTc(r) && !r.dup; },
                                     [&](const Staged& r) { return std::tuple{r.qsoId, dateOf(r), r.hisId, r.callId, bookLast(r), r.recordId}; });
            m_progress.setThinkingCaption(m_fix.repairBookDates ? QStringLiteral("Correcting Bad Dates In Books:")
                                                                : QStringLiteral("Finding Duplicate Records in State Files:"));
            m_progress.setTaskCaption(QStringLiteral("Record: "));
            m_progress.setProgressMax(qint64(rows.size()));
            // Made when a row first needs it: most logs have no book row with a bad date. The
            // pass changes book rows only, so the contacts are the same whenever they are made.
            QHash<std::pair<QString, qint64>, QList<qint64>> contacts;
            bool contactsMade = false;
            const auto contactsOf = [&](const Staged& r) {
                if (!contactsMade) {
                    for (const Staged& c : m_rows)
                        if (c.qso && !c.dup)
                            contacts[{c.call.toString().trimmed().toUpper(), c.hisId}].append(c.qsoId);
                    contactsMade = true;
                }
                return contacts.value({r.call.toString().trimmed().toUpper(), r.hisId});
            };
            const QDateTime now = m_session.clock().nowUtc();
            std::optional<qint64> previous;
            qint64 at = 0;
            for (Staged* r : rows) {
                const qint64 read = r->qsoId;
                if (m_fix.repairBookDates) {
                    const QDate date = QDate::fromString(r->logDate.toString().trimmed(), Qt::ISODate);
                    if (!date.isValid() || date > now.date()) {
                        if (previous && *previous == read) {
                            r->dup = true;
                            r->dirty = true;
                            ++duplicates;
                        } else {
                            const QList<qint64> found = contactsOf(*r);
                            if (found.size() == 1) {
                                r->dup = true;
                                r->qsoId = found.first();
                                r->dirty = true;
                                ++duplicates;
                            }
                        }
                    }
                } else if (previous && *previous == read) {
                    r->dup = true;
                    r->dirty = true;
                    ++duplicates;
                }
                previous = read;
                progressRow(++at, qint64(rows.size()), duplicates);
                poll();
            }
        }

        // Pass 5: the book rows that will make QSOs of their own, listed for the user.
        {
            const auto rows = select([&](const Staged& r) { return isBook(r) && !isTc(r) && !r.dup; },
                                     [&](const Staged& r) { return std::tuple{dateOf(r), r.hisId, r.callId, bookLast(r), r.recordId}; });
            m_bookQsoLines.clear();
            // Held as the file's bytes: a large log may have a book QSO for a third of its QSOs.
            const auto addLine = [this](const QString& text) {
                m_bookQsoLines += text.toUtf8();
                m_bookQsoLines += "\r\n";
            };
            if (!rows.empty()) {
                QStringList heading;
                heading << QStringLiteral("New QSO Records Created By Possible Book Errors") << QString()
                               << QStringLiteral("Most of these records were created by a mis-match of a QSO Date and a Book Date.")
                               << QStringLiteral("Kwiklog maintains all the Books in the 50 state files. Whenever there is a mismatch")
                               << QStringLiteral("between the book in the state file and the QSO file that created the book entry,")
                               << QStringLiteral("Vurida will create a new QSO to make the Book entry legitimate.") << QString()
                               << QStringLiteral("Compare the corresponding data in the Kwilog book with the data in the Kwilog qso file.")
                               << QStringLiteral("Look for Date, and Call Sign differences. Those are the main cause of book")
                               << QStringLiteral("data errors. Watch for the use of the letter 'o' instead of the number '0'.") << QString()
                               << QStringLiteral("Use this file to correct the Book data or QSO data and then rerun the conversion.")
                               << QString()
                               << QStringLiteral("Count").leftJustified(10) + QStringLiteral("Award").leftJustified(15)
                                      + QStringLiteral("Date").leftJustified(12) + QStringLiteral("Call").leftJustified(7)
                                      + QStringLiteral("County").leftJustified(18) + QStringLiteral("Band").leftJustified(6)
                                      + QStringLiteral("Mode").leftJustified(8);
                for (const QString& line : heading)
                    addLine(line);
            }
            const Staged* before = nullptr;
            int listed = 0;
            for (const Staged* r : rows) {
                const QString date = r->logDate.toString().trimmed();
                if (before && same(date, before->logDate.toString().trimmed()) && r->callId == before->callId && r->hisId == before->hisId) {
                    before = r;
                    continue;
                }
                before = r;
                addLine(QString::number(++listed).rightJustified(6) + QStringLiteral("  ") + r->award.toString().leftJustified(17)
                        + date.leftJustified(12) + r->call.toString().leftJustified(7)
                        + (r->hisState.toString() + QStringLiteral("  ") + r->hisCounty.toString()).leftJustified(18)
                        + r->band.toString().leftJustified(6) + r->mode.toString().leftJustified(8));
            }
        }

        applyAutoFixes();
        stepWritten();
    } catch (const Cancelled&) {
        // The rows in memory are ahead of the table now.
        m_loaded = false;
        return Stopped;
    }
    return Done;
}

QString KwikLogImport::NetFrequency(const QString& bandText, const QString& modeText)
{
    struct Line {
        std::initializer_list<const char*> bands;
        const char* mode;
        const char* frequency;
    };
    // 60 metres is channelised: its first channel stands in for a phone net there.
    static const Line lines[] = {
        {{"160"}, "SSB", "1.950"},    {{"160"}, "CW", "1.850"},      {{"75", "80"}, "SSB", "3.901"}, {{"75", "80"}, "CW", "3.670"},
        {{"60"}, "SSB", "5.3305"},    {{"40"}, "SSB", "7.238"},      {{"40"}, "CW", "7.0395"},       {{"30"}, "CW", "10.1225"},
        {{"20"}, "SSB", "14.336"},    {{"20"}, "CW", "14.0565"},     {{"17"}, "SSB", "18.130"},      {{"17"}, "CW", "18.0915"},
        {{"15"}, "SSB", "21.338"},    {{"15"}, "CW", "21.0565"},     {{"12"}, "SSB", "24.950"},      {{"12"}, "CW", "24.900"},
        {{"10"}, "SSB", "28.336"},    {{"10"}, "CW", "28.0565"},     {{"6"}, "SSB", "52.525"},       {{"6"}, "CW", "50.125"},
        {{"2"}, "SSB", "144.200"},    {{"2"}, "FM", "144.200"},      {{"2"}, "CW", "144.200"},
    };
    for (const Line& line : lines)
        if (isBand(bandText, line.bands) && same(modeText.trimmed(), QLatin1String(line.mode)))
            return QLatin1String(line.frequency);
    return {};
}

void KwikLogImport::applyAutoFixes()
{
    if (m_fix.netFrequencies)
        m_progress.setThinkingCaption(QStringLiteral("Correcting Bad Frequencies:"));
    // Each distinct frequency is read once.
    QHash<const QString*, bool> numeric;
    const auto isNumeric = [&numeric](const KwikLogStagedText& v) {
        if (v.isNull())
            return false;
        auto it = numeric.constFind(&v.toString());
        if (it == numeric.constEnd())
            it = numeric.insert(&v.toString(), KwikLogFrequency(v.toString()).has_value());
        return it.value();
    };
    // Reports compare as text: "6" is above "599", "5" is neither above "59" nor below "10".
    const auto outside = [](const KwikLogStagedText& rst, const char* low, const char* high) {
        return rst.isNull() || rst.toString() > QLatin1String(high) || rst.toString() < QLatin1String(low);
    };
    const KwikLogStagedText phoneReport = m_texts.add(QStringLiteral("59"));
    const KwikLogStagedText cwReport = m_texts.add(QStringLiteral("599"));
    for (Staged& r : m_rows) {
        if (r.dup)
            continue;
        const QString mode = r.mode.toString();
        if (m_fix.netFrequencies && !isNumeric(r.frequency)) {
            const QString net = NetFrequency(r.band.toString(), mode);
            if (!net.isEmpty()) {
                r.frequency = m_texts.add(net);
                r.dirty = true;
            }
        }
        if (m_fix.reports) {
            const bool phone = same(mode, QStringLiteral("SSB")) || same(mode, QStringLiteral("FM")) || (!r.mode.isNull() && mode.trimmed().isEmpty());
            const bool cw = same(mode, QStringLiteral("CW")) || mode.contains(QLatin1String("PSK"), Qt::CaseInsensitive);
            for (KwikLogStagedText* rst : {&r.hisRst, &r.myRst}) {
                KwikLogStagedText fixed = *rst;
                if (phone && outside(fixed, "10", "59"))
                    fixed = phoneReport;
                if (cw && outside(fixed, "100", "599"))
                    fixed = cwReport;
                if (fixed.isNull())
                    fixed = phoneReport;
                if (fixed != *rst) {
                    *rst = fixed;
                    r.dirty = true;
                }
            }
        }
        if (m_fix.homeCounty && m_homeCountyId > 0 && r.myId == 9999
            && (r.youMobile.isNull() || r.youMobile.toString().trimmed().isEmpty() || same(r.youMobile.toString().trimmed(), QStringLiteral("N")))) {
            r.myId = m_homeCountyId;
            r.dirty = true;
        }
    }
}

// ---- The run

KwikLogImport::Result KwikLogImport::RunFolder(const QString& folder)
{
    Result result;
    clearErrorLines();
    m_skippedStates.clear();
    m_skippedRecords.clear();
    m_skippedRecordCount = 0;
    m_partRecordFiles = 0;
    try {
        WriteErrorFile();
    } catch (const std::exception& e) {
        result.outcome = Failed;
        result.error = QString::fromUtf8(e.what());
        m_session.prompt().tell(kTitle, result.error, Prompt::Icon::Critical);
        return result;
    }
    KwikLogConversion files(m_session, m_progress, folder);
    files.setYearFix(m_fix.yearFix);
    files.setSkippedLines(&m_skippedRecords);
    KwikLogConversion::StepResult step;
    show(QStringLiteral("Step 04 - Convert QSO Files"));
    step = files.ConvertQSOFiles();
    m_skippedRecordCount = step.skippedRecords;
    m_partRecordFiles = step.partRecordFiles;
    if (step.outcome == KwikLogConversion::Done) {
        show(QStringLiteral("Step 05 - Find Duplicate QSO Records"));
        step = files.FindDuplicateQSORecords();
    }
    if (step.outcome == KwikLogConversion::Done) {
        show(QStringLiteral("Step 06 - Convert State Files"));
        step = files.ConvertStateFiles(KwikLogConversion::StateList(m_session));
        m_skippedStates = step.skipped;
    }
    // Each of those steps told its own failure; only the staging table has changed.
    if (step.outcome != KwikLogConversion::Done) {
        result.outcome = step.outcome == KwikLogConversion::Stopped ? Stopped : Failed;
        result.error = step.error;
        return result;
    }
    result = Run();
    result.skippedRecords = m_skippedRecordCount;
    result.partRecordFiles = m_partRecordFiles;
    if (result.outcome == Done && (m_skippedRecordCount > 0 || m_partRecordFiles > 0)) {
        QStringList what;
        if (m_skippedRecordCount > 0)
            what << (m_skippedRecordCount == 1 ? QStringLiteral("1 record of the QSO files was skipped")
                                               : QStringLiteral("%1 records of the QSO files were skipped").arg(m_skippedRecordCount));
        if (m_partRecordFiles > 0)
            what << (m_partRecordFiles == 1 ? QStringLiteral("1 QSO file ends in bytes that are no whole record")
                                            : QStringLiteral("%1 QSO files end in bytes that are no whole record").arg(m_partRecordFiles));
        m_session.prompt().tell(kTitle,
                                what.join(QStringLiteral(", and ")) + QStringLiteral(".\n\nThe error file names each one:\n")
                                    + QDir::toNativeSeparators(errorFilePath()),
                                Prompt::Icon::Exclamation);
    }
    return result;
}

namespace {

// The import's panel as the book rebuild sees it: a Cancel counts once the user confirms it, as
// in every other step of the run, since it now undoes the whole conversion.
class ConfirmedCancel : public ProgressRelay
{
public:
    ConfirmedCancel(ProgressReporter& panel, Prompt& prompt)
        : ProgressRelay(panel)
        , m_prompt(prompt)
    {
    }
    bool cancelRequested() const override
    {
        if (!m_confirmed)
            m_confirmed = UserStopsImport(m_prompt, panel(), kTitle);
        return m_confirmed;
    }

private:
    Prompt& m_prompt;
    mutable bool m_confirmed = false;
};

} // namespace

int KwikLogImport::RecreateBooks()
{
    // An empty log has no book to make: its books were emptied with its QSOs.
    if (m_qsoCount == 0)
        return Done;
    show(QStringLiteral("Step 14 - Recreate Books"));
    m_progress.setThinkingCaption(QStringLiteral("Building books"));
    m_progress.setCountCaption(QStringLiteral("Book Count:"));
    m_progress.setTask(QString());
    NthTime::State& windows = NthTime::State::of(m_session);
    windows.setKwikLogRebuilding(true);
    const auto cleared = qScopeGuard([&windows] { windows.setKwikLogRebuilding(false); });
    ConfirmedCancel panel(m_progress, m_session.prompt());
    BookRebuild rebuild(m_session);
    rebuild.setUserControl(&panel);
    // Inside the run's transaction: a book that cannot be made fails the conversion.
    rebuild.setFailuresThrown(true);
    // Every book the log keeps.
    QList<BookRebuild::RecalculationRow> rows;
    for (const BookRebuild::RecalculationRow& row : BookRebuild::EveryBookRows(m_session))
        if (const BookCatalogue::Book* book = BookCatalogue::find(row.text.left(25).trimmed()); book && m_session.logDb().tableExists(book->table))
            rows << row;
    // A book made county by county runs the same few statements thousands of times: each is
    // parsed once for the whole rebuild.
    const SqliteDatabase::StatementReuse reuse(m_session.logDb());
    return rebuild.RecreateBookAll(rows) == BookRebuild::Outcome::Cancelled ? Stopped : Done;
}

KwikLogImport::Result KwikLogImport::Run()
{
    Result result;
    SqliteDatabase& db = m_session.logDb();
    clearErrorLines();
    m_bookQsoLines.clear();
    m_qsoCount = 0;
    m_masterGold.clear();
    m_progress.StartTimer();
    // The memory the steps free serves the books, and theirs the reports and the reloads after
    // them, rather than going back to the system between them to be faulted in afresh; it goes
    // back once, when the run ends.
    const KeepFreedMemory keep;
    bool committed = false;
    // The steps share one reading of the staging rows; what they change stays in memory, as
    // nothing reads the staging table once the new log is written.
    m_loaded = false;
    m_inRun = true;
    m_draftErrorFile = true;
    dropKept();
    m_keepStored = true;
    // The staging rows and the Master Gold answers are done with once the new log
    // is written: their memory goes back before the books and the reports, which would otherwise
    // be built on top of it.
    const auto dropRows = [this] {
        std::vector<Staged>().swap(m_rows);
        m_texts.clear();
        m_loaded = false;
        m_inRun = false;
        m_draftErrorFile = false;
        m_masterGold = QHash<QString, bool>();
    };
    try {
        // The new log and every book made from it are one transaction: a log is never seen, nor
        // left by a crash, with books that do not follow its QSOs.
        Transaction tx(db);
        int step = Done;
        {
            SqliteDatabase::StatementReuse reuse(db);
            step = ConvertCallsAndCounties();
            if (step == Done)
                step = FindDuplicateStateRecords();
            if (step == Done)
                step = CreateQSOMaster();
            if (step == Done)
                step = CreateMRCTables();
            if (step == Done)
                PostBigRigQSOs();
        }
        dropRows();
        if (step == Done)
            step = RecreateBooks();
        if (step == Done) {
            tx.commit();
            committed = true;
            result.qsos = m_qsoCount;
        } else {
            result.outcome = Stopped;
            result.error = QStringLiteral("The conversion was cancelled; the log, the books and the directory are as they were before it.");
        }
    } catch (const std::exception& e) {
        result.outcome = Failed;
        result.error = QStringLiteral("The conversion failed; the log, the books and the directory are as they were before it:\n")
                       + QString::fromUtf8(e.what());
    }
    dropRows();
    if (!committed) {
        dropKept();
        clearErrorLines();
        try {
            WriteErrorFile(result.error);
        } catch (const std::exception&) {
        }
        m_progress.StopTimer();
        m_session.prompt().tell(kTitle, result.error, result.outcome == Stopped ? Prompt::Icon::Information : Prompt::Icon::Critical);
        ImportedLog::ReloadDirectoryAndNeeds(m_session, kTitle);
        return result;
    }

    try {
        WriteErrorFile();
        WriteBookQsoReport();
        WriteSortedErrorFile();
    } catch (const std::exception& e) {
        m_session.prompt().tell(kTitle, QStringLiteral("The new log is stored, but a report file could not be written:\n") + QString::fromUtf8(e.what()),
                                Prompt::Icon::Exclamation);
    }
    // The report lines are in the files now.
    dropKept();
    clearErrorLines();
    m_bookQsoLines = QByteArray();

    ImportedLog::ReloadDirectoryAndNeeds(m_session, kTitle);
    show(QStringLiteral("Step 99 Conversion Completed"));
    m_progress.StopTimer();
    return result;
}
