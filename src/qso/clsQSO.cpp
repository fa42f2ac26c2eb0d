// SPDX-License-Identifier: GPL-3.0-or-later
#include "qso/clsQSO.h"
#include "qso/QsoText.h"
#include "core/Session.h"
#include "core/clsErrorHandler.h"
#include "qso/LoggingState.h"
#include "qso/QsoCards.h"
#include "qso/QsoBookPosting.h"
#include "qso/QsoListLoader.h"
#include "qso/colQSO.h"
#include "qso/TeamPostingRecovery.h"
#include "platform/Clock.h"
#include "platform/ProgressRelay.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteText.h"
#include "platform/StoredDayText.h"
#include "platform/TimeOfDayText.h"
#include "platform/Transaction.h"

#include <QLocale>
#include <QScopeGuard>
#include <QTime>
#include <cmath>
#include <stdexcept>
#include <vector>

namespace {

// Flags are held as text: " yes " counts as set, while "No", "N/A" (which GetQSOInfo may leave in
// the big rig flag) and an empty text count as not set.
bool isYes(const QString& text)
{
    return text.trimmed().compare(QLatin1String("Yes"), Qt::CaseInsensitive) == 0;
}

// Declared noreturn, so the callers can go straight on with the checked value and need no return
// of their own after the call.
[[noreturn]] void refuse(const QString& what)
{
    throw std::invalid_argument(what.toStdString());
}

// The time of day a stored or typed time stands for, as the statements read it; invalid for none.
QTime parseTime(const QString& text)
{
    const std::optional<int> second = TimeOfDayText::secondOf(text);
    // The seconds become milliseconds: 09:05 is second 32700 and so 32,700,000 ms. The last second
    // of a day gives 86,399,000, which still fits an int.
    return second ? QTime::fromMSecsSinceStartOfDay(*second * 1000) : QTime();
}

// The whole text must be the number once its outer blanks are gone: " 599 " gives 599, while
// "5NN", "59.9" and an empty text throw with the field named in the message.
qint64 wholeNumber(const QString& text, const char* field)
{
    bool ok = false;
    const qint64 value = text.trimmed().toLongLong(&ok);
    if (!ok)
        refuse(QStringLiteral("%1 '%2' is not a whole number").arg(QLatin1String(field), text));
    return value;
}

QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

QDate dateOf(const QVariant& value)
{
    // A day held as a date already (an import's) is the one its ISO text would name: years 1 to
    // 9999 have that text, others none.
    if (value.typeId() == QMetaType::QDate) {
        const QDate day = value.toDate();
        return day.year() >= 1 && day.year() <= 9999 ? day : QDate();
    }
    return StoredDayText::dayOf(value.toString());
}

// The column of [QSO - Master] under its alias.
QString columnOf(const QString& alias, QLatin1StringView column)
{
    // With the alias "q" the column [Time] becomes q.[Time]; with an empty alias it stays [Time],
    // for statements that read the table without one.
    return alias.isEmpty() ? QString(column) : alias + QLatin1Char('.') + column;
}

// One text serves two writers: AddNew puts it into its INSERT as it is, and Replace takes the
// single names split from it. The split needs exactly a comma and one blank between names. The
// order is bound to StoredField and to the positions AddNewDXCC picks, so a column moved here must
// be moved there too.
const QString SelectMasterColumns = QStringLiteral(
    "[Call], [Call ID], [County ID], [County ID - Mine], [Date], [Frequency], [Mode], [Sub Mode], [Band], "
    "[RST - His], [RST - Mine], [Time], [Operation - His], [Operation - Mine]");
// The columns above one by one, in the order of clsQSO::StoredField.
const QStringList MasterColumns = SelectMasterColumns.split(QStringLiteral(", "));
// Counts the StoredField values that are columns of [QSO - Master]. Qrp and BigRig come after them
// and are kept as rows of their own tables, so loops over columns stop here.
constexpr int MasterColumnCount = 14;

} // namespace

// The values of [QSO - Master] in the column order above, checked before anything is written.
struct clsQSO::StoredValues
{
    // Position i holds the value of column i in MasterColumns, so the list can be bound as it
    // stands.
    QVariantList values;
};

// The texts are moved out of v, so the caller must not read them afterwards. They go straight into
// the members, past the setters: a stored band or mode is not rewritten on its way into a list.
std::shared_ptr<clsQSO> clsQSO::fromListed(Listed&& v)
{
    auto q = std::make_shared<clsQSO>();
    q->m_firstName = std::move(v.firstName);
    q->m_yl = std::move(v.yl);
    q->m_qrp = std::move(v.qrp);
    q->m_bigRig = std::move(v.bigRig);
    q->m_stateMine = std::move(v.stateMine);
    q->m_countyMine = std::move(v.countyMine);
    q->m_state = std::move(v.state);
    q->m_county = std::move(v.county);
    q->m_band = std::move(v.band);
    q->m_logCall = std::move(v.logCall);
    q->m_logDate = v.logDate;
    q->m_frequency = std::move(v.frequency);
    q->m_mode = std::move(v.mode);
    q->m_subMode = std::move(v.subMode);
    q->m_operationHis = std::move(v.operationHis);
    q->m_operationMine = std::move(v.operationMine);
    q->m_logTime = std::move(v.logTime);
    q->m_rstMine = std::move(v.rstMine);
    q->m_rstHis = std::move(v.rstHis);
    q->m_countyIdMine = v.countyIdMine;
    q->m_countyIdHis = v.countyIdHis;
    q->m_callId = v.callId;
    q->m_qsoId = v.qsoId;
    return q;
}

QString clsQSO::Band() const
{
    return ShownBand(m_band);
}

// A text with "70" in it is shown as "70 CM", so "70CM" and "70 cm" look alike, while "20M" comes
// back unchanged. This is for display: storedValue writes m_band, so the form with the blank does
// not reach the log from here.
QString clsQSO::ShownBand(const QString& stored)
{
    return stored.contains(QLatin1String("70")) ? QStringLiteral("70 CM") : stored;
}

void clsQSO::setBand(const QString& v)
{
    m_band = v.trimmed();
    // Brought to the one spelling without a blank before it is stored, so that the band is written
    // the same way however it was typed.
    if (m_band.contains(QLatin1String("70")))
        m_band = QStringLiteral("70CM");
}

void clsQSO::setMode(const QVariant& v)
{
    // A Null mode gets the name under which clsMode::LoadModes lists its entry with Mode ID 0.
    if (v.isNull()) {
        m_mode = QStringLiteral("Invalid");
        return;
    }
    // The test for "DI" runs on the text shownMode returned, not on the value passed in, so the
    // two steps cannot change places.
    QString mode = QsoText::shownMode(v.toString());
    if (QsoText::holds(mode, QLatin1StringView("DI")))
        mode = QStringLiteral("PSK");
    m_mode = mode.trimmed();
}

// Unlike setMode, this turns no name into another: a text is only trimmed, and a Null becomes
// "Invalid".
void clsQSO::setSubMode(const QVariant& v)
{
    m_subMode = v.isNull() ? QStringLiteral("Invalid") : v.toString().trimmed();
}

void clsQSO::setLogTime(const QString& v)
{
    QString time = v;
    // A time typed without a colon gets one, so "0905" becomes "09:05". Nothing is checked here: a
    // text that is no time of day is refused by storedValue when the QSO is written.
    if (!time.isEmpty() && !time.contains(QLatin1Char(':')))
        time = time.left(2) + QLatin1Char(':') + time.right(2);
    m_logTime = time.trimmed();
}

// The fixed columns are read by position, so their order must match StoredColumn below. What a
// caller adds comes after them and leaves those positions alone. The text ends with a blank, ready
// for a WHERE clause.
QString clsQSO::StoredSelect(const QString& moreColumns)
{
    // The left join keeps a QSO whose County ID the county list lacks; its county and state then
    // come back Null. The two IN tests give 1 or 0, since a flag is the presence of a row in its
    // table.
    return QStringLiteral("SELECT q.[QSO ID], q.[County ID], q.[County ID - Mine], q.[Call], q.[Call ID], q.[Date], q.[Time], q.[Frequency], "
                          "q.[Mode], q.[Sub Mode], q.[Band], q.[RST - His], q.[RST - Mine], q.[Operation - His], q.[Operation - Mine], "
                          "c.[County], c.[State ID], "
                          "q.[QSO ID] IN (SELECT [QSO ID] FROM [QSO - QRP]) AS [QRP], "
                          "q.[QSO ID] IN (SELECT [QSO ID] FROM [QSO - Big Rig]) AS [Big Rig]")
        + (moreColumns.isEmpty() ? QString() : QStringLiteral(", ") + moreColumns)
        + QStringLiteral(" FROM [QSO - Master] AS q LEFT JOIN [List of Counties] AS c ON c.[County ID] = q.[County ID] ");
}

namespace {

// StoredSelect's columns, in its order.
enum StoredColumn {
    QsoIdColumn,
    CountyIdHisColumn,
    CountyIdMineColumn,
    CallColumn,
    CallIdColumn,
    DateColumn,
    TimeColumn,
    FrequencyColumn,
    ModeColumn,
    SubModeColumn,
    BandColumn,
    RstHisColumn,
    RstMineColumn,
    OperationHisColumn,
    OperationMineColumn,
    CountyColumn,
    StateIdColumn,
    QrpColumn,
    BigRigColumn,
    // Comes to 19, which is also the position of the first column a caller adds through
    // moreColumns.
    StoredColumnCount
};
// Guards the number of columns against the count the class gives out. It cannot see the order: two
// columns swapped in the SELECT but not in the enum would still compile.
static_assert(StoredColumnCount == clsQSO::StoredColumns);

// One reading of the selection's row for a record set and a statement alike; a Null number
// reads as 0.
template<typename Row>
clsQSO::Stored storedOf(const Row& rs)
{
    // Numbers are converted here, but the other values stay variants, so a reader of Stored can
    // still tell a Null from an empty text. ReadStored gives up that difference.
    clsQSO::Stored row;
    row.qsoId = rs.value(QsoIdColumn).toLongLong();
    row.callId = rs.value(CallIdColumn).toLongLong();
    row.countyIdHis = rs.value(CountyIdHisColumn).toLongLong();
    row.countyIdMine = rs.value(CountyIdMineColumn).toLongLong();
    row.call = rs.value(CallColumn);
    row.date = rs.value(DateColumn);
    row.time = rs.value(TimeColumn);
    row.frequency = rs.value(FrequencyColumn);
    row.mode = rs.value(ModeColumn);
    row.subMode = rs.value(SubModeColumn);
    row.band = rs.value(BandColumn);
    row.rstMine = rs.value(RstMineColumn);
    row.rstHis = rs.value(RstHisColumn);
    row.operationHis = rs.value(OperationHisColumn);
    row.operationMine = rs.value(OperationMineColumn);
    row.state = rs.value(StateIdColumn);
    row.county = rs.value(CountyColumn);
    row.qrp = rs.value(QrpColumn).toLongLong() != 0;
    row.bigRig = rs.value(BigRigColumn).toLongLong() != 0;
    return row;
}

} // namespace

clsQSO::Stored clsQSO::StoredOf(const RecordSet& rs)
{
    return storedOf(rs);
}

clsQSO::Stored clsQSO::StoredOf(const SqliteStatement& st)
{
    return storedOf(st);
}

// Reads the ID alone, without building a whole Stored. The statement must come from StoredSelect,
// because the ID is found by its position.
qint64 clsQSO::StoredQsoIdOf(const SqliteStatement& st)
{
    return st.value(QsoIdColumn).toLongLong();
}

void clsQSO::ReadStored(const Stored& row)
{
    // Stored values as they are, without the setters' rules: the books compare them as the
    // rebuild's queries do.
    m_qsoId = row.qsoId;
    m_logCall = textOf(row.call);
    m_callId = row.callId;
    m_countyIdHis = row.countyIdHis;
    m_countyIdMine = row.countyIdMine;
    // A stored date that is no day leaves the date invalid. Such a QSO can still be read and
    // shown, but storedValue refuses its date, so a Replace of all fields throws until a date is
    // set.
    m_logDate = StoredDay(row.date);
    m_logTime = TimeText(row.time);
    m_frequency = textOf(row.frequency);
    m_mode = textOf(row.mode);
    m_subMode = textOf(row.subMode);
    m_band = textOf(row.band);
    m_rstMine = textOf(row.rstMine);
    m_rstHis = textOf(row.rstHis);
    m_operationHis = textOf(row.operationHis);
    m_operationMine = textOf(row.operationMine);
    m_state = textOf(row.state);
    m_county = textOf(row.county);
    // Turned back into the texts isYes looks for, so an unchanged flag is written again as it was
    // read.
    m_qrp = row.qrp ? QStringLiteral("Yes") : QStringLiteral("No");
    m_bigRig = row.bigRig ? QStringLiteral("Yes") : QStringLiteral("No");
}

bool clsQSO::ReadStored(Session& session, qint64 qsoId)
{
    // Stepped onto its one row: an edit of many QSOs reads each this way.
    SqliteStatement st = session.logDb().prepare(StoredSelect() + QStringLiteral("WHERE q.[QSO ID] = ?"));
    st.bindAll({qsoId});
    // Without a row the object is left as it was; the caller must look at the result before using
    // any member.
    if (!st.step())
        return false;
    ReadStored(StoredOf(st));
    return true;
}

QDate clsQSO::StoredDay(const QVariant& stored)
{
    return dateOf(stored);
}

QString clsQSO::TimeSql(const QString& alias)
{
    // Not SQLite's time(), which reads "0905" as a Julian day (noon) and a one-digit hour as none.
    return QLatin1StringView(TimeOfDayText::SqlFunction) + QLatin1Char('(') + columnOf(alias, QLatin1StringView("[Time]")) + QLatin1Char(')');
}

QString clsQSO::DaySql(const QString& alias)
{
    // The statement calls a function by name, so the connection it runs on must have that function
    // registered. The same holds for TimeSql and for the expressions built from the two.
    return QLatin1StringView(StoredDayText::SqlFunction) + QLatin1Char('(') + columnOf(alias, QLatin1StringView("[Date]")) + QLatin1Char(')');
}

QString clsQSO::DayNumberSql(const QString& alias)
{
    // A Julian day changes at noon, so midnight ends in .5. Adding a half makes it whole:
    // 2000-01-01 is 2451544.5 and gives 2451545. Days can then be subtracted as integers, and a
    // Null day stays Null.
    return QStringLiteral("CAST(julianday(%1) + 0.5 AS INTEGER)").arg(DaySql(alias));
}

// A QSO without a readable time counts as made at midnight, so it comes first within its day
// rather than dropping out of a comparison as Null.
QString clsQSO::TimeOfDaySql(const QString& alias)
{
    return QStringLiteral("COALESCE(") + TimeSql(alias) + QStringLiteral(", '00:00:00')");
}

// The day and the time joined by a blank compare as plain text. For a date that is no day the text
// begins with that blank, which sorts below the digit a real day begins with. Without ifnull the
// whole expression would be Null.
QString clsQSO::MomentSql(const QString& alias)
{
    // A date that is no day comes before every day, as in the posting order.
    return QStringLiteral("ifnull(") + DaySql(alias) + QStringLiteral(", '') || ' ' || ") + TimeOfDaySql(alias);
}

// SQLite sorts Null first in ascending order. The QSO ID at the end settles QSOs of the same
// moment, so the order is the same on every run. A DESC written after this text would turn round
// the ID alone.
QString clsQSO::PostingOrderSql(const QString& alias)
{
    // A date that is no day has a Null day number and comes first.
    return DayNumberSql(alias) + QStringLiteral(", ") + TimeOfDaySql(alias) + QStringLiteral(", ") + columnOf(alias, QLatin1StringView("[QSO ID]"));
}

QString clsQSO::TimeText(const QVariant& stored)
{
    const QString text = textOf(stored);
    const std::optional<int> second = TimeOfDayText::secondOf(text);
    // A time that cannot be read is shown as it is stored, so the user sees what is in the log.
    if (!second)
        return text;
    // "HH:mm", written out digit by digit: a grid shows one per row.
    const int hour = *second / 3600;
    // Evaluated from left to right: second 32700 is minute 545 of the day, and 545 % 60 is 5,
    // which with hour 9 gives "09:05". Seconds are not shown.
    const int minute = *second / 60 % 60;
    const QChar digits[] = {QChar(u'0' + hour / 10), QChar(u'0' + hour % 10), QChar(u':'), QChar(u'0' + minute / 10), QChar(u'0' + minute % 10)};
    return QString(digits, 5);
}

// Gives -1 for no time, because 0 is a real answer: midnight. "09:05" gives 32700.
int clsQSO::TimeSeconds(const QVariant& stored)
{
    const QTime time = parseTime(textOf(stored));
    return time.isValid() ? time.msecsSinceStartOfDay() / 1000 : -1;
}

// Midnight of 1 January 1900 stands for "none", both before the first delete and after one that
// found no QSO or no valid date. Delete sets the same value, so callers have one case to test.
QDateTime clsQSO::LastDeletedDateTime() const
{
    return m_lastDeleted.isValid() ? m_lastDeleted : QDateTime(QDate(1900, 1, 1), QTime(0, 0));
}

::colQSO& clsQSO::colQSO()
{
    return *ownList();
}

// Made on first use and handed out shared, because GetRecentCalls gives this very list to the
// session as well.
std::shared_ptr<::colQSO> clsQSO::ownList()
{
    if (!m_ownList)
        m_ownList = std::make_shared<::colQSO>();
    return m_ownList;
}

// Turns one member into what its column holds. Texts go out as they are; date, frequency, time and
// the two reports throw when they cannot be read, so callers should ask for the values before they
// begin to write.
QVariant clsQSO::storedValue(StoredField field) const
{
    switch (field) {
    case StoredField::Call: return m_logCall;
    case StoredField::CallId: return m_callId;
    case StoredField::CountyIdHis: return m_countyIdHis;
    case StoredField::CountyIdMine: return m_countyIdMine;
    case StoredField::Date:
        if (!m_logDate.isValid())
            refuse(QStringLiteral("The QSO with %1 has no valid date").arg(m_logCall));
        // The ISO form sorts as text in the order of the days, which the range conditions of the
        // queries further down depend on.
        return m_logDate.toString(Qt::ISODate);
    case StoredField::Frequency: {
        bool ok = false;
        // Read with a decimal point whatever the system's language, so "14,07" is refused. A value
        // with more places is rounded: 14.07054 becomes 140705.4, then 140705, and is stored as
        // 14.0705.
        const double frequency = m_frequency.toDouble(&ok);
        if (!ok)
            refuse(QStringLiteral("The frequency '%1' of the QSO with %2 is not a number").arg(m_frequency, m_logCall));
        // Four decimals: 14.0705 stays what was entered.
        return std::round(frequency * 10000.0) / 10000.0;
    }
    case StoredField::Mode: return m_mode;
    case StoredField::SubMode: return m_subMode;
    case StoredField::Band: return m_band;
    // A report is stored as a number, so an empty one is refused as well: both reports must be
    // filled in before a QSO can be written.
    case StoredField::RstHis: return wholeNumber(m_rstHis, "His RST");
    case StoredField::RstMine: return wholeNumber(m_rstMine, "My RST");
    case StoredField::Time: {
        const QTime time = parseTime(m_logTime);
        if (!time.isValid())
            refuse(QStringLiteral("The time '%1' of the QSO with %2 is not a time of day (HH:MM)").arg(m_logTime, m_logCall));
        // Written with its seconds, so "09:05" is stored as "09:05:00" and times compare correctly
        // as text.
        return time.toString(QStringLiteral("HH:mm:ss"));
    }
    case StoredField::OperationHis: return m_operationHis;
    case StoredField::OperationMine: return m_operationMine;
    // These two have no column in [QSO - Master]. They yield an empty value, and the writers
    // handle them through their own tables.
    case StoredField::Qrp:
    case StoredField::BigRig: break;
    }
    return {};
}

clsQSO::StoredValues clsQSO::storedValues() const
{
    // Checked in the order a user reads the record: date, time, frequency, then the reports.
    for (StoredField checkedFirst : {StoredField::Date, StoredField::Time, StoredField::Frequency})
        storedValue(checkedFirst);
    StoredValues v;
    // The index is cast to StoredField, so the enum must keep the column order for its first 14
    // values.
    for (int f = 0; f < MasterColumnCount; ++f)
        v.values << storedValue(StoredField(f));
    return v;
}

void clsQSO::AddNew(Session& session)
{
    const LoggingState::StoreOperation running(LoggingState::of(session), QStringLiteral("logging the QSO with ") + m_logCall);
    m_checkpoint = QStringLiteral("QSO.AddNew - Spot 1");
    // Worked out before the transaction begins, so a refused value leaves the log untouched.
    const StoredValues v = storedValues();
    SqliteDatabase& db = session.logDb();
    Transaction tx(db);
    // An empty table starts at 1. IDs are not kept apart for good: when the highest QSO, say 120,
    // is deleted, the next one logged gets 120 again. That is why DeleteRowsKeyedBy must leave no
    // rows behind under an old ID.
    const QVariant last = db.scalar(QStringLiteral("SELECT Max([QSO ID]) FROM [QSO - Master]"));
    const qint64 qsoId = last.isNull() ? 1 : last.toLongLong() + 1;

    clsErrorHandler& reporter = session.errorHandler();
    // Added to the text already there, and before the INSERT, so the details of the QSO are at
    // hand if a write below fails.
    reporter.setMessageUserError(reporter.MessageUserError() + QStringLiteral("Date = ") + m_logDate.toString(Qt::ISODate)
                                 + QStringLiteral("\nFrequency = ") + m_frequency + QStringLiteral("\nMode = ") + m_mode
                                 + QStringLiteral("\nSub Mode = ") + m_subMode + QStringLiteral("\nBand = ") + m_band
                                 + QStringLiteral("\nMy Operation = ") + m_operationMine + QStringLiteral("\nHis Operation = ")
                                 + m_operationHis + QLatin1Char('\n'));

    // Fifteen values: the new ID and then the fourteen columns in the order of the list.
    db.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], ") + SelectMasterColumns
                + QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            QVariantList{qsoId} + v.values);

    // Both locations as the county list names them; a County ID it lacks leaves them empty.
    // Read straight from the statement (kept from one QSO to the next), each value taken as a
    // record set gives it.
    QString state, county, stateMine, countyMine;
    // One query serves both ends of the contact. When the two County IDs are the same it returns a
    // single row, so the loop below tests each ID by itself instead of choosing between them.
    SqliteStatement places = db.prepare(QStringLiteral("SELECT [County ID], [State ID], [County] FROM [List of Counties] WHERE [County ID] IN (?, ?)"));
    places.bindAll({m_countyIdHis, m_countyIdMine});
    const auto textOf = [&](int column) {
        const QVariant v = places.value(column);
        return v.isNull() ? QString() : v.toString();
    };
    while (places.step()) {
        const QVariant idValue = places.value(0);
        const qint64 id = idValue.isNull() ? 0 : idValue.toLongLong();
        if (id == m_countyIdHis) {
            state = textOf(1);
            county = textOf(2);
        }
        if (id == m_countyIdMine) {
            stateMine = textOf(1);
            countyMine = textOf(2);
        }
    }
    places.reset();

    // The checkpoint keeps the last step reached, so after a failure it tells which write was
    // under way. Its numbers do not follow the order of the steps.
    m_checkpoint = QStringLiteral("QSO.AddNew - Spot 22");
    // The flag is the row itself: a QSO without one in this table is not QRP, and nothing is
    // written for "No".
    if (isYes(m_qrp))
        db.exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (?)"), {qsoId});
    m_checkpoint = QStringLiteral("QSO.AddNew - Spot 2");
    if (isYes(m_bigRig))
        db.exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (?)"), {qsoId});
    tx.commit();

    // Taken over only after the commit, so a QSO that failed to be stored keeps its former ID and
    // places.
    m_qsoId = qsoId;
    m_state = state;
    m_county = county;
    m_stateMine = stateMine;
    m_countyMine = countyMine;
}

void clsQSO::Replace(Session& session, qint64 qsoId)
{
    // Checked whole first, so a bad value names the same field whatever the order of writing.
    storedValues();
    QList<StoredField> all;
    // Runs past the fourteen columns up to BigRig, so a full replace also sets the two flags anew
    // from this object.
    for (int f = 0; f <= int(StoredField::BigRig); ++f)
        all << StoredField(f);
    Replace(session, qsoId, all);
}

void clsQSO::Replace(Session& session, qint64 qsoId, const QList<StoredField>& fields)
{
    const LoggingState::StoreOperation running(LoggingState::of(session), QStringLiteral("the change of QSO %1").arg(qsoId));
    QStringList assignments;
    QVariantList values;
    // Goes through the columns, not through the list the caller gave. A field listed twice is
    // therefore written once, and each value stays beside its own assignment. The values are taken
    // before the transaction opens, so a bad one throws with nothing written.
    for (int column = 0; column < MasterColumnCount; ++column) {
        if (!fields.contains(StoredField(column)))
            continue;
        values << storedValue(StoredField(column));
        assignments << MasterColumns.at(column) + QStringLiteral(" = ?");
    }
    SqliteDatabase& db = session.logDb();
    Transaction tx(db);
    // With no column to write the statement still finds out whether the QSO is there.
    const QString set = assignments.isEmpty() ? QStringLiteral("[QSO ID] = [QSO ID]") : assignments.join(QStringLiteral(", "));
    // SQLite counts a row the UPDATE matched even when its values stay the same, so saving an
    // unchanged QSO is not mistaken for a missing one.
    const int changed = db.exec(QStringLiteral("UPDATE [QSO - Master] SET ") + set + QStringLiteral(" WHERE [QSO ID] = ?"),
                                values + QVariantList{qsoId});
    // Flag rows of a QSO that is not there would be inherited by the next QSO given its ID.
    if (changed == 0)
        throw std::runtime_error(QStringLiteral("QSO %1 is not in the log; nothing was changed").arg(qsoId).toStdString());
    if (fields.contains(StoredField::Qrp)) {
        // Deleted first whatever the new value is: "No" then needs nothing more, and "Yes" leaves
        // exactly one row even if the QSO was flagged before.
        db.exec(QStringLiteral("DELETE FROM [QSO - QRP] WHERE [QSO ID] = ?"), {qsoId});
        if (isYes(m_qrp))
            db.exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (?)"), {qsoId});
    }
    if (fields.contains(StoredField::BigRig)) {
        db.exec(QStringLiteral("DELETE FROM [QSO - Big Rig] WHERE [QSO ID] = ?"), {qsoId});
        if (isYes(m_bigRig))
            db.exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (?)"), {qsoId});
    }
    tx.commit();
}

void clsQSO::AddNewDXCC(Session& session)
{
    const LoggingState::StoreOperation running(LoggingState::of(session), QStringLiteral("logging the DXCC QSO with ") + m_logCall);
    // All fourteen values must pass, though the DXCC table takes only eight of them: a DXCC QSO is
    // held to the same checks as any other.
    const StoredValues v = storedValues();
    SqliteDatabase& db = session.logDb();
    Transaction tx(db);
    // Numbered from its own table, so ID 5 here and ID 5 in [QSO - Master] are different QSOs.
    // After this call m_qsoId holds the DXCC number and must not be given to methods that work on
    // [QSO - Master].
    const QVariant last = db.scalar(QStringLiteral("SELECT Max([QSO ID]) FROM [QSO - Master - DXCC]"));
    const qint64 qsoId = last.isNull() ? 1 : last.toLongLong() + 1;
    // The values in the order of SelectMasterColumns: call 0, date 4, frequency 5, mode 6,
    // band 8, his RST 9, my RST 10, time 11.
    db.exec(QStringLiteral("INSERT INTO [QSO - Master - DXCC] ([QSO ID], [Call], [Entity ID], [Date], [Time], [Mode], [Band], "
                           "[Frequency], [RST - Mine], [RST - His]) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            {qsoId, v.values.at(0), m_entityId, v.values.at(4), v.values.at(11), v.values.at(6), v.values.at(8), v.values.at(5),
             v.values.at(10), v.values.at(9)});
    tx.commit();
    m_qsoId = qsoId;
}

void clsQSO::GetQSOInfo(Session& session, qint64 qsoId)
{
    // Cleared before the lookup, so it is 0 when the QSO is not found. The other members then
    // still hold what they held before the call.
    m_countyIdHis = 0;
    RecordSet rs = session.logDb().query(
        StoredSelect(QStringLiteral("EXISTS (SELECT 1 FROM [Big Rigs] AS b WHERE b.[Call ID] = q.[Call ID]) AS [Is Big Rig]"))
            + QStringLiteral("WHERE q.[QSO ID] = ?"),
        {qsoId});
    if (rs.recordCount() == 0)
        return;
    rs.moveFirst();
    // Must run before the next assignment: it sets the big rig flag from the QSO's own row, which
    // is then overwritten with what the list of big rigs says of the station.
    ReadStored(StoredOf(rs));
    // A screen shows whether the station is a big rig at all.
    m_bigRig = rs.number(QStringLiteral("Is Big Rig")) != 0 ? QStringLiteral("Yes") : QStringLiteral("N/A");
}

namespace {

// The progress of a run of deletes as the books' repost after one of them drives it: the run
// keeps its maximum, and each QSO posted again is one more step of the run's shared count.
class DeleteRunProgress : public ProgressRelay
{
public:
    DeleteRunProgress(ProgressReporter& panel, int& counter)
        : ProgressRelay(panel)
        , m_counter(counter)
        , m_base(counter)
    {
    }
    // The limits are swallowed, or the repost of one QSO would rescale the bar of the whole run.
    void setProgressMin(qint64) override {}
    void setProgressMax(qint64) override {}
    // The value counts from the start of this repost: with 10 steps done before it, a value of 3
    // shows 13. It is set rather than added, so the same value reported twice does not count
    // twice.
    void setProgressValue(qint64 value) override
    {
        m_counter = m_base + int(value);
        panel().setProgressValue(m_counter);
    }
    // The timer and the end belong to the run. If these were passed on, the first repost to finish
    // would look like the end of all the deletes.
    void StartTimer() override {}
    void StopTimer() override {}
    void reportFinished() override {}

private:
    // Refers to the caller's counter, so the steps of this repost are still counted when the next
    // delete of the run begins.
    int& m_counter;
    // Must be a copy: the counter it came from moves with each step, and adding to that would
    // count earlier steps again.
    const int m_base;
};

} // namespace

// Removes a QSO, the rows kept under its ID and, as rows asks, its part in the books, all in one
// transaction. What the books need is read while the QSO is still in the log, and they are called
// once it is gone.
void clsQSO::Delete(Session& session, const QString& key, qint64 countyId, ProgressReporter* progress, BookRows rows)
{
    LoggingState& state = LoggingState::of(session);
    const LoggingState::StoreOperation running(state, QStringLiteral("the delete of QSO ") + key.trimmed());
    bool ok = false;
    const qint64 qsoId = key.trimmed().toLongLong(&ok);
    if (!ok)
        refuse(QStringLiteral("'%1' is not a QSO ID").arg(key));
    // Asked before anything is written: without the books the QSO stays.
    QsoBookPosting& books = state.books();
    // Reset before the lookup, so the moment of an earlier delete does not remain when this QSO is
    // not found.
    m_lastDeleted = QDateTime(QDate(1900, 1, 1), QTime(0, 0));

    SqliteDatabase& db = session.logDb();
    Transaction tx(db);
    // A QSO that is not in the log is no error: the method returns without deleting anything or
    // calling the books to remove it.
    RecordSet rs = db.query(QStringLiteral("SELECT [Date], [Time] FROM [QSO - Master] WHERE [QSO ID] = ?"), {qsoId});
    if (rs.recordCount() == 0)
        return;
    rs.moveFirst();
    // Where the QSO reached the books, read while it is still in the log and its rows there.
    QsoBookPosting::ChangedQso removed;
    removed.qsoId = qsoId;
    // Only a repost needs the earlier state, so the reads are spared for the other choices.
    if (rows == BookRows::MadeAgain) {
        removed.before = PostingStateOf(db, qsoId);
        // Its rows are made again from its own moment on: after it stand the same keys.
        removed.after = removed.before;
        const QsoBookPosting::Entries entries = books.EntriesOfEach({qsoId}).value(qsoId);
        removed.entryCounties = entries.counties;
        removed.entryStation = entries.station;
        removed.entryTransmitted = entries.transmitted;
        removed.entryTableCounties = entries.tableCounties;
        // The caller's county is added even if the books name no entry there, so the repost covers
        // it too; the test keeps it from being listed twice.
        if (!removed.entryCounties.contains(countyId))
            removed.entryCounties << countyId;
    }
    const QDate date = StoredDay(rs.value(QStringLiteral("Date")));
    // When the date is good but the time cannot be read, QDateTime takes midnight, so the day of
    // the deleted QSO is still reported.
    if (date.isValid())
        m_lastDeleted = QDateTime(date, parseTime(rs.text(QStringLiteral("Time"))));

    db.exec(QStringLiteral("DELETE FROM [QSO - Master] WHERE [QSO ID] = ?"), {qsoId});

    DeleteRowsKeyedBy(db, qsoId);

    // Three outcomes: the rows are made again, the entry is just deleted, or, for any other value,
    // the books are not touched here. A failure in the books throws before the commit below, so
    // the delete is not committed without them.
    if (rows == BookRows::MadeAgain) {
        if (progress) {
            progress->setThinkingCaption(QStringLiteral("Replacing QSO ") + QString::number(state.progressCounter));
            // Created here because it notes the shared count at this moment as the base for the
            // repost.
            DeleteRunProgress run(*progress, state.progressCounter);
            books.RepostDeleted(removed, &run);
        } else {
            books.RepostDeleted(removed, nullptr);
        }
    } else if (rows == BookRows::LeftToCaller) {
        books.DeleteEntry(qsoId, countyId, progress);
    }
    tx.commit();
}

// Opens no transaction, so the caller must hold one or a failure midway leaves some tables done
// and others not. A new table that keeps rows under a QSO ID belongs in this list, because a freed
// ID can be given out again.
void clsQSO::DeleteRowsKeyedBy(SqliteDatabase& db, qint64 qsoId)
{
    // Every card the QSO was on goes when it has no QSO left.
    TakeQsoOffCards(db, qsoId);
    // (Book tables are the book engine's; the DXCC tables number their QSOs apart.)
    for (const char* table : {"QSO - QRP", "QSO - Big Rig", "Temp - QSOs", "QSO - Contest", "QSO - Problems", "Temp - MRC", "Last County"})
        db.exec(QStringLiteral("DELETE FROM [%1] WHERE [QSO ID] = ?").arg(QLatin1String(table)), {qsoId});
    // A QSO still listed as pending from a posting for the team mate leaves that list too (a log
    // not yet upgraded has none), so the next sign-in never takes back a later QSO given its ID.
    if (db.tableExists(QLatin1String(TeamPostingRecovery::TableName)))
        db.exec(QStringLiteral("DELETE FROM [%1] WHERE [QSO ID] = ?").arg(QLatin1String(TeamPostingRecovery::TableName)), {qsoId});
}

namespace {

// What PostingStateOf reads of a QSO row; the QSO ID follows the state's columns.
QString postingStateSelect()
{
    // Operations are trimmed and put in capitals so that " mobile" and "MOBILE" count as the same
    // state; band and mode are taken as stored. The positions, 0 for his county up to 8 for the
    // QSO ID, are what postingStateOf and PostingStatesOf read by.
    return QStringLiteral("SELECT [County ID], [County ID - Mine], [Call ID], upper(trim([Operation - Mine])), upper(trim([Operation - His])), ")
           + clsQSO::MomentSql(QString()) + QStringLiteral(", [Band], [Mode], [QSO ID] FROM [QSO - Master] ");
}

QsoBookPosting::QsoState postingStateOf(const SqliteStatement& q)
{
    QsoBookPosting::QsoState st;
    st.his = q.value(0).toLongLong();
    st.mine = q.value(1).toLongLong();
    st.callId = q.value(2).toLongLong();
    st.operationMine = q.value(3).toString();
    st.operationHis = q.value(4).toString();
    st.moment = q.value(5).toString();
    st.band = textOf(q.value(6));
    st.mode = textOf(q.value(7));
    return st;
}

} // namespace

// Gives {3, 17} as "[3,17]" and no IDs as "[]". A list of any length is bound as one parameter for
// json_each, so the statement text stays the same and SQLite's limit on the number of parameters
// does not matter.
QString clsQSO::JsonIds(const QList<qint64>& ids)
{
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts << QString::number(id);
    return QLatin1Char('[') + texts.join(QLatin1Char(',')) + QLatin1Char(']');
}

// A QSO that is not in the log gives a default state and no error.
QsoBookPosting::QsoState clsQSO::PostingStateOf(SqliteDatabase& db, qint64 qsoId)
{
    QsoBookPosting::QsoState st;
    // Asked twice for every QSO a change writes: the text is made once.
    static const QString sql = postingStateSelect() + QStringLiteral("WHERE [QSO ID] = ?");
    SqliteStatement q = db.prepare(sql);
    q.bindAll({qsoId});
    if (q.step())
        st = postingStateOf(q);
    // Ends the read, as a caller such as Delete goes on to write the same table.
    q.reset();
    return st;
}

// An ID that is not in the log simply has no entry, so callers can tell a missing QSO here, which
// PostingStateOf does not let them do. An ID given twice yields one entry.
QHash<qint64, QsoBookPosting::QsoState> clsQSO::PostingStatesOf(SqliteDatabase& db, const QList<qint64>& qsoIds)
{
    QHash<qint64, QsoBookPosting::QsoState> states;
    if (qsoIds.isEmpty())
        return states;
    SqliteStatement q = db.prepare(postingStateSelect() + QStringLiteral("WHERE [QSO ID] IN (SELECT value FROM json_each(?))"));
    q.bindAll({JsonIds(qsoIds)});
    while (q.step())
        states.insert(q.integer(8), postingStateOf(q));
    return states;
}

// Reads many QSOs with one statement where ReadStored takes one at a time. The rows come keyed by
// QSO ID and in no order, and IDs not in the log are left out.
QHash<qint64, clsQSO::Stored> clsQSO::StoredRowsOf(SqliteDatabase& db, const QList<qint64>& qsoIds)
{
    QHash<qint64, Stored> rows;
    if (qsoIds.isEmpty())
        return rows;
    SqliteStatement st = db.prepare(StoredSelect() + QStringLiteral("WHERE q.[QSO ID] IN (SELECT value FROM json_each(?))"));
    st.bindAll({JsonIds(qsoIds)});
    while (st.step()) {
        Stored row = StoredOf(st);
        rows.insert(row.qsoId, std::move(row));
    }
    return rows;
}

// --- Queries ---

namespace {

// Replaces the session's QSO list with a new one and loads the selection into it.
std::shared_ptr<colQSO> loadIntoNewList(Session& session, const QsoListLoader::Selection& selection)
{
    auto list = std::make_shared<colQSO>();
    // Handed to the session before it is loaded: if the load throws, the session has the new list
    // and not the rows of the former query. The old list is not emptied, so a screen that still
    // holds it keeps its rows.
    LoggingState::of(session).setQsoList(list);
    QsoListLoader(session).load(selection, *list);
    return list;
}

// Both ends belong to the range. The days are compared as ISO texts, the form storedValue writes.
QsoListLoader::Selection dateRange(const QDate& from, const QDate& to)
{
    return {QStringLiteral("q.[Date] >= ? AND q.[Date] <= ?"), {from.toString(Qt::ISODate), to.toString(Qt::ISODate)}};
}

// Takes the selection by value and returns it, so a query can narrow a temporary one in a single
// expression.
QsoListLoader::Selection filtered(QsoListLoader::Selection selection, const QString& band, const QString& mode)
{
    QsoListLoader::addBandModeFilter(selection, band, mode);
    return selection;
}

QDate utcDate(Session& session)
{
    return session.clock().nowUtc().date();
}

QDate localDate(Session& session)
{
    return session.clock().nowLocal().date();
}

// The first date after "today minus days" (days may hold a fraction, as a date-time would).
QDate recentStart(const QDate& today, double days)
{
    // With today 10 March, 1 day gives 10 March itself. 2.5 days round up to 3, so the start is
    // two days back, 8 March. 0 gives 11 March, and a range that ends today is then empty.
    return today.addDays(1 - qint64(std::ceil(days)));
}

} // namespace

void clsQSO::GetToday(Session& session)
{
    const QDate today = localDate(session);
    // Covers the local day and the one after it: on 5 March it takes in QSOs dated 5 and 6 March.
    const auto list = loadIntoNewList(session, dateRange(today, today.addDays(1)));
    if (list->Count() == 0)
        session.prompt().tell(session.appTitle(), QStringLiteral("No Records For: ") + today.toString(QStringLiteral("MM/dd/yyyy")));
}

void clsQSO::GetByCall(Session& session, const QString& call, const QString& band, const QString& mode)
{
    loadIntoNewList(session, filtered({QStringLiteral("q.[Call] = ?"), {call.trimmed()}}, band, mode));
}

void clsQSO::GetTopRecent(Session& session)
{
    QsoListLoader::Selection selection;
    // The five highest IDs are the QSOs numbered last, whatever dates they carry.
    selection.orderBy = QStringLiteral("q.[QSO ID] DESC");
    selection.limit = 5;
    loadIntoNewList(session, selection);
}

void clsQSO::GetByCounty(Session& session, qint64 countyId, bool myCounty, const QString& band, const QString& mode)
{
    // Chooses whose county is meant: the user's own at the time of the contact, or the other
    // station's.
    const QString condition = myCounty ? QStringLiteral("q.[County ID - Mine] = ?") : QStringLiteral("q.[County ID] = ?");
    loadIntoNewList(session, filtered({condition, {countyId}}, band, mode));
}

void clsQSO::GetByState(Session& session, const QString& stateId, const QString& band, const QString& mode)
{
    // The state is found through his county, so a QSO whose County ID the county list lacks is not
    // among the results.
    loadIntoNewList(session, filtered({QStringLiteral("q.[County ID] IN (SELECT [County ID] FROM [List of Counties] WHERE [State ID] = ?)"), {stateId.trimmed()}}, band, mode));
}

bool clsQSO::GetFullLog(Session& session)
{
    ProgressReporter* progress = m_userControl;
    // The panel is optional; without one the same load runs and reports nothing.
    if (progress) {
        progress->setTaskCaption(QStringLiteral("Creating Recordset "));
        progress->setTask(QStringLiteral("Please Wait - Step 1 of 3"));
        progress->setProgressValue(0);
        progress->setCount(QStringLiteral("Creating SQL"));
        progress->setCountCaption(QStringLiteral("QSO Master"));
        progress->StartTimer();
        progress->yieldIfDue();
    }
    auto list = std::make_shared<::colQSO>();
    LoggingState::of(session).setQsoList(list);
    QsoListLoader loader(session);
    const QsoListLoader::Selection all;
    // Counted before loading, so that the loader knows the total its progress is measured against.
    // The selection has no condition and so takes in the whole log.
    const qint64 rows = loader.count(all);
    return loader.load(all, *list, progress, rows);
}

void clsQSO::GetByDate(Session& session, const QDate& date, const QString& band, const QString& mode)
{
    loadIntoNewList(session, filtered({QStringLiteral("q.[Date] = ?"), {date.toString(Qt::ISODate)}}, band, mode));
}

void clsQSO::GetByFromToDate(Session& session, const QDate& from, const QDate& to, const QString& band, const QString& mode)
{
    LoggingState& state = LoggingState::of(session);
    // Cleared on each call, so a refusal of an earlier range does not cling to this one.
    state.overLimit = false;
    auto list = std::make_shared<::colQSO>();
    // The empty list is set before the count, so a range that is refused leaves the session with
    // no rows rather than those of the query before.
    state.setQsoList(list);
    const QsoListLoader::Selection selection = filtered(dateRange(from, to), band, mode);
    QsoListLoader loader(session);
    const qint64 rows = loader.count(selection);
    // Exactly the limit is still loaded. The message below spells the number out as text, so it
    // has to be changed together with DateRangeLimit.
    if (rows > DateRangeLimit) {
        state.overLimit = true;
        session.prompt().tell(session.appTitle(), QStringLiteral("Log selection is ")
                                                      + QLocale(QLocale::English, QLocale::UnitedStates).toString(rows)
                                                      + QStringLiteral(" which exceeds the limit of 14,000 records of the grid"));
        return;
    }
    loader.load(selection, *list, nullptr, rows);
}

void clsQSO::GetYearToDate(Session& session)
{
    // The year comes from the local clock and the end from the UTC date. On the evening of 31
    // December 2024, with UTC already in the new year, the range runs from 2024-01-01 to
    // 2025-01-01.
    loadIntoNewList(session, dateRange(QDate(localDate(session).year(), 1, 1), utcDate(session)));
}

void clsQSO::GetByLast90Days(Session& session, const QString& band, const QString& mode)
{
    const QDate today = utcDate(session);
    // Both ends count, so the range holds 91 dates: today and the 90 before it.
    loadIntoNewList(session, filtered(dateRange(today.addDays(-90), today), band, mode));
}

void clsQSO::GetRecent(Session& session, double days)
{
    const QDate today = utcDate(session);
    loadIntoNewList(session, dateRange(recentStart(today, days), today));
}

void clsQSO::GetRecentCalls(Session& session, double days)
{
    const QDate today = utcDate(session);
    QsoListLoader::Selection selection = dateRange(recentStart(today, days), today);
    // Groups the QSOs by call with the newest of each call first, so the first row of a group is
    // the latest contact with that station.
    selection.orderBy = QStringLiteral("q.[Call], q.[Date] DESC, ") + TimeSql() + QStringLiteral(" DESC, q.[QSO ID] DESC");
    // Unlike the other queries, this one refills the object's own list and shares it with the
    // session. Whoever holds it from an earlier call sees its rows change, and it must be cleared
    // first or the new rows would join the old.
    const std::shared_ptr<::colQSO> list = ownList();
    list->Clear();
    LoggingState::of(session).setQsoList(list);
    QsoListLoader(session).load(selection, *list);
}

void clsQSO::GetContestContacts(Session& session, int contestYear)
{
    LoggingState::of(session).contestFlag = true;
    // The year is the first four characters of the day and is compared as text. It is therefore
    // bound as text padded to four digits, 2024 as "2024" and 987 as "0987"; SQLite would not find
    // a number equal to a text here.
    loadIntoNewList(session, {QStringLiteral("q.[QSO ID] IN (SELECT [QSO ID] FROM [QSO - Contest]) AND substr(") + DaySql() + QStringLiteral(", 1, 4) = ?"),
                              {QStringLiteral("%1").arg(contestYear, 4, 10, QLatin1Char('0'))}});
}
