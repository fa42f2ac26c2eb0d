// SPDX-License-Identifier: GPL-3.0-or-later
#include "QsoFixture.h"
#include "core/Schema.h"
#include "qso/colQSO.h"
#include "platform/NullProgressReporter.h"
#include "support/TestParamName.h"

#include <functional>
#include <utility>

namespace qso_store_test {

namespace {

// --- Setter rules ---

struct SetterCase {
    // Becomes the last part of the test's name through the lambda that closes the table, so it
    // must be unique in the table and hold only letters, digits and underscores.
    const char* name;
    std::function<void(clsQSO&)> set;
    // Kept apart from the setter so that one setter can be checked through two readers: "70cm" is
    // "70CM" through storedBand() and "70 CM" through Band().
    std::function<QString(const clsQSO&)> read;
    QString expected;
};

// Built on GoogleTest's own base and not on QsoFixture: the setter rules are checked on a bare
// clsQSO, with no session or database.
class QsoSetterRules : public ::testing::TestWithParam<SetterCase>
{
};

TEST_P(QsoSetterRules, ApplyTheRecordsRule)
{
    clsQSO qso;
    GetParam().set(qso);
    EXPECT_EQ(GetParam().read(qso), GetParam().expected);
}

// An import hands the books its QSOs' days as dates, the log's readers as text: a day reads the
// same either way, the days ISO text cannot name included.
TEST(StoredDay, ADateReadsAsItsIsoText)
{
    // ISO text covers the years 0 to 9999, so the year 10000, the year -5 and the null date all
    // turn into an empty text here. The leap day and the two outer years do have a text.
    for (const QDate& day : {QDate(2024, 2, 29), QDate(1, 1, 1), QDate(9999, 12, 31), QDate(10000, 1, 1), QDate(-5, 3, 1), QDate()}) {
        // The expected value comes from StoredDay as well, so the test ties the two ways in to
        // each other and not to a fixed day.
        const QDate asText = clsQSO::StoredDay(QVariant(day.toString(Qt::ISODate)));
        // The year is printed beside the text because the text is empty for the days out of range.
        EXPECT_EQ(clsQSO::StoredDay(QVariant(day)), asText) << day.toString(Qt::ISODate).toStdString() << " " << day.year();
    }
}

// The lambda keeps the pointer, not the characters, and runs long after this call returns. That
// holds for the string literals of the table; a pointer into a temporary buffer would dangle.
auto time(const char* text) { return [=](clsQSO& q) { q.setLogTime(QString::fromLatin1(text)); }; }
auto band(const char* text) { return [=](clsQSO& q) { q.setBand(QString::fromLatin1(text)); }; }
// Takes a QVariant, not text like its neighbours, so that the table can also hand over a null
// value, which has to read as "Invalid".
auto mode(QVariant value) { return [=](clsQSO& q) { q.setMode(value); }; }
const auto readTime = [](const clsQSO& q) { return q.LogTime(); };
const auto readBand = [](const clsQSO& q) { return q.Band(); };
const auto storedBand = [](const clsQSO& q) { return q.storedBand(); };
const auto readMode = [](const clsQSO& q) { return q.Mode(); };

INSTANTIATE_TEST_SUITE_P(
    Table, QsoSetterRules,
    ::testing::Values(SetterCase{"Time1234", time("1234"), readTime, QStringLiteral("12:34")},
                      SetterCase{"TimeWithColonStays", time("12:34"), readTime, QStringLiteral("12:34")},
                      SetterCase{"Band70cmStored", band("70cm"), storedBand, QStringLiteral("70CM")},
                      SetterCase{"Band70cmRead", band("70cm"), readBand, QStringLiteral("70 CM")},
                      SetterCase{"Band70CMRead", band(" 70CM "), readBand, QStringLiteral("70 CM")},
                      SetterCase{"Band40Stays", band(" 40 "), readBand, QStringLiteral("40")},
                      SetterCase{"ModePsk31", mode(QStringLiteral("psk31")), readMode, QStringLiteral("PSK")},
                      SetterCase{"ModeBpsk63", mode(QStringLiteral("BPSK63")), readMode, QStringLiteral("PSK")},
                      SetterCase{"ModeDigital", mode(QStringLiteral("Digital")), readMode, QStringLiteral("PSK")},
                      SetterCase{"ModeMfsk16", mode(QStringLiteral("MFSK16")), readMode, QStringLiteral("MFSK")},
                      SetterCase{"ModeSsbStays", mode(QStringLiteral(" SSB ")), readMode, QStringLiteral("SSB")},
                      // A long s and a Kelvin sign are no ASCII letters: the database never reads this mode as PSK.
                      SetterCase{"ModeLongSKelvinStays", mode(QStringLiteral("p\u017f\u212a31")), readMode, QStringLiteral("p\u017f\u212a31")},
                      SetterCase{"ModeNull", mode(QVariant()), readMode, QStringLiteral("Invalid")},
                      SetterCase{"SubModeNull", [](clsQSO& q) { q.setSubMode(QVariant()); }, [](const clsQSO& q) { return q.SubMode(); },
                                 QStringLiteral("Invalid")}),
    [](const ::testing::TestParamInfo<SetterCase>& info) { return std::string(info.param.name); });

// --- Store ---

class QsoStoreTest : public QsoFixture
{
};

// Ids go on from what the log holds now: with QSO 1 and 2 stored and 2 deleted, the next QSO is 2
// again. An id kept outside the log can therefore come to mean another QSO.
TEST_F(QsoStoreTest, AnEmptyLogGetsQsoId1AndADeletedLastIdIsGivenAgain)
{
    clsQSO qso;
    fill(qso, QStringLiteral("W2DEF"), Ids::BobCallId, Ids::SdOglalaLakota, QDate(2024, 3, 1), QStringLiteral("0905"));
    qso.AddNew(session());
    EXPECT_EQ(qso.QSOID(), 1);
    // Both locations come back from the county list.
    EXPECT_EQ(qso.State(), QStringLiteral("SD"));
    // No county of the own station is passed in this test; the fixture supplies it. Its name holds
    // an apostrophe, so it also shows that such a name comes back whole.
    EXPECT_EQ(qso.StateMine(), QStringLiteral("IA"));
    EXPECT_EQ(qso.CountyMine(), QStringLiteral("O'Brien"));

    RecordSet rs = db().query(QStringLiteral("SELECT [Date], [Time], [Call] FROM [QSO - Master] WHERE [QSO ID] = 1"));
    rs.moveFirst();
    EXPECT_EQ(rs.text(QStringLiteral("Date")), QStringLiteral("2024-03-01"));
    // "0905" gets its colon from the setter and its seconds on the way to the table, where a time
    // is kept as hh:mm:ss.
    EXPECT_EQ(rs.text(QStringLiteral("Time")), QStringLiteral("09:05:00"));

    const qint64 second = add(QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, QDate(2024, 3, 2));
    EXPECT_EQ(second, 2);
    // A fresh object is enough for a delete: the QSO is named by the id and the county passed in,
    // not by fields loaded before.
    clsQSO deleter;
    deleter.Delete(session(), QStringLiteral("2"), Ids::VaFairfax, nullptr);
    EXPECT_EQ(add(QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::VaFairfax, QDate(2024, 3, 3)), 2);
}

TEST_F(QsoStoreTest, FlagsAreRowsOfTheirOwnAndReplaceRewritesThem)
{
    clsQSO qso;
    fillFlagged(qso);
    // Lower case on purpose: the mark has to count as set however "yes" is written.
    qso.setQRP(QStringLiteral("yes"));
    qso.AddNew(session());
    EXPECT_EQ(rows(QStringLiteral("QSO - QRP"), qso.QSOID()), 1);
    EXPECT_EQ(rows(QStringLiteral("QSO - Big Rig"), qso.QSOID()), 1);

    // Writing the same marks again must leave one row in each flag table. A Replace that only
    // inserted would leave two.
    qso.Replace(session(), qso.QSOID());
    EXPECT_EQ(rows(QStringLiteral("QSO - QRP"), qso.QSOID()), 1);
    EXPECT_EQ(rows(QStringLiteral("QSO - Big Rig"), qso.QSOID()), 1);

    // An unset flag is the absence of its row, not a row that says "No", so Replace has to take
    // the old rows away.
    qso.setQRP(QStringLiteral("No"));
    qso.setBigRig(QStringLiteral("No"));
    qso.Replace(session(), qso.QSOID());
    EXPECT_EQ(rows(QStringLiteral("QSO - QRP"), qso.QSOID()), 0);
    EXPECT_EQ(rows(QStringLiteral("QSO - Big Rig"), qso.QSOID()), 0);
}

TEST_F(QsoStoreTest, ReplaceWritesTheSubModeAndFourDecimalsOfTheFrequency)
{
    clsQSO qso;
    fill(qso, QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, QDate(2024, 3, 1));
    qso.setMode(QStringLiteral("PSK"));
    qso.setSubMode(QStringLiteral("BPSK31"));
    qso.setFrequency(QStringLiteral("14.0705"));
    qso.AddNew(session());

    qso.setSubMode(QStringLiteral("BPSK63"));
    // Differs from the first frequency only from the third decimal on, and needs the fourth to be
    // told exactly: a value cut or rounded to three decimals would fail the check below.
    qso.setFrequency(QStringLiteral("14.0715"));
    qso.Replace(session(), qso.QSOID());
    RecordSet rs = db().query(QStringLiteral("SELECT [Sub Mode], [Frequency] FROM [QSO - Master] WHERE [QSO ID] = ?"), {qso.QSOID()});
    rs.moveFirst();
    EXPECT_EQ(rs.text(QStringLiteral("Sub Mode")), QStringLiteral("BPSK63"));
    EXPECT_DOUBLE_EQ(rs.value(QStringLiteral("Frequency")).toDouble(), 14.0715);
}

TEST_F(QsoStoreTest, ReplaceOfAQsoNotInTheLogWritesNoFlagRows)
{
    clsQSO qso;
    fill(qso, QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, QDate(2024, 3, 1));
    qso.setQRP(QStringLiteral("Yes"));
    // A missing id is a runtime_error, while a value that cannot be stored is an invalid_argument,
    // so a caller can tell the two apart.
    EXPECT_THROW(qso.Replace(session(), 77), std::runtime_error);
    // A flag row written before the id was found missing would stay behind without a QSO, and
    // would attach itself to whichever QSO got id 77 later.
    EXPECT_EQ(rows(QStringLiteral("QSO - QRP"), 77), 0);
}

TEST_F(QsoStoreTest, ValuesThatCannotBeStoredAreRefusedAndNothingIsWritten)
{
    // Each entry breaks one field of a QSO that is otherwise complete: an hour of 25 with minute
    // 75, a frequency with a comma and a letter, a null date, and a report with a letter in it.
    const std::function<void(clsQSO&)> spoilers[] = {
        [](clsQSO& q) { q.setLogTime(QStringLiteral("2575")); },
        [](clsQSO& q) { q.setFrequency(QStringLiteral("14,33x")); },
        [](clsQSO& q) { q.setLogDate(QDate()); },
        [](clsQSO& q) { q.setRSTHis(QStringLiteral("5n")); },
    };
    // Gets id 1 in the empty log and is the target of each Replace below. As it exists, those
    // calls can fail only for the bad value, not for a missing id.
    add(QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, QDate(2024, 3, 1));
    for (const auto& spoil : spoilers) {
        clsQSO qso;
        fill(qso, QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::VaFairfax, QDate(2024, 3, 2));
        qso.setQRP(QStringLiteral("Yes"));
        // Must come after fill(), which would otherwise put a good value over the bad one.
        spoil(qso);
        EXPECT_THROW(qso.AddNew(session()), std::invalid_argument);
        EXPECT_THROW(qso.Replace(session(), 1), std::invalid_argument);
    }
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), 1);
    // The count alone would miss a Replace that wrote part of its fields; the call shows that QSO
    // 1 was not turned into N3GHI.
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT [Call] FROM [QSO - Master]")).toString(), QStringLiteral("K1ABC"));
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - QRP]")).toInt(), 0);
}

TEST_F(QsoStoreTest, ACardKeepsItsStatusRowUntilItsLastQsoIsDeleted)
{
    const qint64 first = add(QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, QDate(2024, 3, 1));
    const qint64 second = add(QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::VaFairfax, QDate(2024, 3, 2));
    db().exec(QStringLiteral("INSERT INTO [MRC - Status] ([MRC ID], [MRC Sent Date]) VALUES (7, '2024-04-01')"));
    // Both QSOs share card 7, so the first delete must drop only its own link, and the second,
    // finding no link left, the card's status too.
    db().exec(QStringLiteral("INSERT INTO [MRC - Data] ([MRC ID], [QSO ID]) VALUES (7, ?), (7, ?)"), {first, second});
    const auto cardRows = [&] { return db().scalar(QStringLiteral("SELECT COUNT(*) FROM [MRC - Status] WHERE [MRC ID] = 7")).toInt(); };

    clsQSO qso;
    qso.Delete(session(), QString::number(first), Ids::VaFairfax, nullptr);
    EXPECT_EQ(cardRows(), 1);
    EXPECT_EQ(rows(QStringLiteral("MRC - Data"), first), 0);
    qso.Delete(session(), QString::number(second), Ids::VaFairfax, nullptr);
    EXPECT_EQ(cardRows(), 0);
}

// Every log table with a [QSO ID] of the log's own QSOs: the books are the book engine's to
// clear, and the DXCC tables number their QSOs on their own.
QStringList tablesKeyedByQsoId()
{
    QStringList names;
    // The conditional tables are added because a log need not have them, yet when it does a delete
    // has to clear them as well.
    for (const Schema::Table& table : Schema::tables(Schema::DatabaseKind::TemplateLog) + Schema::conditionalLogTables()) {
        const bool book = table.name.startsWith(QLatin1String("Book - ")) || table.name.startsWith(QLatin1String("Temp - Book - "));
        if (table.hasColumn(QStringLiteral("QSO ID")) && !book && !table.name.contains(QLatin1String("DXCC")))
            names << table.name;
    }
    return names;
}

TEST_F(QsoStoreTest, DeleteRemovesEveryRowKeyedByTheQsoId)
{
    clsQSO qso;
    fillFlagged(qso);
    qso.AddNew(session());
    const qint64 id = qso.QSOID();
    const QStringList tables = tablesKeyedByQsoId();
    // These two checks guard the list itself: if the filter dropped too much, the loops below
    // would pass with little or nothing to look at.
    ASSERT_TRUE(tables.contains(QStringLiteral("Last County")));
    ASSERT_TRUE(tables.contains(QStringLiteral("Temp - MRC")));
    for (const QString& table : tables) {
        // Runs for every listed table, those the log already has included. The master table must
        // keep its row through this, as the check at the end of the loop demands.
        Schema::createTable(db(), *Schema::findLogTable(table));
        if (table != QLatin1String("QSO - Master"))
            db().exec(QStringLiteral("INSERT INTO [%1] ([QSO ID]) VALUES (?)").arg(table), {id});
        // At least one, not exactly one: a flag table can already hold the row that AddNew wrote
        // for this QSO.
        ASSERT_GE(rows(table, id), 1) << table.toStdString();
    }

    qso.Delete(session(), QString::number(id), Ids::SdOglalaLakota, nullptr);
    for (const QString& table : tables)
        EXPECT_EQ(rows(table, id), 0) << table.toStdString();
}

TEST_F(QsoStoreTest, AFailingBookEngineLeavesTheQsoAndItsRowsInPlace)
{
    RecordingBooks books;
    // Makes the recording engine fail when a delete reaches it, so the delete has to end with the
    // engine's error and with nothing removed from the log.
    books.failDelete = true;
    state().setBookPosting(&books);
    clsQSO qso;
    fillFlagged(qso);
    qso.AddNew(session());

    EXPECT_THROW(qso.Delete(session(), QString::number(qso.QSOID()), Ids::SdOglalaLakota, nullptr), std::runtime_error);
    EXPECT_EQ(rows(QStringLiteral("QSO - Master"), qso.QSOID()), 1);
    EXPECT_EQ(rows(QStringLiteral("QSO - QRP"), qso.QSOID()), 1);
    // The state holds a plain pointer to a local object, so it is taken back before that object
    // goes out of scope.
    state().setBookPosting(nullptr);
}

TEST_F(QsoStoreTest, WithoutTheBooksADeleteIsRefusedAndTheQsoKeepsItsRows)
{
    clsQSO qso;
    fillFlagged(qso);
    qso.AddNew(session());
    // Taken away only after AddNew, so that the refusal seen below belongs to the delete alone.
    state().setBookPosting(nullptr);

    // A missing engine is a logic_error, unlike the runtime_error of an engine that fails while it
    // works.
    EXPECT_THROW(qso.Delete(session(), QString::number(qso.QSOID()), Ids::SdOglalaLakota, nullptr), std::logic_error);
    EXPECT_EQ(rows(QStringLiteral("QSO - Master"), qso.QSOID()), 1);
    EXPECT_EQ(rows(QStringLiteral("QSO - QRP"), qso.QSOID()), 1);
    // The refusal must not leave the busy mark behind, or later changes to the log would be
    // refused too.
    EXPECT_FALSE(state().storeBusy());
}

TEST_F(QsoStoreTest, DeleteOfAnIdNotInTheLogChangesNothing)
{
    RecordingBooks books;
    state().setBookPosting(&books);
    add(QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, QDate(2024, 3, 1));
    clsQSO qso;
    // Unlike Replace, a delete of an unknown id is no error: it returns quietly and the books are
    // not asked. Only an id that is no number, such as "one" below, throws.
    qso.Delete(session(), QStringLiteral("42"), Ids::VaFairfax, nullptr);
    EXPECT_TRUE(books.deleted.isEmpty());
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toInt(), 1);
    EXPECT_THROW(qso.Delete(session(), QStringLiteral("one"), Ids::VaFairfax, nullptr), std::invalid_argument);
    state().setBookPosting(nullptr);
}

// A progress panel whose first yield lets another screen change the log, as the event loop would.
class InterruptingProgress : public NullProgressReporter
{
public:
    // Run at the first yield and then emptied, so an empty function afterwards proves that the
    // yield took place.
    std::function<void()> onYield;

protected:
    void yieldNow() override
    {
        NullProgressReporter::yieldNow();
        // Emptied before it is called, not after: a yield from within the other change would
        // otherwise start that change again, without end.
        if (auto other = std::exchange(onYield, nullptr))
            other();
    }
};

// For each kind of change: delete a QSO, try the change from inside the delete's yield, expect a
// refusal and an unchanged log, then run the same change again once the delete is over.
TEST_F(QsoStoreTest, AChangeStartedWhileADeleteRepostsIsRefusedAndWritesNothing)
{
    RecordingBooks books;
    state().setBookPosting(&books);
    const std::pair<const char*, std::function<void(qint64)>> changes[] = {
        {"AddNew",
         [&](qint64) {
             clsQSO qso;
             fill(qso, QStringLiteral("KD4XYZ"), Ids::DaveCallId, Ids::VaArlington, QDate(2024, 7, 1));
             qso.setQRP(QStringLiteral("Yes"));
             qso.AddNew(session());
         }},
        {"Replace",
         [&](qint64 other) {
             clsQSO qso;
             // Loads the whole QSO first, so that the Replace differs from the stored row only in
             // the report and the QRP mark.
             qso.GetQSOInfo(session(), other);
             qso.setRSTHis(QStringLiteral("33"));
             qso.setQRP(QStringLiteral("Yes"));
             qso.Replace(session(), other);
         }},
        {"Delete", [&](qint64 other) { clsQSO().Delete(session(), QString::number(other), Ids::VaArlington, nullptr); }},
    };
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        const qint64 removed = add(QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, QDate(2024, 2, 1));
        add(QStringLiteral("W2DEF"), Ids::BobCallId, Ids::VaFairfax, QDate(2024, 5, 1)); // reposted, so the panel yields
        const qint64 other = add(QStringLiteral("N3GHI"), Ids::CarolCallId, Ids::VaArlington, QDate(2024, 6, 1));
        // Sums up the log as one text: id:report pairs in id order, a slash, then the number of
        // QRP rows. The QSO being deleted is left out, so its going does not change the text.
        const auto untouched = [&] {
            return db().scalar(QStringLiteral("SELECT group_concat([QSO ID] || ':' || [RST - His], ',') || '/' || (SELECT COUNT(*) FROM [QSO - QRP]) "
                                              "FROM (SELECT * FROM [QSO - Master] WHERE [QSO ID] <> ? ORDER BY [QSO ID])"),
                               {removed})
                .toString();
        };
        // Taken anew in each round, since the QSOs and changes of earlier rounds stay in the log.
        const QString before = untouched();

        InterruptingProgress progress;
        QString refusal;
        progress.onYield = [&] {
            // Caught inside the callback: an exception let through would pass up into the running
            // delete and break it off, and the delete is expected to finish.
            try {
                change(other);
            } catch (const std::runtime_error& e) {
                refusal = QString::fromStdString(e.what());
            }
        };
        clsQSO().Delete(session(), QString::number(removed), Ids::VaFairfax, &progress);
        EXPECT_FALSE(progress.onYield); // the other screen had its turn
        EXPECT_TRUE(refusal.startsWith(QStringLiteral("The log is still being changed;"))) << refusal.toStdString();
        EXPECT_EQ(rows(QStringLiteral("QSO - Master"), removed), 0);
        EXPECT_EQ(untouched(), before);
        // The flag ends with the delete: the same change now goes through.
        EXPECT_NO_THROW(change(other));
        // Also proves the summary sees this kind of change, without which the equal texts above
        // would mean little.
        EXPECT_NE(untouched(), before);
    }
    state().setBookPosting(nullptr);
}

// --- What a delete hands the books: the QSO as it stood, for its rows to be made again ---

TEST_F(QsoStoreTest, ADeleteHandsTheBooksTheQsoAsItStoodWhereItReachedThem)
{
    clsQSO mobile;
    // The hour has one digit on purpose: the moment handed to the books has to be "09:05:00",
    // padded and with seconds. Likewise " m " below must arrive as "M".
    fill(mobile, QStringLiteral("W2DEF"), Ids::BobCallId, Ids::VaFairfax, QDate(2024, 2, 1), QStringLiteral("9:05"));
    mobile.setOperationHis(QStringLiteral("M"));
    mobile.setOperationMine(QStringLiteral(" m "));
    mobile.AddNew(session());
    const qint64 removed = mobile.QSOID();
    add(QStringLiteral("KD4XYZ"), Ids::DaveCallId, Ids::VaFairfax, QDate(2024, 5, 1));

    RecordingBooks books;
    state().setBookPosting(&books);
    clsQSO().Delete(session(), QString::number(removed), Ids::VaFairfax, nullptr);
    // Done before the checks, because a failing ASSERT leaves the test at once and would skip it.
    state().setBookPosting(nullptr);

    // An ASSERT, not an EXPECT, because first() on an empty list is not allowed.
    ASSERT_EQ(books.removed.size(), 1);
    const QsoBookPosting::ChangedQso& given = books.removed.first();
    EXPECT_EQ(given.qsoId, removed);
    EXPECT_EQ(given.before.his, Ids::VaFairfax);
    EXPECT_EQ(given.before.mine, Ids::IaOBrien);
    EXPECT_EQ(given.before.callId, Ids::BobCallId);
    EXPECT_EQ(given.before.operationMine, QStringLiteral("M"));
    EXPECT_EQ(given.before.operationHis, QStringLiteral("M"));
    EXPECT_EQ(given.before.moment, QStringLiteral("2024-02-01 09:05:00"));
    // Its rows are made again from its own moment: after it, the same keys.
    EXPECT_EQ(given.after.moment, given.before.moment);
    EXPECT_EQ(given.after.his, given.before.his);
    EXPECT_TRUE(given.entryCounties.contains(Ids::VaFairfax));
    EXPECT_EQ(rows(QStringLiteral("QSO - Master"), removed), 0);
}

// --- Loading one QSO ---

TEST_F(QsoStoreTest, GetQsoInfoTakesTheBigRigFromTheStationAndLeavesTheRestWhenMissing)
{
    clsQSO stored;
    fill(stored, QStringLiteral("W2DEF"), Ids::BobCallId, Ids::SdOglalaLakota, QDate(2024, 3, 1), QStringLiteral("0815"));
    // Contradicts the station on purpose: the "Yes" read back below can then come only from the
    // station and not from what was set on the QSO.
    stored.setBigRig(QStringLiteral("No"));
    stored.AddNew(session());
    const qint64 plain = add(QStringLiteral("K1ABC"), Ids::AliceCallId, Ids::VaFairfax, QDate(2024, 3, 2));

    clsQSO qso;
    // Left over from before the load, so that the "No" read below shows that loading overwrites
    // the mark.
    qso.setQRP(QStringLiteral("Yes"));
    qso.GetQSOInfo(session(), stored.QSOID());
    EXPECT_EQ(qso.BigRig(), QStringLiteral("Yes"));
    EXPECT_EQ(qso.LogCall(), QStringLiteral("W2DEF"));
    EXPECT_EQ(qso.LogTime(), QStringLiteral("08:15"));
    EXPECT_EQ(qso.LogDate(), QDate(2024, 3, 1));
    EXPECT_EQ(qso.State(), QStringLiteral("SD"));
    EXPECT_EQ(qso.CountyIDHis(), Ids::SdOglalaLakota);
    EXPECT_EQ(qso.QRP(), QStringLiteral("No")); // the QSO's stored mark

    // Loaded into the same object, so "N/A" also shows that the "Yes" of the QSO before does not
    // linger.
    qso.GetQSOInfo(session(), plain);
    EXPECT_EQ(qso.BigRig(), QStringLiteral("N/A"));

    qso.GetQSOInfo(session(), 999);
    // For an id not in the log only the county id is checked to fall to 0, while the call is still
    // that of the QSO loaded before. Look at the county id before using the other fields after a
    // load.
    EXPECT_EQ(qso.CountyIDHis(), 0);
    EXPECT_EQ(qso.LogCall(), QStringLiteral("K1ABC"));
}

} // namespace

} // namespace qso_store_test
