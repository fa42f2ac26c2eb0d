// SPDX-License-Identifier: GPL-3.0-or-later
#include "RunsFixture.h"

#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookRebuild.h"
#include "books/clsBook.h"
#include "qso/QsoBookPosting.h"
#include "needs/NeedBank.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsLoadStatus.h"
#include "needs/colBookNeeds.h"
#include "needs/NeedsState.h"
#include "platform/NullProgressReporter.h"
#include "runs/LogQsoEditor.h"
#include "platform/RecordSet.h"
#include "core/SchemaNames.h"

#include <functional>
#include <stdexcept>
#include <tuple>

namespace log_qso_editor_test {

namespace {

const QString Twenty = QStringLiteral(" 20 Meters");
const QString TwentyTable = QStringLiteral("Book -  20 Meters");

// The book engine with a posting that fails for one QSO, as a failing book rule would.
class FailingPosting : public QsoBookPosting
{
public:
    FailingPosting(QsoBookPosting& real, qint64 failing) : m_real(real), m_failing(failing) {}
    void DeleteEntry(qint64 qsoId, qint64 countyId, ProgressReporter* progress) override { m_real.DeleteEntry(qsoId, countyId, progress); }
    void PostAll(const clsQSO& qso) override
    {
        const qint64 qsoId = qso.QSOID();
        if (qsoId == m_failing)
            throw std::runtime_error("injected posting failure");
        m_real.PostAll(qso);
    }
    void EntriesOf(qint64 qsoId, QList<qint64>& counties, bool& station) override { m_real.EntriesOf(qsoId, counties, station); }
    void RepostChanged(const QList<ChangedQso>& changes, int fields, ProgressReporter* progress) override
    {
        m_real.RepostChanged(changes, fields, progress);
    }
    void StartRun() override { m_real.StartRun(); }
    void PostAllInRun(const clsQSO& qso) override { m_real.PostAllInRun(qso); }
    void RunRolledBack() override { m_real.RunRolledBack(); }

private:
    QsoBookPosting& m_real;
    qint64 m_failing;
};

// The book engine with a delete that fails for one QSO.
class FailingDelete : public FailingPosting
{
public:
    FailingDelete(QsoBookPosting& real, qint64 failing) : FailingPosting(real, 0), m_real(real), m_failing(failing) {}
    void RepostDeleted(const ChangedQso& removed, ProgressReporter* progress) override
    {
        if (removed.qsoId == m_failing)
            throw std::runtime_error("injected delete failure");
        m_real.RepostDeleted(removed, progress);
    }

private:
    QsoBookPosting& m_real;
    qint64 m_failing;
};

// Keeps every caption and task in the order they were set.
class RecordingProgress : public NullProgressReporter
{
public:
    void setThinkingCaption(const QString& text) override
    {
        NullProgressReporter::setThinkingCaption(text);
        if (text.startsWith(QLatin1String("Deleting QSO")))
            titles << text;
    }
    void setTask(const QString& text) override
    {
        NullProgressReporter::setTask(text);
        if (text.contains(QLatin1String(" of ")))
            tasks << text;
    }
    void setTaskCaption(const QString& text) override
    {
        NullProgressReporter::setTaskCaption(text);
        taskCaptions << text;
    }
    QStringList titles;
    QStringList tasks;
    QStringList taskCaptions;
};

class RecordingStatus : public NeedsLoadStatus
{
public:
    void clear() override {}
    void addLine(const QString& line) override { lines << line; }
    QStringList lines;
};

} // namespace

class LogQsoEditorTest : public RunsFixture
{
protected:
    void SetUp() override
    {
        RunsFixture::SetUp();
        session().setUserCall(QStringLiteral("K1ABC"));
        // Only the 20 m book is tracked, so each credit is easy to follow.
        db().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0"));
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ?"), {Twenty}).toInt() == 0)
            db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, 1)"), {Twenty});
        db().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {Twenty});
        clsBook::Open(session());
    }

    // Stores the QSO and credits it to the books, as a posting does.
    qint64 logged(const Qso& q)
    {
        const qint64 id = add(q);
        clsQSO stored;
        stored.ReadStored(session(), id);
        LoggingState::of(session()).books().PostAll(stored);
        return id;
    }
    QVariant field(qint64 id, const QString& column)
    {
        return db().scalar(QStringLiteral("SELECT [%1] FROM [QSO - Master] WHERE [QSO ID] = ?").arg(column), {id});
    }
    // The QSO ID credited to the county in the 20 m book, 0 for none.
    qint64 twentyCredit(qint64 county)
    {
        return qAbs(db().scalar(QStringLiteral("SELECT [QSO ID] FROM [") + TwentyTable + QStringLiteral("] WHERE [County ID] = ?"), {county}).toLongLong());
    }
    int flagRows(const QString& table, qint64 id)
    {
        return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [QSO ID] = ?").arg(table), {id}).toInt();
    }
};

// Fields left out of the edit keep each QSO's own value, flags included.
TEST_F(LogQsoEditorTest, MultipleEditWritesOnlyTheGivenFields)
{
    Qso a;
    a.call = QStringLiteral("W2DEF");
    Qso b;
    b.call = QStringLiteral("N3GHI");
    b.callId = Ids::CarolCallId;
    b.time = QStringLiteral("1300");
    const qint64 ida = logged(a);
    const qint64 idb = logged(b);
    db().exec(QStringLiteral("INSERT INTO [QSO - Big Rig] ([QSO ID]) VALUES (?)"), {ida});
    db().exec(QStringLiteral("INSERT INTO [QSO - QRP] ([QSO ID]) VALUES (?)"), {idb});

    LogQsoEdit edit;
    edit.band = QStringLiteral("40");
    edit.frequency = QStringLiteral("7.2000");
    LogQsoEditor editor(session());
    const auto outcome = editor.ChangeQSOs({ida, idb}, edit);
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    EXPECT_EQ(outcome.done, 2);

    const struct { qint64 id; const char* call; int bigRig; int qrp; } cases[] = {{ida, "W2DEF", 1, 0}, {idb, "N3GHI", 0, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(field(c.id, QStringLiteral("Band")).toString(), QStringLiteral("40")) << c.call;
        EXPECT_EQ(field(c.id, QStringLiteral("Call")).toString(), QLatin1String(c.call));
        EXPECT_EQ(flagRows(QStringLiteral("QSO - Big Rig"), c.id), c.bigRig) << c.call;
        EXPECT_EQ(flagRows(QStringLiteral("QSO - QRP"), c.id), c.qrp) << c.call;
    }
    // Both left 20 m; the county has no QSO to take the credit.
    EXPECT_EQ(twentyCredit(Ids::VaFairfax), 0);
}

// An edit writes the fields it gives and nothing else: the stored seconds of the time, a report
// the log holds as Null and the band as stored all stay as they were.
TEST_F(LogQsoEditorTest, AnEditChangesOnlyTheFieldsItGives)
{
    const struct {
        const char* name;
        std::function<void(LogQsoEdit&)> give;
        const char* column;
        QVariant after;
    } cases[] = {
        {"band", [](LogQsoEdit& e) { e.band = QStringLiteral("40"); }, "Band", QStringLiteral("40")},
        {"frequency", [](LogQsoEdit& e) { e.frequency = QStringLiteral("14.2"); }, "Frequency", 14.2},
        {"my report", [](LogQsoEdit& e) { e.rstMine = QStringLiteral("57"); }, "RST - Mine", 57},
        {"mode", [](LogQsoEdit& e) { e.mode = QStringLiteral("CW"); }, "Mode", QStringLiteral("CW")},
        {"time", [](LogQsoEdit& e) { e.time = QStringLiteral("10:15"); }, "Time", QStringLiteral("10:15:00")},
        {"date", [](LogQsoEdit& e) { e.date = QDate(2024, 6, 14); }, "Date", QStringLiteral("2024-06-14")},
        {"his operation", [](LogQsoEdit& e) { e.operationHis = QStringLiteral("F"); }, "Operation - His", QStringLiteral("F")},
    };
    const QStringList columns = {QStringLiteral("Call"), QStringLiteral("Call ID"), QStringLiteral("County ID"),
                                 QStringLiteral("County ID - Mine"), QStringLiteral("Date"), QStringLiteral("Time"),
                                 QStringLiteral("Frequency"), QStringLiteral("Band"), QStringLiteral("Mode"),
                                 QStringLiteral("Sub Mode"), QStringLiteral("RST - His"), QStringLiteral("RST - Mine"),
                                 QStringLiteral("Operation - His"), QStringLiteral("Operation - Mine")};
    for (const auto& c : cases) {
        const qint64 id = logged(Qso{});
        db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = '09:29:31', [RST - His] = NULL, [Frequency] = 14.0565 "
                                 "WHERE [QSO ID] = ?"),
                  {id});
        QVariantMap before;
        for (const QString& column : columns)
            before.insert(column, field(id, column));
        LogQsoEdit edit;
        c.give(edit);
        const auto outcome = LogQsoEditor(session()).ChangeQSOs({id}, edit);
        ASSERT_TRUE(outcome.ok()) << c.name << ": " << outcome.message.toStdString();
        for (const QString& column : columns) {
            const QVariant now = field(id, column);
            if (column == QLatin1String(c.column))
                EXPECT_EQ(now.toString(), c.after.toString()) << c.name;
            else
                EXPECT_EQ(now, before.value(column)) << c.name << ": " << column.toStdString();
        }
    }
}

// The credit a changed QSO gives up passes to the next QSO of its old county that earns it; the
// sub mode and a frequency of four decimals are kept.
TEST_F(LogQsoEditorTest, CountyChangeMovesTheCreditAndTheLaterQsoTakesTheOldOne)
{
    Qso first;
    Qso later;
    later.time = QStringLiteral("1400");
    const qint64 idFirst = logged(first);
    const qint64 idLater = logged(later);
    db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Sub Mode] = 'USB', [Frequency] = '14.0705' WHERE [QSO ID] = ?"), {idFirst});
    ASSERT_EQ(twentyCredit(Ids::VaFairfax), idFirst);
    ASSERT_EQ(twentyCredit(Ids::VaArlington), 0);

    LogQsoEdit edit;
    edit.countyIdHis = Ids::VaArlington;
    LogQsoEditor editor(session());
    ASSERT_TRUE(editor.ChangeQSOs({idFirst}, edit).ok());

    EXPECT_EQ(twentyCredit(Ids::VaArlington), idFirst);
    EXPECT_EQ(twentyCredit(Ids::VaFairfax), idLater);
    EXPECT_EQ(field(idFirst, QStringLiteral("Sub Mode")).toString(), QStringLiteral("USB"));
    EXPECT_EQ(field(idFirst, QStringLiteral("Frequency")).toString(), QStringLiteral("14.0705"));
}

// A flag set on the log screen credits the QSO in a county its book has no row for yet, as
// posting the changed log does.
TEST_F(LogQsoEditorTest, SettingQrpCreditsACountyTheBookHasNoRowFor)
{
    const QString book = QStringLiteral("USA - QRP");
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ?"), {book}).toInt() == 0)
        db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, 2)"), {book});
    db().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = ?"), {book});
    const qint64 id = logged(Qso{});
    auto credit = [&] {
        return qAbs(db().scalar(QStringLiteral("SELECT [QSO ID] FROM [Book - USA - QRP] WHERE [County ID] = ?"), {Ids::VaFairfax}).toLongLong());
    };
    ASSERT_EQ(credit(), 0);

    LogQsoEdit edit;
    edit.qrp = true;
    LogQsoEditor editor(session());
    ASSERT_TRUE(editor.ChangeQSOs({id}, edit).ok());
    EXPECT_EQ(credit(), id);

    edit.qrp = false;
    ASSERT_TRUE(editor.ChangeQSOs({id}, edit).ok());
    EXPECT_EQ(credit(), 0);
}

// Whatever the change, the credits end as posting the changed log would leave them: an entry the
// QSO gives up passes to the next QSO that earns it, and one it keeps stays.
TEST_F(LogQsoEditorTest, AGivenUpEntryPassesToTheNextQsoOfTheCounty)
{
    enum Changed { Holder, NonHolder };
    const struct
    {
        const char* what;
        qint64 county;
        Changed changed;
        const char* band; // nullptr: the band is kept
        bool passed; // the next 20 m QSO takes the credit
    } cases[] = {
        {"the holder keeps its entry", Ids::VaFairfax, Holder, nullptr, false},
        {"a QSO holding no entry", Ids::VaArlington, NonHolder, nullptr, false},
        {"a QSO holding no entry moves to another band", Ids::MdMontgomery, NonHolder, "40", false},
        {"the holder leaves the band", Ids::MdPrinceGeorges, Holder, "40", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A station that is no big rig; the same contact again later earns nothing the first
        // did not take.
        Qso holder;
        holder.call = QStringLiteral("KD4XYZ");
        holder.callId = Ids::DaveCallId;
        holder.county = c.county;
        Qso other = holder;
        other.time = QStringLiteral("1300");
        Qso later = holder;
        later.time = QStringLiteral("1400");
        const qint64 idHolder = logged(holder);
        const qint64 idOther = logged(other);
        const qint64 idLater = logged(later);
        ASSERT_EQ(twentyCredit(c.county), idHolder);

        LogQsoEdit edit;
        edit.rstHis = QStringLiteral("57");
        if (c.band)
            edit.band = QLatin1String(c.band);
        LogQsoEditor editor(session());
        ASSERT_TRUE(editor.ChangeQSOs({c.changed == Holder ? idHolder : idOther}, edit).ok());

        EXPECT_EQ(twentyCredit(c.county), c.passed ? idOther : idHolder);
        EXPECT_NE(twentyCredit(c.county), idLater);
    }
}

TEST_F(LogQsoEditorTest, AnEditedSubModeIsStored)
{
    const qint64 id = logged(Qso{});
    LogQsoEdit edit;
    edit.subMode = QStringLiteral("LSB");
    ASSERT_TRUE(LogQsoEditor(session()).ChangeQSOs({id}, edit).ok());
    EXPECT_EQ(field(id, QStringLiteral("Sub Mode")).toString(), QStringLiteral("LSB"));
}

TEST_F(LogQsoEditorTest, ACallTheDirectoryDoesNotKnowIsRefusedAndNothingIsWritten)
{
    const qint64 id = logged(Qso{});
    LogQsoEdit edit;
    edit.call = QStringLiteral("ZZ9ZZZ");
    edit.band = QStringLiteral("40");
    const auto outcome = LogQsoEditor(session()).ChangeQSOs({id}, edit);
    EXPECT_EQ(outcome.message, QStringLiteral("Call: 'ZZ9ZZZ' is a new call - not in your database"));
    EXPECT_EQ(outcome.done, 0);
    EXPECT_EQ(field(id, QStringLiteral("Band")).toString(), QStringLiteral("20"));
}

// A failing repost of the second QSO rolls that QSO back whole and stops the run; the first stays
// changed and the message names the QSO.
TEST_F(LogQsoEditorTest, AFailureRollsBackThatQsoAndKeepsThoseDone)
{
    Qso a;
    // Each QSO run from a county of its own: the books of one change reach no other QSO here.
    Qso b;
    b.county = Ids::VaArlington;
    b.myCounty = Ids::IaOsceola;
    Qso c;
    c.county = Ids::MdMontgomery;
    c.myCounty = Ids::SdOglalaLakota;
    const qint64 ida = logged(a);
    const qint64 idb = logged(b);
    const qint64 idc = logged(c);
    ASSERT_EQ(twentyCredit(Ids::VaArlington), idb);

    FailingPosting failing(*LoggingState::of(session()).bookPosting(), idb);
    QsoBookPosting* real = LoggingState::of(session()).bookPosting();
    LoggingState::of(session()).setBookPosting(&failing);
    LogQsoEdit edit;
    edit.rstHis = QStringLiteral("57");
    // The band as it is: the band books are posted again.
    edit.band = QStringLiteral("20");
    const auto outcome = LogQsoEditor(session()).ChangeQSOs({ida, idb, idc}, edit);
    LoggingState::of(session()).setBookPosting(real);

    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(outcome.failedQsoId, idb);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("QSO %1 ").arg(idb))) << outcome.message.toStdString();
    EXPECT_EQ(field(ida, QStringLiteral("RST - His")).toString(), QStringLiteral("57"));
    EXPECT_EQ(field(idb, QStringLiteral("RST - His")).toString(), QStringLiteral("59"));
    EXPECT_EQ(field(idc, QStringLiteral("RST - His")).toString(), QStringLiteral("59"));
    EXPECT_EQ(twentyCredit(Ids::VaArlington), idb) << "its book entry was kept";
    EXPECT_EQ(twentyCredit(Ids::MdMontgomery), idc);
}

// The second QSO's own posting is stored (and takes its new county out of the needs) before the
// repost of its old county fails: the change is rolled back whole, the needs bank included.
TEST_F(LogQsoEditorTest, AFailedRepostOfTheOldCountyLeavesTheNeedsBankAsItWas)
{
    Qso a;
    a.band = QStringLiteral("40"); // earns nothing in the 20 m book wherever it goes
    // b and the later QSO in its county run from a county of their own: only b's change reaches it.
    Qso b;
    b.county = Ids::VaArlington;
    b.myCounty = Ids::IaOsceola;
    Qso laterInB = b;
    laterInB.time = QStringLiteral("1400");
    Qso c;
    c.county = Ids::MdPrinceGeorges;
    const qint64 ida = logged(a);
    const qint64 idb = logged(b);
    const qint64 idLater = logged(laterInB);
    const qint64 idc = logged(c);
    NeedsState& needs = NeedsState::of(session());
    needs.engine().setMyCall(QStringLiteral("K1ABC"));
    needs.engine().LoadAllBooksNeeds(QStringLiteral("K1ABC"));
    const qint64 counties[] = {Ids::VaFairfax, Ids::VaArlington, Ids::MdMontgomery, Ids::MdPrinceGeorges, Ids::IaOBrien};
    const auto neededNow = [&] {
        QList<qint64> needed;
        const colBookNeeds* twenty = needs.userBank().needsOf(Twenty);
        for (qint64 county : counties) {
            if (twenty && twenty->Item(county).CountyID > 0)
                needed << county;
        }
        return needed;
    };
    const QList<qint64> neededBefore = neededNow();
    ASSERT_TRUE(neededBefore.contains(Ids::MdMontgomery));

    QsoBookPosting* real = LoggingState::of(session()).bookPosting();
    FailingPosting failing(*real, idLater);
    LoggingState::of(session()).setBookPosting(&failing);
    LogQsoEdit edit;
    edit.countyIdHis = Ids::MdMontgomery;
    const auto outcome = LogQsoEditor(session()).ChangeQSOs({ida, idb, idc}, edit);
    LoggingState::of(session()).setBookPosting(real);

    EXPECT_EQ(outcome.done, 1);
    EXPECT_EQ(outcome.failedQsoId, idb);
    EXPECT_TRUE(outcome.message.startsWith(QStringLiteral("QSO %1 ").arg(idb))) << outcome.message.toStdString();
    EXPECT_EQ(field(ida, QStringLiteral("County ID")).toLongLong(), Ids::MdMontgomery);
    EXPECT_EQ(field(idb, QStringLiteral("County ID")).toLongLong(), Ids::VaArlington);
    EXPECT_EQ(field(idc, QStringLiteral("County ID")).toLongLong(), Ids::MdPrinceGeorges);
    EXPECT_EQ(twentyCredit(Ids::VaArlington), idb);
    EXPECT_EQ(twentyCredit(Ids::MdMontgomery), 0);
    EXPECT_EQ(neededNow(), neededBefore);
}

TEST_F(LogQsoEditorTest, DeletingThreeQsosCountsThemAndReloadsTheNeeds)
{
    Qso q;
    QList<qint64> ids;
    for (const char* time : {"1000", "1100", "1200"}) {
        q.time = QLatin1String(time);
        ids << logged(q);
    }
    Qso kept;
    kept.time = QStringLiteral("1300");
    const qint64 idKept = logged(kept);
    fullLog();
    NeedsState::of(session()).setReloadNeeds(false);

    RecordingProgress progress;
    LogQsoEditor editor(session());
    editor.setProgress(&progress);
    RecordingStatus status;
    const auto outcome = editor.DeleteSelectedQSOs({ids.at(2), ids.at(1), ids.at(0)}, &status);
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();

    EXPECT_EQ(progress.titles, (QStringList{QStringLiteral("Deleting QSO 1"), QStringLiteral("Deleting QSO 2"), QStringLiteral("Deleting QSO 3")}));
    EXPECT_EQ(progress.tasks, (QStringList{QStringLiteral("1 of 3"), QStringLiteral("2 of 3"), QStringLiteral("3 of 3")}));
    EXPECT_EQ(progress.count(), QStringLiteral("3"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), 1);
    EXPECT_EQ(list().Count(), 1);
    EXPECT_EQ(twentyCredit(Ids::VaFairfax), idKept) << "the county's remaining QSO takes the credit";
    EXPECT_FALSE(NeedsState::of(session()).reloadNeeds());
    EXPECT_TRUE(status.lines.join(QLatin1Char('|')).contains(Twenty)) << "the needs were loaded again, book by book";
}

// A run of deletes that stops at a failing QSO still takes those deleted before it out of the
// list, all at once after the run; whoever shares the list's rows is told once, just before.
TEST_F(LogQsoEditorTest, TheListLosesTheDeletedQsosAtOnceAfterTheRunEvenWhenItStops)
{
    Qso q;
    QList<qint64> ids;
    for (const char* time : {"1000", "1100", "1200", "1300"}) {
        q.time = QLatin1String(time);
        ids << logged(q);
    }
    fullLog();
    QsoBookPosting* real = LoggingState::of(session()).bookPosting();
    FailingDelete failing(*real, ids.at(1));
    LoggingState::of(session()).setBookPosting(&failing);
    LogQsoEditor editor(session());
    QList<int> listedWhenTold;
    QList<qint64> done;
    editor.setBeforeListChange([&] { listedWhenTold << list().Count(); });
    editor.setDoneListener([&](qint64 id) { done << id; });
    const auto outcome = editor.DeleteQSOs({ids.at(3), ids.at(2), ids.at(1), ids.at(0)});
    LoggingState::of(session()).setBookPosting(real);

    EXPECT_EQ(outcome.done, 2);
    EXPECT_EQ(outcome.failedQsoId, ids.at(1));
    EXPECT_EQ(done, (QList<qint64>{ids.at(3), ids.at(2)}));
    EXPECT_EQ(listedWhenTold, QList<int>{4});
    ASSERT_EQ(list().Count(), 2);
    EXPECT_EQ(list().Item(0)->QSOID(), ids.at(1));
    EXPECT_EQ(list().Item(1)->QSOID(), ids.at(0));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), 2);
}

// One less than the QSOs of each deleted QSO's county, summed; nothing below 2.
TEST_F(LogQsoEditorTest, DeleteProgressMaximum)
{
    Qso q;
    const qint64 a = add(q);
    const qint64 b = add(q);
    q.county = Ids::VaArlington;
    const qint64 c = add(q);
    LogQsoEditor editor(session());
    const struct { QList<qint64> ids; qint64 max; } cases[] = {{{c}, 0}, {{a}, 1}, {{a, b}, 3}, {{a, c}, 2}};
    for (const auto& k : cases)
        EXPECT_EQ(editor.DeleteProgressMax(k.ids), k.max) << k.ids.size();
}

// A QSO that fills one slot of the 5 Star book per star of the station and, changed, fills
// fewer passes the slots it freed to the next QSO of the county that earns them.
TEST_F(LogQsoEditorTest, StarSlotsAChangedQsoNoLongerFillsPassToTheNextQso)
{
    const QString fiveStar = QStringLiteral("5 Star");
    // The only book posted: the star books of awards would see the change too.
    db().exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] <> ?"), {fiveStar});
    if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List]")).toInt() == 0)
        db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, 1)"), {fiveStar});
    AwardBookState::of(session()).setUserBooks(nullptr);
    auto slotsHeld = [&](qint64 id) {
        int n = 0;
        for (int k = 1; k <= 5; ++k)
            n += db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book - 5 Star] WHERE [County ID] = ? AND [QSO ID - %1] = ?").arg(k), {Ids::VaFairfax, id}).toInt();
        return n;
    };

    // N3GHI holds two stars from July 2011, one before.
    Qso first;
    first.call = QStringLiteral("N3GHI");
    first.callId = Ids::CarolCallId;
    Qso later = first;
    later.time = QStringLiteral("1400");
    const qint64 idFirst = logged(first);
    const qint64 idLater = logged(later);
    ASSERT_EQ(slotsHeld(idFirst), 2);
    ASSERT_EQ(slotsHeld(idLater), 0);

    LogQsoEdit edit;
    edit.date = QDate(2010, 1, 1);
    LogQsoEditor editor(session());
    ASSERT_TRUE(editor.ChangeQSOs({idFirst}, edit).ok());

    EXPECT_EQ(slotsHeld(idFirst), 1);
    EXPECT_EQ(slotsHeld(idLater), 1);
}

// A slot of 5 Mode stands for the mode of its QSO, a star slot for its station: a QSO that keeps
// its slot under another mode or station gives up what it stood for, and the next QSO of the
// county that earns it takes it.
TEST_F(LogQsoEditorTest, ASlotKeptUnderAnotherModeOrStationPassesOn)
{
    const struct
    {
        const char* book;
        const char* table;
        qint64 county;
        const char* call; // both QSOs' station
        qint64 callId;
        bool changeMode; // else the first QSO's station changes
    } cases[] = {
        {"5 Mode", "Book - 5 Mode", Ids::VaFairfax, "W2DEF", Ids::BobCallId, true},
        {"5 Star", "Book - 5 Star", Ids::VaArlington, "K1ABC", Ids::AliceCallId, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.book);
        const QString book = QLatin1String(c.book);
        const QString table = QLatin1String(c.table);
        db().exec(QStringLiteral("DELETE FROM [Book List]"));
        db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, 1)"), {book});
        AwardBookState::of(session()).setUserBooks(nullptr);
        QStringList slotMatches;
        for (const QString& column : db().columnNames(table)) {
            if (column.startsWith(QLatin1String("QSO ID")))
                slotMatches << QStringLiteral("[%1] = ?1").arg(column);
        }
        auto holds = [&](qint64 id) {
            return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [%1] WHERE [County ID] = ?2 AND (%2)").arg(table, slotMatches.join(QStringLiteral(" OR "))), {id, c.county}).toInt() > 0;
        };

        Qso first;
        first.call = QLatin1String(c.call);
        first.callId = c.callId;
        first.county = c.county;
        Qso later = first;
        later.time = QStringLiteral("1400");
        const qint64 idFirst = logged(first);
        const qint64 idLater = logged(later);
        ASSERT_TRUE(holds(idFirst));
        ASSERT_FALSE(holds(idLater));

        LogQsoEdit edit;
        if (c.changeMode) {
            edit.mode = QStringLiteral("CW");
        } else {
            edit.call = QStringLiteral("N3GHI");
        }
        LogQsoEditor editor(session());
        const auto outcome = editor.ChangeQSOs({idFirst}, edit);
        ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();

        EXPECT_TRUE(holds(idFirst));
        EXPECT_TRUE(holds(idLater));
    }
}

// A QSO posted again for the rows of one of its counties leaves the rows of its other county as
// they stand: they already hold what it gave them. The USA-PA A book of his county keeps the later
// QSO that took it, though the earlier one (moved to the K book then) is posted again for my county.
TEST_F(LogQsoEditorTest, ARepostForMyCountyLeavesTheUsaPaRowsOfHisCountyAsTheyStand)
{
    db().exec(QStringLiteral("DELETE FROM [Book List]"));
    int sort = 1;
    for (const char* name : {"USA-PA - A", "USA-PA - K", "USA-PA - N", "USA-PA - W", "USA-PA"})
        db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, ?)"), {QLatin1String(name), sort++});
    AwardBookState::of(session()).setUserBooks(nullptr);
    auto entry = [&](const char* letter, qint64 county) {
        return db().scalar(QStringLiteral("SELECT group_concat([QSO ID]) FROM [Book - USA-PA - %1] WHERE [County ID] = ?").arg(QLatin1String(letter)), {county}).toString();
    };

    // A K call with an X takes the A book; a later N call with an X takes it over and moves the K
    // call to the K book.
    Qso xCall;
    xCall.call = QStringLiteral("KD4XYZ");
    xCall.callId = Ids::DaveCallId;
    xCall.date = QDate(2024, 6, 10);
    xCall.myCounty = Ids::VaArlington;
    Qso nCall;
    nCall.call = QStringLiteral("N3XGH");
    nCall.callId = Ids::CarolCallId;
    nCall.date = QDate(2024, 6, 12);
    Qso inMyCounty;
    inMyCounty.county = Ids::MdMontgomery;
    inMyCounty.date = QDate(2024, 6, 14);
    inMyCounty.myCounty = Ids::VaArlington;
    const qint64 idX = logged(xCall);
    const qint64 idN = logged(nCall);
    const qint64 idOther = logged(inMyCounty);
    ASSERT_EQ(entry("A", Ids::VaFairfax), QString::number(idN));
    ASSERT_EQ(entry("K", Ids::VaFairfax), QString::number(idX));

    // His county becomes my county: that county's QSOs, the K call's among them, are posted again.
    LogQsoEdit edit;
    edit.countyIdHis = Ids::VaArlington;
    LogQsoEditor editor(session());
    ASSERT_TRUE(editor.ChangeQSOs({idOther}, edit).ok());

    EXPECT_EQ(entry("A", Ids::VaFairfax), QString::number(idN));
    EXPECT_EQ(entry("K", Ids::VaFairfax), QString::number(idX));
    EXPECT_EQ(entry("N", Ids::VaFairfax), QString());
    EXPECT_EQ(entry("W", Ids::VaArlington), QString::number(idOther));
}

// A deleted QSO that held its station's Polaris row gives the row to the first of the station's
// later QSOs that earns it, and no later one: a QSO of a county outside the county list earns
// none and passes it on.
TEST_F(LogQsoEditorTest, ADeletedStationHolderPassesItsRowToTheFirstLaterQsoThatEarnsIt)
{
    const BookCatalogue::Book* polaris = BookCatalogue::find(QStringLiteral("(Wkd 1 Star) - Polaris"));
    ASSERT_NE(polaris, nullptr);
    db().exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = ?"), {polaris->name});
    db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, 2)"), {polaris->name});
    AwardBookState::of(session()).setUserBooks(nullptr);
    clsBook::Open(session());
    const QString table = SchemaNames::QuoteTableName(polaris->table);
    auto holders = [&] {
        QStringList ids;
        RecordSet rs = db().query(QStringLiteral("SELECT [QSO ID] FROM %1 WHERE [Call ID] = ?").arg(table), {Ids::CarolCallId});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ids << QString::number(rs.number(QStringLiteral("QSO ID")));
        return ids.join(QLatin1Char(','));
    };
    const qint64 unlisted = Ids::CityFairfax;
    const struct
    {
        const char* what;
        QList<qint64> laterCounties; // of the station's QSOs after the holder, oldest first
        int takes; // the later QSO that takes the row, -1 for none
    } cases[] = {
        {"the next QSO earns it", {Ids::VaArlington, Ids::MdMontgomery, Ids::VaFairfax}, 0},
        {"a QSO outside the county list passes it on", {unlisted, Ids::MdMontgomery, Ids::VaArlington}, 1},
        {"only the last QSO earns it", {unlisted, unlisted, Ids::MdMontgomery}, 2},
        {"no later QSO earns it", {unlisted, unlisted}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        db().exec(QStringLiteral("DELETE FROM %1").arg(table));
        Qso q;
        q.call = QStringLiteral("N3GHI");
        q.callId = Ids::CarolCallId;
        q.time = QStringLiteral("0900");
        const qint64 holder = logged(q);
        ASSERT_EQ(holders(), QString::number(holder));
        QList<qint64> later;
        int hour = 10;
        for (qint64 county : c.laterCounties) {
            q.county = county;
            q.time = QStringLiteral("%100").arg(hour++);
            later << logged(q);
        }
        ASSERT_EQ(holders(), QString::number(holder));

        ASSERT_TRUE(LogQsoEditor(session()).DeleteQSOs({holder}).ok());
        EXPECT_EQ(holders(), c.takes < 0 ? QString() : QString::number(later.at(c.takes)));
    }
}

// A deleted QSO takes out only the rows it holds of the books that only fill: where it holds
// none, later QSOs keep what they hold. Whatever it held, or wherever a changed QSO goes, the band
// and star rows of both counties end as Recalculate makes them.
TEST_F(LogQsoEditorTest, ADeleteOrMoveLeavesTheBandAndStarRowsAsRecalculateMakesThem)
{
    const QString fiveStar = QStringLiteral("5 Star");
    const QStringList books{Twenty, fiveStar};
    const QStringList tables{TwentyTable, QStringLiteral("Book - 5 Star")};
    db().exec(QStringLiteral("DELETE FROM [Book List]"));
    for (const QString& book : books)
        db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, 1)"), {book});
    AwardBookState::of(session()).setUserBooks(nullptr);
    clsBook::Open(session());
    // Every row of the two books, in order.
    auto rows = [&] {
        QStringList all;
        for (const QString& table : tables) {
            RecordSet rs = db().query(QStringLiteral("SELECT * FROM %1 ORDER BY 1").arg(SchemaNames::QuoteTableName(table)));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
                QStringList cells{table};
                for (int c = 0; c < rs.fieldCount(); ++c)
                    cells << rs.value(c).toString();
                all << cells.join(QLatin1Char('|'));
            }
        }
        return all;
    };
    auto starSlots = [&](qint64 county) {
        QList<qint64> held;
        RecordSet rs = db().query(QStringLiteral("SELECT [QSO ID - 1], [QSO ID - 2], [QSO ID - 3], [QSO ID - 4], [QSO ID - 5] FROM [Book - 5 Star] WHERE [County ID] = ?"), {county});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            for (int k = 0; k < 5; ++k)
                held << rs.value(k).toLongLong();
        }
        return held;
    };

    enum Step { DeleteNoStar, DeleteTwoStars, MoveNoStar };
    const struct
    {
        const char* what;
        Step step;
        bool mobile; // the first QSO made mobile, with my county's self credit
    } cases[] = {
        {"a QSO that holds no star slot deleted", DeleteNoStar, false},
        {"a mobile QSO that holds no star slot deleted", DeleteNoStar, true},
        {"the holder of two star slots deleted", DeleteTwoStars, false},
        {"a QSO that holds no star slot moved to another county", MoveNoStar, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        for (const QString& table : tables)
            db().exec(QStringLiteral("DELETE FROM %1").arg(SchemaNames::QuoteTableName(table)));
        // KD4XYZ holds no star, N3GHI two, K1ABC one: each star fills one slot of the county.
        Qso q;
        q.call = QStringLiteral("KD4XYZ");
        q.callId = Ids::DaveCallId;
        q.time = QStringLiteral("0900");
        const qint64 noStar = add(q);
        if (c.mobile)
            db().exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = 'M' WHERE [QSO ID] = ?"), {noStar});
        clsQSO stored;
        stored.ReadStored(session(), noStar);
        LoggingState::of(session()).books().PostAll(stored);
        q.call = QStringLiteral("N3GHI");
        q.callId = Ids::CarolCallId;
        q.time = QStringLiteral("1000");
        const qint64 twoStars = logged(q);
        q.call = QStringLiteral("K1ABC");
        q.callId = Ids::AliceCallId;
        q.time = QStringLiteral("1100");
        const qint64 oneStar = logged(q);
        q.call = QStringLiteral("N3GHI");
        q.callId = Ids::CarolCallId;
        q.time = QStringLiteral("1200");
        q.band = QStringLiteral("40");
        const qint64 twoStarsAgain = logged(q);
        ASSERT_EQ(twentyCredit(Ids::VaFairfax), noStar);
        ASSERT_EQ(starSlots(Ids::VaFairfax), (QList<qint64>{twoStars, twoStars, oneStar, 0, 0}));
        if (c.mobile)
            ASSERT_EQ(twentyCredit(Ids::IaOBrien), noStar);

        LogQsoEditor editor(session());
        if (c.step == MoveNoStar) {
            LogQsoEdit edit;
            edit.countyIdHis = Ids::VaArlington;
            ASSERT_TRUE(editor.ChangeQSOs({noStar}, edit).ok());
            EXPECT_EQ(twentyCredit(Ids::VaArlington), noStar);
        } else {
            ASSERT_TRUE(editor.DeleteQSOs({c.step == DeleteNoStar ? noStar : twoStars}).ok());
        }
        if (c.step == DeleteTwoStars) {
            EXPECT_EQ(twentyCredit(Ids::VaFairfax), noStar);
            EXPECT_EQ(starSlots(Ids::VaFairfax), (QList<qint64>{oneStar, twoStarsAgain, twoStarsAgain, 0, 0}));
        } else {
            EXPECT_EQ(twentyCredit(Ids::VaFairfax), twoStars);
            EXPECT_EQ(starSlots(Ids::VaFairfax), (QList<qint64>{twoStars, twoStars, oneStar, 0, 0}));
        }
        if (c.mobile)
            EXPECT_EQ(twentyCredit(Ids::IaOBrien), 0);

        const QStringList edited = rows();
        BookRebuild rebuild(session());
        for (const QString& book : books)
            ASSERT_TRUE(rebuild.RecreateBook(book)) << book.toStdString();
        EXPECT_EQ(edited, rows());
    }
}

// --- The needs after a delete ---

namespace {

// QSOs logged (county, band, time), the ones deleted (by place), and whether the delete gives
// the user a county back in a tracked book.
struct DeleteCase
{
    const char* name;
    QList<std::tuple<qint64, const char*, const char*>> qsos;
    QList<int> deleted;
    bool givesBack;

    friend void PrintTo(const DeleteCase& c, std::ostream* os) { *os << c.name; }
};

using Ids = FixtureBuilder::Ids;

const DeleteCase deleteCases[] = {
    {"TheOnlyQsoOfACountyGivesItBack", {{Ids::VaFairfax, "20", "1000"}, {Ids::VaArlington, "20", "1100"}}, {0}, true},
    {"TheLaterOfTwoGivesNothingBack", {{Ids::VaFairfax, "20", "1000"}, {Ids::VaFairfax, "20", "1100"}}, {1}, false},
    {"TheEarlierOfTwoPassesItsCreditOn", {{Ids::VaFairfax, "20", "1000"}, {Ids::VaFairfax, "20", "1100"}}, {0}, false},
    {"AFortyMeterQsoGivesItsBookOneBack", {{Ids::VaFairfax, "40", "1000"}, {Ids::VaFairfax, "20", "1100"}}, {0}, true},
    {"TheLastCountyOfAFullBookGivenBack",
     {{Ids::AkFirst, "20", "1000"}, {Ids::FlMiamiDade, "20", "1000"}, {Ids::IaOBrien, "20", "1000"}, {Ids::IaOsceola, "20", "1000"},
      {Ids::MdMontgomery, "20", "1000"}, {Ids::MdPrinceGeorges, "20", "1000"}, {Ids::SdOglalaLakota, "20", "1000"},
      {Ids::VaArlington, "20", "1000"}, {Ids::VaFairfax, "20", "1000"}},
     {4},
     true},
    {"TwoDeletesOfOneRun", {{Ids::VaFairfax, "20", "1000"}, {Ids::VaArlington, "20", "1100"}, {Ids::MdMontgomery, "40", "1200"}}, {2, 0}, true},
};

} // namespace

class DeleteNeedsTest : public LogQsoEditorTest, public ::testing::WithParamInterface<DeleteCase>
{
protected:
    // Every need of the user's bank, book by book in load order, and the needed books.
    QStringList bank()
    {
        NeedBank& needs = NeedsState::of(session()).userBank();
        QStringList lines{QStringLiteral("listed: ") + needs.neededBooks().names().join(QLatin1Char('|'))};
        QSet<const colBookNeeds*> seen;
        for (const BookCatalogue::Book& book : BookCatalogue::all()) {
            const colBookNeeds* slot = needs.needsOf(book.name);
            if (!slot || seen.contains(slot))
                continue;
            seen.insert(slot);
            for (const clsBookNeed& n : *slot)
                lines << QStringList{QString::number(n.CountyID), n.County, n.State, n.CountyCount, n.BookName, n.NeedType, n.MiscText, n.Modes5Mode,
                                     n.CallsStarXX}
                             .join(QLatin1Char('|'));
        }
        return lines;
    }
};

// The needs follow the counties the deletes' reposts wrote, and come out as a whole load of
// the log after the delete makes them; a book no delete wrote is not read again.
TEST_P(DeleteNeedsTest, TheNeedsFollowTheDeleteAsAWholeLoadMakesThem)
{
    const DeleteCase& c = GetParam();
    const QString forty = QStringLiteral(" 40 Meters");
    const QString eighty = QStringLiteral(" 80 Meters");
    for (const QString& book : {forty, eighty}) {
        if (db().scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ?"), {book}).toInt() == 0)
            db().exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES (?, 1, 2)"), {book});
        db().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1, [Sort Code] = 2 WHERE [Book Name] = ?"), {book});
    }
    clsBook::Open(session());
    QList<qint64> ids;
    for (const auto& [county, band, time] : c.qsos) {
        Qso q;
        q.county = county;
        q.band = QLatin1String(band);
        q.time = QLatin1String(time);
        ids << logged(q);
    }
    NeedsEngine& engine = NeedsState::of(session()).engine();
    engine.setMyCall(QStringLiteral("K1ABC"));
    engine.LoadAllBooksNeeds(QStringLiteral("K1ABC"));
    NeedsState::of(session()).setReloadNeeds(false);
    fullLog();
    const QStringList before = bank();

    QList<qint64> deleted;
    for (int at : c.deleted)
        deleted << ids.at(at);
    RecordingStatus status;
    const auto outcome = LogQsoEditor(session()).DeleteSelectedQSOs(deleted, &status);
    ASSERT_TRUE(outcome.ok()) << outcome.message.toStdString();
    EXPECT_FALSE(NeedsState::of(session()).reloadNeeds());
    const QStringList followed = bank();
    EXPECT_EQ(followed != before, c.givesBack);
    EXPECT_FALSE(status.lines.contains(eighty)) << "no delete wrote the 80 m book: " << status.lines.join(QLatin1Char('|')).toStdString();

    engine.LoadAllBooksNeeds(QStringLiteral("K1ABC"));
    EXPECT_EQ(followed, bank());
}

INSTANTIATE_TEST_SUITE_P(Deletes, DeleteNeedsTest, ::testing::ValuesIn(deleteCases),
                         [](const ::testing::TestParamInfo<DeleteCase>& info) { return std::string(info.param.name); });

} // namespace log_qso_editor_test
