// A book must hold the same rows however it was made. On generated logs (three seeds, the shipped
// award names, the user and the team mate each in his own log with book filters of his own), every
// book of the catalogue is made three ways and compared row for row:
//   (a) each QSO stored and posted in date order, as the entry screens do;
//   (b) Recalculate of every book after (a);
//   (c) after (a), a tenth of the QSOs deleted or changed on the log screen, against the
//       resulting log posted afresh in date order.
// A difference names the book, the row and the QSO it holds.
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

// A table's rows, each as its cells joined by "|", sorted.
using Rows = QStringList;
using Books = QMap<QString, Rows>; // by book name

struct Case
{
    quint64 seed;
    bool teamMate;
    const char* name;
};

class BookAgreementTest : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        FixtureBuilder fixtures(t);
        fixtures.installFull();
        fixtures.signIn(UserCall);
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
        {
            SqliteDatabase& log = session().logDb();
            Transaction tx(log);
            for (const BookCatalogue::Book& b : BookCatalogue::all()) {
                CreateBookTableOfShape(log, b.table, b.shape);
                AddBookListRow(log, b.name, 1);
            }
            tx.commit();
        }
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
        const QList<QPair<int, QDate>> mate{
            {1001, {2008, 1, 1}}, {1002, {2015, 2, 2}}, {71, {2010, 3, 3}}, {72, {2019, 4, 4}}, {61, {2012, 5, 5}},
            {401, {2018, 8, 8}}, {AwardIds::FiveStar, {2016, 6, 6}}};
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

    // Every book's rows in the current call's log.
    Books snapshot()
    {
        SqliteDatabase& log = session().logDb();
        Books books;
        for (const BookCatalogue::Book& b : BookCatalogue::all()) {
            const QString quoted = SchemaNames::QuoteTableName(b.table);
            SqliteStatement columns = log.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"));
            columns.bindAll({b.table});
            QStringList names;
            while (columns.step())
                names << SchemaNames::QuoteColumnName(columns.value(0).toString());
            Rows rows;
            SqliteStatement select = log.prepare(QStringLiteral("SELECT %1 FROM %2").arg(names.join(QStringLiteral(", ")), quoted));
            while (select.step()) {
                QStringList cells;
                for (int i = 0; i < names.size(); ++i) {
                    const QVariant v = select.value(i);
                    cells << (v.isNull() ? QStringLiteral("-") : v.toString());
                }
                rows << cells.join(QLatin1Char('|'));
            }
            rows.sort();
            books.insert(b.name, rows);
        }
        return books;
    }

    void emptyBooks()
    {
        SqliteDatabase& log = session().logDb();
        Transaction tx(log);
        for (const BookCatalogue::Book& b : BookCatalogue::all())
            log.exec(QStringLiteral("DELETE FROM %1").arg(SchemaNames::QuoteTableName(b.table)));
        tx.commit();
    }

    // The current call's log taken off and stored again QSO by QSO in date order, each posted to
    // the books as it is stored.
    void postInDateOrder()
    {
        emptyBooks();
        SqliteDatabase& log = session().logDb();
        {
            Transaction tx(log);
            log.exec(QStringLiteral("DROP TABLE IF EXISTS [Agreement - Held QSOs]"));
            log.exec(QStringLiteral("CREATE TABLE [Agreement - Held QSOs] AS SELECT * FROM [QSO - Master]"));
            log.exec(QStringLiteral("DELETE FROM [QSO - Master]"));
            tx.commit();
        }
        QList<qint64> ids;
        {
            RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID] FROM [Agreement - Held QSOs] ORDER BY [Date], "
                                                    "substr('0' || [Time], -8), [QSO ID]"));
            for (rs.moveFirst(); !rs.eof(); rs.moveNext())
                ids << rs.number(QStringLiteral("QSO ID"));
        }
        clsBook& books = clsBook::of(session());
        for (qint64 id : ids) {
            log.exec(QStringLiteral("INSERT INTO [QSO - Master] SELECT * FROM [Agreement - Held QSOs] WHERE [QSO ID] = ?"), {id});
            clsQSO& q = LoggingState::of(session()).currentQSO();
            q.GetQSOInfo(session(), id);
            q.setQRP(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - QRP] WHERE [QSO ID] = ?"), {id}).toInt() > 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
            q.setBigRig(log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Big Rig] WHERE [QSO ID] = ?"), {id}).toInt() > 0 ? QStringLiteral("Yes") : QStringLiteral("No"));
            books.PostAll(id, false);
        }
        log.exec(QStringLiteral("DROP TABLE [Agreement - Held QSOs]"));
    }

    // A tenth of the log deleted or changed through the log screen's editor, one QSO at a time.
    void deleteAndChange()
    {
        SqliteDatabase& log = session().logDb();
        QList<qint64> ids;
        RecordSet rs = log.query(QStringLiteral("SELECT [QSO ID] FROM [QSO - Master] ORDER BY [QSO ID]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            ids << rs.number(QStringLiteral("QSO ID"));
        QList<qint64> calls;
        RecordSet stations = log.query(QStringLiteral("SELECT DISTINCT [Call ID] FROM [QSO - Master] WHERE [Call ID] > 2 ORDER BY [Call ID]"));
        for (stations.moveFirst(); !stations.eof(); stations.moveNext())
            calls << stations.number(QStringLiteral("Call ID"));

        LogQsoEditor editor(session());
        int n = 0;
        for (qsizetype i = 7; i < ids.size(); i += 10, ++n) {
            const qint64 id = ids.at(i);
            if (n % 2 == 0) {
                const LogQsoEditor::Outcome done = editor.DeleteQSOs({id});
                ASSERT_TRUE(done.ok()) << done.message.toStdString();
                continue;
            }
            LogQsoEdit edit;
            switch ((n / 2) % 6) {
            case 0: edit.countyIdHis = 1 + (id % 45); break;
            case 1: edit.band = QStringLiteral("20"); break;
            case 2: edit.mode = (id % 2) ? QStringLiteral("CW") : QStringLiteral("SSB"); break;
            case 3: {
                const qint64 callId = calls.at(id % calls.size());
                edit.call = log.scalar(QStringLiteral("SELECT [Current Call] FROM [County Hunters] WHERE [Call ID] = ?"), {callId}).toString().trimmed();
                break;
            }
            case 4:
                edit.operationMine = QStringLiteral("M");
                edit.countyIdMine = 1 + (id % 30);
                break;
            case 5: edit.operationMine = QStringLiteral("F"); break;
            }
            const LogQsoEditor::Outcome done = editor.ChangeQSOs({id}, edit);
            ASSERT_TRUE(done.ok()) << done.message.toStdString();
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

    // Every book agrees in the two snapshots.
    void expectAgreement(const Books& a, const Books& b, const QString& way, const char* aName, const char* bName, const QString& side)
    {
        for (auto it = a.cbegin(); it != a.cend(); ++it) {
            const Rows& other = b.value(it.key());
            const bool same = it.value() == other;
            EXPECT_TRUE(same) << side.toStdString() << ", " << way.toStdString() << ", book \"" << it.key().toStdString() << "\": " << it.value().size() << " rows "
                              << aName << ", " << other.size() << " " << bName
                              << difference(it.value(), other, aName, bName).toStdString();
        }
    }

    struct Outcome
    {
        Books posted;
        Books rebuilt;
        Books edited;
        Books editedLogPosted;
    };

    // The three ways of making the books in the current call's log.
    Outcome makeEveryWay()
    {
        Outcome o;
        postInDateOrder();
        o.posted = snapshot();

        deleteAndChange();
        o.edited = snapshot();
        postInDateOrder();
        o.editedLogPosted = snapshot();

        // The log as first posted, rebuilt (posting only the edited log left the same log).
        BookRebuild rebuild(session());
        EXPECT_EQ(rebuild.RecreateBookAll(BookRebuild::EveryBookRows(session())), BookRebuild::Outcome::Rebuilt);
        o.rebuilt = snapshot();
        return o;
    }

    TestSession t;
    QString mateCall;
};

TEST_P(BookAgreementTest, PostingRecalculateAndEditsGiveTheSameBooks)
{
    const bool mate = GetParam().teamMate;
    const QString side = mate ? QStringLiteral("team mate") : QStringLiteral("user");
    std::optional<ScopedCallSwitch> switched;
    if (mate)
        switched.emplace(session(), mateCall, 2);

    const Outcome o = makeEveryWay();
    expectAgreement(o.editedLogPosted, o.rebuilt, QStringLiteral("Recalculate"), "after posting", "after Recalculate", side);
    expectAgreement(o.edited, o.editedLogPosted, QStringLiteral("edits"), "after the edits", "posting the edited log", side);

    // Recalculate stores the filters it applied: each call keeps his own.
    const clsSettings& settings = session().userSettings();
    for (const auto& [call, filters] : {std::pair{UserCall, std::span<const BookFilter>(UserFilters)}, std::pair{mateCall, std::span<const BookFilter>(MateFilters)}}) {
        for (const BookFilter& f : filters)
            EXPECT_EQ(settings.BookFilter(call, QLatin1String(f.book), f.kind), QLatin1String(f.value)) << call.toStdString() << ", " << f.book;
    }

    // A book the generated logs leave empty proves nothing. The user is into every series, so
    // every book has rows but those no QSO can credit here: no rule posts to "SSB", the shipped
    // names stop at "BINGO IX" and "USA - CW VIII", the shipped data has no county lists, and
    // "Xmitted Counties - MG" ends when the user holds Master Gold.
    if (!mate) {
        const QSet<QString> nothingCredits{QStringLiteral("SSB"), QStringLiteral("BINGO X"), QStringLiteral("USA - CW IX"),
                                           QStringLiteral("USA - CW X"), QStringLiteral("Native American Counties"),
                                           QStringLiteral("US Presidents Counties"), QStringLiteral("Xmitted Counties - MG")};
        QStringList empty;
        for (auto it = o.posted.cbegin(); it != o.posted.cend(); ++it) {
            if (it.value().isEmpty() && !nothingCredits.contains(it.key()))
                empty << it.key();
        }
        EXPECT_TRUE(empty.isEmpty()) << "no rows in " << empty.join(QStringLiteral(", ")).toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Seeds, BookAgreementTest,
                         ::testing::Values(Case{11, false, "User11"}, Case{11, true, "TeamMate11"}, Case{23, false, "User23"},
                                           Case{23, true, "TeamMate23"}, Case{37, false, "User37"}, Case{37, true, "TeamMate37"}),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
