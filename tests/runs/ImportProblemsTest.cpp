// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunsFixture.h"

#include "books/BookRebuild.h"
#include "books/clsBook.h"
#include "core/BookTables.h"
#include "core/CallIds.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "directory/CallResolution.h"
#include "directory/colCountyHunters.h"
#include "qso/QsoBookPosting.h"
#include "runs/ImportProblemFixes.h"
#include "runs/ImportProblems.h"
#include "support/LogCalls.h"

#include <stdexcept>

namespace import_problems_test {

namespace {

const QString Twenty = QStringLiteral(" 20 Meters");
const QString TwentyTable = QStringLiteral("Book -  20 Meters");
const char* Mate = "KD4XYZ";

// The book engine with a posting that fails for one QSO of the team mate's log, as a failing book
// rule of his log would.
class MateFailingPosting : public QsoBookPosting
{
public:
    MateFailingPosting(Session& session, QsoBookPosting& real, qint64 failing) : m_session(session), m_real(real), m_failing(failing) {}
    void DeleteEntry(qint64 qsoId, qint64 countyId, ProgressReporter* progress) override { m_real.DeleteEntry(qsoId, countyId, progress); }
    void PostAll(const clsQSO& qso) override
    {
        const qint64 qsoId = qso.QSOID();
        if (qsoId == m_failing && m_session.currentCall().compare(QLatin1String(Mate), Qt::CaseInsensitive) == 0)
            throw std::runtime_error("injected posting failure");
        m_real.PostAll(qso);
    }
    void EntriesOf(qint64 qsoId, QList<qint64>& counties, bool& station) override { m_real.EntriesOf(qsoId, counties, station); }
    void RepostChanged(const QList<ChangedQso>& changes, int fields, ProgressReporter* progress) override
    {
        m_real.RepostChanged(changes, fields, progress);
    }
    void RunRolledBack() override { m_real.RunRolledBack(); }

private:
    Session& m_session;
    QsoBookPosting& m_real;
    qint64 m_failing;
};

} // namespace

// K1ABC's log with the 20 m book tracked, the directory loaded, and KD4XYZ's log beside it.
class ImportProblemsTest : public RunsFixture
{
protected:
    using P = ImportProblems;

    void SetUp() override
    {
        RunsFixture::SetUp();
        session().setUserCall(QStringLiteral("K1ABC"));
        session().setCurrentCallId(Ids::AliceCallId);
        session().commonValues().shortDateFormat = QStringLiteral("MM/DD/YY");
        FixtureBuilder::addCountyHunter(session().commonDb(), 100005, QStringLiteral("KA1NEW"), QStringLiteral("Ned"), QStringLiteral("MA"), QString());
        FixtureBuilder::addCountyHunter(session().commonDb(), 100007, QStringLiteral("KB7ONE"), QStringLiteral("Una"), QStringLiteral("WA"), QString());
        FixtureBuilder::addCountyHunter(session().commonDb(), 4000, QStringLiteral("W0ABC"), QStringLiteral("Zed"), QStringLiteral("KS"), QString());
        CountyHunters::GetAll(session());
        CountyHunters::GetPrevious(session());
        CountyHunters::GetCallInfo(session(), own(), QStringLiteral("K1ABC"));
        trackTwenty(db());
        clsBook::Open(session());
    }

    clsCountyHunter& own() { return CountyHunterDirectory::of(session()).own(); }

    static void trackTwenty(SqliteDatabase& log)
    {
        log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        if (log.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ?"), {Twenty}).toInt() == 0)
            log.exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, 1)"), {Twenty});
        log.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {Twenty});
    }

    void giveTeamMate()
    {
        FixtureBuilder(t).createLog(QLatin1String(Mate));
        trackTwenty(mateLog());
        own().setTeamMateCall(QLatin1String(Mate));
        own().setTeamMateID(Ids::DaveCallId);
        session().setTeamMateCall(QLatin1String(Mate));
    }
    SqliteDatabase& mateLog() { return session().logDb(QLatin1String(Mate)); }

    // Stores the QSO and credits it to the books of the current call, as a posting does.
    qint64 logged(const Qso& q)
    {
        const qint64 id = add(q);
        clsQSO stored;
        stored.ReadStored(session(), id);
        LoggingState::of(session()).books().PostAll(stored);
        return id;
    }
    qint64 loggedForMate(const Qso& q)
    {
        const ScopedCallSwitch mate(session(), QLatin1String(Mate), Ids::DaveCallId);
        return logged(q);
    }
    static void problem(SqliteDatabase& log, qint64 qsoId, const QString& type, const QString& data)
    {
        log.exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES (?, ?, ?, 'test.adi')"),
                 {qsoId, type, data});
    }
    void problem(qint64 qsoId, const QString& type, const QString& data) { problem(db(), qsoId, type, data); }
    static int rows(SqliteDatabase& log, const QString& type, const QString& data)
    {
        return log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Problems] WHERE [Problem Type] = ? AND [Problem Data] = ?"), {type, data}).toInt();
    }
    QVariant field(SqliteDatabase& log, qint64 id, const QString& column)
    {
        return log.scalar(QStringLiteral("SELECT [%1] FROM [QSO - Master] WHERE [QSO ID] = ?").arg(column), {id});
    }
    QVariant field(qint64 id, const QString& column) { return field(db(), id, column); }
    static QStringList book(SqliteDatabase& log)
    {
        const RecordSet rs = log.query(QStringLiteral("SELECT [County ID], [QSO ID] FROM [") + TwentyTable + QStringLiteral("] ORDER BY 1, 2"));
        QStringList lines;
        for (int r = 0; r < rs.recordCount(); ++r)
            lines << rs.row(r).at(0).toString() + QLatin1Char('=') + rs.row(r).at(1).toString();
        return lines;
    }
    // The 20 m book as a rebuild from the whole log makes it.
    QStringList rebuilt(const QString& call)
    {
        const ScopedCallSwitch as(session(), call, call == QLatin1String(Mate) ? qint64(Ids::DaveCallId) : qint64(Ids::AliceCallId));
        BookRebuild rebuild(session());
        EXPECT_TRUE(rebuild.RecreateBook(Twenty));
        return book(session().logDb());
    }
    bool inDirectoryTable(qint64 callId)
    {
        return session().commonDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] = ?"), {callId}).toInt() > 0;
    }
    // Every row of every table of the log, and of the directory, as text: what a failed fix must leave.
    static QString dump(SqliteDatabase& log, const QString& schema = QStringLiteral("main"))
    {
        QString text;
        const RecordSet tables = log.query(QStringLiteral("SELECT name FROM %1.sqlite_master WHERE type = 'table' ORDER BY name").arg(schema));
        for (int t = 0; t < tables.recordCount(); ++t) {
            const QString name = tables.row(t).at(0).toString();
            const RecordSet rs = log.query(QStringLiteral("SELECT * FROM %1.[%2]").arg(schema, name));
            QStringList lines;
            for (int r = 0; r < rs.recordCount(); ++r) {
                QStringList cells;
                for (const QVariant& v : rs.row(r))
                    cells << v.toString();
                lines << cells.join(QLatin1Char('|'));
            }
            lines.sort();
            text += name + QLatin1Char('\n') + lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
        }
        return text;
    }
    ImportProblemFixes fixes() { return ImportProblemFixes(session()); }
    void unname(qint64 callId)
    {
        session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [First Name] = NULL WHERE [Call ID] = ?"), {callId});
    }
};

// No problems: every type reads 0 and lists nothing.
TEST_F(ImportProblemsTest, AnEmptyProblemTableCountsZeroEverywhere)
{
    P problems(session());
    const auto counts = problems.Counts();
    for (int type = 0; type < P::TypeCount; ++type) {
        EXPECT_EQ(counts[type], 0) << type;
        EXPECT_TRUE(problems.ProblemList(type).isEmpty()) << type;
    }
    EXPECT_EQ(P::CountCaption(P::NewCall, 0), QStringLiteral("0 New Call(s)"));
    EXPECT_EQ(P::CountCaption(P::BadMyCounty, 0), QStringLiteral("0 Bad My Counties"));
}

// Data differing in case only make one group; "Added Call" rows count and list with the new
// calls, but show no QSO; other types are left out.
TEST_F(ImportProblemsTest, ListsGroupWithoutRegardToCase)
{
    const qint64 a = add(Qso{});
    const qint64 b = add(Qso{});
    const qint64 c = add(Qso{});
    problem(a, QStringLiteral("Bad Mode"), QStringLiteral("abc"));
    problem(b, QStringLiteral("Bad Mode"), QStringLiteral("ABC"));
    problem(c, QStringLiteral("Bad Mode"), QStringLiteral("XYZ"));
    problem(a, QStringLiteral("Added Call"), QStringLiteral("KB7ONE"));
    problem(c, QStringLiteral("Something Else"), QStringLiteral("x"));
    P problems(session());
    const auto counts = problems.Counts();
    EXPECT_EQ(counts[P::BadMode], 3);
    EXPECT_EQ(counts[P::NewCall], 1);
    EXPECT_EQ(counts[P::BadBand], 0);

    const auto modes = problems.ProblemList(P::BadMode);
    ASSERT_EQ(modes.size(), 2);
    EXPECT_EQ(modes[0].countText(), QStringLiteral("00002"));
    EXPECT_EQ(modes[0].data.toUpper(), QStringLiteral("ABC"));
    EXPECT_EQ(modes[1].countText(), QStringLiteral("00001"));
    EXPECT_EQ(problems.ProblemQsos(P::BadMode, QStringLiteral("Abc")).size(), 2);

    const auto calls = problems.ProblemList(P::NewCall);
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].data, QStringLiteral("KB7ONE"));
    EXPECT_TRUE(problems.ProblemQsos(P::NewCall, QStringLiteral("KB7ONE")).isEmpty());
}

// A type is matched without regard to case; a group shows the greatest of its spellings by their
// bytes, a missing data counts as empty, letters outside ASCII make groups of their own case, and
// groups of one count keep the order of their data, "Added Call" before "New Call".
TEST_F(ImportProblemsTest, GroupsShowTheirGreatestSpellingInDataOrder)
{
    const qint64 q = add(Qso{});
    const struct
    {
        const char* type;
        const char* data; // nullptr: no data
    } rows[] = {{"Bad Mode", "ABC"},   {"BAD MODE", "abc"}, {"bad mode", "Abc"}, {"Bad Mode", nullptr},
                {"Bad Mode", ""},      {"Bad Mode", "\xc3\x89"}, {"Bad Mode", "xyz"}, {"Bad Mode", "\xc3\xa9"},
                {"New Call", "kb7two"}, {"NEW CALL", "KB7ONE"}, {"added call", "KB7THREE"}};
    for (const auto& r : rows)
        db().exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES (?, ?, ?, 'test.adi')"),
                  {q, QString::fromUtf8(r.type), r.data ? QVariant(QString::fromUtf8(r.data)) : QVariant()});
    P problems(session());
    const auto counts = problems.Counts();
    EXPECT_EQ(counts[P::BadMode], 8);
    EXPECT_EQ(counts[P::NewCall], 3);

    QStringList shown;
    for (const P::Group& g : problems.ProblemList(P::BadMode))
        shown << g.countText() + QLatin1Char(' ') + g.data;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("00003 abc"), QStringLiteral("00002 "), QStringLiteral("00001 xyz"),
                                  QStringLiteral("00001 \u00c9"), QStringLiteral("00001 \u00e9")}));
    shown.clear();
    for (const P::Group& g : problems.ProblemList(P::NewCall))
        shown << g.countText() + QLatin1Char(' ') + g.data;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("00001 KB7THREE"), QStringLiteral("00001 KB7ONE"), QStringLiteral("00001 kb7two")}));
}

// Groups are shown in the order of their data folded as text (a letter outside ASCII by its own
// lower case), though the log's NOCASE keeps them in the order of their bytes.
TEST_F(ImportProblemsTest, GroupsFollowTheOrderOfTheirFoldedData)
{
    const qint64 q = add(Qso{});
    // By their bytes: "MIX", "\u00c0" (C3 80), "\u00df" (C3 9F), "\u00e1" (C3 A1); folded, the A
    // with grave is its lower case (U+00E0), after the sharp s and before the a with acute.
    for (const char* data : {"\xc3\xa1", "\xc3\x80", "MIX", "\xc3\x9f"})
        db().exec(QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES (?, 'Bad Mode', ?, 'test.adi')"),
                  {q, QString::fromUtf8(data)});
    P problems(session());
    QStringList shown;
    for (const P::Group& g : problems.ProblemList(P::BadMode))
        shown << g.data;
    EXPECT_EQ(shown, (QStringList{QStringLiteral("MIX"), QStringLiteral("\u00df"), QStringLiteral("\u00c0"), QStringLiteral("\u00e1")}));
}

// The Log Problems row carries what the selection and the grid need; "By Same County" finds the
// QSOs of a county whose name holds an apostrophe, "By Same Date" those of the QSO's date.
TEST_F(ImportProblemsTest, ProblemRowsAndTheComparisons)
{
    Qso q;
    q.county = Ids::IaOBrien;
    q.time = QStringLiteral("1437");
    const qint64 a = add(q);
    q.time = QStringLiteral("0900");
    const qint64 b = add(q);
    Qso other;
    other.date = QDate(2024, 6, 14);
    add(other);
    problem(a, QStringLiteral("Bad Time"), QStringLiteral("99:99"));
    P problems(session());
    const auto qsos = problems.ProblemQsos(P::BadTime, QStringLiteral("99:99"));
    ASSERT_EQ(qsos.size(), 1);
    const QStringList& row = qsos[0];
    EXPECT_EQ(row[P::PCall], QStringLiteral("W2DEF"));
    EXPECT_EQ(row[P::PHisCounty], QStringLiteral("IA O'Brien"));
    EXPECT_EQ(row[P::PTime], QStringLiteral("14:37"));
    EXPECT_EQ(row[P::PDate], QStringLiteral("06/15/24"));
    EXPECT_EQ(row[P::PSortDate], QStringLiteral("2024/06/15"));
    EXPECT_EQ(row[P::PSource], QStringLiteral("test.adi"));
    const P::SelectedQso selected = problems.SelectionOf(row);
    EXPECT_EQ(selected.qsoId, a);
    EXPECT_EQ(selected.state, QStringLiteral("IA"));
    EXPECT_EQ(selected.county, QStringLiteral("O'Brien"));

    const auto county = problems.OtherLoggedData(P::BadTime, P::Kind::County, selected);
    ASSERT_EQ(county.size(), 2);
    EXPECT_EQ(county[0][3], QStringLiteral("09:00")) << "by time";
    EXPECT_EQ(county[1][3], QStringLiteral("14:37"));
    EXPECT_EQ(county[0][4], QStringLiteral("2024/06/15"));
    EXPECT_EQ(P::OtherQsoLayout(P::BadTime).headers[3], QStringLiteral("Time"));
    EXPECT_EQ(problems.OtherLoggedData(P::BadTime, P::Kind::Date, selected).size(), 2);
    EXPECT_EQ(problems.OtherLoggedData(P::BadTime, P::Kind::State, selected).size(), 2);
    EXPECT_EQ(problems.OtherLoggedData(P::BadTime, P::Kind::Call, selected).size(), 3);
    // A click on the 14:37 row opens the panel at the hour.
    EXPECT_EQ(P::TimePanelText(*P::PanelValueOf(P::BadTime, county[1])), QStringLiteral("14:00"));
    Q_UNUSED(b);
}

TEST_F(ImportProblemsTest, PanelChecks)
{
    const struct { const char* text; bool valid; } rst[] = {{"21", false}, {"60", false}, {"600", false}, {"5", false}, {"5a", false},
                                                            {"22", true},  {"59", true},  {"222", true},  {"599", true}};
    for (const auto& c : rst)
        EXPECT_EQ(P::IsValidRst(QLatin1String(c.text)), c.valid) << c.text;

    EXPECT_EQ(P::DigitZeroSuggestion(QStringLiteral("WOABC")), std::optional<QString>(QStringLiteral("W0ABC")));
    EXPECT_EQ(P::DigitZeroSuggestion(QStringLiteral("woabo")), std::optional<QString>(QStringLiteral("w0abo")));
    EXPECT_FALSE(P::DigitZeroSuggestion(QStringLiteral("W1OAB")));
    EXPECT_FALSE(P::DigitZeroSuggestion(QStringLiteral("WXABC")));
    EXPECT_TRUE(P::DigitZeroQuestion(QStringLiteral("WOABC")).endsWith(QStringLiteral("Do you want to change the call to:\nW0(Zero)ABC")));
    P problems(session());
    EXPECT_TRUE(problems.IsKnownCall(QStringLiteral("W0ABC")));
    EXPECT_FALSE(problems.IsKnownCall(QStringLiteral("W0ABD")));

    const QStringList zero = {QStringLiteral("W2DEF"), QStringLiteral("06/15/24"), QStringLiteral("VA Fairfax"), QStringLiteral("0"),
                              QStringLiteral("20"), QString()};
    for (int type : {P::BadFrequency, P::BadBand, P::BadMode})
        EXPECT_FALSE(P::PanelValueOf(type, zero)) << type;
    EXPECT_EQ(P::PanelValueOf(P::BadHisCounty, zero), std::optional<QString>(QStringLiteral("VA Fairfax")));
    EXPECT_EQ(P::GroupQuestion(3, QStringLiteral("KA1NEW"), QStringLiteral("KA1NEW")),
              QStringLiteral("Do you want to change all 3\r\n\r\n'KA1NEW'\r\nTo:\r\n'KA1NEW'\r\n\r\nIn every QSO Record??"));
}

// A new call of one QSO (an added call) becomes a known call in both logs: every QSO of its
// Call ID, its books as a rebuild makes them, its problem rows and its directory row gone.
TEST_F(ImportProblemsTest, ANewCallGroupOfOneMovesEveryQsoOfTheCallInBothLogs)
{
    giveTeamMate();
    unname(100005); // nothing but its QSOs holds it
    Qso q;
    q.call = QStringLiteral("KA1NEW");
    q.callId = 100005;
    const qint64 a = logged(q);
    q.county = Ids::VaArlington;
    const qint64 b = logged(q); // no problem row: moves with its Call ID
    const qint64 m = loggedForMate(q);
    problem(a, QStringLiteral("New Call"), QStringLiteral("KA1NEW"));
    problem(mateLog(), m, QStringLiteral("New Call"), QStringLiteral("KA1NEW"));

    const auto result = fixes().ChangeCall({P::NewCall, QStringLiteral("KA1NEW"), 1, a}, QStringLiteral("KA1NEW"), QStringLiteral("K1ABC"));
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(result.changed, 3);
    for (qint64 id : {a, b}) {
        EXPECT_EQ(field(id, QStringLiteral("Call")).toString(), QStringLiteral("K1ABC"));
        EXPECT_EQ(field(id, QStringLiteral("Call ID")).toLongLong(), Ids::AliceCallId);
    }
    EXPECT_EQ(field(mateLog(), m, QStringLiteral("Call ID")).toLongLong(), Ids::AliceCallId);
    EXPECT_EQ(rows(db(), QStringLiteral("New Call"), QStringLiteral("KA1NEW")), 0);
    EXPECT_EQ(rows(mateLog(), QStringLiteral("New Call"), QStringLiteral("KA1NEW")), 0);
    EXPECT_FALSE(inDirectoryTable(100005));
    EXPECT_FALSE(CountyHunterDirectory::of(session()).directory().find(QStringLiteral("KA1NEW")));
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    const QStringList mine = book(db());
    EXPECT_EQ(mine, rebuilt(QStringLiteral("K1ABC")));
    const QStringList his = book(mateLog());
    EXPECT_EQ(his, rebuilt(QLatin1String(Mate)));
}

// A master call (or one the directory lacks) changes the QSOs of its group only, and stays.
TEST_F(ImportProblemsTest, AGroupChangeOfAMasterCallChangesItsGroupOnly)
{
    Qso q; // W2DEF, a master call
    const qint64 a = logged(q);
    const qint64 b = logged(q);
    problem(a, QStringLiteral("New Call"), QStringLiteral("W2DEF"));
    const auto result = fixes().ChangeCall({P::NewCall, QStringLiteral("W2DEF"), 1, a}, QStringLiteral("W2DEF"), QStringLiteral("N3GHI"));
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(field(a, QStringLiteral("Call")).toString(), QStringLiteral("N3GHI"));
    EXPECT_EQ(field(b, QStringLiteral("Call")).toString(), QStringLiteral("W2DEF"));
    EXPECT_TRUE(inDirectoryTable(Ids::BobCallId));
}

// Keep on three asks once for all 3 with the same call on both sides; Yes drops the three rows
// and stores the call's sounds-like alias; No drops the selected QSO's row only.
TEST_F(ImportProblemsTest, KeepingANewCallOfThree)
{
    for (Prompt::Answer answer : {Prompt::Yes, Prompt::No}) {
        db().exec(QStringLiteral("DELETE FROM [QSO - Problems]"));
        session().commonDb().exec(QStringLiteral("UPDATE [County Hunters] SET [Sounds Like Alias] = NULL"));
        Qso q;
        q.call = QStringLiteral("KA1NEW");
        q.callId = 100005;
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i) {
            ids << add(q);
            problem(ids.last(), QStringLiteral("New Call"), QStringLiteral("KA1NEW"));
        }
        t.prompt().expectAsk(QStringLiteral("Do you want to change all 3\r\n\r\n'KA1NEW'\r\nTo:\r\n'KA1NEW'"), answer);
        const auto result = fixes().ChangeCall({P::NewCall, QStringLiteral("KA1NEW"), 3, ids[1]}, QStringLiteral("KA1NEW"), QStringLiteral("KA1NEW"));
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_EQ(t.prompt().shown().last().defaultAnswer, Prompt::Yes);
        EXPECT_EQ(rows(db(), QStringLiteral("New Call"), QStringLiteral("KA1NEW")), answer == Prompt::Yes ? 0 : 2);
        EXPECT_EQ(session().commonDb().scalar(QStringLiteral("SELECT [Sounds Like Alias] FROM [County Hunters] WHERE [Call ID] = 100005")).toString(),
                  BuildSoundsLikeAlias(QStringLiteral("KA1NEW")));
        EXPECT_TRUE(inDirectoryTable(100005));
    }
}

// A bad date is fixed one QSO at a time, without a question.
TEST_F(ImportProblemsTest, ABadDateGroupOfFiveIsFixedOneQsoPerOk)
{
    QList<qint64> ids;
    for (int i = 0; i < 5; ++i) {
        ids << logged(Qso{});
        problem(ids.last(), QStringLiteral("Bad Date"), QStringLiteral("13/45/24"));
    }
    P problems(session());
    for (int i = 0; i < 5; ++i) {
        const auto result = fixes().ChangeField({P::BadDate, QStringLiteral("13/45/24"), 5 - i, ids[i]}, {QStringLiteral("06/01/24")});
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_EQ(field(ids[i], QStringLiteral("Date")).toString(), QStringLiteral("2024-06-01"));
        const auto list = problems.ProblemList(P::BadDate);
        EXPECT_EQ(list.isEmpty() ? 0 : list[0].count, 4 - i);
    }
    EXPECT_EQ(field(ids[0], QStringLiteral("Time")).toString(), QStringLiteral("12:00:00"));
}

// The group question of a field fix (No the default): No changes the selected QSO only, Yes the
// whole group, whose books then match a rebuild.
TEST_F(ImportProblemsTest, AFieldFixOfAGroupAsksFirst)
{
    const QString data = QStringLiteral("PRINCE GEORGE'S MD");
    for (Prompt::Answer answer : {Prompt::No, Prompt::Yes}) {
        db().exec(QStringLiteral("DELETE FROM [QSO - Problems]"));
        QList<qint64> ids;
        for (int i = 0; i < 3; ++i) {
            Qso q;
            q.county = Ids::NoCounty;
            ids << logged(q);
            problem(ids.last(), QStringLiteral("Bad His County"), data);
        }
        t.prompt().expectAsk(QStringLiteral("Do you want to change all 3\r\n\r\n'") + data + QStringLiteral("'\r\nTo:\r\n'MD Prince George's'"), answer);
        const auto result = fixes().ChangeField({P::BadHisCounty, data, 3, ids[1]}, {QStringLiteral("MD Prince George's"), Ids::MdPrinceGeorges});
        ASSERT_TRUE(result.ok()) << result.message.toStdString();
        EXPECT_EQ(t.prompt().shown().last().defaultAnswer, Prompt::No);
        for (int i = 0; i < 3; ++i) {
            const bool changed = answer == Prompt::Yes || i == 1;
            EXPECT_EQ(field(ids[i], QStringLiteral("County ID")).toLongLong(), changed ? Ids::MdPrinceGeorges : Ids::NoCounty) << i;
        }
        EXPECT_EQ(rows(db(), QStringLiteral("Bad His County"), data), answer == Prompt::Yes ? 0 : 2);
        const QStringList now = book(db());
        EXPECT_EQ(now, rebuilt(QStringLiteral("K1ABC")));
    }
}

// A QSO with two problems: fixing one (its QSO reposted to the books) leaves the other listed,
// whichever comes first.
TEST_F(ImportProblemsTest, FixingOneProblemOfAQsoLeavesItsOtherProblems)
{
    const QString county = QStringLiteral("NOWHERE MD");
    const QString rst = QStringLiteral("5X9");
    for (const bool countyFirst : {true, false}) {
        SCOPED_TRACE(countyFirst ? "county first" : "report first");
        db().exec(QStringLiteral("DELETE FROM [QSO - Problems]"));
        Qso q;
        q.county = Ids::NoCounty;
        const qint64 id = logged(q);
        problem(id, QStringLiteral("Bad His County"), county);
        problem(id, QStringLiteral("Bad His RST"), rst);
        const auto fixCounty = [&] {
            return fixes().ChangeField({P::BadHisCounty, county, 1, id}, {QStringLiteral("MD Prince George's"), Ids::MdPrinceGeorges});
        };
        const auto fixRst = [&] { return fixes().ChangeField({P::BadHisRst, rst, 1, id}, {QStringLiteral("59")}); };
        const auto first = countyFirst ? fixCounty() : fixRst();
        ASSERT_TRUE(first.ok()) << first.message.toStdString();
        P problems(session());
        EXPECT_EQ(problems.ProblemList(countyFirst ? P::BadHisCounty : P::BadHisRst).size(), 0);
        const auto left = problems.ProblemList(countyFirst ? P::BadHisRst : P::BadHisCounty);
        ASSERT_EQ(left.size(), 1);
        EXPECT_EQ(left[0].count, 1);
        EXPECT_EQ(rows(db(), countyFirst ? QStringLiteral("Bad His RST") : QStringLiteral("Bad His County"), countyFirst ? rst : county), 1);
        const auto second = countyFirst ? fixRst() : fixCounty();
        ASSERT_TRUE(second.ok()) << second.message.toStdString();
        EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Problems]")).toInt(), 0);
        EXPECT_EQ(field(id, QStringLiteral("County ID")).toLongLong(), Ids::MdPrinceGeorges);
        EXPECT_EQ(field(id, QStringLiteral("RST - His")).toString(), QStringLiteral("59"));
    }
}

// Values are written as the record writes them; a group of modes is no mode.
TEST_F(ImportProblemsTest, FieldValuesAreStoredAsTheLogKeepsThem)
{
    const struct { int type; const char* value; const char* column; const char* stored; } cases[] = {
        {P::BadBand, "70 CM", "Band", "70CM"},          {P::BadBand, " 40 ", "Band", "40"},
        {P::BadTime, "0915", "Time", "09:15:00"},       {P::BadHisRst, "57", "RST - His", "57"},
        {P::BadFrequency, "7.2", "Frequency", "7.2"},  {P::BadMode, "CW", "Mode", "CW"},
    };
    for (const auto& c : cases) {
        const qint64 id = logged(Qso{});
        problem(id, QLatin1String(P::info(c.type).typeText), QStringLiteral("bad"));
        const auto result = fixes().ChangeField({c.type, QStringLiteral("bad"), 1, id}, {QLatin1String(c.value)});
        ASSERT_TRUE(result.ok()) << c.value << ": " << result.message.toStdString();
        EXPECT_EQ(field(id, QLatin1String(c.column)).toString(), QLatin1String(c.stored)) << c.value;
    }
    const qint64 id = logged(Qso{});
    problem(id, QStringLiteral("Bad Mode"), QStringLiteral("bad"));
    EXPECT_FALSE(fixes().ChangeField({P::BadMode, QStringLiteral("bad"), 1, id}, {QStringLiteral("Data (All)")}).ok());
    EXPECT_EQ(field(id, QStringLiteral("Mode")).toString(), QStringLiteral("SSB"));
}

// Delete Record: the QSO leaves its books and problems; an added call without QSOs left goes
// from the directory, a master call stays.
TEST_F(ImportProblemsTest, DeleteRecordTakesAnAddedCallWithItsLastQso)
{
    unname(100007); // nothing but its QSO holds it
    Qso q;
    q.call = QStringLiteral("KB7ONE");
    q.callId = 100007;
    q.county = Ids::VaArlington;
    const qint64 added = logged(q);
    problem(added, QStringLiteral("Bad Time"), QStringLiteral("xx"));
    problem(added, QStringLiteral("Bad Band"), QStringLiteral("yy"));
    ASSERT_TRUE(book(db()).contains(QStringLiteral("%1=%2").arg(Ids::VaArlington).arg(added)));
    auto result = fixes().DeleteQso({P::BadTime, QStringLiteral("xx"), 1, added});
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [QSO ID] = ?"), {added}).toInt(), 0);
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Problems] WHERE [QSO ID] = ?"), {added}).toInt(), 0);
    EXPECT_FALSE(book(db()).contains(QStringLiteral("%1=%2").arg(Ids::VaArlington).arg(added)));
    EXPECT_FALSE(inDirectoryTable(100007));
    EXPECT_FALSE(CountyHunterDirectory::of(session()).directory().find(QStringLiteral("KB7ONE")));

    const qint64 master = logged(Qso{});
    problem(master, QStringLiteral("Bad Time"), QStringLiteral("xx"));
    result = fixes().DeleteQso({P::BadTime, QStringLiteral("xx"), 1, master});
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_TRUE(inDirectoryTable(Ids::BobCallId));
}

// The team mate's station, added (as offline users' stations are), stays when the last QSO
// with it is deleted.
TEST_F(ImportProblemsTest, DeleteRecordKeepsTheTeamMatesStation)
{
    giveTeamMate();
    Qso q;
    q.call = QLatin1String(Mate);
    q.callId = Ids::DaveCallId;
    const qint64 id = logged(q);
    problem(id, QStringLiteral("Bad Time"), QStringLiteral("xx"));
    const auto result = fixes().DeleteQso({P::BadTime, QStringLiteral("xx"), 1, id});
    ASSERT_TRUE(result.ok()) << result.message.toStdString();
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master] WHERE [QSO ID] = ?"), {id}).toInt(), 0);
    EXPECT_TRUE(inDirectoryTable(Ids::DaveCallId));
    EXPECT_TRUE(CountyHunterDirectory::of(session()).directory().find(QLatin1String(Mate)));
}

// An added call that a QSO of the team mate's log still uses keeps its directory row.
TEST_F(ImportProblemsTest, DeleteRecordKeepsACallTheTeamMateStillUses)
{
    giveTeamMate();
    Qso q;
    q.call = QStringLiteral("KB7ONE");
    q.callId = 100007;
    const qint64 mine = logged(q);
    loggedForMate(q);
    problem(mine, QStringLiteral("Bad Time"), QStringLiteral("xx"));
    ASSERT_TRUE(fixes().DeleteQso({P::BadTime, QStringLiteral("xx"), 1, mine}).ok());
    EXPECT_TRUE(inDirectoryTable(100007));
}

// Three logs share the folder: K1ABC's, the team mate's and W9OTH's, whose QSOs name the added
// KA1NEW and KB7ONE too. Deleting the last QSO of a call in the user's log, or changing the call
// of its QSOs in the user's and the team mate's logs, leaves every other QSO of every log naming
// the call it named: the stations W9OTH's log uses stay.
TEST_F(ImportProblemsTest, FixesLeaveEveryQsoOfEveryLogNamingItsCall)
{
    giveTeamMate();
    unname(100005);
    unname(100007);
    {
        SqliteDatabase other(FixtureBuilder(t).createLog(QStringLiteral("W9OTH")));
        other.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID]) VALUES (1, 'KA1NEW', 100005), (2, 'KB7ONE', 100007)"));
    }
    Qso q;
    q.call = QStringLiteral("KB7ONE");
    q.callId = 100007;
    const qint64 gone = logged(q);
    problem(gone, QStringLiteral("Bad Time"), QStringLiteral("xx"));
    q.call = QStringLiteral("KA1NEW");
    q.callId = 100005;
    const qint64 a = logged(q);
    const qint64 m = loggedForMate(q);
    problem(a, QStringLiteral("New Call"), QStringLiteral("KA1NEW"));
    const QStringList before = CallsNamedByEveryLog(session());
    ASSERT_EQ(before.filter(QStringLiteral("(none)")), QStringList());
    const QString mine = QStringLiteral("County Hunter - K1ABC.mdb QSO %1: ");
    const QString mates = QStringLiteral("County Hunter - %1.mdb QSO %2: ").arg(QLatin1String(Mate));

    ASSERT_TRUE(fixes().DeleteQso({P::BadTime, QStringLiteral("xx"), 1, gone}).ok());
    QStringList expected = before;
    expected.removeAll(mine.arg(gone) + QStringLiteral("KB7ONE"));
    EXPECT_EQ(CallsNamedByEveryLog(session()), expected);

    ASSERT_TRUE(fixes().ChangeCall({P::NewCall, QStringLiteral("KA1NEW"), 1, a}, QStringLiteral("KA1NEW"), QStringLiteral("K1ABC")).ok());
    expected.replace(expected.indexOf(mine.arg(a) + QStringLiteral("KA1NEW")), mine.arg(a) + QStringLiteral("K1ABC"));
    expected.replace(expected.indexOf(mates.arg(m) + QStringLiteral("KA1NEW")), mates.arg(m) + QStringLiteral("K1ABC"));
    EXPECT_EQ(CallsNamedByEveryLog(session()), expected);
    EXPECT_TRUE(CountyHunterDirectory::of(session()).directory().find(QStringLiteral("KA1NEW")));
    EXPECT_TRUE(CountyHunterDirectory::of(session()).directory().find(QStringLiteral("KB7ONE")));
}

// What the user gave a station, a first name or a YL mark, keeps it when a fix takes its last
// QSO: Delete Record, and a change of the call to another.
TEST_F(ImportProblemsTest, ANameAndAYlMarkSurviveTheFixes)
{
    const struct
    {
        const char* call;
        qint64 callId;
        const char* firstName;
        bool yl;
    } stations[] = {{"K0NAME", 100020, "Bob", false}, {"K0YL", 100021, "", true}, {"K0BOTH", 100022, "Sue", true}};
    for (const auto& st : stations) {
        SCOPED_TRACE(st.call);
        FixtureBuilder::addCountyHunter(session().commonDb(), int(st.callId), QLatin1String(st.call), QLatin1String(st.firstName),
                                        QStringLiteral("IA"), QString());
        if (st.yl)
            session().commonDb().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), {st.callId});
        CountyHunters::GetAll(session());
        const auto kept = [&] {
            EXPECT_EQ(session().commonDb().scalar(QStringLiteral("SELECT [First Name] FROM [County Hunters] WHERE [Call ID] = ?"), {st.callId}).toString(),
                      QLatin1String(st.firstName));
            EXPECT_EQ(session().commonDb().scalar(QStringLiteral("SELECT COUNT(*) FROM [YLs] WHERE [Call ID] = ?"), {st.callId}).toInt(), st.yl ? 1 : 0);
            EXPECT_TRUE(CountyHunterDirectory::of(session()).directory().find(QLatin1String(st.call)));
        };
        Qso q;
        q.call = QLatin1String(st.call);
        q.callId = st.callId;
        const qint64 deleted = logged(q);
        problem(deleted, QStringLiteral("Bad Time"), QStringLiteral("xx"));
        ASSERT_TRUE(fixes().DeleteQso({P::BadTime, QStringLiteral("xx"), 1, deleted}).ok());
        kept();

        const qint64 changed = logged(q);
        problem(changed, QStringLiteral("New Call"), QLatin1String(st.call));
        ASSERT_TRUE(fixes().ChangeCall({P::NewCall, QLatin1String(st.call), 1, changed}, QLatin1String(st.call), QStringLiteral("W2DEF")).ok());
        EXPECT_EQ(field(changed, QStringLiteral("Call ID")).toLongLong(), Ids::BobCallId);
        kept();
    }
}

// A failure in the team mate's part leaves both logs and the directory as they were, names the
// QSO and gives the user his call back.
TEST_F(ImportProblemsTest, AFailureInTheTeamMatesPartChangesNothing)
{
    giveTeamMate();
    Qso q;
    q.call = QStringLiteral("KA1NEW");
    q.callId = 100005;
    const qint64 a = logged(q);
    loggedForMate(q); // changed first, then taken back
    // From a county of its own: only its own change posts it again.
    q.county = Ids::VaArlington;
    q.myCounty = Ids::IaOsceola;
    const qint64 m = loggedForMate(q);
    problem(a, QStringLiteral("New Call"), QStringLiteral("KA1NEW"));
    problem(mateLog(), m, QStringLiteral("New Call"), QStringLiteral("KA1NEW"));
    const QString before = dump(db()) + dump(mateLog()) + dump(db(), QStringLiteral("common"));

    QsoBookPosting* real = LoggingState::of(session()).bookPosting();
    MateFailingPosting failing(session(), *real, m);
    LoggingState::of(session()).setBookPosting(&failing);
    const auto result = fixes().ChangeCall({P::NewCall, QStringLiteral("KA1NEW"), 1, a}, QStringLiteral("KA1NEW"), QStringLiteral("K1ABC"));
    LoggingState::of(session()).setBookPosting(real);

    EXPECT_FALSE(result.ok());
    EXPECT_TRUE(result.message.contains(QStringLiteral("QSO %1:").arg(m))) << result.message.toStdString();
    EXPECT_EQ(session().currentCall(), QStringLiteral("K1ABC"));
    EXPECT_EQ(dump(db()) + dump(mateLog()) + dump(db(), QStringLiteral("common")), before);
    EXPECT_TRUE(CountyHunterDirectory::of(session()).directory().find(QStringLiteral("KA1NEW")));
}

} // namespace import_problems_test
