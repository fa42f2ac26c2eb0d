// SPDX-License-Identifier: GPL-3.0-or-later
// A book must hold the same rows however it was made. On generated logs (five seeds, the shipped
// award names, the user and the team mate each in his own log with book filters, preference
// bands and awards of his own, and the stored values older logs and imports keep: modes as
// written, Null and blank-padded bands and modes, blank operations, QSOs on the books' first and
// last days, times and dates as older logs wrote them), every book of the catalogue is made these
// ways and compared row for row:
//   (a) each QSO stored and posted in date order, as the entry screens do, the two logs in turns;
//   (b) Recalculate of every book after (a);
//   (c) after (b), a tenth of the QSOs of each log deleted or changed on the log screen (every
//       field a user can edit, several QSOs at once too, the two logs in turns), against the
//       resulting logs posted afresh in date order;
//   (d) each book recalculated on its own after (c), against the same;
//   (e) books made by Recalculate alone (as after an import), then changed as in (c), against
//       the same.
// A difference names the side, the book, the row and the QSO it holds.
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/NthTimeWindows.h"
#include "books/clsBook.h"
#include "books/clsFilter.h"
#include "core/AwardIds.h"
#include "core/BookTables.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryLoad.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/Transaction.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "runs/LogQsoEditor.h"
#include "BookSnapshot.h"
#include "support/DataGenerator.h"
#include "support/FixtureBuilder.h"
#include "support/TestSession.h"

#include <QFile>
#include <QMap>
#include <QSet>
#include <gtest/gtest.h>

#include <optional>
#include <span>
#include <tuple>

namespace book_agreement_test {

namespace {

const QString UserCall = QStringLiteral("K0BEN");

// Books the user and the team mate filter differently (every other book takes all bands and modes).
struct BookFilter
{
    const char* book;
    clsSettings::FilterKind kind;
    const char* value;
};
using FilterKind = clsSettings::FilterKind;
const BookFilter UserFilters[] = {{"Master Gold", FilterKind::Mode, "Phone (All)"},
                                  {"Mobile To Mobile", FilterKind::Band, "20"},
                                  {"5 Mode", FilterKind::Band, "40"},
                                  {"Xmitted Counties", FilterKind::Mode, "CW"}};
const BookFilter MateFilters[] = {{"Master Gold", FilterKind::Mode, "CW"},        {"Mobile To Mobile", FilterKind::Band, "40"},
                                  {"USA-PA - K", FilterKind::Mode, "Phone (All)"}, {"Xmitted Counties", FilterKind::Band, "20"},
                                  {"YL/OM", FilterKind::Mode, "CW"},               {"BINGO", FilterKind::Band, "40"},
                                  {"5 Mode", FilterKind::Band, "20"},              {"Big Rig", FilterKind::Mode, "Digital (All)"}};

using BookSnapshot::Books;
using BookSnapshot::Rows;

struct Case
{
    quint64 seed;
    const char* name;
};

enum Side { User, Mate };

class BookAgreementTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(UserCall);
        clsBook::Open(session());
        t.clock().set(QDateTime(QDate(2025, 3, 1), QTime(12, 0), Qt::UTC));

        DataGeneratorOptions options;
        options.qsoCount = 500;
        options.stationCount = 300;
        options.seed = GetParam().seed;
        options.userCall = UserCall;
        options.firstDate = QDate(2004, 1, 1);
        options.years = 21;
        DataGenerator generator(options);
        generator.generateDirectory(common());
        generator.generateLog(session().logDb(), common());
        giveAwards();
        crowd();

        mateCall = session().logDb().scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = 2")).toString().trimmed();
        ASSERT_FALSE(mateCall.isEmpty());

        // Every book listed and empty in the user's log; the team mate's log is a copy of it.
        BookSnapshot::ListEveryBookEmpty(session().logDb());
        const QString userLog = session().logPath(UserCall);
        session().closeAll();
        ASSERT_TRUE(QFile::copy(userLog, session().logPath(mateCall)));

        session().setUserCall(UserCall);
        session().setCurrentCall(UserCall);
        session().setCurrentCallId(1);
        session().setTeamMateCall(mateCall);
        CountyHunters::GetAll(session());
        clsCountyHunter& own = CountyHunterDirectory::of(session()).own();
        own.setCallID(1);
        own.setCurrentCall(UserCall);
        own.setTeamMateCall(mateCall);
        own.setTeamMateID(2);
        setFilters();
        // The team mate's own preferences (his five bands) are read once he is known.
        const char* mateBands[] = {"40", "20", "17", "12", "6"};
        for (int n = 1; n <= 5; ++n)
            session().settings().setValue(QLatin1String(clsSettings::AppName), QStringLiteral("Preferences - ") + mateCall,
                                          QStringLiteral("Preference - Band %1").arg(n), QLatin1String(mateBands[n - 1]));
        session().userSettings().GetPreferences();
        BookLists::LoadSessionBookLists(session());
        AwardBookState::of(session()).filter().LoadFilters(session());
        LoadNthTimeWindows(session());
        const char* bands[] = {"10", "15", "20", "40", "80"};
        for (int n = 1; n <= 5; ++n)
            session().userSettings().setPreferenceBandN(n, QLatin1String(bands[n - 1]));
    }

    // The user and the team mate filter some books each his own way: each log's books follow
    // its owner's filters, however they are made.
    void setFilters()
    {
        clsSettings& settings = session().userSettings();
        for (const BookFilter& f : UserFilters)
            settings.SaveBookFilter(UserCall, QLatin1String(f.book), f.kind, QLatin1String(f.value));
        for (const BookFilter& f : MateFilters)
            settings.SaveBookFilter(mateCall, QLatin1String(f.book), f.kind, QLatin1String(f.value));
    }

    // The generator spreads 600 QSOs over every county; a book only shows its rule when
    // counties are worked again and again, by stations with and without awards, and the user
    // runs counties of his own.
    void crowd()
    {
        SqliteDatabase& log = session().logDb();
        Transaction tx(log);
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = 1 + ([County ID] % 45) WHERE [QSO ID] % 4 <> 0 AND [County ID] BETWEEN 1 AND 4000"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = 'M', [County ID - Mine] = 1 + ([QSO ID] * 7 % 30) WHERE [QSO ID] % 3 = 0"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID - Mine] = [County ID] WHERE [QSO ID] % 31 = 0"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = 'P' WHERE [QSO ID] % 23 = 0"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = 9999 WHERE [QSO ID] % 97 = 0"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [County ID] = 0 WHERE [QSO ID] % 101 = 0"));
        // The same station again in the same county a little later: stars and BINGO credits
        // count stations, not QSOs.
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET ([Call], [Call ID], [County ID]) = (SELECT p.[Call], p.[Call ID], p.[County ID] "
                                "FROM [QSO - Master] AS p WHERE p.[QSO ID] = [QSO - Master].[QSO ID] - 3) WHERE [QSO ID] % 11 = 0"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Band] = '1.25' WHERE [QSO ID] % 53 = 0"));
        // A mode that Unicode case folding makes PSK or SSB (a long s, a Kelvin sign) but the database
        // does not: every way of making a book judges it alike, a repost after an edit too.
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Mode] = 'P' || char(383, 8490) WHERE [QSO ID] % 7 = 3 AND [Mode] LIKE 'PSK%'"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Mode] = char(383, 383) || 'b' WHERE [QSO ID] % 7 = 2 AND [Mode] = 'SSB'"));
        // What older logs and a KwikLog conversion keep: modes as written ("PSK31", "PSK63", in
        // any case), Null and blank-padded bands and modes, blank or Null operations.
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Mode] = CASE [QSO ID] % 3 WHEN 0 THEN 'PSK31' WHEN 1 THEN 'PSK63' ELSE 'psk31' END "
                                "WHERE [QSO ID] % 7 <> 3 AND [Mode] = 'PSK'"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Mode] = NULL WHERE [QSO ID] % 29 = 4"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Mode] = ' ' || [Mode] || ' ' WHERE [QSO ID] % 31 = 6"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Mode] = lower([Mode]) WHERE [QSO ID] % 37 = 8"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Band] = NULL WHERE [QSO ID] % 41 = 9"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Band] = ' ' || [Band] WHERE [QSO ID] % 43 = 10"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Band] = [Band] || '  ' WHERE [QSO ID] % 47 = 11"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - His] = '' WHERE [QSO ID] % 17 = 5"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - His] = NULL WHERE [QSO ID] % 53 = 12"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - His] = ' p' WHERE [QSO ID] % 59 = 13"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Operation - Mine] = NULL WHERE [QSO ID] % 61 = 14"));
        // The books' first and last days: each is a day some QSOs fall on.
        const char* turningDays[] = {"2010-01-01", "2017-02-15", "2017-02-16", "2015-02-05", "2015-02-06", "2015-09-15", "2011-07-09", "2010-09-15"};
        for (int k = 0; k < int(std::size(turningDays)); ++k)
            log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = ? || substr([Date], 11) WHERE [QSO ID] % 67 = ?"), {QLatin1String(turningDays[k]), 15 + k});
        // On the day an award of the user or the team mate is earned, posting asks the user
        // whether the QSO came before the award: no QSO falls on such a day.
        for (int pass = 0; pass < 3; ++pass)
            log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = date([Date], '+1 day') WHERE substr([Date], 1, 10) IN "
                                    "(SELECT date([Award Date]) FROM [Worked all Counties] WHERE [Call ID] IN (1, 2))"));
        // A YL mobile worked a few minutes after some mobiles, in the same county, band and mode.
        log.exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call], [Call ID], [County ID], [County ID - Mine], [Date], [Time], [Frequency], "
                                "[Mode], [Sub Mode], [Band], [RST - His], [RST - Mine], [Operation - His], [Operation - Mine]) "
                                "SELECT q.[QSO ID] + 100000, y.[Current Call], y.[Call ID], q.[County ID], q.[County ID - Mine], q.[Date], "
                                "time(q.[Time], '+' || (q.[QSO ID] % 14) || ' minutes'), q.[Frequency], q.[Mode], q.[Sub Mode], q.[Band], "
                                "q.[RST - His], q.[RST - Mine], 'M', q.[Operation - Mine] FROM [QSO - Master] AS q, [County Hunters] AS y "
                                "WHERE q.[QSO ID] % 19 = 0 AND q.[Operation - His] = 'M' "
                                "AND y.[Call ID] = (SELECT MIN([Call ID]) FROM [YLs] WHERE [Call ID] > 2)"));
        // Times and dates as older logs wrote them: a one-digit hour ("9:05:00", after "10:00:00"
        // as text), a time without its colons, an empty or Null time, a date with a time part.
        // Some QSOs from ten o'clock on are followed in the log by one of the same county, day,
        // band and mode made before them at nine, its hour of one digit.
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET ([County ID], [Date], [Band], [Mode], [Time]) = (SELECT p.[County ID], p.[Date], p.[Band], p.[Mode], "
                                "'9:' || substr(p.[Time], 4) FROM [QSO - Master] AS p WHERE p.[QSO ID] = [QSO - Master].[QSO ID] - 1) "
                                "WHERE [QSO ID] % 3 = 2 AND [QSO ID] < 100000 "
                                "AND (SELECT p.[Time] FROM [QSO - Master] AS p WHERE p.[QSO ID] = [QSO - Master].[QSO ID] - 1) >= '10:00:00'"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = substr([Time], 2) WHERE [QSO ID] % 5 = 1 AND [Time] LIKE '0%'"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = replace(substr([Time], 1, 5), ':', '') WHERE [QSO ID] % 71 = 2"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = '' WHERE [QSO ID] % 73 = 3"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Time] = NULL WHERE [QSO ID] % 79 = 4"));
        log.exec(QStringLiteral("UPDATE [QSO - Master] SET [Date] = [Date] || ' 00:00:00' WHERE [QSO ID] % 83 = 5 AND length([Date]) = 10"));
        // A QSO logged twice, as a second entry or an import of a file already imported gives
        // it: the same station, county, day, time, band and mode under another QSO ID.
        log.exec(QStringLiteral("CREATE TEMP TABLE [Logged Twice] AS SELECT * FROM [QSO - Master] WHERE [QSO ID] % 13 = 0 AND [QSO ID] < 100000"));
        log.exec(QStringLiteral("UPDATE [Logged Twice] SET [QSO ID] = [QSO ID] + 200000"));
        log.exec(QStringLiteral("INSERT INTO [QSO - Master] SELECT * FROM [Logged Twice]"));
        log.exec(QStringLiteral("DROP TABLE [Logged Twice]"));
        tx.commit();
    }

    // The user and the team mate hold awards of every series at dates inside the log's years,
    // each his own; some stations worked are YLs.
    void giveAwards()
    {
        Transaction tx(common());
        common().exec(QStringLiteral("DELETE FROM [Worked all Counties] WHERE [Call ID] IN (1, 2)"));
        // The user is far into every series, so every book of each has its window in the log.
        QList<QPair<int, QDate>> user{{301, {2011, 1, 1}},
                                      {2001, {2015, 6, 1}},
                                      {AwardIds::FiveStar, {2012, 3, 3}},
                                      {AwardIds::MasterGold, {2012, 9, 9}},
                                      {AwardIds::MasterPlatinum, {2014, 5, 5}},
                                      {AwardIds::MobileDiamond, {2019, 9, 19}}};
        for (int k = 0; k < 19; ++k)
            user.append({1001 + k, QDate(2004, 6, 1).addMonths(13 * k)});
        for (int k = 0; k < 8; ++k)
            user.append({71 + k, QDate(2005, 3, 1).addMonths(30 * k)});
        for (int k = 0; k < 7; ++k)
            user.append({61 + k, QDate(2005, 5, 1).addMonths(36 * k)});
        for (int k = 0; k < 9; ++k)
            user.append({401 + k, QDate(2016, 1, 1).addMonths(12 * k)});
        for (const auto& [id, date] : user)
            FixtureBuilder::addAward(common(), 1, id, date, UserCall);
        // The team mate too, a few steps behind or ahead of the user, at dates of his own.
        QList<QPair<int, QDate>> mate{{301, {2012, 2, 2}},
                                      {2001, {2016, 2, 2}},
                                      {AwardIds::FiveStar, {2016, 6, 6}},
                                      {AwardIds::MasterGold, {2017, 7, 7}},
                                      {AwardIds::MasterPlatinum, {2020, 2, 2}},
                                      {AwardIds::MobileDiamond, {2023, 3, 3}}};
        for (int k = 0; k < 19; ++k)
            mate.append({1001 + k, QDate(2005, 2, 1).addMonths(12 * k)});
        for (int k = 0; k < 8; ++k)
            mate.append({71 + k, QDate(2006, 4, 1).addMonths(28 * k)});
        for (int k = 0; k < 7; ++k)
            mate.append({61 + k, QDate(2006, 6, 1).addMonths(34 * k)});
        for (int k = 0; k < 9; ++k)
            mate.append({401 + k, QDate(2016, 3, 1).addMonths(11 * k)});
        for (const auto& [id, date] : mate)
            FixtureBuilder::addAward(common(), 2, id, date, QStringLiteral("mate"));
        common().exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) SELECT [Call ID] FROM [County Hunters] WHERE [Call ID] % 7 = 0 "
                                     "AND [Call ID] NOT IN (SELECT [Call ID] FROM [YLs])"));
        // Holders of the chain's awards among the stations worked.
        const QList<std::tuple<int, int, QDate>> chain{{7, AwardIds::Bingo, {2004, 1, 1}},
                                                       {5, AwardIds::MasterGold, {2006, 1, 1}},
                                                       {13, AwardIds::MasterPlatinum, {2009, 1, 1}},
                                                       {13, AwardIds::MobileDiamond, {2016, 1, 1}}};
        for (const auto& [every, id, date] : chain) {
            common().exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], [Counties], [Certificate Number]) "
                                         "SELECT [Call ID], ?, ?, [Current Call], 3077, 9000 + [Call ID] FROM [County Hunters] "
                                         "WHERE [Call ID] > 2 AND [Call ID] % ? = 0 AND [Call ID] NOT IN (SELECT [Call ID] FROM [Worked all Counties] WHERE [Award ID] = ?)"),
                          {id, date.toString(Qt::ISODate), every, id});
        }
        tx.commit();
    }

    Session& session() { return t.session(); }
    SqliteDatabase& common() { return session().commonDb(); }

    // Runs the work in the side's log: the team mate's with the current call switched to his.
    template <typename Work>
    void onSide(Side side, Work&& work)
    {
        std::optional<ScopedCallSwitch> switched;
        if (side == Mate)
            switched.emplace(session(), mateCall, 2);
        work();
    }
    static QString sideName(Side side) { return side == Mate ? QStringLiteral("team mate") : QStringLiteral("user"); }

    // Every book's rows in the current call's log.
    Books snapshot() { return BookSnapshot::Of(session().logDb()); }

    void emptyBooks()
    {
        SqliteDatabase& log = session().logDb();
        Transaction tx(log);
        for (const BookCatalogue::Book& b : BookCatalogue::all())
            log.exec(QStringLiteral("DELETE FROM %1").arg(SchemaNames::QuoteTableName(b.table)));
        tx.commit();
    }

    // The current call's log emptied of its QSOs and books, the QSOs held aside; their IDs in
    // date order.
    QList<qint64> holdQsos()
    {
        emptyBooks();
        SqliteDatabase& log = session().logDb();
        Transaction tx(log);
        log.exec(QStringLiteral("DROP TABLE IF EXISTS [Agreement - Held QSOs]"));
        log.exec(QStringLiteral("CREATE TABLE [Agreement - Held QSOs] AS SELECT * FROM [QSO - Master]"));
        log.exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        tx.commit();
        QList<qint64> ids;
        RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID] FROM [Agreement - Held QSOs] ORDER BY ") + clsQSO::PostingOrderSql(QString()));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ids << rs.number(QStringLiteral("QSO ID"));
        return ids;
    }

    // One held QSO stored again and posted to the current call's books, as an entry screen does.
    void storeAndPost(qint64 id)
    {
        SqliteDatabase& log = session().logDb();
        log.exec(QStringLiteral("INSERT INTO [QSO - Master] SELECT * FROM [Agreement - Held QSOs] WHERE [QSO ID] = ?"), {id});
        clsQSO q;
        q.ReadStored(session(), id);
        clsBook::of(session()).PostAll(q, false);
    }

    // Both logs taken off and stored again QSO by QSO in date order, each posted to its books as
    // it is stored, the user's and the team mate's in turns. Each log's run is one outer
    // transaction (every posting a savepoint in it), so the disk is not synced once a QSO.
    void postBothInDateOrder()
    {
        QList<qint64> ids[2];
        std::optional<Transaction> runs[2];
        for (Side side : {User, Mate}) {
            onSide(side, [&] {
                ids[side] = holdQsos();
                runs[side].emplace(session().logDb());
            });
        }
        for (qsizetype i = 0; i < std::max(ids[User].size(), ids[Mate].size()); ++i) {
            for (Side side : {User, Mate}) {
                if (i < ids[side].size())
                    onSide(side, [&] { storeAndPost(ids[side].at(i)); });
            }
        }
        for (Side side : {User, Mate}) {
            onSide(side, [&] {
                session().logDb().exec(QStringLiteral("DROP TABLE [Agreement - Held QSOs]"));
                runs[side]->commit();
            });
        }
    }

    // A day on which neither the user nor the team mate earned an award: posting on such a day
    // would ask whether the QSO came before the award.
    QDate awardFreeDay(QDate day)
    {
        while (common().scalar(QStringLiteral("SELECT COUNT(*) FROM [Worked all Counties] WHERE [Call ID] IN (1, 2) AND date([Award Date]) = ?"),
                               {day.toString(Qt::ISODate)})
                   .toLongLong()
               > 0)
            day = day.addDays(1);
        return day;
    }

    // One change of the log screen: a delete or an edit of one or several QSOs.
    struct Change
    {
        QList<qint64> qsoIds;
        bool remove = false;
        LogQsoEdit edit;
        QString what;
    };

    // A tenth of the current call's QSOs, each deleted or changed in one field or several,
    // alone or with others; every field the log screen edits has its turn.
    QList<Change> changesFor(Side side)
    {
        SqliteDatabase& log = session().logDb();
        QList<qint64> ids;
        QList<QDate> dates;
        RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID], [Date] FROM [QSO - Master] ORDER BY [QSO ID]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            ids << rs.number(QStringLiteral("QSO ID"));
            dates << QDate::fromString(rs.text(QStringLiteral("Date")).left(10), Qt::ISODate);
        }
        QList<qint64> calls;
        RecordSet stations = log.query(QStringLiteral("SELECT DISTINCT [Call ID] FROM [QSO - Master] WHERE [Call ID] > 2 ORDER BY [Call ID]"));
        for (stations.moveFirst(); !stations.eof(); stations.moveNext())
            calls << stations.number(QStringLiteral("Call ID"));

        QList<Change> changes;
        const int kinds = 16;
        int n = side == Mate ? 5 : 0;
        for (qsizetype i = 7 + side; i + 2 < ids.size(); i += 10, ++n) {
            const qint64 id = ids.at(i);
            Change c;
            c.qsoIds = {id};
            LogQsoEdit& e = c.edit;
            switch (n % kinds) {
            case 0: c.remove = true; c.what = QStringLiteral("delete"); break;
            case 1: e.countyIdHis = 1 + (id % 45); c.what = QStringLiteral("his county"); break;
            case 2: e.band = (id % 2) ? QStringLiteral("20") : QStringLiteral("40"); e.frequency = (id % 2) ? QStringLiteral("14.2500") : QStringLiteral("7.2000"); c.what = QStringLiteral("band"); break;
            case 3: e.mode = (id % 2) ? QStringLiteral("CW") : QStringLiteral("SSB"); c.what = QStringLiteral("mode"); break;
            case 4:
                e.call = log.scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = ?"), {calls.at(id % calls.size())}).toString().trimmed();
                c.what = QStringLiteral("call");
                break;
            case 5: e.operationMine = QStringLiteral("M"); e.countyIdMine = 1 + (id % 30); c.what = QStringLiteral("my operation and county"); break;
            case 6: e.operationMine = QStringLiteral("F"); c.what = QStringLiteral("my operation"); break;
            case 7: e.date = awardFreeDay(dates.at(i).addDays((id % 2) ? -400 - id % 300 : 200 + id % 300)); c.what = QStringLiteral("date"); break;
            case 8: e.time = QStringLiteral("%1:%2").arg(id % 24, 2, 10, QLatin1Char('0')).arg(id % 60, 2, 10, QLatin1Char('0')); c.what = QStringLiteral("time"); break;
            case 9: e.operationHis = (id % 3 == 0) ? QStringLiteral("F") : QStringLiteral("M"); c.what = QStringLiteral("his operation"); break;
            case 10: e.qrp = (id % 2) == 0; c.what = QStringLiteral("QRP"); break;
            case 11: e.bigRig = (id % 3) != 0; c.what = QStringLiteral("Big Rig"); break;
            case 12: e.countyIdMine = 1 + (id % 30); c.what = QStringLiteral("my county"); break;
            case 13:
                c.qsoIds = {id, ids.at(i + 1), ids.at(i + 2)};
                e.band = QStringLiteral("40");
                e.frequency = QStringLiteral("7.2000");
                e.mode = QStringLiteral("CW");
                c.what = QStringLiteral("band and mode of three QSOs");
                break;
            case 14:
                c.qsoIds = {id, ids.at(i + 2)};
                e.date = awardFreeDay(dates.at(i).addDays(-900));
                e.countyIdHis = 1 + (id % 45);
                c.what = QStringLiteral("date and his county of two QSOs");
                break;
            case 15: c.qsoIds = {id, ids.at(i + 1)}; c.remove = true; c.what = QStringLiteral("delete of two QSOs"); break;
            }
            changes << c;
        }
        return changes;
    }

    void apply(const Change& c)
    {
        LogQsoEditor editor(session());
        const LogQsoEditor::Outcome done = c.remove ? editor.DeleteQSOs(c.qsoIds) : editor.ChangeQSOs(c.qsoIds, c.edit);
        ASSERT_TRUE(done.ok()) << c.what.toStdString() << ": " << done.message.toStdString();
    }

    // The changes of both logs made in turns, each through the log screen's editor.
    void changeBoth()
    {
        QList<Change> changes[2];
        for (Side side : {User, Mate})
            onSide(side, [&] { changes[side] = changesFor(side); });
        for (qsizetype i = 0; i < std::max(changes[User].size(), changes[Mate].size()); ++i) {
            for (Side side : {User, Mate}) {
                if (i < changes[side].size())
                    onSide(side, [&] { apply(changes[side].at(i)); });
            }
        }
    }

    // A QSO as a reader of a failure wants it.
    QString describe(const QString& cell)
    {
        bool ok = false;
        const qint64 id = qAbs(cell.toLongLong(&ok));
        if (!ok || id == 0)
            return {};
        RecordSet rs = session().logDb().query(QStringLiteral("SELECT [Call], [Call ID], [Date], [Time], [County ID], [County ID - Mine], "
                                                              "[Band], [Mode], [Operation - His], [Operation - Mine] FROM [QSO - Master] WHERE [QSO ID] = ?"),
                                               {id});
        if (rs.recordCount() == 0)
            return QStringLiteral(" QSO %1 (not in the log)").arg(id);
        rs.moveFirst();
        return QStringLiteral(" QSO %1: %2 (Call ID %3) %4 %5, his county %6, mine %7, %8 m %9, operations %10/%11")
            .arg(id)
            .arg(rs.text(QStringLiteral("Call")).trimmed())
            .arg(rs.number(QStringLiteral("Call ID")))
            .arg(rs.text(QStringLiteral("Date")), rs.text(QStringLiteral("Time")))
            .arg(rs.number(QStringLiteral("County ID")))
            .arg(rs.number(QStringLiteral("County ID - Mine")))
            .arg(rs.text(QStringLiteral("Band")), rs.text(QStringLiteral("Mode")), rs.text(QStringLiteral("Operation - His")),
                 rs.text(QStringLiteral("Operation - Mine")));
    }

    // Rows of one book found only in one of two ways of making it, with the QSOs they name.
    QString difference(const Rows& a, const Rows& b, const char* aName, const char* bName)
    {
        const QSet<QString> as(a.cbegin(), a.cend());
        const QSet<QString> bs(b.cbegin(), b.cend());
        QString text;
        int shown = 0;
        auto report = [&](const Rows& rows, const QSet<QString>& other, const char* name) {
            for (const QString& row : rows) {
                if (other.contains(row) || shown >= 6)
                    continue;
                ++shown;
                text += QStringLiteral("\n    row %1 only %2;").arg(row, QLatin1String(name));
                const QStringList cells = row.split(QLatin1Char('|'));
                for (qsizetype i = 1; i < cells.size(); ++i)
                    text += describe(cells.at(i));
            }
        };
        report(a, bs, aName);
        report(b, as, bName);
        return text;
    }

    // Every book agrees in the two snapshots of the side's log (read while it is current).
    void expectAgreement(Side side, const Books& a, const Books& b, const char* way, const char* aName, const char* bName)
    {
        onSide(side, [&] {
            for (auto it = a.cbegin(); it != a.cend(); ++it) {
                const Rows& other = b.value(it.key());
                EXPECT_TRUE(it.value() == other) << sideName(side).toStdString() << ", " << way << ", book \"" << it.key().toStdString() << "\": "
                                                 << it.value().size() << " rows " << aName << ", " << other.size() << " " << bName
                                                 << difference(it.value(), other, aName, bName).toStdString();
            }
        });
    }

    // A book the generated logs leave empty proves nothing: nearly all of each side's books fill,
    // the award-chain and slot books among them.
    void expectFilled(Side side, const Books& posted)
    {
        QStringList empty;
        for (auto it = posted.cbegin(); it != posted.cend(); ++it) {
            if (it.value().isEmpty())
                empty << it.key();
        }
        const qsizetype filled = posted.size() - empty.size();
        EXPECT_GE(filled, 90) << sideName(side).toStdString() << ": no rows in " << empty.join(QStringLiteral(", ")).toStdString();
        for (const char* book : {"Master Gold", "Master Platinum", "(Wkd 1 Star) - Polaris", "(Wkd 2 Stars) - Gemini", "5 Mode", "5 Band",
                                 "Mobile Diamond", "Xmitted Counties - MP"}) {
            EXPECT_FALSE(posted.value(QLatin1String(book)).isEmpty()) << sideName(side).toStdString() << ": no rows in " << book;
        }
    }

    TestSession t;
    QString mateCall;
};

TEST_P(BookAgreementTest, PostingRecalculateAndEditsGiveTheSameBooks)
{
    Books posted[2];
    Books rebuilt[2];
    Books edited[2];
    Books editedRebuilt[2];
    Books editedLogPosted[2];

    postBothInDateOrder();
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            posted[side] = snapshot();
            BookRebuild rebuild(session());
            EXPECT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
            rebuilt[side] = snapshot();
        });
        expectFilled(side, posted[side]);
        expectAgreement(side, posted[side], rebuilt[side], "Recalculate", "after posting", "after Recalculate");
    }

    changeBoth();
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            edited[side] = snapshot();
            BookRebuild rebuild(session());
            for (const BookCatalogue::Book& b : BookCatalogue::all())
                EXPECT_TRUE(rebuild.RecreateBook(b.name)) << b.name.toStdString();
            editedRebuilt[side] = snapshot();
        });
    }
    postBothInDateOrder();
    for (Side side : {User, Mate}) {
        onSide(side, [&] { editedLogPosted[side] = snapshot(); });
        expectAgreement(side, edited[side], editedLogPosted[side], "edits", "after the edits", "posting the edited log");
        expectAgreement(side, editedRebuilt[side], editedLogPosted[side], "one book's Recalculate", "after Recalculate of the book",
                        "posting the edited log");
    }

    // Recalculate stores the filters it applied: each call keeps his own.
    const clsSettings& settings = session().userSettings();
    for (const auto& [call, filters] : {std::pair{UserCall, std::span<const BookFilter>(UserFilters)}, std::pair{mateCall, std::span<const BookFilter>(MateFilters)}}) {
        for (const BookFilter& f : filters)
            EXPECT_EQ(settings.BookFilter(call, QLatin1String(f.book), f.kind), QLatin1String(f.value)) << call.toStdString() << ", " << f.book;
    }
}

// Where the log screen's edit finds a QSO's book entries: read for all the selected QSOs at once,
// they are what it finds for each QSO alone, either sign, in every kind of book; and it holds an
// entry of a transmitted-county book exactly where one of their tables names it.
TEST_P(BookAgreementTest, EntriesOfManyQsosAreThoseOfEachAlone)
{
    postBothInDateOrder();
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            clsBook& books = clsBook::of(session());
            QList<qint64> ids;
            RecordSet rs = session().logDb().query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] ORDER BY [QSO ID]"));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                ids << rs.number(QStringLiteral("QSO ID"));
            QSet<qint64> inTransmitted;
            for (const BookCatalogue::Book& b : BookCatalogue::all()) {
                if (b.kind != BookCatalogue::Kind::TransmittedCounty || !session().logDb().tableExists(b.table))
                    continue;
                RecordSet held = session().logDb().query(QStringLiteral("SELECT abs([QSO ID]) AS [Held] FROM %1").arg(SchemaNames::QuoteTableName(b.table)));
                for (held.moveFirst(); !held.eof(); held.moveNext())
                    inTransmitted.insert(held.number(QStringLiteral("Held")));
            }
            EXPECT_FALSE(inTransmitted.isEmpty());
            const QHash<qint64, QsoBookPosting::Entries> each = books.EntriesOfEach(ids);
            int withEntries = 0;
            for (qint64 id : ids) {
                QList<qint64> counties;
                bool station = false;
                books.EntriesOf(id, counties, station);
                const QsoBookPosting::Entries found = each.value(id);
                std::sort(counties.begin(), counties.end());
                QList<qint64> together = found.counties;
                std::sort(together.begin(), together.end());
                EXPECT_EQ(together, counties) << "QSO " << id;
                EXPECT_EQ(found.station, station) << "QSO " << id;
                EXPECT_EQ(found.transmitted, inTransmitted.contains(id)) << "QSO " << id;
                withEntries += counties.isEmpty() ? 0 : 1;
            }
            EXPECT_GT(withEntries, 100);
        });
    }
}

// An imported log gets its books by Recalculate alone, never posted QSO by QSO: edits and deletes
// on such books give what posting the edited log gives.
TEST_P(BookAgreementTest, BooksMadeByRecalculateAgreeAfterEdits)
{
    // Nothing has been posted in this session: the books are Recalculate's.
    for (Side side : {User, Mate}) {
        onSide(side, [&] {
            emptyBooks();
            BookRebuild rebuild(session());
            EXPECT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
        });
    }
    changeBoth();
    Books edited[2];
    Books editedLogPosted[2];
    for (Side side : {User, Mate})
        onSide(side, [&] { edited[side] = snapshot(); });
    postBothInDateOrder();
    for (Side side : {User, Mate}) {
        onSide(side, [&] { editedLogPosted[side] = snapshot(); });
        expectAgreement(side, edited[side], editedLogPosted[side], "edits of recalculated books", "after the edits", "posting the edited log");
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BookAgreementTest, ::testing::Values(Case{7, "Seed7"}, Case{11, "Seed11"}, Case{19, "Seed19"}, Case{23, "Seed23"}, Case{37, "Seed37"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace

} // namespace book_agreement_test
