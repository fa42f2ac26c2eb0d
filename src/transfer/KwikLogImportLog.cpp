// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogImport.h"
#include "transfer/ImportedLog.h"
#include "transfer/KwikLogFields.h"
#include "transfer/KwikLogImportRow.h"
#include "transfer/StagedTexts.h"

#include "core/FieldValidation.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/ColumnPool.h"
#include "platform/HugePageHeap.h"
#include "platform/ProgressReporter.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"

#include <QDate>
#include <QMap>
#include "platform/DurableSaveFile.h"
#include <QSet>
#include <QTime>
#include <algorithm>
#include <array>
#include <functional>
#include <stdexcept>

namespace {

// Report files end their lines with CR LF, and this text serves for lines put together outside
// ReportFile.
const QString kCrLf = QStringLiteral("\r\n");
// What the new log stores for a contact whose date cannot be read. It is a real ISO date, so Step
// 13 can still add days to it, and as ISO text it sorts after the dates of ordinary contacts.
const QString kBadDate = QStringLiteral("3000-01-01");

// Compares case aside but trims nothing, so callers that accept surrounding blanks trim the text
// first.
bool is(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

// A fixed-width field added to a line being built: padded with blanks or cut to the width.
void addField(QString& line, QStringView text, int width)
{
    const qsizetype kept = qMin<qsizetype>(text.size(), width);
    line += text.first(kept);
    // A text that fills or exceeds the width leaves nothing to add. "K1AB" in a field of 8 is
    // followed by four blanks.
    line.resize(line.size() + (width - kept), QLatin1Char(' '));
}

} // namespace

// A report file written as its lines come: UTF-8, CR LF, in place of the old one only once whole.
class KwikLogImport::ReportFile
{
public:
    // Throws when the file cannot be opened, so an object that exists has a file to write to.
    // addErrorLine relies on that exception to fall back to the spool.
    explicit ReportFile(const QString& path) : m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            fail();
    }
    ReportFile& operator<<(const QString& line)
    {
        m_buffer += line.toUtf8();
        m_buffer += "\r\n";
        // Lines gather until the buffer holds 64 KB (65536 bytes), so a report of many short lines
        // does not cost one write for each of them.
        if (m_buffer.size() >= 1 << 16)
            write();
        return *this;
    }
    // Lines already in UTF-8, each ending in CR LF.
    void appendLines(const QByteArray& lines)
    {
        // Lines still in the buffer were added earlier and must reach the file before this block,
        // or the report would be out of order.
        write();
        m_file.write(lines);
    }
    void commit()
    {
        // The last lines are normally still in the buffer, so they go out before the file is put
        // in place. A report destroyed without reaching this call leaves the old file as it was.
        write();
        if (!m_file.commit())
            fail();
    }

private:
    void write()
    {
        m_file.write(m_buffer);
        m_buffer.clear();
    }
    [[noreturn]] void fail()
    {
        throw std::runtime_error(QStringLiteral("%1 cannot be written: %2").arg(m_file.fileName(), m_file.errorString()).toStdString());
    }
    DurableSaveFile m_file;
    QByteArray m_buffer;
};

namespace {

const QString kAddProblem =
    QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES (?, ?, ?, ?)");

// Step 12's problems go in this many at a time: one statement's work for a batch, not for each.
constexpr int kProblemBatch = 64;

// Builds one INSERT of 64 rows with 256 parameters. The row at place n, counted from 0, takes
// parameters 4n+1 to 4n+4 in the order ID, type, data and source, and flushProblems binds them in
// that same order.
QString addProblemsSql()
{
    QString sql = QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES ");
    for (int i = 0; i < kProblemBatch; ++i)
        sql += i ? QStringLiteral(", (?, ?, ?, ?)") : QStringLiteral("(?, ?, ?, ?)");
    return sql;
}

// The modes taken without a problem, compared case aside. A mode outside this list is still stored
// as it was staged, with a problem beside it.
const char* const kModes[] = {"CW", "AM", "FM", "SSB", "PSK31", "PSK63", "Packet", "RTTY"};

} // namespace

// The point decides the unit. "14.336" is taken as it stands, while "14336" and "14,336" both
// become 14336 and are divided by 1000 to give 14.336. A text with both marks, such as "1,234.5",
// loses its commas and is not divided.
std::optional<double> KwikLogImport::KwikLogFrequency(const QString& text)
{
    QString f = text.trimmed();
    // A number as the KwikLog files write one: digits with a point, or thousands with commas.
    QString plain = f;
    // Commas are taken out of a copy for the number test alone. The text itself keeps them until
    // the presence of a point has been looked at.
    plain.remove(QLatin1Char(','));
    if (f.isEmpty() || !IsKwikLogNumber(plain))
        return std::nullopt;
    f.remove(QLatin1Char('-'));
    f.remove(QLatin1Char('+'));
    bool ok = false;
    double value = 0;
    if (f.contains(QLatin1Char('.'))) {
        f.remove(QLatin1Char(','));
        value = f.toDouble(&ok);
    } else {
        // Kilohertz, or megahertz with a decimal comma: "3,885" is 3885 kHz.
        f.remove(QLatin1Char(','));
        // A failed conversion gives 0 here, which is still 0 after the division, so the flag and
        // not the value tells failure from a real zero.
        value = f.toDouble(&ok) / 1000.0;
    }
    if (!ok)
        return std::nullopt;
    return value;
}

// The way in for a problem whose texts are not at hand. It makes them anew on each call, which is
// why Step 12 makes the texts of a repeated problem once and hands them to addProblem itself.
void KwikLogImport::AddQSOProblem(const Staged& row, const QString& type, const QString& data)
{
    addProblem(row, makeProblemText(type, data));
}

KwikLogImport::ProblemText KwikLogImport::makeProblemText(const QString& type, const QString& data)
{
    ProblemText p{type, data, type.toUtf8(), data.toUtf8(), {}, {}};
    // The pooled handles are needed just for the sorted error file made from memory. Without
    // m_keepStored they stay empty and nothing may read them.
    if (m_keepStored) {
        p.keptType = m_keptTexts.add(type);
        p.keptData = m_keptTexts.add(data);
    }
    return p;
}

const KwikLogImport::SourceText& KwikLogImport::sourceOf(const QString& source)
{
    // The key is the address of the text, not its content, which spares hashing the name for each
    // problem. This holds while the staged texts stay where they are, so Step 12 empties the table
    // when it begins and when it ends.
    auto it = m_sources.constFind(&source);
    if (it == m_sources.constEnd())
        it = m_sources.insert(&source, {source.toUtf8(), m_keepStored ? m_keptTexts.add(source) : KwikLogStagedText()});
    // The reference points into the hash, so the caller must be done with it before another source
    // is inserted.
    return it.value();
}

// Records one problem in up to three places, in the same order in each: a line for the error file,
// a row of [QSO - Problems] and, in a run that keeps them, an entry for the sorted error file.
// During Step 12 the table row waits in a batch; at other times it is inserted at once.
void KwikLogImport::addProblem(const Staged& row, const ProblemText& problem)
{
    const QString& type = problem.type;
    const QString& data = problem.data;
    // Kept on disk as they come: a large log has a problem for most of its QSOs.
    if (!m_errorLinesBegun)
        addErrorLine(QStringLiteral("Problem Type      Problem           Source            His County             Date             "));
    // This has to stay a reference to the staged text itself. A local copy would have an address
    // of its own, and sourceOf would then miss its entry.
    const QString& source = !row.award.toString().isEmpty() ? row.award.toString() : row.qsoFile.toString();
    // Built in one text: a large log has a line for most of its QSOs.
    const QLatin1StringView between("' '");
    QString line;
    // The fixed widths add up to 101 and five separators of 3 characters to 15, so 116 are
    // reserved. The longest line, one with a date, takes 114 and never makes the text grow.
    line.reserve(15 + 30 + 15 + 30 + 11 + 5 * between.size());
    addField(line, type, 15);
    line += between;
    addField(line, data, 30);
    line += between;
    addField(line, source, 15);
    line += between;
    const QString& state = row.hisState.toString();
    const QString& county = row.hisCounty.toString();
    // State and county share one field of 30. "TX" and a blank leave 27 for the county, and a
    // state of 29 leaves 0. From 30 on the county's width would be negative, so the state is cut
    // and the county dropped.
    if (state.size() >= 30) {
        addField(line, state, 30);
    } else {
        line += state;
        line += QLatin1Char(' ');
        addField(line, county, 30 - state.size() - 1);
    }
    // Only a row without a book gets the date column and its closing quote, so the lines of book
    // rows end after the county.
    if (row.award.toString().isEmpty()) {
        line += between;
        addField(line, row.logDate.toString(), 11);
        line += QLatin1Char('\'');
    }
    addErrorLine(line);
    // While Step 12 runs, the source of each staged text is made once: a source is one of a few
    // books or QSO files.
    std::optional<SourceText> own;
    // m_addProblem is set exactly while Step 12 runs and doubles as the sign that the source table
    // may be used. Otherwise the source is made for this call alone and held in own until the
    // insert is done.
    const SourceText& from = m_addProblem ? sourceOf(source) : own.emplace(SourceText{source.toUtf8(), m_keepStored ? m_keptTexts.add(source) : KwikLogStagedText()});
    if (m_addProblem) {
        // The texts are shared, not copied, while they wait.
        m_pendingProblems.push_back({row.qsoId, problem.typeUtf8, problem.dataUtf8, from.utf8});
        // flushProblems uses the batch statement for exactly 64 problems, so the list is emptied
        // the moment it gets there.
        if (m_pendingProblems.size() >= size_t(kProblemBatch))
            flushProblems();
    } else {
        SqliteStatement insert = m_session.logDb().prepare(kAddProblem);
        insert.bindInteger(1, row.qsoId);
        insert.bindUtf8(2, problem.typeUtf8);
        insert.bindUtf8(3, problem.dataUtf8);
        insert.bindUtf8(4, from.utf8);
        insert.run();
    }
    // Kept in the order in which the rows are stored, so the sorted error file made from memory
    // lists ties as one read back by rowid would.
    if (m_keepStored)
        m_keptProblems.push_back({row.qsoId, problem.keptType, problem.keptData, from.kept});
}

// A full list goes in through the batch statement and a shorter one row by row. With 130 problems,
// two batches of 64 go in as they fill and the last 2 are inserted singly when Step 12 ends.
void KwikLogImport::flushProblems()
{
    const bool whole = m_addProblems && m_pendingProblems.size() == size_t(kProblemBatch);
    int at = 0;
    for (const PendingProblem& p : m_pendingProblems) {
        SqliteStatement& insert = whole ? *m_addProblems : *m_addProblem;
        // For a batch the parameter number runs on from 1 to 256 over all its rows. The single
        // statement has four parameters, so the numbering starts again for each problem.
        if (!whole)
            at = 0;
        insert.bindInteger(++at, p.qsoId);
        insert.bindUtf8(++at, p.type);
        insert.bindUtf8(++at, p.data);
        insert.bindUtf8(++at, p.source);
        if (!whole)
            insert.run();
    }
    if (whole)
        m_addProblems->run();
    // Emptied after the statements have run, since the texts are bound where they stand and must
    // live until then.
    m_pendingProblems.clear();
}

namespace {

// None has to stay last: it marks an unknown name, and its number is also the size of Step 12's
// array of checked tables. A new field goes before it.
enum class Field { Award, HisCountyId, MyCountyId, CallId, Call, Time, Date, Mode, SubMode, Frequency, MyRst, HisRst, OperationMine,
                   OperationHis, Band, None };
const std::pair<const char*, Field> kFields[] = {
    {"Award", Field::Award},         {"His County ID", Field::HisCountyId}, {"My County ID", Field::MyCountyId},
    {"Call ID", Field::CallId},      {"Call", Field::Call},                 {"Time", Field::Time},
    {"Date", Field::Date},           {"Mode", Field::Mode},                 {"Sub Mode", Field::SubMode},
    {"Frequency", Field::Frequency}, {"My RST", Field::MyRst},              {"His RST", Field::HisRst},
    {"Operation - Mine", Field::OperationMine}, {"Operation - His", Field::OperationHis}, {"Band", Field::Band},
};

Field fieldOf(const QString& name)
{
    for (const auto& [text, field] : kFields)
        if (is(name, text))
            return field;
    // An unknown name is no error. checkField answers None with an empty value and reports
    // nothing.
    return Field::None;
}

} // namespace

// Checks one column by its name. This is more than a lookup: a bad value also adds an error line
// and a problem row, and may raise a counter, so asking twice reports twice.
QVariant KwikLogImport::CheckTempQSORecord(const Staged& r, const QString& name)
{
    return checkField(r, int(fieldOf(name)));
}

// Gives the value to store and reports what is wrong with it. The book and the IDs are judged here
// because they depend on several parts of the row; fields that rest on one staged text go through
// checkText. A bad ID is still returned as it is, so the QSO is stored and the problem merely
// stands beside it.
QVariant KwikLogImport::checkField(const Staged& r, int which)
{
    const Field field = Field(which);
    auto problem = [&](const char* type, const QString& data, std::optional<Counters::Box> box = std::nullopt) {
        AddQSOProblem(r, QLatin1String(type), data);
        if (box)
            raise(*box);
    };
    if (field == Field::Award) {
        if (r.award.toString().isEmpty())
            return QString();
        problem("Book QSO", QStringLiteral("No QSO Record"), Counters::BookQsos);
        return r.award.toVariant();
    }
    if (field == Field::HisCountyId) {
        // 9999 is reported as a bad county unless the state is TC. In both cases the number itself
        // is what the log stores.
        if (!is(r.hisState.toString(), "TC") && r.hisId == 9999)
            problem("Bad His County", (r.hisState.toString() + QLatin1Char(' ') + r.hisCounty.toString()).trimmed(), Counters::HisCounties);
        return r.hisId;
    }
    if (field == Field::MyCountyId) {
        if (r.myId == 9999)
            problem("Bad My County", r.myState.isNull() ? QString() : (r.myState.toString() + QLatin1Char(' ') + r.myCounty.toString()).trimmed(),
                    Counters::MyCounties);
        return r.myId;
    }
    if (field == Field::CallId) {
        // No counter is raised here, unlike for the counties. CreateQSOMaster does not set
        // NewCalls back to 0 either, so the box keeps what it held before the step.
        if (r.callId >= 99999)
            problem("New Call", r.call.toString());
        return r.callId;
    }
    // Sub Mode has no staged text to be checked from but still takes this path for its null value.
    // The result of checkText is a temporary that reportChecked returns by reference, so its value
    // is copied out within the same expression.
    if (checkedFrom(r, which) || field == Field::SubMode)
        return reportChecked(r, checkText(r, which)).value;
    return {};
}

// Judges a field without reporting anything, so that Step 12 can remember the answer and use it
// for each row with the same text. The answer must therefore depend on that one text and never on
// another part of the row, or a remembered result would be wrong for the next row.
KwikLogImport::CheckedText KwikLogImport::checkText(const Staged& r, int which) const
{
    const Field field = Field(which);
    CheckedText c;
    auto problem = [&c](const char* type, const QString& data, std::optional<Counters::Box> box = std::nullopt) {
        c.problem = type;
        c.data = data;
        c.box = box ? int(*box) : -1;
    };
    const auto done = [&c](const QVariant& value) {
        c.value = value;
        return c;
    };
    if (field == Field::Call) {
        // A blank call is stored as a single blank, not as an empty text, and is reported with no
        // data.
        if (r.call.toString().trimmed().isEmpty()) {
            problem("New Call", QString());
            return done(QStringLiteral(" "));
        }
        return done(r.call.toVariant());
    }
    if (field == Field::Time) {
        const QString staged = r.logTime.toString();
        // A time already in the expected form just gets its seconds. Others are trimmed and
        // parsed, so " 14:05 " gives "14:05:00", and what still fails is stored as midnight with a
        // problem.
        if (IsStagedTime(staged))
            return done(QString(staged + QStringLiteral(":00")));
        const QTime t = QTime::fromString(staged.trimmed(), QStringLiteral("HH:mm"));
        if (t.isValid())
            return done(t.toString(QStringLiteral("HH:mm:00")));
        problem("Bad Time", r.logTime.toString(), Counters::Times);
        return done(QStringLiteral("00:00:00"));
    }
    if (field == Field::Date) {
        // The current UTC day goes into the check, so it is part of what decides whether a date is
        // good. A bad date is reported without a counter, and Step 12 leaves the Dates box as it
        // was.
        if (const std::optional<QString> date = GoodStagedDate(r.logDate.toString(), m_session.clock().nowUtc().date()))
            return done(*date);
        problem("Bad Date", r.logDate.toString());
        return done(kBadDate);
    }
    if (field == Field::Mode) {
        const QString mode = r.mode.toString();
        if (mode.isEmpty()) {
            problem("Bad Mode", QString());
            return done(QString());
        }
        // An unknown mode is kept as written, so the user finds the original text in the log as
        // well as in the problem.
        if (std::none_of(std::begin(kModes), std::end(kModes), [&](const char* m) { return is(mode, m); }))
            problem("Bad Mode", mode);
        return done(mode);
    }
    if (field == Field::SubMode)
        return done(QVariant());
    if (field == Field::Frequency) {
        // A missing frequency and one that is no number end alike: 0.0 is stored and the staged
        // text goes into the problem.
        const std::optional<double> f = r.frequency.isNull() ? std::nullopt : KwikLogFrequency(r.frequency.toString());
        if (!f) {
            problem("Bad Frequency", r.frequency.toString(), Counters::Frequencies);
            return done(0.0);
        }
        return done(*f);
    }
    if (field == Field::MyRst || field == Field::HisRst) {
        const bool his = field == Field::HisRst;
        const char* type = his ? "Bad His RST" : "Bad My RST";
        const QString text = (his ? r.hisRst : r.myRst).toString();
        // A blank, a minus sign or a text that is no number is turned away before ValidateRST sees
        // it. This case raises the counter of its side and quotes the staged text.
        if (text.trimmed().isEmpty() || text.contains(QLatin1Char('-')) || !IsKwikLogNumber(text.trimmed())) {
            problem(type, text, his ? Counters::HisRst : Counters::MyRst);
            return done(0);
        }
        QString report = text;
        // The mode handed over is empty, not the row's own. That keeps the result the same for
        // each row with this report text, as the remembered answers require.
        QString mode;
        const long rst = ValidateRST(report, mode);
        if (rst == 0) {
            problem(type, QStringLiteral("0"));
            return done(0);
        }
        return done(qint64(rst));
    }
    if (field == Field::OperationMine)
        return done(is(r.youMobile.toString().trimmed(), "Y") ? QStringLiteral("M") : QStringLiteral("F"));
    // His side counts as mobile for "Y" and also for "M", while mine takes "Y" alone. Anything
    // else, an empty text included, is F.
    if (field == Field::OperationHis) {
        const QString op = r.theyMobile.toString().trimmed();
        return done(is(op, "Y") || is(op, "M") ? QStringLiteral("M") : QStringLiteral("F"));
    }
    if (field == Field::Band) {
        QString band = r.band.toString();
        // "40M" and "40m" both become "40". The way through a number then evens out the spelling,
        // so "040" is also stored as "40" and "1.25M" as "1.25".
        band.remove(QLatin1Char('M'), Qt::CaseInsensitive);
        band = band.trimmed();
        if (r.band.isNull() || band.contains(QLatin1Char('-')) || !IsKwikLogNumber(band)) {
            problem("Bad Band", band, Counters::Bands);
            return done(QStringLiteral("0"));
        }
        return done(QString::number(band.toDouble()));
    }
    return done(QVariant());
}

// The staged text a field is checked from, or none for a field checked from more than a text.
const KwikLogStagedText* KwikLogImport::checkedFrom(const Staged& r, int which)
{
    switch (Field(which)) {
    case Field::Call: return &r.call;
    case Field::Time: return &r.logTime;
    case Field::Date: return &r.logDate;
    case Field::Mode: return &r.mode;
    case Field::Frequency: return &r.frequency;
    case Field::MyRst: return &r.myRst;
    case Field::HisRst: return &r.hisRst;
    case Field::OperationMine: return &r.youMobile;
    case Field::OperationHis: return &r.theyMobile;
    case Field::Band: return &r.band;
    // Sub Mode and the fields judged from several parts of the row end here. Step 12 takes none as
    // the sign to call checkField for each row, so a field whose check comes to need a second part
    // of the row must return none too.
    default: return nullptr;
    }
}

// Puts a remembered check down to one row. The check may have been made once for a thousand rows,
// but the problem and the counter are due for each QSO that holds the text. It returns its
// argument so that the call can stand inside an expression.
const KwikLogImport::CheckedText& KwikLogImport::reportChecked(const Staged& r, const CheckedText& c)
{
    if (c.problem) {
        if (c.made)
            addProblem(r, *c.made);
        else
            AddQSOProblem(r, QLatin1String(c.problem), c.data);
        if (c.box >= 0)
            raise(Counters::Box(c.box));
    }
    return c;
}

// Replaces the log by the staged rows. Usable rows are sorted so that the best one of each QSO ID
// comes first, and that row alone makes the QSO; the others just move the progress on. What Step
// 13 and the sorted error file need is kept by QSO ID on the way. A stop returns with the tables
// half filled and relies on the caller's rollback.
int KwikLogImport::CreateQSOMaster()
{
    SqliteDatabase& db = m_session.logDb();
    show(QStringLiteral("Step 12 - Create QSO Master"));
    // These are the boxes this step counts again from nothing. NewCalls and Dates are left out
    // because no check made here raises them.
    for (Counters::Box box : {Counters::HisCounties, Counters::MyCounties, Counters::Times, Counters::HisRst, Counters::MyRst,
                              Counters::Frequencies, Counters::Bands, Counters::BookQsos})
        setCounter(box, 0);
    m_progress.setThinkingCaption(QStringLiteral("Building QSO Master"));
    m_progress.setTaskCaption(QStringLiteral("Deleting Old Records:"));
    m_progress.setCountCaption(QStringLiteral("QSO Records:"));
    m_progress.setTask(QString());
    m_progress.yieldIfDue();
    // The new log replaces everything keyed by the old QSO IDs.
    ImportedLog::EmptyQsoTables(db);
    clearErrorLines();
    m_qsoCount = 0;

    // The rows must be in memory before pointers to them are gathered, and m_rows may not grow or
    // be reordered while those pointers are in use.
    load();
    std::vector<const Staged*> rows;
    qint64 lastId = 0;
    for (const Staged& r : m_rows)
        if (!r.dup && r.qsoId > 0) {
            rows.push_back(&r);
            // The largest ID sets the size of the list of kept QSOs, which is indexed by the ID
            // itself. IDs 3 and 7 give 8 places, and the unused ones stay marked as not stored.
            lastId = qMax(lastId, r.qsoId);
        }
    m_keptProblems.clear();
    // Room in 2 MB pages, asked before it is first touched: a page fault per 4 KB of a large log
    // costs more than filling it.
    m_keptQsos.reserve(size_t(lastId + 1));
    HugePageHeap::adviseLargeBlock(m_keptQsos.data(), m_keptQsos.capacity() * sizeof(KeptQso));
    m_keptQsos.assign(size_t(lastId + 1), KeptQso());
    // A QSO is made from its contact row when it has one, a mobile one first.
    std::stable_sort(rows.begin(), rows.end(), [](const Staged* a, const Staged* b) {
        if (a->qsoId != b->qsoId)
            return a->qsoId < b->qsoId;
        if (a->qso != b->qso)
            return a->qso;
        const QString ma = a->theyMobile.toString(), mb = b->theyMobile.toString();
        // Mobile marks are compared as texts in falling order, so "Y" comes before "N" and "N"
        // before an empty one. The record ID settles what is left and makes the choice repeatable.
        if (ma != mb)
            return ma > mb;
        return a->recordId < b->recordId;
    });
    m_progress.setTaskCaption(QStringLiteral("Processing Record:"));
    m_progress.setProgressMin(0);
    m_progress.setProgressMax(qint64(rows.size()));
    // The indexes are left aside while the rows go in and are made again after the last one. When
    // the step is stopped they are not remade here; undoing the transaction brings them back.
    const QList<SchemaEdits::IndexInfo> aside = ImportedLog::SetMasterIndexesAside(db);
    const QString insertSql = QStringLiteral(
        "INSERT INTO [QSO - Master] ([QSO ID], [County ID], [County ID - Mine], [Call ID], [Call], [Time], [Date], [Mode], [Sub Mode], "
        "[Frequency], [RST - Mine], [RST - His], [Operation - Mine], [Operation - His], [Band]) VALUES ");
    const QString insertRow = QStringLiteral("(?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqliteStatement insert = db.prepare(insertSql + insertRow);
    // The QSOs go in kQsoBatch at a time with one statement, the last few that make no whole
    // batch one by one. A QSO's values are bound as it is checked: the texts bound where they
    // stand live in the checked tables below until the step ends.
    constexpr int kQsoBatch = 32;
    constexpr int kQsoColumns = 15;
    QString batchSql = insertSql + insertRow;
    for (int b = 1; b < kQsoBatch; ++b)
        batchSql += QStringLiteral(", ") + insertRow;
    SqliteStatement insertBatch = db.prepare(batchSql);
    qint64 qsoTotal = 0;
    {
        qint64 last = -1;
        // The rows are sorted by QSO ID, so a change of ID from one row to the next marks a new
        // QSO. The total is needed beforehand to tell which QSOs still make up a whole batch.
        for (const Staged* r : rows)
            if (r->qsoId != last || qsoTotal == 0) {
                last = r->qsoId;
                ++qsoTotal;
            }
    }
    // Every problem of the step goes in through one statement.
    SqliteStatement addProblem = db.prepare(kAddProblem);
    SqliteStatement addProblems = db.prepare(addProblemsSql());
    m_addProblem = &addProblem;
    m_addProblems = &addProblems;
    m_sources.clear();
    m_pendingProblems.clear();
    m_pendingProblems.reserve(size_t(kProblemBatch));
    // The two statements are locals of this step, and the members point at them. This object is
    // declared after them and so destroyed before them, which clears the pointers on each way out,
    // an exception included.
    struct Forget {
        KwikLogImport& run;
        ~Forget()
        {
            run.m_addProblem = nullptr;
            run.m_addProblems = nullptr;
            run.m_sources = QHash<const QString*, SourceText>();
            run.m_pendingProblems.clear();
        }
    } forget{*this};
    // The checked values by their staged text, one table per field.
    std::array<KwikLogTextMemo<CheckedText>, size_t(Field::None)> checked;
    qint64 previous = -1;
    qint64 position = 0;
    qint64 made = 0;
    const QString ofTotal = QStringLiteral(" of ") + QString::number(rows.size());
    try {
        for (const Staged* r : rows) {
            ++position;
            if (r->qsoId != previous) {
                previous = r->qsoId;
                // Called before anything of this QSO is written, so a failure thrown here finds
                // the earlier QSOs inserted or bound and this one untouched.
                if (m_beforeQso)
                    m_beforeQso(++made);
                // Called for its problem and counter, not for its value: a QSO made from a book
                // row is reported as one without a contact record.
                checkField(*r, int(Field::Award));
                KeptQso kept{{}, {}, r->hisId, true};
                const qint64 inBatch = m_qsoCount % kQsoBatch;
                // With 70 QSOs, number 40 counted from 0 belongs to the batch that ends at 64 and
                // is bound there. Number 64 would need a batch ending at 96, which is more than
                // 70, so it and the five after it are inserted singly.
                const bool batched = m_qsoCount - inBatch + kQsoBatch <= qsoTotal;
                SqliteStatement& into = batched ? insertBatch : insert;
                // The place where this QSO's parameters begin. The ninth QSO of a batch has
                // inBatch 8, so its 15 values take parameters 121 to 135.
                int i = batched ? int(inBatch) * kQsoColumns : 0;
                into.bindInteger(++i, r->qsoId);
                // The order must be that of the columns in insertSql, since values are bound by
                // position alone. The QSO ID and these 14 fields make up the 15 columns.
                for (const Field field : {Field::HisCountyId, Field::MyCountyId, Field::CallId, Field::Call, Field::Time, Field::Date, Field::Mode,
                                          Field::SubMode, Field::Frequency, Field::MyRst, Field::HisRst, Field::OperationMine,
                                          Field::OperationHis, Field::Band}) {
                    const KwikLogStagedText* from = checkedFrom(*r, int(field));
                    if (!from) {
                        into.bind(++i, checkField(*r, int(field)));
                        continue;
                    }
                    // A text is checked once, however many rows hold it; its problem is each row's.
                    auto& memo = checked[size_t(field)];
                    const CheckedText* known = memo.find(*from);
                    if (!known) {
                        CheckedText c = checkText(*r, int(field));
                        // The bytes are stored with the check and not made at the bind. A batch
                        // runs only at its 32nd QSO, and the bound text has to be there until
                        // then.
                        if (c.value.typeId() == QMetaType::QString)
                            c.utf8 = c.value.toString().toUtf8();
                        // Only call and date are wanted later, the date by Step 13 for the cards
                        // and both by the sorted error file. They go into the pool even when
                        // problems are not kept, because the cards need the dates in either case.
                        if ((field == Field::Call || field == Field::Date) && c.value.typeId() == QMetaType::QString)
                            c.kept = m_keptTexts.add(c.value.toString());
                        if (c.problem)
                            c.made = makeProblemText(QLatin1String(c.problem), c.data);
                        known = &memo.insert(*from, std::move(c));
                    }
                    const CheckedText& c = reportChecked(*r, *known);
                    if (c.value.typeId() == QMetaType::QString)
                        into.bindUtf8(++i, c.utf8);
                    else
                        into.bind(++i, c.value);
                    if (field == Field::Date) {
                        kept.date = c.kept;
                    } else if (field == Field::Call) {
                        kept.call = c.kept;
                    }
                }
                // A batched QSO waits for the last of its 32, and one outside a batch goes in at
                // once. The choice made at 758 of the total guarantees that a batch once begun is
                // also filled.
                if (!batched || inBatch == kQsoBatch - 1)
                    into.run();
                m_keptQsos[size_t(r->qsoId)] = kept;
                // This is the number of QSOs made and also the position from which the next one's
                // place in a batch is worked out, so it may grow by one for each QSO and not
                // otherwise.
                ++m_qsoCount;
            }
            if (progressDue(position, qint64(rows.size()))) {
                m_progress.setTask(QString::number(position) + ofTotal);
                m_progress.setCount(QString::number(r->qsoId));
                m_progress.setProgressValue(position);
            }
            poll();
        }
        // Up to 63 problems can still be waiting. They must go in before the step returns, because
        // the list is then simply emptied.
        flushProblems();
        ImportedLog::RemakeMasterIndexes(db, aside, [&] { poll(); });
    } catch (const Cancelled&) {
        // The rows in memory are ahead of the table now.
        m_loaded = false;
        return Stopped;
    }
    return Done;
}

// Makes the card tables from the staged rows and the dates Step 12 kept, so it has to follow that
// step with m_keptQsos still filled. Book rows without a QSO get a last chance to find one, then
// the cards are sorted by number and written.
int KwikLogImport::CreateMRCTables()
{
    SqliteDatabase& db = m_session.logDb();
    show(QStringLiteral("Step 13 - Create MRC Tables"));
    load();
    // A book row that found no QSO may still match one by call, day and county.
    for (Staged& r : m_rows) {
        // A text that is no number gives 0, the same as no card. Such a row still counts when it
        // is marked confirmed.
        const qint64 card = r.cardNumber.toString().trimmed().toLongLong();
        if (r.qsoId != -1 || (card <= 0 && !r.confirmed))
            continue;
        // Several QSOs can share call, day and county; the lowest QSO ID is taken so that the same
        // log gives the same match each time.
        const QVariant id = db.scalar(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] WHERE [Call ID] = ? AND [Date] = ? AND [County ID] = ? "
                                                     "ORDER BY [QSO ID] LIMIT 1"),
                                      {r.callId, r.logDate.toVariant(), r.hisId});
        if (!id.isNull()) {
            r.qsoId = id.toLongLong();
            r.dirty = true;
        }
    }
    stepWritten();

    m_progress.setThinkingCaption(QStringLiteral("Converting MRC Data"));
    m_progress.setTaskCaption(QStringLiteral("QSO Record:"));
    m_progress.setCountCaption(QStringLiteral("MRC Count:"));
    m_progress.setTask(QString());
    db.exec(QStringLiteral("DELETE FROM [MRC - Data]"));
    db.exec(QStringLiteral("DELETE FROM [MRC - Status]"));

    struct Card {
        qint64 number, qsoId;
        QString date;
        bool confirmed;
        qint64 recordId;
    };
    std::vector<Card> cards;
    for (const Staged& r : m_rows) {
        const qint64 number = r.cardNumber.toString().trimmed().toLongLong();
        if (number <= 0 && !r.confirmed)
            continue;
        // A card stands for a QSO of the new log; a book row that made none has no card.
        if (r.qsoId <= 0 || r.qsoId >= qint64(m_keptQsos.size()) || !m_keptQsos[size_t(r.qsoId)].stored)
            continue;
        // A confirmed row without a usable number becomes card 0, which the loop below turns into
        // a QSL with a number of its own. The date is the one the log stored, not the staged text,
        // so it is one that can be parsed.
        cards.push_back({qMax<qint64>(number, 0), r.qsoId, m_keptQsos[size_t(r.qsoId)].date.toString(), r.confirmed, r.recordId});
    }
    // Sorting puts all QSOs of one card number together with the earliest date first. The loop
    // depends on this: it writes a card's status at the first row of its number.
    std::stable_sort(cards.begin(), cards.end(), [](const Card& a, const Card& b) {
        if (a.number != b.number)
            return a.number < b.number;
        if (a.date != b.date)
            return a.date < b.date;
        return a.recordId < b.recordId;
    });
    m_progress.setProgressMin(0);
    m_progress.setProgressMax(qint64(cards.size()));
    SqliteStatement data = db.prepare(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (?, ?)"));
    SqliteStatement status = db.prepare(
        QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date], [MRC Returned Date], [Sent Via]) VALUES (?, ?, ?, ?)"));
    // Both dates are worked out from the contact's day. A contact of 1998-03-01 gives a card sent
    // on 1998-03-08 and, when confirmed, returned on 1998-03-15; an unconfirmed one has no return
    // date.
    auto addStatus = [&](qint64 number, const Card& c, const char* via) {
        const QDate date = QDate::fromString(c.date, Qt::ISODate);
        status.execute({number, date.addDays(7).toString(Qt::ISODate), c.confirmed ? QVariant(date.addDays(14).toString(Qt::ISODate)) : QVariant(),
                        QLatin1String(via)});
    };
    // The same card of the same QSO (a contact and its book row) is one card.
    QSet<std::pair<qint64, qint64>> written;
    // Raised before use, so the first card without a number gets 100001 and each further QSO the
    // next one.
    qint64 qsl = 100000;
    qint64 previousCard = 0;
    qint64 count = 0;
    qint64 position = 0;
    const QString ofTotal = QStringLiteral(" of ") + QString::number(cards.size());
    try {
        for (const Card& c : cards) {
            ++position;
            const bool shown = progressDue(position, qint64(cards.size()));
            if (shown)
                m_progress.setTask(QString::number(position) + ofTotal);
            if (c.number == 0) {
                // A contact and its book row both arrive with number 0 and the same QSO ID; the
                // second is passed over and uses up no number.
                if (!written.contains({0, c.qsoId})) {
                    written.insert({0, c.qsoId});
                    ++qsl;
                    data.execute({qsl, c.qsoId});
                    addStatus(qsl, c, "QSL");
                    ++count;
                }
            } else {
                if (!written.contains({c.number, c.qsoId})) {
                    written.insert({c.number, c.qsoId});
                    data.execute({c.number, c.qsoId});
                }
                // One card can cover several QSOs. Card 12 for QSOs 5 and 9 gives two rows in [MRC
                // - Data] but one status, dated from the first of them. Starting from 0 is sound
                // because numbers in this branch are above 0.
                if (c.number != previousCard) {
                    addStatus(c.number, c, "MRC");
                    ++count;
                }
                previousCard = c.number;
            }
            if (shown) {
                m_progress.setCount(QString::number(count));
                m_progress.setProgressValue(position);
            }
            poll();
        }
    } catch (const Cancelled&) {
        // The rows in memory are ahead of the table now.
        m_loaded = false;
        return Stopped;
    }
    return Done;
}

// Adds the marked QSOs to [QSO - Big Rig]. It asks for no stop and reports no progress, and like
// the steps before it works in the caller's transaction.
void KwikLogImport::PostBigRigQSOs()
{
    SqliteDatabase& db = m_session.logDb();
    load();
    // The staged rows as stored, each QSO once, one the log marks already left as it is.
    std::vector<const Staged*> marked;
    for (const Staged& r : m_rows)
        if (r.qsoId > 0 && r.bigRig && !r.dup)
            marked.push_back(&r);
    // The rows in memory need not be in table order, so they are put back in it to have the QSOs
    // inserted in the order they were staged.
    std::stable_sort(marked.begin(), marked.end(), [](const Staged* a, const Staged* b) { return a->rowid < b->rowid; });
    SqliteStatement insert = db.prepare(QStringLiteral(
        "INSERT INTO [QSO - Big Rig] ([QSO ID]) SELECT ?1 WHERE NOT EXISTS (SELECT 1 FROM [QSO - Big Rig] WHERE [QSO ID] = ?1)"));
    QSet<qint64> posted;
    for (const Staged* r : marked) {
        // Several staged rows can belong to one QSO. The set saves running the statement again for
        // them, while the statement itself passes over a QSO the table already holds.
        if (posted.contains(r->qsoId))
            continue;
        posted.insert(r->qsoId);
        insert.bindInteger(1, r->qsoId);
        insert.run();
    }
}

// ---- Files

// Here, where the error file being written is a whole type.
KwikLogImport::KwikLogImport(Session& session, ProgressReporter& progress) : m_session(session), m_progress(progress) {}

KwikLogImport::~KwikLogImport() = default;

// Sends a line to the draft of the error file or, without one, to the spool. The draft is begun by
// the first line, so a step without problems opens no file.
void KwikLogImport::addErrorLine(const QString& line)
{
    // Once lines have gone to the spool no draft is begun any more, since it would lack the lines
    // before it.
    if (m_draftErrorFile && !m_errorDraft && !m_errorLinesBegun) {
        try {
            m_errorDraft = std::make_unique<ReportFile>(errorFilePath());
            *m_errorDraft << QStringLiteral("QSO File Errors");
        } catch (const std::exception&) {
            // Written whole after the run instead, which tells the user if it fails again.
            m_errorDraft.reset();
            m_draftErrorFile = false;
        }
    }
    m_errorLinesBegun = true;
    if (m_errorDraft)
        *m_errorDraft << line;
    else
        m_errorLines.append(line);
}

// Called when Step 12 starts, so lines from an earlier pass do not mix with the new ones. The next
// addProblem then writes the column heading again.
void KwikLogImport::clearErrorLines()
{
    // An error file begun and not finished leaves the one of its name as it was.
    m_errorDraft.reset();
    m_errorLines.clear();
    m_errorLinesBegun = false;
}

void KwikLogImport::WriteErrorFile(const QString& closingLine)
{
    // Step 12 of a run began it with its lines; otherwise it is written whole here.
    std::unique_ptr<ReportFile> begun = std::move(m_errorDraft);
    std::optional<ReportFile> whole;
    ReportFile& file = begun ? *begun : whole.emplace(errorFilePath());
    if (!begun) {
        file << QStringLiteral("QSO File Errors");
        m_errorLines.forEachBlock([&file](const QByteArray& lines) { file.appendLines(lines); });
    }
    if (!closingLine.isEmpty()) {
        file << QString();
        // The closing text may hold several lines. They are written one by one so that each gets
        // the file's CR LF.
        for (const QString& line : closingLine.split(QLatin1Char('\n')))
            file << line;
    }
    // A record not read leaves its contact out of the log: the user is told which and why.
    if (!m_skippedRecords.isEmpty()) {
        file << QString() << QStringLiteral("QSO Records Skipped");
        m_skippedRecords.forEachBlock([&file](const QByteArray& lines) { file.appendLines(lines); });
        file << (m_skippedRecordCount == 1 ? QStringLiteral("1 record skipped") : QStringLiteral("%1 records skipped").arg(m_skippedRecordCount));
    }
    // A state file not read leaves its book credits out of the log: the user is told which and why.
    if (!m_skippedStates.isEmpty()) {
        file << QString() << QStringLiteral("State Files Skipped");
        for (const QString& line : m_skippedStates)
            file << line;
    }
    file.commit();
}

void KwikLogImport::WriteBookQsoReport()
{
    // With nothing to report no file is opened, and one from an earlier run is not touched here.
    if (m_bookQsoLines.isEmpty())
        return;
    ReportFile file(bookQsoReportPath());
    file.appendLines(m_bookQsoLines);
    file.commit();
}

// A problem as the sorted error file lists it: its number and six shared texts, as a large log
// has a problem or more for every QSO.
struct KwikLogImport::SortedProblem {
    qint64 qsoId;
    KwikLogStagedText typeText, dataText, sourceText, callText, dateText, countyText;
    bool withoutId; // a problem without a QSO ID sorts first, as the database sorts a Null
    // These return the pooled text itself and not a copy. writeSortedErrorFile uses the addresses
    // as the identity of a text, so that must stay so.
    const QString& type() const { return typeText.toString(); }
    const QString& data() const { return dataText.toString(); }
    const QString& source() const { return sourceText.toString(); }
};

namespace {

// A county as the sorted error file names it, the county and its state, made once from the
// pool's texts, each of which is one distinct text.
class CountyNames
{
public:
    explicit CountyNames(KwikLogStagedText::Pool& pool) : m_pool(pool) {}
    KwikLogStagedText operator()(const KwikLogStagedText& county, const KwikLogStagedText& state)
    {
        // Two addresses stand for the two texts, which works only for texts out of a pool that
        // holds each distinct one once. Equal texts at different addresses would merely be joined
        // again.
        const std::pair<const QString*, const QString*> key(&county.toString(), &state.toString());
        auto it = m_names.constFind(key);
        if (it == m_names.constEnd())
            it = m_names.insert(key, m_pool.add(county.toString() + QLatin1Char(' ') + state.toString()));
        return it.value();
    }

private:
    KwikLogStagedText::Pool& m_pool;
    QHash<std::pair<const QString*, const QString*>, KwikLogStagedText> m_names;
};

} // namespace

void KwikLogImport::dropKept()
{
    m_keepStored = false;
    // Swapping with an empty container gives the memory back, where clear() on the vector would
    // keep its capacity. The texts go last because the kept entries refer to them, and with
    // m_keepStored off the sorted error file is read from the tables.
    std::deque<KeptProblem>().swap(m_keptProblems);
    std::vector<KeptQso>().swap(m_keptQsos);
    m_keptTexts.clear();
}

// Gathers each problem with its QSO's call, date and county, either from what Step 12 kept or from
// the tables, and leaves sorting and writing to writeSortedErrorFile. Both ways have to fill the
// list in stored order and with pooled texts, or the files would differ.
void KwikLogImport::WriteSortedErrorFile()
{
    SqliteDatabase& db = m_session.logDb();
    using Text = KwikLogStagedText;
    using Problem = SortedProblem;
    std::vector<Problem> problems;
    // Types, sources, calls, dates and counties repeat: each is held once.
    Text::Pool pool;
    ColumnPool<Text> texts;
    // The run that stored the problems kept them with their QSOs as it stored them: the file is
    // made from those, not from the tables read back. Only the counties' names are read.
    if (m_keepStored) {
        const auto asText = [this](const QVariant& v) { return m_keptTexts.add(v.isNull() ? QString() : v.toString()); };
        CountyNames named(m_keptTexts);
        QHash<qint64, Text> counties;
        {
            SqliteStatement rs = db.prepare(QStringLiteral("SELECT [County ID], [County], [State ID] FROM [List of Counties] WHERE [County ID] IS NOT NULL"));
            while (rs.step()) {
                const Text county = texts.get(rs, 1, asText);
                const Text state = texts.get(rs, 2, asText);
                counties.insert(rs.integer(0), named(county, state));
            }
        }
        const Text none = m_keptTexts.add(QString());
        const Text noCounty = named(none, none);
        problems.reserve(m_keptProblems.size());
        HugePageHeap::adviseLargeBlock(problems.data(), problems.capacity() * sizeof(Problem));
        for (const KeptProblem& p : m_keptProblems) {
            // The ID is used as an index, so its range is tested first, and then whether the place
            // was filled. A problem whose QSO is not in the new log is listed with blank call,
            // date and county.
            const bool found = p.qsoId >= 0 && p.qsoId < qint64(m_keptQsos.size()) && m_keptQsos[size_t(p.qsoId)].stored;
            if (!found) {
                problems.push_back({p.qsoId, p.type, p.data, p.source, none, none, noCounty, false});
                continue;
            }
            const KeptQso& q = m_keptQsos[size_t(p.qsoId)];
            problems.push_back({p.qsoId, p.type, p.data, p.source, q.call, q.date, counties.value(q.countyId, noCounty), false});
        }
    } else {
        const auto asText = [&pool](const QVariant& v) { return pool.add(v.isNull() ? QString() : v.toString()); };
        CountyNames named(pool);
        // Each problem's QSO and county are read in two passes over the tables, the QSOs by their
        // IDs first, rather than looked up in the log's indexes once for every problem. A log's
        // QSO IDs are nearly always 1 up: they index a list then.
        struct Contact {
            Text call, date, county;
            bool found = false;
        };
        const qint64 qsos = db.scalar(QStringLiteral("SELECT count(*) FROM [QSO - Master]")).toLongLong();
        const QVariant largest = db.scalar(QStringLiteral("SELECT max([QSO ID]) FROM [QSO - Master]"));
        // The list is used when the largest ID is at most twice the number of QSOs plus 1024. With
        // 5000 QSOs, 9000 is within 11024 and a list is made; an ID of 1000000 would make it far
        // too large, so the hash is used.
        const bool listed = !largest.isNull() && largest.toLongLong() >= 0 && largest.toLongLong() <= 2 * qsos + 1024;
        std::vector<Contact> byId;
        QHash<qint64, Contact> byHash;
        if (listed)
            byId.resize(size_t(largest.toLongLong() + 1));
        {
            SqliteStatement rs = db.prepare(QStringLiteral(
                "SELECT m.[QSO ID], m.[Call], m.[Date], c.[County], c.[State ID] FROM [QSO - Master] m "
                "LEFT JOIN [List of Counties] c ON m.[County ID] = c.[County ID] WHERE m.[QSO ID] IS NOT NULL"));
            while (rs.step()) {
                const Text county = texts.get(rs, 3, asText);
                const Text state = texts.get(rs, 4, asText);
                const Contact c{texts.get(rs, 1, asText), texts.get(rs, 2, asText), named(county, state), true};
                const qint64 id = rs.integer(0);
                // An ID that does not fit the list, a negative one for instance, goes into the
                // hash, so contactOf looks in both.
                if (listed && id >= 0 && id < qint64(byId.size()))
                    byId[size_t(id)] = c;
                else
                    byHash.insert(id, c);
            }
        }
        const Text none = pool.add(QString());
        const Contact noContact{none, none, named(none, none), false};
        const auto contactOf = [&](qint64 id) -> const Contact& {
            if (id >= 0 && id < qint64(byId.size()) && byId[size_t(id)].found)
                return byId[size_t(id)];
            const auto it = byHash.constFind(id);
            return it == byHash.constEnd() ? noContact : it.value();
        };
        problems.reserve(size_t(db.scalar(QStringLiteral("SELECT count(*) FROM [QSO - Problems]")).toLongLong()));
        // The rowid order is the order in which the problems were stored, and the later stable
        // sorts keep it among equals.
        SqliteStatement rs = db.prepare(
            QStringLiteral("SELECT [QSO ID], [Problem Type], [Problem Data], [Source] FROM [QSO - Problems] ORDER BY rowid"));
        while (rs.step()) {
            // SQLite reads a Null as the number 0, so the column's type has to be asked to tell a
            // problem without an ID from one with ID 0.
            const bool noId = sqlite3_column_type(rs.handle(), 0) == SQLITE_NULL;
            const qint64 id = rs.integer(0);
            const Contact& c = noId ? noContact : contactOf(id);
            problems.push_back({id, texts.get(rs, 1, asText), texts.get(rs, 2, asText), texts.get(rs, 3, asText), c.call, c.date, c.county, noId});
        }
    }
    writeSortedErrorFile(problems);
}

// Writes three sections from one list: problems of QSO files, new calls of QSO files and book
// records. The problems are first put in QSO ID order. Each section then picks positions in the
// list and sorts those, so the problems themselves are not moved again.
void KwikLogImport::writeSortedErrorFile(std::vector<SortedProblem>& problems)
{
    using Problem = SortedProblem;
    // The headings are as wide as the fields set in line() below, 7, 15, 30, 8, 11 and 30, with
    // the source last. A width changed in one place must be changed in the other.
    const QString heading = QStringLiteral("QSO ID ") + QStringLiteral("Problem        ") + QStringLiteral("Error                         ")
                            + QStringLiteral("Call    ") + QStringLiteral("Date       ") + QStringLiteral("County                        ")
                            + QStringLiteral("Source     ");
    // By QSO ID, in their stored order within one: as they nearly always are stored already.
    {
        const auto before = [&](size_t a, size_t b) {
            if (problems[a].withoutId != problems[b].withoutId)
                return problems[a].withoutId;
            return problems[a].qsoId < problems[b].qsoId;
        };
        bool inOrder = true;
        // One pass over neighbours shows whether sorting is needed at all, which saves the second
        // copy of a long list in the usual case.
        for (size_t i = 1; i < problems.size() && inOrder; ++i)
            inOrder = !before(i, i - 1);
        if (!inOrder) {
            std::vector<size_t> order(problems.size());
            for (size_t i = 0; i < order.size(); ++i)
                order[i] = i;
            // Positions are sorted in place of the problems, so each problem is copied once.
            // Sorting is stable, which keeps the stored order within one QSO.
            std::stable_sort(order.begin(), order.end(), before);
            std::vector<Problem> sorted;
            sorted.reserve(problems.size());
            for (const size_t i : order)
                sorted.push_back(problems[i]);
            problems.swap(sorted);
        }
    }
    // A problem of a contact names its QSO file; one of a book QSO names its book. Each distinct
    // type, text and source is looked at once: the problems are sorted by their texts' ranks in
    // the order of the texts, case aside, texts that compare equal sharing a rank.
    struct Keys {
        int type, data;
        bool fromQsoFile, newCall;
    };
    std::vector<Keys> keys(problems.size());
    {
        // Numbers the texts so that the sorts compare integers. "Bad Band", "bad band" and "Bad
        // Date" get 0, 0 and 1. Sharing a number matters: the set hands the texts over in no fixed
        // order, and equal ones must not be told apart by it.
        const auto ranks = [](const QSet<const QString*>& distinct) {
            std::vector<const QString*> texts(distinct.begin(), distinct.end());
            const auto less = [](const QString* a, const QString* b) { return a->compare(*b, Qt::CaseInsensitive) < 0; };
            std::sort(texts.begin(), texts.end(), less);
            QHash<const QString*, int> rank;
            int at = -1;
            for (size_t i = 0; i < texts.size(); ++i) {
                if (i == 0 || less(texts[i - 1], texts[i]))
                    ++at;
                rank.insert(texts[i], at);
            }
            return rank;
        };
        // The sets hold addresses, so a text shared by thousands of problems is compared once
        // while ranking.
        QSet<const QString*> types, datas;
        for (const Problem& p : problems) {
            types.insert(&p.type());
            datas.insert(&p.data());
        }
        const QHash<const QString*, int> typeRank = ranks(types);
        const QHash<const QString*, int> dataRank = ranks(datas);
        QHash<const QString*, bool> fromFile;
        for (size_t i = 0; i < problems.size(); ++i) {
            const Problem& p = problems[i];
            auto it = fromFile.constFind(&p.source());
            // The ending of the source decides the section: ".qso" or ".log" means a QSO file, and
            // anything else, an empty source included, counts as a book.
            if (it == fromFile.constEnd())
                it = fromFile.insert(&p.source(), p.source().endsWith(QLatin1String(".qso"), Qt::CaseInsensitive)
                                                      || p.source().endsWith(QLatin1String(".log"), Qt::CaseInsensitive));
            keys[i] = {typeRank.value(&p.type()), dataRank.value(&p.data()), it.value(), is(p.type(), "New Call")};
        }
    }
    // A line of the file, made in one text that each line reuses.
    QString text;
    // The returned reference is to one text that the next call overwrites, so a line has to be
    // written before another is made. ReportFile takes its own bytes at once, which makes this
    // work.
    auto line = [&](const Problem& p, const QString& problemText) -> const QString& {
        text.resize(0);
        addField(text, QString::number(p.qsoId), 7);
        // A long problem text is written whole and pushes the rest of its line to the right. "No
        // Matching QSO Record" has 22 characters, so the fields after it start 7 places later.
        if (problemText.size() > 15)
            text += problemText;
        else
            addField(text, problemText, 15);
        addField(text, p.data(), 30);
        addField(text, p.callText.toString(), 8);
        addField(text, p.dateText.toString(), 11);
        addField(text, p.countyText.toString(), 30);
        addField(text, p.source(), 15);
        return text;
    };
    std::vector<size_t> section;
    // Positions are picked in rising order, so the stable sort that follows leaves problems of
    // equal type and data in QSO ID order.
    auto select = [&](auto where) {
        section.clear();
        for (size_t i = 0; i < problems.size(); ++i)
            if (where(keys[i]))
                section.push_back(i);
    };
    auto byTypeAndData = [&](size_t a, size_t b) {
        return keys[a].type != keys[b].type ? keys[a].type < keys[b].type : keys[a].data < keys[b].data;
    };
    ReportFile file(sortedErrorFilePath());
    file << QStringLiteral("QSO File Errors - Sorted By QSO Errors Only") << QStringLiteral("These should be fixed in Vurida") << QString();
    select([](const Keys& k) { return k.fromQsoFile && !k.newCall; });
    std::stable_sort(section.begin(), section.end(), byTypeAndData);
    if (!section.empty())
        file << heading;
    for (const size_t i : section)
        file << line(problems[i], problems[i].type());

    file << QString() << QString() << QStringLiteral("QSO File Errors - Sorted By New Calls Only")
         << QStringLiteral("These should be fixed using Vurida") << QString();
    select([](const Keys& k) { return k.fromQsoFile && k.newCall; });
    std::stable_sort(section.begin(), section.end(), byTypeAndData);
    if (!section.empty())
        file << heading;
    for (const size_t i : section)
        file << line(problems[i], problems[i].type());

    file << QString() << QString() << QStringLiteral("QSO File Errors - Sorted By New Book Records")
         << QStringLiteral("These should be fixed in Kwiklog") << QStringLiteral("All Records listed below do not have a matching QSO Entry ")
         << QStringLiteral("This is usually caused by not matching Date") << QString();
    select([](const Keys& k) { return !k.fromQsoFile; });
    // The type comes second so that it decides which problem of a QSO stands first, because the
    // loop below lists that one alone.
    std::stable_sort(section.begin(), section.end(), [&](size_t a, size_t b) {
        return problems[a].qsoId != problems[b].qsoId ? problems[a].qsoId < problems[b].qsoId : keys[a].type < keys[b].type;
    });
    if (!section.empty())
        file << heading;
    qint64 previous = -1;
    const QString noMatch = QStringLiteral("No Matching QSO Record");
    for (const size_t i : section) {
        const Problem& p = problems[i];
        // A QSO is named once here, however many problems it has. With "Bad Band" and "Book QSO"
        // for the same ID, the line shows "Bad Band", which ranks first.
        if (p.qsoId == previous)
            continue;
        previous = p.qsoId;
        file << line(p, p.data().trimmed().isEmpty() ? noMatch : p.type());
    }
    // Until here the old sorted file is still in place, so an error in any section leaves it
    // whole.
    file.commit();
}
