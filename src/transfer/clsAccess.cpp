// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/clsAccess.h"

#include "core/SchemaNames.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "platform/DatabaseFileCheck.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteStatement.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "transfer/QsoGridSource.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

const QString kTitle = QStringLiteral("Export To Microsoft Access");

// Column, declared type. Widths are not enforced; reports and IDs are integers.
const QList<QPair<QString, QString>>& columns()
{
    // The order here is the order of the values: valuesOf and ListedRows::bind both fill the
    // INSERT by position from the second entry on. A column added, moved or dropped here needs the
    // same change in both, or values land under the wrong heading.
    static const QList<QPair<QString, QString>> list = {
        {QStringLiteral("Record Number"), QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")},
        {QStringLiteral("Date"), QStringLiteral("TEXT")},
        {QStringLiteral("Time"), QStringLiteral("TEXT")},
        {QStringLiteral("Call"), QStringLiteral("TEXT")},
        {QStringLiteral("First Name"), QStringLiteral("TEXT")},
        {QStringLiteral("His State"), QStringLiteral("TEXT")},
        {QStringLiteral("His County"), QStringLiteral("TEXT")},
        {QStringLiteral("My State"), QStringLiteral("TEXT")},
        {QStringLiteral("My County"), QStringLiteral("TEXT")},
        {QStringLiteral("His RST"), QStringLiteral("INTEGER")},
        {QStringLiteral("My RST"), QStringLiteral("INTEGER")},
        {QStringLiteral("Band"), QStringLiteral("TEXT")},
        {QStringLiteral("Frequency"), QStringLiteral("REAL")},
        {QStringLiteral("Mode"), QStringLiteral("TEXT")},
        {QStringLiteral("Sub Mode"), QStringLiteral("TEXT")},
        {QStringLiteral("Big Rig"), QStringLiteral("TEXT")},
        {QStringLiteral("YL"), QStringLiteral("TEXT")},
        {QStringLiteral("Operation His"), QStringLiteral("TEXT")},
        {QStringLiteral("Operation Mine"), QStringLiteral("TEXT")},
        {QStringLiteral("QSO ID"), QStringLiteral("INTEGER")},
    };
    return list;
}

// Ends the whole export, not just the row: the exception leaves the insert loop before the commit,
// and write turns its text into the result's error. The text shown is the untrimmed one, as the
// log holds it.
[[noreturn]] void refuse(const QString& qsoId, const QString& what, const QString& value)
{
    throw std::invalid_argument(QStringLiteral("QSO %1: %2 '%3' is not a number").arg(qsoId, what, value).toStdString());
}

// An empty text is NULL; "000123" is 123.
QVariant wholeNumber(const QString& text, const QString& qsoId, const QString& what)
{
    // Padding is dropped first, so " 59 " reads as 59 and a text of blanks alone counts as empty.
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    // The base is ten, so leading zeros do not make the number octal. The whole text has to be a
    // number: "5NN" or "59.5" is refused rather than cut short.
    const qint64 value = t.toLongLong(&ok);
    if (!ok)
        refuse(qsoId, what, text);
    return value;
}

// The same rules as wholeNumber, for a number with decimals. The unit is left alone, unlike in the
// ADIF export: "14336" goes in as 14336, not as 14.336.
QVariant realNumber(const QString& text, const QString& qsoId, const QString& what)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    bool ok = false;
    const double value = t.toDouble(&ok);
    if (!ok)
        refuse(qsoId, what, text);
    return value;
}

// An invalid date becomes NULL. The ISO form, such as 2024-03-09, makes the text column sort by
// date.
QVariant isoDate(const QDate& date)
{
    return date.isValid() ? QVariant(date.toString(Qt::ISODate)) : QVariant();
}

// "HH:MM" as "HH:MM:SS".
QVariant isoTime(const QString& text, const QString& qsoId)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // The usual "HH:MM" without the format parser, which costs more than the rest of a row.
    auto digit = [&](int i) { return t.at(i) >= QLatin1Char('0') && t.at(i) <= QLatin1Char('9') ? t.at(i).unicode() - '0' : -100; };
    // The size is tested first, so the fixed positions read below exist.
    if (t.size() == 5 && t.at(2) == QLatin1Char(':')) {
        // The -100 for a character that is no digit always pulls its pair below zero: "9x" gives
        // 90 - 100 = -10, and "x5" gives -1000 + 5 = -995. One range check therefore catches bad
        // characters as well as numbers too large.
        const int hours = digit(0) * 10 + digit(1), minutes = digit(3) * 10 + digit(4);
        if (hours >= 0 && hours < 24 && minutes >= 0 && minutes < 60)
            return t + QStringLiteral(":00");
    }
    // Reached by the rarer forms: "9:05" becomes "09:05:00", and "09:05:30" keeps its seconds. A
    // text such as "25:10" fails both patterns and stops the export.
    QTime time = QTime::fromString(t, QStringLiteral("H:mm"));
    if (!time.isValid())
        time = QTime::fromString(t, QStringLiteral("H:mm:ss"));
    if (!time.isValid())
        throw std::invalid_argument(QStringLiteral("QSO %1: Time '%2' is not a time").arg(qsoId, text).toStdString());
    return time.toString(QStringLiteral("HH:mm:ss"));
}

// Row values in column order (without "Record Number").
QVariantList valuesOf(const clsRecord& r)
{
    // Passed to each rule so that an error names the QSO it came from.
    const QString id = r.QSOID();
    // A braced list is evaluated from left to right, so with several bad values in one record the
    // leftmost column is the one reported.
    return {isoDate(r.LogDate()),
            isoTime(r.LogTime(), id),
            r.LogCall(),
            r.FirstName(),
            r.HisState(),
            r.HisCounty(),
            r.MyState(),
            r.MyCounty(),
            wholeNumber(r.HisRST(), id, QStringLiteral("His RST")),
            wholeNumber(r.MyRST(), id, QStringLiteral("My RST")),
            r.Band(),
            realNumber(r.Frequency(), id, QStringLiteral("Frequency")),
            r.Mode(),
            r.SubMode(),
            r.BigRig(),
            r.YL(),
            r.HisOperation(),
            r.MyOperation(),
            wholeNumber(id, id, QStringLiteral("QSO ID"))};
}

// What one rule makes of the texts of a QSO list, each text read once: the texts are numbered
// by the list, so a value is found by its text's number.
class TextValues
{
public:
    // Calls read only for a text number not met before, so read must depend on the text alone,
    // apart from its error message. The reference returned holds until the next new text, because
    // push_back may move the values.
    template <typename Read>
    const SqliteStatement::Value& of(const colQSO& list, quint32 number, Read read)
    {
        // Sized once, from the list's text count at first use. The list must gain no texts while
        // this object is in use, or a number could lie past the end.
        if (m_slots.empty())
            m_slots.assign(list.textCount(), 0);
        quint32& slot = m_slots[number];
        // The first text read gets slot 1 and lies at m_values[0], which leaves 0 free to mean
        // unread. If read throws, nothing is stored and the slot stays 0.
        if (slot == 0) {
            m_values.push_back(SqliteStatement::valueOf(read()));
            slot = quint32(m_values.size());
        }
        return m_values[slot - 1];
    }

private:
    std::vector<quint32> m_slots; // by text number: 0 for not read yet, else the value's place + 1
    std::vector<SqliteStatement::Value> m_values;
};

// The full log's rows as the table takes them. Each column's value is read once from each
// distinct text of the list by the column's rule (a bad number told with the first QSO that
// holds it, as reading record by record does) and bound as kept from then on: a row costs no
// record, no QVariant and no conversion. The plain texts read alike in every column.
class ListedRows
{
public:
    // Keeps a reference, so the list has to outlive this object and stay unchanged.
    explicit ListedRows(const colQSO& list) : m_list(list) {}

    void bind(SqliteStatement& insert, qint64 index)
    {
        using T = colQSO::Text;
        const colQSO::Row& row = m_list.row(int(index));
        // SQLite numbers its parameters from 1, hence the increment before each bind. The calls of
        // next below run in the order of columns() without "Record Number": the date is 1, the
        // band 11, the QSO ID 19.
        int column = 0;
        const auto next = [&](const SqliteStatement::Value& value) { insert.bindKept(++column, value); };
        // Called inside the rules only, so the ID's text is made when a text is first read and not
        // for each row.
        const auto qsoId = [&row] { return QString::number(row.qsoId); };
        const auto read = [&](TextValues& values, T which, auto rule) -> const SqliteStatement::Value& {
            return values.of(m_list, colQSO::textNumber(row, which), [&] { return rule(m_list.text(row, which)); });
        };
        // All plain columns share one store, since a text gives the same value in each. The number
        // and time columns have their own: "59" is a text in one column and an integer in another.
        const auto plain = [&](T which) -> const SqliteStatement::Value& {
            return read(m_texts, which, [](const QString& text) { return QVariant(text); });
        };
        const auto whole = [&](TextValues& values, T which, const QString& what) -> const SqliteStatement::Value& {
            return read(values, which, [&](const QString& text) { return wholeNumber(text, qsoId(), what); });
        };
        next(dayOf(row));
        next(read(m_times, T::LogTime, [&](const QString& text) { return isoTime(text, qsoId()); }));
        for (const T which : {T::LogCall, T::FirstName, T::State, T::County, T::StateMine, T::CountyMine})
            next(plain(which));
        next(whole(m_rstHis, T::RSTHis, QStringLiteral("His RST")));
        next(whole(m_rstMine, T::RSTMine, QStringLiteral("My RST")));
        next(plain(T::Band));
        next(read(m_frequencies, T::Frequency, [&](const QString& text) { return realNumber(text, qsoId(), QStringLiteral("Frequency")); }));
        // The sub mode goes with the full log too, so nothing of the QSO is left behind.
        for (const T which : {T::Mode, T::SubMode, T::BigRig, T::YL, T::OperationHis, T::OperationMine})
            next(plain(which));
        // The row already holds the ID as a number, so one value is overwritten for each row
        // instead of being looked up.
        m_id.integer = row.qsoId;
        next(m_id);
    }

private:
    const SqliteStatement::Value& dayOf(const colQSO::Row& row)
    {
        // Keyed by day, so the QSOs of one day share a single formatted date. References into an
        // unordered_map survive later insertions.
        auto [at, added] = m_days.try_emplace(row.day);
        if (added)
            at->second = SqliteStatement::valueOf(isoDate(colQSO::date(row)));
        return at->second;
    }

    const colQSO& m_list;
    TextValues m_texts, m_times, m_rstHis, m_rstMine, m_frequencies;
    std::unordered_map<qint32, SqliteStatement::Value> m_days;
    SqliteStatement::Value m_id{SqliteStatement::Value::Integer};
};

} // namespace

clsAccess::clsAccess(Session& session, ProgressReporter& progress) : m_session(session), m_progress(progress) {}

// Without a team mate the file is "A.sqlite" for call A. With team mate B, an existing "B &
// A.sqlite" is used first, else the name is "A & B.sqlite"; so two partners exporting to the same
// folder meet in one file, each with a table under their own call.
QString clsAccess::ExportDatabasePath(const QString& folder, const QString& call, const QString& teamMate)
{
    CheckExportFileCall(call, QStringLiteral("export database"));
    const QDir dir(folder);
    const QString mate = teamMate.trimmed();
    if (mate.isEmpty())
        return dir.filePath(call + QStringLiteral(".sqlite"));
    CheckExportFileCall(mate, QStringLiteral("export database"));
    const QString shared = dir.filePath(mate + QStringLiteral(" & ") + call + QStringLiteral(".sqlite"));
    if (QFileInfo::exists(shared))
        return shared;
    return dir.filePath(call + QStringLiteral(" & ") + mate + QStringLiteral(".sqlite"));
}

// Built from columns() on first use and kept for the life of the program. "Record Number" is
// included, although no export supplies a value for it.
const QStringList& clsAccess::ColumnNames()
{
    static const QStringList names = [] {
        QStringList n;
        for (const auto& [name, type] : columns())
            n << name;
        return n;
    }();
    return names;
}

int clsAccess::CreateCollection()
{
    // Without a grid the records are emptied, so rows of an earlier export cannot go out again.
    if (!m_logGrid) {
        m_records.Clear();
        return 0;
    }
    return m_records.FillFromGrid(*m_logGrid, false);
}

ExportResult clsAccess::ExportGrid()
{
    // Held until the method returns, and so through write as well. Both exports use the same flag,
    // so neither can start while the other runs on this object.
    const ExportBusy busy(m_exporting);
    if (!busy.acquired())
        return ExportRun::refusedWhileRunning(m_session, kTitle);
    try {
        CreateCollection();
    } catch (const std::exception& e) {
        ExportResult result;
        result.error = QStringLiteral("The grid could not be read for the export: ") + QString::fromUtf8(e.what());
        // write is not reached on this path, so a run is made here just to finish the result.
        ExportRun(m_session, m_progress, kTitle).finish(result);
        return result;
    }
    const qint64 count = m_records.Count();
    m_progress.setTask(QString::number(count) + QStringLiteral(" Records"));
    m_progress.setTaskCaption(QStringLiteral("Writing Table:"));
    m_progress.setCountCaption(QStringLiteral("Processing Record:"));
    // Rows are fetched by index while write runs, so m_records must not change before it returns.
    return write(count, [this](SqliteStatement& insert, qint64 i) { insert.bindAll(valuesOf(m_records.Item(int(i)))); });
}

ExportResult clsAccess::ExportFullLog(const colQSO& qsos)
{
    const ExportBusy busy(m_exporting);
    if (!busy.acquired())
        return ExportRun::refusedWhileRunning(m_session, kTitle);
    // Made anew for each export, because its stores are indexed by this list's text numbers.
    ListedRows listed(qsos);
    return write(qsos.Count(), [&listed](SqliteStatement& insert, qint64 i) { listed.bind(insert, i); });
}

// Replaces the current call's table with the given number of rows, in one transaction. The two
// exports differ only in bindRow, which must set every parameter for the row index it gets,
// counted from 0.
ExportResult clsAccess::write(qint64 rows, const RowBinder& bindRow)
{
    ExportRun run(m_session, m_progress, kTitle);
    run.begin(rows);
    m_progress.StartTimer();
    m_progress.yieldIfDue();

    ExportResult result;
    const QString call = m_session.currentCall();
    const QString table = QStringLiteral("Log - ") + call;
    bool created = false;
    try {
        // Worked out inside the try block, so a call that is refused as a file name ends as an
        // error result like any other failure.
        m_exportDatabase = ExportDatabasePath(m_session.dataFolder(), call, m_session.teamMateCall());
        result.path = m_exportDatabase;
        const bool exists = QFileInfo::exists(m_exportDatabase);
        if (exists) {
            // An existing file is checked before it is opened for writing; a non-empty answer is
            // the reason shown to the user.
            const QString problem = DatabaseFileCheck::problemOf(m_exportDatabase);
            if (!problem.isEmpty())
                throw std::runtime_error(problem.toStdString());
        }
        const QString quoted = SchemaNames::QuoteTableName(table);
        SqliteDatabase db(m_exportDatabase, exists ? SqliteDatabase::Mode::ReadWrite : SqliteDatabase::Mode::ReadWriteCreate);
        // Set only once the database is open, and only for a file that was not there before, so
        // the removal at the end cannot hit an older file. The database is local to the try block
        // and is closed by then.
        created = !exists;

        QStringList definitions, names, marks;
        for (const auto& [name, type] : columns()) {
            definitions << SchemaNames::QuoteColumnName(name) + QLatin1Char(' ') + type;
            // Left out of the INSERT so that SQLite numbers the rows itself.
            if (name != QLatin1String("Record Number")) {
                names << SchemaNames::QuoteColumnName(name);
                marks << QStringLiteral("?");
            }
        }
        // The drop belongs to the transaction too, as SQLite can roll back table changes: until
        // the commit, the old table can still be restored. Tables of other calls in the file are
        // not touched.
        Transaction tx(db);
        db.exec(QStringLiteral("DROP TABLE IF EXISTS ") + quoted);
        db.exec(QStringLiteral("CREATE TABLE ") + quoted + QStringLiteral(" (") + definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO ") + quoted + QStringLiteral(" (") + names.join(QStringLiteral(", "))
                                            + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'));
        for (qint64 i = 0; i < rows; ++i) {
            if (m_beforeRow)
                m_beforeRow(i);
            // SQLite takes no new bindings on a statement that has run until it is reset. A reset
            // keeps the old bindings, so a parameter that bindRow skipped would repeat the
            // previous row's value.
            insert.reset();
            bindRow(insert, i);
            insert.run();
            run.step(i + 1);
        }
        tx.commit();
        run.end(rows);
        // Reached only after the commit; until then the result counts as not completed.
        result.completed = true;
        result.records = rows;
    } catch (const ExportRun::Cancelled&) {
        // Caught apart from other exceptions, so the result can tell a cancelled export from a
        // failed one.
        result.cancelled = true;
        result.error = QStringLiteral("The export was cancelled; the table '%1' of %2 is as it was before it.").arg(table, m_exportDatabase);
    } catch (const std::exception& e) {
        result.error = QStringLiteral("The export to %1 failed; the table '%2' is as it was before it:\n%3")
                           .arg(m_exportDatabase, table, QString::fromUtf8(e.what()));
    }
    // A file made for an export that failed holds nothing: take it away again.
    if (!result.completed && created)
        QFile::remove(m_exportDatabase);
    // Success, cancellation and failure all pass through here, after any removal of the file.
    run.finish(result);
    return result;
}
