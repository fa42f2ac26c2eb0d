// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/clsErrorsImport.h"
#include "transfer/StagedTexts.h"

#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsCheckValue.h"
#include "platform/Clock.h"
#include "platform/SqliteDatabase.h"

#include <QDate>
#include <QTime>

namespace {

// Turns the values of an imported row into the values to store and records what is wrong with
// them. The caller sets QSOID, ProblemSource and the call, state and county texts first, because
// problem rows are built from them. CheckData picks a check by field type; a check that finds a
// problem calls AddImportProblem, which writes the row and raises the counter boxOf names.
// Verdicts on modes, bands, frequencies and good reports are kept until resetCounters, yet a
// repeated bad value is recorded again. UndoErrorCount takes one QSO ID's rows and counts back
// out.
bool is(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Shared by CheckDate and DateStored, so both give the same text for a bad date.
const QString kBadDate = QStringLiteral("3000-01-01");

} // namespace

clsErrorsImport::clsErrorsImport(Session& session) : m_session(session) {}

// Types match in full but without regard to case. Count is the answer for a type without a counter
// and also the size of the counter array, so callers must test for it before using the result as
// an index.
ImportCounters::Box clsErrorsImport::boxOf(const QString& t)
{
    if (is(t, "New Call")) return ImportCounters::NewCalls;
    if (is(t, "Bad His County")) return ImportCounters::HisCounties;
    if (is(t, "Bad My County")) return ImportCounters::MyCounties;
    if (is(t, "Bad Date")) return ImportCounters::Dates;
    if (is(t, "Bad Time")) return ImportCounters::Times;
    if (is(t, "Bad His RST")) return ImportCounters::HisRst;
    if (is(t, "Bad My RST")) return ImportCounters::MyRst;
    if (is(t, "Bad Frequency")) return ImportCounters::Frequencies;
    if (is(t, "Bad Band")) return ImportCounters::Bands;
    if (is(t, "Bad Mode")) return ImportCounters::Modes;
    return ImportCounters::Count;
}

// The box must not be Count, which lies one past the last counter. The callback is optional, and
// calling an empty std::function would throw.
void clsErrorsImport::raise(ImportCounters::Box box)
{
    ++m_counters[box];
    if (m_changed)
        m_changed(m_counters);
}

void clsErrorsImport::AddImportProblem(const QString& type, const QString& data)
{
    SqliteDatabase& db = m_session.logDb();
    // The statement belongs to one database, so it is prepared again when the session's log is
    // another one than last time. The old statement is let go before the new one is prepared.
    if (!m_problemInsert || m_problemDb != &db) {
        m_problemInsert.reset();
        m_problemInsert.emplace(
            db.prepare(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES (?, ?, ?, ?)")));
        m_problemDb = &db;
    }
    SqliteStatement& insert = *m_problemInsert;
    insert.bindInteger(1, QSOID);
    insert.bindText(2, type);
    // Empty data is stored as a single space.
    insert.bindText(3, data.isEmpty() ? QStringLiteral(" ") : data);
    insert.bind(4, ProblemSource);
    insert.run();
    // Counted only after the insert has run, so an exception from it leaves the counters and the
    // set of QSO IDs as they were.
    ++m_written;
    // Lets UndoErrorCount skip the database for a QSO ID without problems.
    m_problemQsos.insert(QSOID);
    const ImportCounters::Box box = boxOf(type);
    if (box != ImportCounters::Count)
        raise(box);
}

// Uses the same types as CheckRST, so both kinds of report problem raise the same two counters.
void clsErrorsImport::ReportModeMismatch(bool his, const QString& mode, const QString& report)
{
    AddImportProblem(his ? QStringLiteral("Bad His RST") : QStringLiteral("Bad My RST"), mode + QLatin1Char(' ') + report);
}

QString clsErrorsImport::CheckTime(const QString& text)
{
    // "HH:MM" as staged is its own result; anything else is read the long way.
    if (IsStagedTime(text))
        return text;
    // A single-digit hour is accepted and seconds are dropped: "7:05" and "7:05:59" both become
    // "07:05".
    QTime time = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
    if (!time.isValid())
        time = QTime::fromString(text.trimmed(), QStringLiteral("H:mm:ss"));
    if (time.isValid())
        return time.toString(QStringLiteral("HH:mm"));
    AddImportProblem(QStringLiteral("Bad Time"), text);
    return QStringLiteral("00:00");
}

// The text is judged against today's date in UTC. DateStored makes the same call and must change
// together with this one, or the two would disagree on the stored date.
QString clsErrorsImport::CheckDate(const QString& text)
{
    if (const std::optional<QString> date = GoodStagedDate(text, m_session.clock().nowUtc().date()))
        return *date;
    AddImportProblem(QStringLiteral("Bad Date"), text);
    return kBadDate;
}

QString clsErrorsImport::DateStored(const QString& text) const
{
    return GoodStagedDate(text, m_session.clock().nowUtc().date()).value_or(kBadDate);
}

// The ID comes back unchanged either way: 99999 passes silently, 100000 is noted as a new call
// under LogCall.
qint64 clsErrorsImport::CheckCallID(qint64 id)
{
    if (id >= 100000)
        AddImportProblem(QStringLiteral("New Call"), LogCall);
    return id;
}

// Only 9999 counts as bad, and it is also what gets stored. The problem shows HisState and
// HisCounty, so they must belong to this row.
qint64 clsErrorsImport::CheckHisCountyID(qint64 id)
{
    if (id != 9999)
        return id;
    AddImportProblem(QStringLiteral("Bad His County"), HisState + QLatin1Char(' ') + HisCounty);
    return 9999;
}

qint64 clsErrorsImport::CheckMyCountyID(qint64 id)
{
    if (id != 9999)
        return id;
    // With neither state nor county the trimmed text is empty, and AddImportProblem then stores
    // its single space.
    AddImportProblem(QStringLiteral("Bad My County"), (MyState + QLatin1Char(' ') + MyCounty).trimmed());
    return 9999;
}

QString clsErrorsImport::CheckBand(const QString& text)
{
    // An import holds few distinct bands: each is judged once.
    const auto known = m_bands.constFind(text);
    // A band already judged bad still gets a problem for this row; only the parsing is saved.
    if (known != m_bands.constEnd()) {
        if (known->bad)
            AddImportProblem(QStringLiteral("Bad Band"), known->band);
        return known->bad ? QStringLiteral("0") : known->band;
    }
    // "20m" loses its unit and is stored as "20", " 70cm " becomes "70CM", while "23cm" and "6mm"
    // keep their units, fail the number test and are stored as "0".
    QString band = text.trimmed();
    // A band in millimetres keeps its unit and is none of the log's bands, as one in centimetres.
    const bool metres = !band.contains(QLatin1String("CM"), Qt::CaseInsensitive) && !band.endsWith(QLatin1String("MM"), Qt::CaseInsensitive);
    if (metres && band.contains(QLatin1Char('M'), Qt::CaseInsensitive))
        band.remove(QLatin1Char('M'), Qt::CaseInsensitive);
    bool number = false;
    band.toDouble(&number);
    // Stored as the entry screens store it, in capitals without padding, so every comparison
    // of bands finds it.
    if (is(band, "70CM") || number) {
        m_bands.insert(text, {band.toUpper(), false});
        return band.toUpper();
    }
    // Kept under the text as read but with the trimmed band, so later problems show the same data
    // as this first one.
    m_bands.insert(text, {band, true});
    AddImportProblem(QStringLiteral("Bad Band"), band);
    return QStringLiteral("0");
}

// A bad mode is noted but returned as it was read, not replaced by a default. The text is not
// trimmed before the lookup, and an empty one is bad without a query. The answer is kept, so a
// mode added to [Modes] during the import is not noticed until resetCounters.
QString clsErrorsImport::CheckMode(const QString& text)
{
    auto it = m_knownModes.constFind(text);
    if (it == m_knownModes.constEnd())
        it = m_knownModes.insert(
            text, !text.isEmpty()
                      && !m_session.logDb().scalar(QStringLiteral("SELECT 1 FROM [Modes] WHERE [Mode] = ? COLLATE NOCASE"), {text}).isNull());
    if (!it.value())
        AddImportProblem(QStringLiteral("Bad Mode"), text);
    return text;
}

QString clsErrorsImport::CheckFrequency(const QString& text)
{
    const auto known = m_frequencies.constFind(text);
    // A text kept as bad holds no value, so it goes through the whole check again and its problem
    // is recorded for this row too.
    if (known != m_frequencies.constEnd() && known.value())
        return *known.value();
    QString frequency = text.trimmed();
    if (!frequency.isEmpty() && clsCheckValue(m_session).Frequency(frequency, false)) {
        m_frequencies.insert(text, frequency);
        return frequency;
    }
    m_frequencies.insert(text, std::nullopt);
    AddImportProblem(QStringLiteral("Bad Frequency"), frequency);
    return QStringLiteral("0");
}

int clsErrorsImport::CheckRST(const QString& value, bool his)
{
    // Only good reports are kept here; a bad one is judged and recorded anew each time.
    const auto known = m_reports.constFind(value);
    if (known != m_reports.constEnd())
        return known.value();
    const QString type = his ? QStringLiteral("Bad His RST") : QStringLiteral("Bad My RST");
    const QString text = value.trimmed();
    bool number = false;
    text.toDouble(&number);
    if (!text.isEmpty() && !text.contains(QLatin1Char('-')) && number) {
        QString mode;
        QString report = text;
        // The mode passed is empty, so the row's own mode plays no part in this check. A result of
        // 0 means the report was refused.
        const long rst = ValidateRST(report, mode);
        if (rst != 0) {
            m_reports.insert(value, int(rst));
            return int(rst);
        }
        AddImportProblem(type, QStringLiteral("0"));
        return 0;
    }
    AddImportProblem(type, text);
    return 0;
}

// "Y" is stored as "M", and anything unknown or empty becomes "U" without a problem being
// recorded.
QString clsErrorsImport::CheckOperation(const QString& text)
{
    const QString op = text.trimmed();
    if (is(op, "M") || is(op, "Y"))
        return QStringLiteral("M");
    if (is(op, "F"))
        return QStringLiteral("F");
    if (is(op, "P"))
        return QStringLiteral("P");
    return QStringLiteral("U");
}

// Field types match without regard to case, and an unknown one gives an invalid QVariant. ID
// values that are not numbers turn into 0, which the ID checks let through. The sub mode passes
// unchecked.
QVariant clsErrorsImport::CheckData(const QVariant& value, const QString& t)
{
    const QString text = value.toString();
    if (is(t, "Time"))
        return CheckTime(text);
    if (is(t, "Date"))
        return CheckDate(text);
    if (is(t, "Call ID"))
        return CheckCallID(value.toLongLong());
    if (is(t, "His County ID"))
        return CheckHisCountyID(value.toLongLong());
    if (is(t, "My County ID"))
        return CheckMyCountyID(value.toLongLong());
    if (is(t, "Band"))
        return CheckBand(text);
    if (is(t, "Mode"))
        return CheckMode(text);
    if (is(t, "Sub Mode"))
        return value;
    if (is(t, "Frequency"))
        return CheckFrequency(text);
    if (is(t, "My RST"))
        return CheckRST(text, false);
    if (is(t, "His RST"))
        return CheckRST(text, true);
    if (is(t, "Operation - Mine") || is(t, "Operation - His"))
        return CheckOperation(text);
    return {};
}

void clsErrorsImport::UndoErrorCount(qint64 qsoId)
{
    // Removing the ID also means a second call for the same row does nothing.
    if (!m_problemQsos.remove(qsoId))
        return;
    SqliteDatabase& db = m_session.logDb();
    // The types must be read before the rows are deleted, since they tell which counters to lower.
    // ProblemsWritten is not lowered.
    RecordSet rs = db.query(QStringLiteral("SELECT [Problem Type] FROM [QSO - Problems] WHERE [QSO ID] = ?"), {qsoId});
    bool changed = false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const ImportCounters::Box box = boxOf(rs.text(QStringLiteral("Problem Type")));
        // The second test keeps a counter from dropping below 0.
        if (box != ImportCounters::Count && m_counters[box] > 0) {
            --m_counters[box];
            changed = true;
        }
    }
    db.exec(QStringLiteral("DELETE FROM [QSO - Problems] WHERE [QSO ID] = ?"), {qsoId});
    // One call after the loop, however many counters were lowered.
    if (changed && m_changed)
        m_changed(m_counters);
}
