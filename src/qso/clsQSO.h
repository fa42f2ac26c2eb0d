// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/QsoBookPosting.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QList>
#include <QVariant>
#include <memory>

class colQSO;
class ProgressReporter;
class RecordSet;
class SqliteDatabase;
class SqliteStatement;
class Session;

// One contact of the user's log, its store operations on [QSO - Master] and the flag tables,
// and the selections that fill the session's QSO list. Setters apply the record's rules (band
// "70" as "70CM", the mode groups, "HHMM" times); the store operations run each as one
// transaction and throw on bad values or a failing statement, writing nothing. While one of
// them runs (a delete's county repost lets the event loop run), another is refused with
// std::runtime_error before it writes anything.
class clsQSO
{
public:
    clsQSO() = default;
    clsQSO(const clsQSO&) = delete;
    clsQSO& operator=(const clsQSO&) = delete;

    // The progress panel the full-log load and the county repost update; may be null.
    ProgressReporter* UserControl() const { return m_userControl; }
    void setUserControl(ProgressReporter* control) { m_userControl = control; }

    QString FirstName() const { return m_firstName; }
    void setFirstName(const QString& v) { m_firstName = v; }
    QString YL() const { return m_yl; }
    void setYL(const QString& v) { m_yl = v; }
    QString QRP() const { return m_qrp; }
    void setQRP(const QString& v) { m_qrp = v; }
    // "Yes", "No", or "N/A" for a station that is no big rig.
    QString BigRig() const { return m_bigRig; }
    void setBigRig(const QString& v) { m_bigRig = v; }
    QString StateMine() const { return m_stateMine; }
    void setStateMine(const QString& v) { m_stateMine = v; }
    QString CountyMine() const { return m_countyMine; }
    void setCountyMine(const QString& v) { m_countyMine = v; }
    QString State() const { return m_state; }
    void setState(const QString& v) { m_state = v; }
    QString County() const { return m_county; }
    void setCounty(const QString& v) { m_county = v; }
    // Stored "70CM" for any text holding "70", read back as "70 CM".
    QString Band() const;
    // A stored band as Band() gives it.
    static QString ShownBand(const QString& stored);
    void setBand(const QString& v);
    // The band as the log stores it.
    QString storedBand() const { return m_band; }
    QString LogCall() const { return m_logCall; }
    void setLogCall(const QString& v) { m_logCall = v.trimmed(); }
    QDate LogDate() const { return m_logDate; }
    void setLogDate(const QDate& v) { m_logDate = v; }
    // MHz as entered.
    QString Frequency() const { return m_frequency; }
    void setFrequency(const QString& v) { m_frequency = v.trimmed(); }
    // Null gives "Invalid"; texts holding "PSK" or "DI" become "PSK", "MFSK" becomes "MFSK".
    QString Mode() const { return m_mode; }
    void setMode(const QVariant& v);
    // Null gives "Invalid".
    QString SubMode() const { return m_subMode; }
    void setSubMode(const QVariant& v);
    QString OperationHis() const { return m_operationHis; }
    void setOperationHis(const QString& v) { m_operationHis = v.trimmed(); }
    QString OperationMine() const { return m_operationMine; }
    void setOperationMine(const QString& v) { m_operationMine = v.trimmed(); }
    // "HH:MM"; a text without ":" is read as HHMM.
    QString LogTime() const { return m_logTime; }
    void setLogTime(const QString& v);
    QString RSTMine() const { return m_rstMine; }
    void setRSTMine(const QString& v) { m_rstMine = v; }
    QString RSTHis() const { return m_rstHis; }
    void setRSTHis(const QString& v) { m_rstHis = v.trimmed(); }
    qint64 CountyIDMine() const { return m_countyIdMine; }
    void setCountyIDMine(qint64 v) { m_countyIdMine = v; }
    qint64 CountyIDHis() const { return m_countyIdHis; }
    void setCountyIDHis(qint64 v) { m_countyIdHis = v; }
    qint64 EntityID() const { return m_entityId; }
    void setEntityID(qint64 v) { m_entityId = v; }
    qint64 CallID() const { return m_callId; }
    void setCallID(qint64 v) { m_callId = v; }
    qint64 QSOID() const { return m_qsoId; }
    void setQSOID(qint64 v) { m_qsoId = v; }

    // The step a store operation reached, for the error report ("QSO.AddNew - Spot 1", ...).
    QString Checkpoint() const { return m_checkpoint; }
    // The date and time of the QSO that Delete last removed (1 January 1900 until one is read).
    QDateTime LastDeletedDateTime() const;

    // This record's own QSO list, made empty on first use; GetRecentCalls fills it.
    ::colQSO& colQSO();
    std::shared_ptr<::colQSO> ownList();
    void setColQSO(std::shared_ptr<::colQSO> list) { m_ownList = std::move(list); }

    // The values of a listed QSO that already follow the record's rules (band, mode, time and
    // the trimmed texts), as the QSO list loader works them out once per distinct stored text.
    struct Listed
    {
        QString firstName, yl, qrp, bigRig, stateMine, countyMine, state, county, band, logCall, frequency, mode, subMode,
            operationHis, operationMine, logTime, rstMine, rstHis;
        QDate logDate;
        qint64 countyIdMine = 0, countyIdHis = 0, callId = 0, qsoId = 0;
    };
    static std::shared_ptr<clsQSO> fromListed(Listed&& values);

    // --- A stored QSO, as the books read it ---
    // One row of [QSO - Master] with its county's state and name and its QRP and Big Rig marks.
    // The books read every stored QSO this one way: posting after an import, every repost and
    // the posting of a stored QSO to one book meet the values the rebuild reads, untouched by
    // the setters' rules (a mode "PSK31" stays "PSK31", a Null mode is empty, a band keeps its
    // blanks).
    struct Stored
    {
        qint64 qsoId = 0, callId = 0, countyIdHis = 0, countyIdMine = 0;
        QVariant call, date, time, frequency, mode, subMode, band, rstMine, rstHis, operationHis, operationMine, state, county;
        bool qrp = false, bigRig = false;
    };
    // The selection StoredOf reads: every column of the row, [QSO - Master] as q and its county
    // of [List of Counties] as c; the caller adds its WHERE and ORDER BY, and may add columns.
    static QString StoredSelect(const QString& moreColumns = {});
    // The row at hand of StoredSelect's selection.
    static Stored StoredOf(const RecordSet& rs);
    // The same of a statement of that selection stepped onto a row: a caller that reads many
    // QSOs reads them without holding every row first. The columns a caller adds begin at
    // StoredColumns.
    static Stored StoredOf(const SqliteStatement& st);
    // The QSO ID alone of such a row: a caller that meets a QSO again skips its row unread.
    static qint64 StoredQsoIdOf(const SqliteStatement& st);
    static constexpr int StoredColumns = 19;
    // Every value the books read, from the row; QRP and BigRig are "Yes" or "No" by its marks.
    void ReadStored(const Stored& row);
    // The stored QSO of the ID through StoredSelect; false, and the record as it was, when the
    // log does not hold it.
    bool ReadStored(Session& session, qint64 qsoId);
    // The day of a stored date as StoredDayText reads it (its first ten characters "YYYY-MM-DD");
    // invalid for no day.
    static QDate StoredDay(const QVariant& stored);

    // --- When a stored QSO was made, as statements read it ---
    // Each names [QSO - Master] by `alias` ("q"), or by nothing for a statement of that table alone.
    // The stored time as "HH:MM:SS", read as TimeOfDayText reads it ("9:05", "0905" and
    // "09:05:00" are 09:05); Null for a text that stands for no time of day.
    static QString TimeSql(const QString& alias = QStringLiteral("q"));
    // The stored date's day as "YYYY-MM-DD", read as StoredDay reads it; Null for a date that is
    // no day ("2010/01/02", "2010-02-30").
    static QString DaySql(const QString& alias = QStringLiteral("q"));
    // The stored date's day as a number (the Julian day), Null for a date that is no day.
    static QString DayNumberSql(const QString& alias = QStringLiteral("q"));
    // The time of day the books take the QSO at: TimeSql, and the start of its day for a QSO
    // without a readable time.
    static QString TimeOfDaySql(const QString& alias = QStringLiteral("q"));
    // The QSO's day and time of day as one text, "YYYY-MM-DD HH:MM:SS", which orders as they do
    // and as PostingOrderSql does: a date that is no day gives " HH:MM:SS", before every day.
    static QString MomentSql(const QString& alias = QStringLiteral("q"));
    // ORDER BY terms: the order in which the QSOs of a log are posted to the books, the same for
    // a repost and for Recalculate: by day, time of day and QSO ID.
    static QString PostingOrderSql(const QString& alias = QStringLiteral("q"));

    // --- Store ---
    // Loads one stored QSO for a screen (ReadStored); an ID that is not in the log leaves
    // CountyIDHis 0 and the rest as it was. BigRig is "Yes" when the station is a listed big
    // rig, else "N/A".
    void GetQSOInfo(Session& session, qint64 qsoId);
    // What a change of a stored QSO writes: the columns of [QSO - Master] (in the table's
    // column order) and the two flag tables.
    enum class StoredField {
        Call, CallId, CountyIdHis, CountyIdMine, Date, Frequency, Mode, SubMode, Band, RstHis, RstMine, Time, OperationHis,
        OperationMine, Qrp, BigRig
    };
    // Rewrites the QSO's row and flag rows from this record. Throws when the QSO is not in
    // the log (no flag row is written for it then).
    void Replace(Session& session, qint64 qsoId);
    // Writes only the given fields of this record, each checked as Replace checks it; every
    // other stored value stays exactly as it is (a time's seconds, an imported report).
    void Replace(Session& session, qint64 qsoId, const QList<StoredField>& fields);
    // Stores this record as a new QSO with the next QSO ID, its flag rows, and reads both
    // counties back into State/County and StateMine/CountyMine.
    void AddNew(Session& session);
    // Stores this record as a new row of [QSO - Master - DXCC].
    void AddNewDXCC(Session& session);
    // Removes the QSO (key: its ID as text) with every row keyed by its ID and takes it out of
    // the books: the rows it held, and those of its counties and station from its moment on, are
    // made as posting the log without it gives them; or, with LeftToCaller, it only leaves the
    // books and the caller puts saved rows back; or, with PutBackAlready, the caller has given the
    // books their rows back as they were before the QSO, and they stay exactly so. A key that is
    // not in the log changes nothing.
    enum class BookRows { MadeAgain, LeftToCaller, PutBackAlready };
    void Delete(Session& session, const QString& key, qint64 countyId, ProgressReporter* progress, BookRows rows = BookRows::MadeAgain);
    // Removes every row outside the books that is keyed by the QSO's ID (its marks, problems,
    // contest data, cards, pending team posting), so a QSO later given the same ID inherits none.
    static void DeleteRowsKeyedBy(SqliteDatabase& db, qint64 qsoId);
    // Where a stored QSO reaches the books: its counties, its station, its operations and its
    // moment as posting in date order meets it (an empty state when it is not in the log).
    static QsoBookPosting::QsoState PostingStateOf(SqliteDatabase& db, qint64 qsoId);
    // The same of many QSOs, read together; a QSO not in the log has no entry.
    static QHash<qint64, QsoBookPosting::QsoState> PostingStatesOf(SqliteDatabase& db, const QList<qint64>& qsoIds);
    // The stored rows (StoredSelect) of many QSOs, read together; a QSO not in the log has none.
    static QHash<qint64, Stored> StoredRowsOf(SqliteDatabase& db, const QList<qint64>& qsoIds);
    // The IDs as a JSON array, bound for json_each.
    static QString JsonIds(const QList<qint64>& ids);

    // --- Queries into the session's QSO list (newest first unless said) ---
    // A band of "All" or empty adds no band condition; the mode is read whenever a band is.
    void GetToday(Session& session);
    void GetByCall(Session& session, const QString& call, const QString& band = {}, const QString& mode = {});
    void GetTopRecent(Session& session);
    void GetByCounty(Session& session, qint64 countyId, bool myCounty, const QString& band = {}, const QString& mode = {});
    void GetByState(Session& session, const QString& stateId, const QString& band = {}, const QString& mode = {});
    // Returns false when the user cancelled it on the progress panel (UserControl); the list
    // is then empty, and "no QSOs" is an empty list after true.
    bool GetFullLog(Session& session);
    void GetByDate(Session& session, const QDate& date, const QString& band = {}, const QString& mode = {});
    // Over 14,000 rows: tells the user, loads nothing and sets the session's over-limit flag.
    void GetByFromToDate(Session& session, const QDate& from, const QDate& to, const QString& band = {}, const QString& mode = {});
    void GetYearToDate(Session& session);
    void GetByLast90Days(Session& session, const QString& band = {}, const QString& mode = {});
    void GetRecent(Session& session, double days);
    // Into this record's own list (emptied first), which becomes the session's list; by call,
    // then newest first.
    void GetRecentCalls(Session& session, double days);
    void GetContestContacts(Session& session, int contestYear);

    // "HH:MM" of a stored time as TimeSql reads it; a text that stands for no time of day is
    // given back as it is.
    static QString TimeText(const QVariant& stored);
    // Seconds since midnight of a stored time as TimeSql reads it, -1 for none: times are ordered
    // by this, as their text puts "9:05" after "10:00".
    static int TimeSeconds(const QVariant& stored);

    // The row limit of the date-range selection.
    static constexpr int DateRangeLimit = 14000;

private:
    // Values checked and converted for [QSO - Master]; throws std::invalid_argument naming the
    // field that cannot be stored.
    struct StoredValues;
    StoredValues storedValues() const;
    // The value of one column of [QSO - Master] as stored; throws like storedValues.
    QVariant storedValue(StoredField field) const;

    ProgressReporter* m_userControl = nullptr;
    QString m_firstName;
    QString m_yl;
    QString m_qrp;
    QString m_bigRig;
    QString m_stateMine;
    QString m_countyMine;
    QString m_state;
    QString m_county;
    QString m_band;
    QString m_logCall;
    QDate m_logDate;
    QString m_frequency;
    QString m_mode;
    QString m_subMode;
    QString m_operationHis;
    QString m_operationMine;
    QString m_logTime;
    QString m_rstMine;
    QString m_rstHis;
    qint64 m_countyIdMine = 0;
    qint64 m_countyIdHis = 0;
    qint64 m_entityId = 0;
    qint64 m_callId = 0;
    qint64 m_qsoId = 0;

    QString m_checkpoint;
    // Invalid until Delete sets it; made only then, as every listed record is one of these.
    QDateTime m_lastDeleted;
    std::shared_ptr<::colQSO> m_ownList;
};
