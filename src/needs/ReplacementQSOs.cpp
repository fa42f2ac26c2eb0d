// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/ReplacementQSOs.h"
#include "books/BookDates.h"

#include "books/AwardWindow.h"
#include "books/AwardWindows.h"
#include "books/BookCatalogue.h"
#include "books/clsFilter.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "directory/AwardTests.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/BookGridCells.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QDate>
#include <stdexcept>

using BookCatalogue::Rule;
using namespace CountyHunters;

namespace {

// The first days some books credit.
const QString FirstCincoDay = BookDates::Text(BookDates::FirstCincoDay);
const QString FirstPlatinumDay = BookDates::Text(BookDates::MasterPlatinumWindowStart);
const QString FirstDoubleDiamondDay = BookDates::Text(BookDates::FirstDoubleDiamondDay);
const QString FirstMobileDiamondDay = BookDates::Text(BookDates::FirstMobileDiamondDay);
const QString FirstXmittedMPDay = BookDates::Text(BookDates::FirstMasterPlatinumDay);

bool isSeries(Rule rule)
{
    switch (rule) {
    case Rule::Bingo:
    case Rule::UsaCw:
    case Rule::UsaSsb:
    case Rule::UsaNoStar:
    case Rule::UsaCa:
    case Rule::RanAllUsa:
        return true;
    default:
        return false;
    }
}

Rule ruleOf(const QString& name)
{
    const BookCatalogue::Book* book = BookCatalogue::find(name);
    return book ? book->rule : Rule::Ssb;
}

const QString DateOf = QStringLiteral("substr(q.[Date], 1, 10)");

} // namespace

struct ReplacementQSOs::Candidate
{
    qint64 qsoId = 0;
    qint64 callId = 0;
    QString call;
    QDate date;
    QString county; // the worked county's name
    QStringList cells;
};

ReplacementQSOs::ReplacementQSOs(Session& session)
    : m_session(session)
{
}

QStringList ReplacementQSOs::Headers(const QString& bookName)
{
    const bool ylom = ruleOf(bookName) == Rule::YLOM;
    return {QString(), ylom ? QStringLiteral("Calls") : QStringLiteral("Call"), QStringLiteral("My County"), QStringLiteral("Date"),
            QStringLiteral("Time"), QStringLiteral("Frequency"), QStringLiteral("Band"), QStringLiteral("Mode"),
            QStringLiteral("Sub Mode"), QStringLiteral("My RST"), QStringLiteral("His RST"), QStringLiteral("My Oper"),
            QStringLiteral("His Oper")};
}

QList<int> ReplacementQSOs::Widths(const QString& bookName)
{
    const bool ylom = ruleOf(bookName) == Rule::YLOM;
    return {0, ylom ? 1300 : 1000, 1400, 900, 530, 900, 500, 650, 650, 450, 450, 450, 450};
}

void ReplacementQSOs::tell(const QString& text)
{
    m_session.prompt().tell(m_session.appTitle(), text);
}

QString ReplacementQSOs::filterSql(QVariantList& values)
{
    // A book without a filter of its own (the prefix books of USA-PA, say) takes every band and mode.
    for (const QString& name : {m_kind, m_request.bookName}) {
        try {
            const SqlCondition c = clsFilter::GetBookFilterSQL(m_session, name);
            values << c.values;
            return QString(c.sql).replace(QLatin1String("[Band]"), QLatin1String("q.[Band]")).replace(QLatin1String("[Mode]"), QLatin1String("q.[Mode]"));
        } catch (const std::out_of_range&) {
        }
    }
    return {};
}

QSet<qint64> ReplacementQSOs::entriesOf(const QString& table, const QStringList& columns)
{
    QSet<qint64> ids;
    SqliteDatabase& db = m_session.logDb();
    if (table.isEmpty() || !db.tableExists(table))
        return ids;
    for (const QString& column : columns) {
        SqliteStatement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %1 IS NOT NULL")
                                            .arg(SchemaNames::QuoteColumnName(column), SchemaNames::QuoteTableName(table)));
        while (st.step())
            ids.insert(st.integer(0));
    }
    return ids;
}

bool ReplacementQSOs::isEntry(qint64 qsoId)
{
    return m_entries.contains(qsoId);
}

QString ReplacementQSOs::noneMessageCounty() const
{
    const QString state = m_request.stateId.compare(QLatin1String("All"), Qt::CaseInsensitive) == 0 ? m_request.countyText.left(2)
                                                                                                     : m_request.stateId;
    return QLatin1Char('\'') + m_request.countyText.mid(3) + QStringLiteral("' in the State of: '") + state + QLatin1Char('\'');
}

void ReplacementQSOs::OpenSeriesReplacementQSOs()
{
    // The window and the awards on either side come from the user's awards of the series.
    const AwardWindow& window = GetAwardSeriesWindow(m_session, m_request.bookName);
    m_windowStart = window.startDate.toString(Qt::ISODate);
    m_windowEnd = window.endDate.toString(Qt::ISODate);
    const auto tableOf = [](const QString& award) {
        return award.trimmed().isEmpty() ? QString() : BookCatalogue::TableOf(award.trimmed());
    };
    m_seriesBefore = tableOf(window.previousAwardName);
    m_seriesAfter = tableOf(window.nextAwardName);
    m_series = true;
}

ReplacementQSOs::Outcome ReplacementQSOs::FillReplacementQSOs(const ReplacementRequest& request)
{
    m_request = request;
    m_request.bookName = request.bookName.trimmed();
    m_rows.clear();
    m_bandSuffix.clear();
    m_seriesBefore.clear();
    m_seriesAfter.clear();
    m_series = false;
    m_entryBand.clear();
    m_entries.clear();
    m_entriesA.clear();
    m_entryTest = true;

    const QString& book = m_request.bookName;
    const BookCatalogue::Book* bookEntry = BookCatalogue::find(book);
    const Rule bookRule = bookEntry ? bookEntry->rule : Rule::Ssb;
    m_kind = book;
    if (bookRule == Rule::UsaPa)
        m_kind = QStringLiteral("USA-PA - ") + m_request.creditCell.trimmed();
    const BookCatalogue::Book* kindEntry = BookCatalogue::find(m_kind);
    if (!kindEntry)
        return Outcome::NotAvailable;
    const Rule kind = kindEntry->rule;

    if (isSeries(kind))
        OpenSeriesReplacementQSOs();

    // What counts as already credited.
    const QString bookTable = BookCatalogue::TableOf(book);
    switch (bookRule) {
    case Rule::FiveStar:
    case Rule::BingoCinco:
    case Rule::FiveBand:
        m_entries = entriesOf(bookTable, {QStringLiteral("QSO ID - 1"), QStringLiteral("QSO ID - 2"), QStringLiteral("QSO ID - 3"),
                                          QStringLiteral("QSO ID - 4"), QStringLiteral("QSO ID - 5")});
        break;
    case Rule::UsaPa:
        m_entries = entriesOf(QStringLiteral("Book - USA-PA"), {QStringLiteral("QSO ID - 1"), QStringLiteral("QSO ID - 2"),
                                                                 QStringLiteral("QSO ID - 3"), QStringLiteral("QSO ID - 4")});
        break;
    case Rule::YLOM:
        m_entries = entriesOf(bookTable, {QStringLiteral("QSO ID - 1"), QStringLiteral("QSO ID - 2")});
        break;
    case Rule::BingoNatural:
    case Rule::XmittedMP:
        m_entryTest = false;
        break;
    case Rule::UsaPaPrefix:
        m_entries = entriesOf(bookTable, {QStringLiteral("QSO ID")});
        m_entriesA = entriesOf(QStringLiteral("Book - USA-PA - A"), {QStringLiteral("QSO ID")});
        break;
    default:
        m_entries = entriesOf(bookTable, {QStringLiteral("QSO ID")});
        break;
    }
    if (m_entryTest) {
        m_entries += entriesOf(m_seriesBefore, {QStringLiteral("QSO ID")});
        m_entries += entriesOf(m_seriesAfter, {QStringLiteral("QSO ID")});
    }

    const auto awardHeld = [](int award, const QString& since) {
        return QStringLiteral("AND EXISTS (SELECT 1 FROM [Worked all Counties] AS w WHERE w.[Call ID] = q.[Call ID] AND w.[Award ID] = %1 "
                              "AND date(w.[Award Date]) <= %2) %3")
            .arg(award)
            .arg(DateOf, since.isEmpty() ? QString() : QStringLiteral("AND %1 >= '%2' ").arg(DateOf, since));
    };
    const auto firstLetterIn = [](const QString& letters) {
        return QStringLiteral("AND upper(substr(q.[Call], 1, 1)) IN (%1) ").arg(letters);
    };

    switch (kind) {
    case Rule::BigRig:
        commonList(QStringLiteral("AND EXISTS (SELECT 1 FROM [QSO - Big Rig] AS r WHERE r.[QSO ID] = q.[QSO ID]) "), {}, true);
        break;
    case Rule::UsaQrp:
        commonList(QStringLiteral("AND EXISTS (SELECT 1 FROM [QSO - QRP] AS r WHERE r.[QSO ID] = q.[QSO ID]) "), {}, true);
        break;
    case Rule::BingoNatural:
        bingoNaturalList();
        break;
    case Rule::BingoCinco:
        fiveStarList(true);
        break;
    case Rule::FiveStar:
        fiveStarList(false);
        break;
    case Rule::Bingo:
    case Rule::UsaCw:
    case Rule::UsaSsb:
    case Rule::UsaNoStar:
    case Rule::UsaCa:
    case Rule::RanAllUsa:
        commonList(QStringLiteral("AND %1 >= ? AND %1 <= ? ").arg(DateOf), {m_windowStart, m_windowEnd}, true);
        break;
    case Rule::Band:
        m_entryBand = kindEntry->band;
        commonList(QStringLiteral("AND replace(ifnull(q.[Band], ''), ' ', '') = replace(?, ' ', '') COLLATE NOCASE "), {m_entryBand}, true);
        break;
    case Rule::CallCombo: {
        // "1x2": one letter, a digit, two letters; "2x1": two letters, a digit, one letter.
        const QString shape = kindEntry->detail;
        const int prefix = shape.left(1).toInt();
        const int length = prefix + 1 + shape.right(1).toInt();
        commonList(firstLetterIn(QStringLiteral("'A', 'K', 'N', 'W'"))
                       + QStringLiteral("AND substr(q.[Call], %1, 1) BETWEEN '0' AND '9' AND length(q.[Call]) = %2 ").arg(prefix + 1).arg(length),
                   {}, true);
        break;
    }
    case Rule::MasterGold:
        commonList(awardHeld(71, {}), {}, true);
        break;
    case Rule::MasterPlatinum:
        commonList(awardHeld(50, FirstPlatinumDay), {}, true);
        break;
    case Rule::DoubleDiamond:
        commonList(QStringLiteral("AND q.[County ID] <> q.[County ID - Mine] ") + awardHeld(54, FirstDoubleDiamondDay), {}, false);
        break;
    case Rule::MobileDiamond:
        commonList(QStringLiteral("AND q.[County ID] <> q.[County ID - Mine] ") + awardHeld(53, FirstMobileDiamondDay), {}, true);
        break;
    case Rule::MobileToMobile:
        commonList(QStringLiteral("AND q.[Operation - Mine] = 'M' AND q.[Operation - His] = 'M' "), {}, true);
        break;
    case Rule::CountyList:
        commonList({}, {}, true);
        break;
    case Rule::UsaDigital:
        commonList(QStringLiteral("AND ifnull(q.[Mode], '') NOT IN ('SSB', 'FM', 'CW') "), {}, true);
        break;
    case Rule::Ssb:
        commonList(QStringLiteral("AND q.[Mode] = 'SSB' "), {}, true);
        break;
    case Rule::YLOM:
        ylomList();
        break;
    case Rule::UsaPaPrefix:
        if (kindEntry->detail == QLatin1String("A"))
            commonList(QStringLiteral("AND (upper(substr(q.[Call], 1, 1)) = 'A' OR instr(upper(q.[Call]), 'X') > 0 "
                                      "OR upper(substr(q.[Call], 1, 1)) NOT IN ('A', 'K', 'N', 'W')) "),
                       {}, true);
        else
            commonList(QStringLiteral("AND upper(substr(q.[Call], 1, 1)) = ? "), {kindEntry->detail}, true);
        break;
    case Rule::Xmitted:
        commonList(QStringLiteral("AND q.[Operation - Mine] = 'M' "), {}, false, true);
        break;
    case Rule::XmittedMP: {
        const QVariant held = m_session.logDb().scalar(
            QStringLiteral("SELECT min(date([Award Date])) FROM [Worked all Counties] WHERE [Award ID] = 50 AND [Call ID] = ?"),
            {CountyHunterDirectory::of(m_session).own().CallID()});
        commonList(QStringLiteral("AND q.[Operation - Mine] = 'M' AND %1 >= ? AND %1 >= ? ").arg(DateOf), {FirstXmittedMPDay, held}, false,
                   true);
        break;
    }
    case Rule::YL:
        commonList(QStringLiteral("AND q.[Operation - His] = 'M' AND EXISTS (SELECT 1 FROM [YLs] AS y WHERE y.[Call ID] = q.[Call ID]) "), {},
                   false);
        break;
    case Rule::FiveBand:
        m_entryBand = m_request.creditCell.trimmed();
        m_bandSuffix = QStringLiteral("\nBand: ") + m_entryBand;
        commonList(QStringLiteral("AND replace(ifnull(q.[Band], ''), ' ', '') = replace(?, ' ', '') COLLATE NOCASE "), {m_entryBand}, true);
        break;
    default:
        return Outcome::NotAvailable;
    }
    return Outcome::Listed;
}

namespace {

// The candidate query: the QSO's cells (BookGridCells' order) and the worked county's name.
QString candidateSql(const QString& filter, bool ownCounty, const QString& extra)
{
    return QStringLiteral("SELECT %1, c.[County] FROM [QSO - Master] AS q "
                          "LEFT JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID] "
                          "LEFT JOIN [List of Counties] AS m ON m.[County ID] = q.[County ID - Mine] "
                          "WHERE %2%3 = ? %4ORDER BY q.[Date], q.[Time]")
        .arg(BookGridCells::qsoSelect(QStringLiteral("q"), QStringLiteral("m.[State ID] || ' ' || m.[County]")), filter,
             ownCounty ? QStringLiteral("q.[County ID - Mine]") : QStringLiteral("q.[County ID]"), extra);
}

} // namespace

void ReplacementQSOs::commonList(const QString& extraWhere, const QVariantList& extraValues, bool filtered, bool ownCounty)
{
    QVariantList values;
    const QString filter = filtered ? filterSql(values) : QString();
    values << m_request.countyId << extraValues;
    SqliteStatement st = m_session.logDb().prepare(candidateSql(filter, ownCounty, extraWhere));
    st.bindAll(values);
    const QString format = m_session.commonValues().shortDateFormat;
    int records = 0;
    while (st.step()) {
        ++records;
        const BookGridCells::Qso q = BookGridCells::readQso(st, 0, format);
        Candidate c;
        c.qsoId = st.integer(0);
        c.callId = q.callId;
        c.call = q.call;
        c.date = QDate::fromString(q.isoDate, Qt::ISODate);
        c.county = st.text(BookGridCells::QsoColumnCount);
        if (!IsReplacementEligible(c))
            continue;
        m_rows << QStringList{QString::number(c.qsoId), q.call, q.county, q.date, q.time, q.frequency, q.band, q.mode, q.subMode,
                              q.rstMine, q.rstHis, q.operMine, q.operHis};
    }
    if (m_rows.isEmpty()) {
        const QString prompt = records > 0 && m_request.rowHasEntry ? QStringLiteral("No Additional Eligible QSO's for: ")
                                                                    : QStringLiteral("No Eligible QSO's for: ");
        tell(prompt + noneMessageCounty() + m_bandSuffix);
    }
}

void ReplacementQSOs::fiveStarList(bool cinco)
{
    QVariantList values{m_request.countyId};
    QString extra;
    if (cinco) {
        extra = QStringLiteral("AND %1 >= ? ").arg(DateOf);
        values << FirstCincoDay;
    }
    SqliteStatement st = m_session.logDb().prepare(candidateSql(QString(), false, extra));
    st.bindAll(values);
    const QString format = m_session.commonValues().shortDateFormat;
    while (st.step()) {
        const BookGridCells::Qso q = BookGridCells::readQso(st, 0, format);
        const qint64 qsoId = st.integer(0);
        const QDate date = QDate::fromString(q.isoDate, Qt::ISODate);
        const int level = cinco ? CheckForBINGOCredits(m_session, q.callId, date) : HasStars(m_session, q.callId, date);
        if (level <= 0 || isEntry(qsoId))
            continue;
        m_rows << QStringList{QString::number(qsoId), q.call + QStringLiteral(" (") + QString::number(level) + QLatin1Char(')'), q.county,
                              q.date, q.time, q.frequency, q.band, q.mode, q.subMode, q.rstMine, q.rstHis, q.operMine, q.operHis};
    }
}

void ReplacementQSOs::bingoNaturalList()
{
    QVariantList values;
    const QString filter = filterSql(values);
    values << m_request.countyId << m_request.entryQsoId;
    SqliteStatement st = m_session.logDb().prepare(candidateSql(filter, false, QStringLiteral("AND q.[QSO ID] <> ? ")));
    st.bindAll(values);
    const QString format = m_session.commonValues().shortDateFormat;
    int records = 0;
    while (st.step()) {
        ++records;
        const BookGridCells::Qso q = BookGridCells::readQso(st, 0, format);
        if (!CallSuffixHasCountyInitial(q.call, st.text(BookGridCells::QsoColumnCount)))
            continue;
        m_rows << QStringList{QString::number(st.integer(0)), q.call, q.county, q.date, q.time, q.frequency, q.band,
                              BookGridCells::foldMode(q.mode), q.subMode, q.rstMine, q.rstHis, q.operMine, q.operHis};
    }
    if (!m_rows.isEmpty())
        return;
    const QString where = m_request.countyText + QStringLiteral(" in the State of: ") + m_request.stateId;
    if (records == 0 || m_request.entryQsoId == 0)
        tell(QStringLiteral("No QSO's for: ") + where);
    else
        tell(QStringLiteral("No Other QSO's Available for: ") + where);
}

void ReplacementQSOs::ylomList()
{
    QVariantList values;
    const QString filter = filterSql(values);
    values << m_request.countyId;
    SqliteDatabase& db = m_session.logDb();
    SqliteStatement first = db.prepare(
        QStringLiteral("SELECT %1, t.[Team Member 2 ID] FROM [QSO - Master] AS q "
                       "INNER JOIN [Teams] AS t ON t.[Team Member 1 ID] = q.[Call ID] "
                       "LEFT JOIN [List of Counties] AS m ON m.[County ID] = q.[County ID - Mine] "
                       "WHERE %2q.[County ID] = ? AND q.[Operation - His] = 'M' ORDER BY q.[Date], q.[Call]")
            .arg(BookGridCells::qsoSelect(QStringLiteral("q"), QStringLiteral("m.[State ID] || ' ' || m.[County]")), filter));
    first.bindAll(values);
    SqliteStatement second = db.prepare(QStringLiteral("SELECT [QSO ID], [Call] FROM [QSO - Master] WHERE [Call ID] = ? AND [County ID] = ? "
                                                       "AND substr([Date], 1, 10) = ? AND [Band] = ? AND [Mode] = ? ORDER BY [Date] LIMIT 1"));
    const QString format = m_session.commonValues().shortDateFormat;
    while (first.step()) {
        const BookGridCells::Qso q = BookGridCells::readQso(first, 0, format);
        const qint64 qsoId = first.integer(0);
        second.reset();
        second.bindAll({first.value(BookGridCells::QsoColumnCount), m_request.countyId, q.isoDate, first.value(5), first.value(6)});
        if (!second.step() || isEntry(qsoId))
            continue;
        m_rows << QStringList{QString::number(qsoId) + QLatin1Char('/') + QString::number(second.integer(0)),
                              q.call + QLatin1Char(' ') + second.text(1), q.county, q.date, q.time, q.frequency, q.band, q.mode, q.subMode,
                              q.rstMine, q.rstHis, q.operMine, q.operHis};
    }
    if (m_rows.isEmpty())
        tell(QStringLiteral("No QSO's for: ") + m_request.countyText + QStringLiteral(" in the State of: ") + m_request.stateId);
}

bool ReplacementQSOs::IsReplacementEligible(const Candidate& c)
{
    const Rule rule = ruleOf(m_request.bookName);
    switch (rule) {
    case Rule::Bingo:
        if (!CheckForBINGO(m_session, c.callId, c.call, c.date, c.county))
            return false;
        break;
    case Rule::MasterGold:
        if (!HasBINGO(m_session, CountyHunterDirectory::of(m_session).own().CallID(), c.date))
            return false;
        break;
    case Rule::XmittedMP:
        return HasMasterGold(m_session, c.callId, c.date);
    case Rule::UsaPaPrefix:
        // A call holding an X belongs to the A book, whatever its first letter.
        if (c.call.contains(QLatin1Char('X'), Qt::CaseInsensitive) && m_request.bookName.right(1).compare(QLatin1String("A"), Qt::CaseInsensitive) != 0)
            return !m_entriesA.contains(c.qsoId);
        break;
    default:
        break;
    }
    return !m_entryTest || !isEntry(c.qsoId);
}
