// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SchemaUpgrade.h"
#include "core/CallIds.h"
#include "core/DataModes.h"
#include "core/AwardIds.h"
#include "core/BookTables.h"
#include "core/CommonLookups.h"
#include "core/MasterRowLimits.h"
#include "core/RecordRunners.h"
#include "core/Schema.h"
#include "core/SchemaEdits.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QFileInfo>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

namespace SchemaUpgrade {

const QStringList& netControlCalls()
{
    static const QStringList calls{QStringLiteral("DUNMERE"), QStringLiteral("LINTROW")};
    return calls;
}

QString awardNamesFailureText()
{
    return QStringLiteral("CountyHuntersMaster Not Found Or CountyHunter - Common Is Defective");
}

} // namespace SchemaUpgrade

namespace {

const QString Main = QStringLiteral("main");
const QString Common = QString::fromLatin1(Session::CommonSchema);

// Program versions before 1.0 run the steps kept for them.
constexpr qint64 PreReleaseRevision = 9999999;

const Schema::Column& catalogueColumn(const Schema::Table* table, const QString& tableName, const QString& column)
{
    const Schema::Column* c = table ? table->column(column) : nullptr;
    if (!c)
        throw SqliteError(SQLITE_INTERNAL, QStringLiteral("The catalogue has no field '%1' in '%2'").arg(column, tableName));
    return *c;
}

const Schema::Column& logColumn(const QString& table, const QString& column)
{
    return catalogueColumn(Schema::findLogTable(table), table, column);
}

const Schema::Column& commonColumn(const QString& table, const QString& column)
{
    return catalogueColumn(Schema::findCommonTable(table), table, column);
}

bool isCall(const QString& call, const QString& name)
{
    return call.trimmed().compare(name, Qt::CaseInsensitive) == 0;
}

class Upgrade
{
public:
    Upgrade(Session& session, const SchemaUpgradeServices& services)
        : m_session(session)
        , m_services(services)
        , m_db(session.logDb())
    {
    }

    void run();

    // Steps that the Parts of the program call on their own as well.
    void dxccTables();
    void netControlTables();

private:
    enum class Errors { Pass, Ignore };

    // One step in a transaction of its own; a step that rebuilds a table others refer to runs
    // without one (the rebuild has its own).
    void step(void (Upgrade::*body)(), Errors errors = Errors::Pass, bool transaction = true);

    bool logHas(const QString& table) { return m_db.tableExists(table, Main); }
    bool commonHas(const QString& table) { return m_db.tableExists(table, Common); }
    // Makes the table of the catalogue when missing; true when made now.
    bool createLogTable(const QString& table);
    bool createCommonTable(const QString& table);
    bool createCatalogueTable(const QString& schema, const QString& table, const Schema::Table* definition, const char* kind);
    bool addLogColumn(const QString& table, const QString& column)
    {
        return SchemaEdits::addColumnIfMissing(m_db, Main, table, logColumn(table, column));
    }
    bool addCommonColumn(const QString& table, const QString& column)
    {
        return SchemaEdits::addColumnIfMissing(m_db, Common, table, commonColumn(table, column));
    }
    void ensureLogColumns(const QString& table, const QStringList& columns)
    {
        QList<Schema::Column> wanted;
        for (const QString& c : columns)
            wanted << logColumn(table, c);
        SchemaEdits::ensureColumns(m_db, Main, table, wanted);
    }
    bool holds(qint64 callId, int awardId, const QDate& date) const
    {
        return m_services.holdsAward && m_services.holdsAward(callId, awardId, date);
    }
    // Looked up once a run: no step changes the directory's stations.
    qint64 lookedUpCallId()
    {
        if (!m_lookedUpCallId)
            m_lookedUpCallId = m_services.callIdOf ? m_services.callIdOf(m_session.currentCall()) : m_session.currentCallId();
        return *m_lookedUpCallId;
    }
    std::optional<qint64> m_lookedUpCallId;
    QDate todayLocal() const { return m_session.clock().nowLocal().date(); }
    QDate todayUtc() const { return m_session.clock().nowUtc().toUTC().date(); }
    bool preRelease() const { return m_revisionNew <= PreReleaseRevision; }
    bool previousAtMost(qint64 threshold) const { return m_revisionPrevious <= threshold; }
    void setSortCode(const QString& listName, int code)
    {
        m_db.exec(QStringLiteral("UPDATE [Book List] SET [Sort Code] = ? WHERE [Book Name] = ?"), {code, listName});
    }
    // The program's own name of an award book: added to the shared [Award Names] when no row
    // has the name, and kept when the master's names are copied (the master is only read).
    void masterAwardName(int awardId, const QString& name);
    QList<QVariantList> m_ownAwardNames; // Award ID, Award Name
    // A book that only holders of an award keep: made and sorted when held, else dropped.
    void awardBook(const QString& table, const QString& listName, int awardId);

    void oldConstraints();
    void doubleDiamond();
    void bingoCinco();
    void versionNumber();
    void renamedCounties();
    void usaSsbBook();
    void mrcMode();
    void addedCallsHomeCounty();
    void oldMastersBooks();
    void fixedStationCallId();
    void awardNames();
    void nonHams();
    void modes();
    void subMode();
    void qrpFlag();
    void starXX();
    void fiveMode();
    void mrcQsoId();
    void logBigRig();
    void revisionNumbers();
    void xmittedTracking();
    void needsState();
    void unnamedBook();
    void misspellings();
    void lastCountySentDate();
    void netControl();
    void countyLinePair();
    void logMrcReturned();
    void logCountyId();
    void unresolvedCallIds();
    void masterGold();
    void masterPlatinum();
    void xmittedMG();
    void mobileDiamond();
    void usaNoStar();
    void bingoNatural();
    void storedBands();
    void etymologyCounties();
    void qslDates();
    void contestTable();
    void needsCounties();
    void callBooksSortCode();
    void countyCountX();
    void operationMine();
    void mastersRenamed();
    void polarisGemini();
    void countyChallenge();
    void callCombos();
    void operationHisAndCity();
    void xmittedMP();
    void qsoBigRig();
    void qsoQrp();
    void teamPostings();
    void bandsAndTemplateVersion();
    void bigRigsInactive();
    void placeholderAndCountyFixes();
    void xmittedCountyIndexes();
    void bookQsoIndexes();
    void dataModes();
    void highestCallId();
    void stationLookUpIndexes();
    void qsoMarkIndexes();
    void qsoCountyDayIndexes();

    Session& m_session;
    const SchemaUpgradeServices& m_services;
    SqliteDatabase& m_db;
    qint64 m_revisionPrevious = 0;
    qint64 m_revisionNew = 0;
};

void Upgrade::step(void (Upgrade::*body)(), Errors errors, bool transaction)
{
    try {
        if (transaction) {
            Transaction tx(m_db);
            (this->*body)();
            tx.commit();
        } else {
            (this->*body)();
        }
    } catch (const std::exception&) {
        if (errors == Errors::Pass)
            throw;
    }
    if (m_services.yieldToEvents)
        m_services.yieldToEvents();
}

bool Upgrade::createLogTable(const QString& table)
{
    return createCatalogueTable(Main, table, Schema::findLogTable(table), "log");
}

bool Upgrade::createCommonTable(const QString& table)
{
    return createCatalogueTable(Common, table, Schema::findCommonTable(table), "shared");
}

bool Upgrade::createCatalogueTable(const QString& schema, const QString& table, const Schema::Table* definition, const char* kind)
{
    if (m_db.tableExists(table, schema))
        return false;
    if (!definition)
        throw SqliteError(SQLITE_INTERNAL, QStringLiteral("The catalogue has no %1 table '%2'").arg(QLatin1String(kind), table));
    Schema::createTable(m_db, *definition, schema);
    return true;
}

void Upgrade::masterAwardName(int awardId, const QString& name)
{
    m_ownAwardNames << QVariantList{awardId, name};
    m_db.exec(QStringLiteral("INSERT INTO common.[Award Names] ([Award ID], [Award Name]) SELECT ?, ? "
                             "WHERE NOT EXISTS (SELECT 1 FROM common.[Award Names] WHERE [Award Name] = ? COLLATE NOCASE)"),
              {awardId, name, name});
}

void Upgrade::awardBook(const QString& table, const QString& listName, int awardId)
{
    if (holds(lookedUpCallId(), awardId, todayLocal())) {
        CreateBookTable(m_db, table);
        setSortCode(listName, BookSortCode::Featured);
        return;
    }
    // The award was taken back: the book goes with its list row, unless the user tracks it. A tracked
    // book's credits are the user's own work, and an award can also read as not held for a while (a
    // directory not yet updated, a clock behind the award's date): dropping it would lose them for good.
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = ? COLLATE NOCASE AND [Tracking] <> 0"), {listName})
            .toLongLong()
        > 0 && logHas(table))
        return;
    try {
        Transaction tx(m_db);
        SchemaEdits::dropTableIfExists(m_db, Main, table);
        tx.commit();
    } catch (const std::exception&) {
    }
    m_db.exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = ?"), {listName});
}

// SQLite knows no named constraints: the old unique [QSO ID] of these books is a unique index
// on that field, which gives way to the book's ordinary one.
void Upgrade::oldConstraints()
{
    static const QStringList books{
        QStringLiteral("Book - USA-PA - A"),       QStringLiteral("Book - USA-PA - K"),      QStringLiteral("Book - USA-PA - N"),
        QStringLiteral("Book - USA-PA - W"),       QStringLiteral("Book -   2 Meters"),      QStringLiteral("Book -   6 Meters"),
        QStringLiteral("Book -  10 Meters"),       QStringLiteral("Book -  12 Meters"),      QStringLiteral("Book -  15 Meters"),
        QStringLiteral("Book -  17 Meters"),       QStringLiteral("Book -  20 Meters"),      QStringLiteral("Book -  30 Meters"),
        QStringLiteral("Book -  40 Meters"),       QStringLiteral("Book -  60 Meters"),      QStringLiteral("Book -  70 CM"),
        QStringLiteral("Book -  80 Meters"),       QStringLiteral("Book - 125 Meters"),      QStringLiteral("Book - 160 Meters"),
        QStringLiteral("Book - USA - Digital"),    QStringLiteral("Book - Call Combo - 1x2"), QStringLiteral("Book - Call Combo - 1x3"),
        QStringLiteral("Book - Call Combo - 2x1"), QStringLiteral("Book - Call Combo - 2x2"), QStringLiteral("Book - Call Combo - 2x3")};
    const QString qsoId = QStringLiteral("QSO ID");
    // One look at the unique indexes of the whole log spares the look at each book's indexes:
    // a book is looked at when one of its unique indexes holds the field, and every book when
    // that look fails.
    std::optional<QStringList> withUniqueQsoId;
    try {
        RecordSet rs = m_db.query(QStringLiteral("SELECT m.name AS [table], i.name AS [column] FROM main.sqlite_master AS m, "
                                                 "pragma_index_list(m.name, 'main') AS l, pragma_index_info(l.name, 'main') AS i "
                                                 "WHERE m.type = 'table' AND l.origin = 'c' AND l.\"unique\" <> 0"));
        QStringList tables;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            if (rs.text(QStringLiteral("column")).compare(qsoId, Qt::CaseInsensitive) == 0)
                tables << rs.text(QStringLiteral("table"));
        }
        withUniqueQsoId = tables;
    } catch (const std::exception&) {
    }
    for (const QString& book : books) {
        if (withUniqueQsoId && !withUniqueQsoId->contains(book, Qt::CaseInsensitive))
            continue;
        try {
            if (!logHas(book))
                continue;
            Transaction tx(m_db);
            for (const SchemaEdits::IndexInfo& index : SchemaEdits::indexesOf(m_db, Main, book)) {
                if (!index.unique || index.columns.size() != 1 || index.columns.first().compare(qsoId, Qt::CaseInsensitive) != 0)
                    continue;
                m_db.exec(QStringLiteral("DROP INDEX main.%1").arg(SchemaNames::QuoteIndexName(index.name)));
                m_db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS main.%1 ON %2 ([QSO ID])")
                              .arg(SchemaNames::QuoteIndexName(Schema::indexSqlName(book, qsoId)), SchemaNames::QuoteTableName(book)));
            }
            tx.commit();
        } catch (const std::exception&) {
        }
    }
}

void Upgrade::dxccTables()
{
    Transaction tx(m_db);
    createLogTable(QStringLiteral("DXCC - QSL Status"));
    createLogTable(QStringLiteral("QSO - Master - DXCC"));
    CreateBookTable(m_db, QStringLiteral("Book - DXCC"));
    for (const char* table : {"DXCC - Entities", "DXCC - Entities - Notes", "DXCC - Deleted Entities", "DXCC - Deleted Entities - Notes",
                              "DXCC - Zones"})
        createCommonTable(QLatin1String(table));
    tx.commit();
}

void Upgrade::doubleDiamond()
{
    if (!holds(m_session.currentCallId(), AwardIds::MobileDiamond, todayLocal()))
        return;
    masterAwardName(56, QStringLiteral("Double Diamond"));
    createLogTable(QStringLiteral("Book - Double Diamond"));
    // The transmitted-county copies carry the Mobile Diamond holder flag in place of the
    // Master Platinum one.
    for (const char* name : {"Book - Xmitted Counties - DD", "Temp - Book - Xmitted Counties - DD"}) {
        const QString table = QLatin1String(name);
        if (createLogTable(table))
            continue;
        if (!SchemaEdits::hasColumn(m_db, Main, table, QStringLiteral("Mobile Diamond Holder"))) {
            SchemaEdits::dropColumnIfPresent(m_db, Main, table, QStringLiteral("Master Platinum Holder"));
            addLogColumn(table, QStringLiteral("Mobile Diamond Holder"));
        }
    }
    AddBookListRow(m_db, QStringLiteral("Double Diamond"), BookSortCode::Standard);
    AddBookListRow(m_db, QStringLiteral("Xmitted Counties - DD"), BookSortCode::Standard);
}

void Upgrade::bingoCinco()
{
    masterAwardName(AwardIds::BingoCinco, QStringLiteral("BINGO - Cinco"));
    const QString table = QStringLiteral("Book - BINGO - Cinco");
    CreateBookTableOfShape(m_db, table, Schema::BookShape::FiveSlotCopy);
    // A table made before it had its county index gains it, as a fresh one has it.
    for (const QString& sql : Schema::bookTable(table, Schema::BookShape::FiveSlotCopy).createIndexSql(Main))
        m_db.exec(sql);
    AddBookListRow(m_db, QStringLiteral("BINGO - Cinco"), BookSortCode::Standard);
}

void Upgrade::versionNumber() { SaveVersionNumber(m_session); }

void Upgrade::renamedCounties()
{
    const QString table = QStringLiteral("List of Counties - Renamed");
    createCommonTable(table);
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM common.[List of Counties - Renamed]")).toLongLong() == 0)
        m_db.exec(QStringLiteral("INSERT INTO common.[List of Counties - Renamed] ([County ID], [Old County Name], [Date Changed]) "
                                 "VALUES (?, ?, ?)"),
                  {2390, QStringLiteral("Shannon"), QStringLiteral("2015-05-01")});
}

void Upgrade::usaSsbBook()
{
    const QString book = QStringLiteral("Book - USA - SSB");
    if (logHas(book))
        return;
    if (!logHas(QStringLiteral("Book - SSB"))) {
        CreateBookTable(m_db, book);
        return;
    }
    // The old SSB book starts over under its award's name; a user who tracked it tracks it still.
    const QVariant tracked = m_db.scalar(QStringLiteral("SELECT [Tracking] FROM [Book List] WHERE [Book Name] = 'SSB'"));
    m_db.exec(QStringLiteral("DELETE FROM main.[Book - SSB]"));
    SchemaEdits::renameTable(m_db, Main, QStringLiteral("Book - SSB"), book);
    m_db.exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = 'SSB'"));
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Book List] WHERE [Book Name] = 'USA - SSB'")).toLongLong() == 0)
        m_db.exec(QStringLiteral("INSERT INTO [Book List] ([Book Name], [Tracking], [Sort Code]) VALUES ('USA - SSB', ?, ?)"),
                  {tracked.isNull() ? 1 : tracked.toInt(), BookSortCode::Featured});
}

void Upgrade::mrcMode() { ensureLogColumns(QStringLiteral("Temp - MRC"), {QStringLiteral("Mode")}); }

void Upgrade::addedCallsHomeCounty()
{
    m_db.exec(QStringLiteral("UPDATE [County Hunters] SET [Home County] = '' "
                             "WHERE ([State] IS NULL OR [State] = '') AND [Call ID] >= 100000 AND [Home County] IS NOT ''"));
}

void Upgrade::oldMastersBooks()
{
    SchemaEdits::dropTableIfExists(m_db, Main, QStringLiteral("Book - MasterS Gold"));
    SchemaEdits::dropTableIfExists(m_db, Main, QStringLiteral("Book - MasterS Platinum"));
    m_db.exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = 'MasterS Gold'"));
    m_db.exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = 'MasterS Platinum'"));
}

void Upgrade::fixedStationCallId()
{
    m_db.exec(QStringLiteral("UPDATE [QSO - Master] SET [Call ID] = 7052 WHERE [Call] = 'YMBREL' AND [Call ID] = 6000"));
}

void Upgrade::awardNames() { SchemaUpgrade::CopyAwardNames(m_session, m_ownAwardNames); }

void Upgrade::nonHams() { createCommonTable(QStringLiteral("County Hunters - Non Hams")); }

void Upgrade::modes()
{
    const QString subModes = QStringLiteral("Modes - Sub");
    const bool madeNow = [&] {
        Transaction tx(m_db);
        const bool made = createCommonTable(subModes);
        addCommonColumn(subModes, QStringLiteral("Sort Code"));
        tx.commit();
        return made;
    }();
    // The mode list of the sub-mode era: made anew, empty, when the shared database meets the
    // sub-modes for the first time and its [Modes] is not of that shape yet. A list that has the
    // shape keeps its rows.
    if (madeNow && !m_session.linkFailed()) {
        const QString modes = QStringLiteral("Modes");
        const Schema::Table* shape = Schema::findCommonTable(modes);
        bool fits = commonHas(modes);
        for (const Schema::Column& c : shape->columns)
            fits = fits && SchemaEdits::hasColumn(m_db, Common, modes, c.name);
        if (!fits) {
            Transaction tx(m_db);
            SchemaEdits::dropTableIfExists(m_db, Common, modes);
            createCommonTable(modes);
            tx.commit();
        }
    }
    // [QSO - Master] may be referred to by the tables the master defines, so its rebuild (only
    // ever for a [Mode] of another width) runs outside any transaction.
    ensureLogColumns(QStringLiteral("Temp - Log"), {QStringLiteral("Mode")});
    ensureLogColumns(QStringLiteral("QSO - Master"), {QStringLiteral("Mode")});
}

void Upgrade::subMode()
{
    // An empty sub-mode is always allowed in SQLite; only a missing field needs adding.
    addLogColumn(QStringLiteral("QSO - Master"), QStringLiteral("Sub Mode"));
    addLogColumn(QStringLiteral("Temp - QSOs"), QStringLiteral("Sub Mode"));
}

void Upgrade::qrpFlag() { addLogColumn(QStringLiteral("Temp - QSOs"), QStringLiteral("QRP")); }

void Upgrade::starXX()
{
    if (!holds(m_session.currentCallId(), AwardIds::FiveStar, todayUtc()))
        return;
    if (CreateBookTableOfShape(m_db, QStringLiteral("Book - Star XX"), Schema::BookShape::StarXX))
        AddBookListRow(m_db, QStringLiteral("Star XX"), BookSortCode::StarXX);
    createLogTable(QStringLiteral("Temp - Star XX"));
}

void Upgrade::fiveMode()
{
    if (CreateBookTableOfShape(m_db, QStringLiteral("Book - 5 Mode"), Schema::BookShape::FiveMode))
        AddBookListRow(m_db, QStringLiteral("5 Mode"), BookSortCode::Featured);
    createLogTable(QStringLiteral("Temp - 5 Mode"));
}

void Upgrade::mrcQsoId() { addLogColumn(QStringLiteral("Temp - MRC"), QStringLiteral("QSO ID")); }
void Upgrade::logBigRig() { addLogColumn(QStringLiteral("Temp - Log"), QStringLiteral("Big Rig")); }

void Upgrade::revisionNumbers()
{
    clsSettings& settings = m_session.userSettings();
    m_revisionPrevious = settings.RevisionNumberPrevious();
    m_revisionNew = settings.RevisionNumberNew();
}

void Upgrade::xmittedTracking()
{
    m_db.exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 1 WHERE [Book Name] = 'Xmitted Counties' AND [Tracking] IS NOT 1"));
}

void Upgrade::needsState() { ensureLogColumns(QStringLiteral("Temp - Needs"), {QStringLiteral("State")}); }

void Upgrade::unnamedBook()
{
    m_db.exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] = ''"));
    SchemaEdits::dropTableIfExists(m_db, Main, QStringLiteral("Book - "));
}

void Upgrade::misspellings()
{
    const QString table = QStringLiteral("County Misspellings");
    createCommonTable(table);
    SchemaEdits::ensureColumns(m_db, Common, table, {commonColumn(table, QStringLiteral("Possible Misspelling"))});
}

void Upgrade::lastCountySentDate() { addLogColumn(QStringLiteral("Last County"), QStringLiteral("Last County Sent Date")); }

void Upgrade::netControlTables()
{
    Transaction tx(m_db);
    createLogTable(QStringLiteral("Net Control - Runs"));
    AddBookListRow(m_db, QStringLiteral("Net Control Time"), BookSortCode::Featured);
    createLogTable(QStringLiteral("Temp - Net Control"));
    createLogTable(QStringLiteral("Net Control - Times"));
    tx.commit();
}

void Upgrade::netControl()
{
    for (const QString& call : SchemaUpgrade::netControlCalls()) {
        if (isCall(m_session.currentCall(), call)) {
            netControlTables();
            return;
        }
    }
}

void Upgrade::countyLinePair()
{
    m_db.exec(QStringLiteral("DELETE FROM [County Lines] WHERE ([County ID] = 1973 AND [County Line ID] = 1990) "
                             "OR ([County ID] = 1990 AND [County Line ID] = 1973)"));
}

void Upgrade::logMrcReturned() { addLogColumn(QStringLiteral("Temp - Log"), QStringLiteral("MRC Returned")); }

void Upgrade::logCountyId()
{
    if (preRelease())
        addLogColumn(QStringLiteral("Temp - Log"), QStringLiteral("County ID"));
}

void Upgrade::unresolvedCallIds()
{
    // QSOs whose station was not resolved yet take the Call ID of the station whose current call
    // is the logged call.
    m_db.exec(QStringLiteral("UPDATE main.[QSO - Master] SET [Call ID] = ch.[Call ID] FROM [County Hunters] AS ch "
                             "WHERE main.[QSO - Master].[Call ID] = -1 AND ch.[Current Call] = main.[QSO - Master].[Call] "
                             "AND ch.[Call ID] <> -1"));
}

void Upgrade::masterGold() { awardBook(QStringLiteral("Book - Master Gold"), QStringLiteral("Master Gold"), AwardIds::Bingo); }

void Upgrade::masterPlatinum()
{
    CreateBookTable(m_db, QStringLiteral("Book - Master Platinum"));
    setSortCode(QStringLiteral("Master Platinum"), BookSortCode::Featured);
}

void Upgrade::xmittedMG() { CreateBookTable(m_db, QStringLiteral("Book - Xmitted Counties - MG")); }

void Upgrade::mobileDiamond()
{
    if (!holds(m_session.currentCallId(), AwardIds::MasterPlatinum, todayUtc()))
        return;
    const QString holder = QStringLiteral("Master Platinum Holder");
    CreateBookTable(m_db, QStringLiteral("Book - Mobile Diamond"));
    CreateBookTable(m_db, QStringLiteral("Book - Xmitted Counties - MD"));
    addLogColumn(QStringLiteral("Book - Xmitted Counties - MD"), holder);
    CreateBookTable(m_db, QStringLiteral("Temp - Book - Mobile Diamond"));
    CreateBookTable(m_db, QStringLiteral("Temp - Book - Xmitted Counties - MD"));
    addLogColumn(QStringLiteral("Temp - Book - Xmitted Counties - MD"), holder);
    createLogTable(QStringLiteral("Temp - Mobile Diamond"));
}

void Upgrade::usaNoStar()
{
    CreateBookTable(m_db, QStringLiteral("Book - USA - No Star"));
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names] WHERE [Award Name] = 'USA - No Star'")).toLongLong() == 0) {
        m_db.exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (301, 'USA - No Star')"));
        m_db.exec(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (2002, 'USA - No Star II')"));
    }
}

void Upgrade::bingoNatural() { CreateBookTable(m_db, QStringLiteral("Book - BINGO - Natural")); }

// One stored form of a band, the one the entry screens store: the 75 m band is the 80 m band,
// and a band is kept in capitals without the blanks earlier imports padded it with ("20 ",
// "70cm"), so every comparison of bands finds it. One pass over the log, which finds nothing to
// change once done.
void Upgrade::storedBands()
{
    // Reads every QSO: run when the log is due its full check, not at every sign-in.
    if (!m_services.dataFixesDue)
        return;
    m_db.exec(QStringLiteral("UPDATE main.[QSO - Master] SET [Band] = CASE WHEN TRIM([Band]) = '75' THEN '80' ELSE UPPER(TRIM([Band])) END "
                             "WHERE [Band] <> UPPER(TRIM([Band])) COLLATE BINARY OR TRIM([Band]) = '75'"));
}

void Upgrade::etymologyCounties()
{
    if (!previousAtMost(9993560))
        return;
    const struct
    {
        const char* book;
        const char* list;
        const char* count;
    } kinds[] = {{"Book - Native American Counties", "List of Counties - Native American", "County Count - Native American"},
                 {"Book - US Presidents Counties", "List of Counties - US Presidents", "County Count - US Presidents"}};
    for (const auto& kind : kinds) {
        CreateBookTableOfShape(m_db, QLatin1String(kind.book), Schema::BookShape::CountyOneIndex);
        createCommonTable(QLatin1String(kind.list));
        addCommonColumn(QStringLiteral("States"), QLatin1String(kind.count));
    }
    addLogColumn(QStringLiteral("Temp - Log"), QStringLiteral("Etymology"));
}

void Upgrade::qslDates()
{
    if (!preRelease())
        return;
    addLogColumn(QStringLiteral("Temp - QSOs"), QStringLiteral("QSL - Sent Date"));
    addLogColumn(QStringLiteral("Temp - QSOs"), QStringLiteral("QSL - Received Date"));
}

void Upgrade::contestTable()
{
    if (preRelease())
        createLogTable(QStringLiteral("QSO - Contest"));
}

void Upgrade::needsCounties()
{
    QStringList counties;
    for (int i = 1; i <= 7; ++i)
        counties << QStringLiteral("County %1").arg(i);
    ensureLogColumns(QStringLiteral("Temp - Needs"), counties);
}

void Upgrade::callBooksSortCode()
{
    m_db.exec(QStringLiteral("UPDATE [Book List] SET [Sort Code] = ? WHERE [Book Name] LIKE '%Call%' AND [Sort Code] IS NOT ?"),
              {BookSortCode::Featured, BookSortCode::Featured});
}

void Upgrade::countyCountX()
{
    if (preRelease())
        addLogColumn(QStringLiteral("Temp - Log"), QStringLiteral("County Count X"));
}

void Upgrade::operationMine()
{
    if (preRelease())
        addLogColumn(QStringLiteral("Temp - Log"), QStringLiteral("Operation - Mine"));
}

void Upgrade::mastersRenamed()
{
    if (preRelease()) {
        for (const QString& table : m_db.tableNames(Main)) {
            if (!table.contains(QLatin1String("Masters"), Qt::CaseInsensitive))
                continue;
            QString renamed = table;
            renamed.replace(QLatin1String("Masters"), QLatin1String("Master"), Qt::CaseInsensitive);
            // A table of the new name is kept as it is; the old one then stays too.
            if (!logHas(renamed))
                SchemaEdits::renameTable(m_db, Main, table, renamed);
        }
    }
    m_db.exec(QStringLiteral("DELETE FROM [Book List] WHERE [Book Name] LIKE '%Masters%'"));
}

void Upgrade::polarisGemini()
{
    if (!preRelease())
        return;
    CreateCallBookTable(m_db, QStringLiteral("Book - (Wkd 1 Star) - Polaris"));
    CreateCallBookTable(m_db, QStringLiteral("Book - (Wkd 2 Stars) - Gemini"));
    addLogColumn(QStringLiteral("Temp - Log"), QStringLiteral("Certificate Number"));
    addLogColumn(QStringLiteral("Temp - Log"), QStringLiteral("Certificate Date"));
}

void Upgrade::countyChallenge()
{
    if (!preRelease())
        return;
    AddBookListRow(m_db, QStringLiteral("County Challenge"), BookSortCode::Featured);
    createLogTable(QStringLiteral("Temp - County Challenge"));
}

void Upgrade::callCombos()
{
    if (!preRelease())
        return;
    for (const char* combo : {"1x2", "1x3", "2x1", "2x2", "2x3"})
        CreateBookTable(m_db, QStringLiteral("Book - Call Combo - ") + QLatin1String(combo));
}

void Upgrade::operationHisAndCity()
{
    if (!preRelease())
        return;
    addLogColumn(QStringLiteral("Temp - Log"), QStringLiteral("Operation - His"));
    ensureLogColumns(QStringLiteral("Temp - Log"), {QStringLiteral("City")});
}

void Upgrade::xmittedMP()
{
    awardBook(QStringLiteral("Book - Xmitted Counties - MP"), QStringLiteral("Xmitted Counties - MP"), AwardIds::MasterGold);
}

void Upgrade::qsoBigRig()
{
    if (!previousAtMost(9909980))
        return;
    addLogColumn(QStringLiteral("Temp - MRC"), QStringLiteral("QSO ID"));
    addLogColumn(QStringLiteral("Temp - QSOs"), QStringLiteral("Big Rig"));
    if (createLogTable(QStringLiteral("QSO - Big Rig")) && logHas(QStringLiteral("Book - Big Rig")))
        m_db.exec(QStringLiteral("INSERT INTO main.[QSO - Big Rig] ([QSO ID]) SELECT [QSO ID] FROM main.[Book - Big Rig]"));
}

void Upgrade::qsoQrp() { createLogTable(QStringLiteral("QSO - QRP")); }
void Upgrade::teamPostings()
{
    createLogTable(QStringLiteral("Team Posting - Pending"));
    createLogTable(QStringLiteral("Team Posting - Book Rows"));
}

void Upgrade::bandsAndTemplateVersion()
{
    if (!previousAtMost(9920000))
        return;
    const QString templateDate = QStringLiteral("4/11/2007");
    m_db.exec(QStringLiteral("DELETE FROM main.[Version - Template]"));
    m_db.exec(QStringLiteral("INSERT INTO main.[Version - Template] ([Template]) VALUES (?)"), {templateDate});
    CreateBookTable(m_db, QStringLiteral("Book -  70 CM"));
    CreateBookTable(m_db, QStringLiteral("Book - 125 Meters"));
    for (const char* band : {"70CM", "1.25"}) {
        if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM [Bands] WHERE [Band] = ?"), {QLatin1String(band)}).toLongLong() == 0)
            m_db.exec(QStringLiteral("INSERT INTO [Bands] ([Band]) VALUES (?)"), {QLatin1String(band)});
    }
    m_db.exec(QStringLiteral("DELETE FROM common.[Version - Common]"));
    m_db.exec(QStringLiteral("INSERT INTO common.[Version - Common] ([Template]) VALUES (?)"), {templateDate});
    addCommonColumn(QStringLiteral("Bands"), QStringLiteral("Sort Code"));
    // A band outside the list keeps whatever sort code it has.
    m_db.exec(QStringLiteral("UPDATE common.[Bands] SET [Sort Code] = CASE UPPER(TRIM([Band])) "
                             "WHEN '70CM' THEN 1 WHEN '1.25' THEN 2 WHEN '2' THEN 3 WHEN '6' THEN 4 WHEN '10' THEN 5 WHEN '12' THEN 6 "
                             "WHEN '15' THEN 7 WHEN '17' THEN 8 WHEN '20' THEN 9 WHEN '30' THEN 10 WHEN '40' THEN 11 WHEN '60' THEN 12 "
                             "WHEN '75' THEN 13 WHEN '80' THEN 14 WHEN '160' THEN 15 ELSE [Sort Code] END"));
    addCommonColumn(QStringLiteral("County Hunters"), QStringLiteral("Pathlark"));
}

void Upgrade::bigRigsInactive()
{
    if (!previousAtMost(9940000))
        return;
    const QString table = QStringLiteral("Big Rigs");
    const Schema::Column& inactive = commonColumn(table, QStringLiteral("Inactive"));
    {
        Transaction tx(m_db);
        if (SchemaEdits::addColumnIfMissing(m_db, Common, table, inactive)) {
            m_db.exec(QStringLiteral("UPDATE common.[Big Rigs] SET [Inactive] = 0"));
            m_db.exec(QStringLiteral("UPDATE common.[Big Rigs] SET [Inactive] = 1 WHERE [Call ID] = 2332 OR [Call ID] = 1075 OR [Call ID] = 3260"));
        }
        tx.commit();
    }
}

void Upgrade::placeholderAndCountyFixes()
{
    if (!previousAtMost(9990000))
        return;
    m_db.exec(QStringLiteral("UPDATE main.[QSO - Master] SET [County ID - Mine] = 0 WHERE [County ID - Mine] = 6000"));
    if (logHas(QStringLiteral("Book - Xmitted Counties")))
        m_db.exec(QStringLiteral("UPDATE main.[Book - Xmitted Counties] SET [County ID] = 0 WHERE [County ID] = 6000"));
    if (m_db.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Current Call] = 'NewCall'")).toLongLong() == 0)
        m_db.exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name]) VALUES (-1, 'NewCall', 'New Call')"));
}

// The transmitted-county books hold a county on many rows; their needs look rows up by county.
void Upgrade::xmittedCountyIndexes()
{
    for (const char* name : {"Book - Xmitted Counties", "Book - Xmitted Counties - MG", "Book - Xmitted Counties - MD",
                             "Temp - Book - Xmitted Counties - MD", "Book - Xmitted Counties - DD", "Temp - Book - Xmitted Counties - DD"}) {
        const QString table = QLatin1String(name);
        if (!logHas(table))
            continue;
        for (const QString& sql : Schema::bookTable(table, Schema::BookShape::CountyRepeated).createIndexSql(Main))
            m_db.exec(sql);
    }
}

// Logs made before every book keyed by county had its [QSO ID] indexed get the index as a fresh
// one has it: a QSO changed or deleted then finds its entries there by a look-up, not a pass over
// the book.
void Upgrade::bookQsoIndexes()
{
    static const std::pair<const char*, Schema::BookShape> books[] = {
        {"Book - Xmitted Counties", Schema::BookShape::CountyRepeated},
        {"Book - Xmitted Counties - MG", Schema::BookShape::CountyRepeated},
        {"Book - Xmitted Counties - MD", Schema::BookShape::XmittedMD},
        {"Temp - Book - Xmitted Counties - MD", Schema::BookShape::XmittedMD},
        {"Book - Xmitted Counties - DD", Schema::BookShape::XmittedDD},
        {"Temp - Book - Xmitted Counties - DD", Schema::BookShape::XmittedDD},
        {"Book - Native American Counties", Schema::BookShape::CountyOneIndex},
        {"Book - US Presidents Counties", Schema::BookShape::CountyOneIndex},
    };
    for (const auto& [name, shape] : books) {
        const QString table = QLatin1String(name);
        if (!logHas(table) || !SchemaEdits::hasColumn(m_db, Main, table, QStringLiteral("QSO ID")))
            continue;
        Schema::Table byQso = Schema::bookTable(table, shape);
        byQso.indexes.removeIf([](const Schema::Index& i) { return i.columns != QStringList{QStringLiteral("QSO ID")}; });
        for (const QString& sql : byQso.createIndexSql(Main))
            m_db.exec(sql);
    }
}

void Upgrade::dataModes()
{
    // A list made anew waits, empty, for the master's; one of the old shape has no types.
    const QString modes = QStringLiteral("Modes");
    if (!commonHas(modes) || !SchemaEdits::hasColumn(m_db, Common, modes, QStringLiteral("Type"))
        || m_db.scalar(QStringLiteral("SELECT 1 FROM common.[Modes] LIMIT 1")).isNull())
        return;
    DataModes::AddMissing(m_db, Common + QStringLiteral(".[Modes]"));
}

// A Call ID a log or the shared database still names is never given to another station.
void Upgrade::highestCallId()
{
    createCommonTable(QString::fromLatin1(CallIds::GivenTable));
    CallIds::NoteCallIdsInUse(m_session);
}

void Upgrade::stationLookUpIndexes()
{
    // Shared databases made before these indexes were in the catalogue get them as a fresh one has them.
    for (const char* name : {"Teams", "Calls - Reassigned"}) {
        const QString table = QLatin1String(name);
        if (!commonHas(table))
            continue;
        for (const QString& sql : Schema::findCommonTable(table)->createIndexSql(Common))
            m_db.exec(sql);
    }
}

void Upgrade::qsoMarkIndexes()
{
    // Logs made before these indexes were in the catalogue get them as a fresh one has them:
    // reading one QSO's marks then costs a look-up, not a pass over every marked QSO.
    for (const char* name : {"QSO - QRP", "QSO - Big Rig", "QSO - Contest"}) {
        const QString table = QLatin1String(name);
        if (!logHas(table))
            continue;
        for (const QString& sql : Schema::findLogTable(table)->createIndexSql(Main))
            m_db.exec(sql);
    }
}

void Upgrade::qsoCountyDayIndexes()
{
    // Logs made before the indexes of a county and a day were in the catalogue get them as a
    // fresh one has them: a county's QSOs from a day on are then a look-up, not a pass over
    // every QSO of the county. The log's other indexes are left as they are.
    const QString table = QStringLiteral("QSO - Master");
    if (!logHas(table))
        return;
    Schema::Table dayIndexes = *Schema::findLogTable(table);
    dayIndexes.indexes.removeIf([](const Schema::Index& i) { return i.columns.size() < 2; });
    for (const QString& sql : dayIndexes.createIndexSql(Main))
        m_db.exec(sql);
}

void Upgrade::run()
{
    step(&Upgrade::oldConstraints, Errors::Ignore, false);
    if (isCall(m_session.currentCall(), QLatin1String(SchemaUpgrade::MaintainerCall)))
        step(&Upgrade::dxccTables);
    step(&Upgrade::doubleDiamond);
    step(&Upgrade::bingoCinco);
    step(&Upgrade::versionNumber);
    step(&Upgrade::renamedCounties);
    step(&Upgrade::usaSsbBook);
    step(&Upgrade::mrcMode);
    step(&Upgrade::addedCallsHomeCounty);
    step(&Upgrade::oldMastersBooks);
    step(&Upgrade::fixedStationCallId);
    step(&Upgrade::awardNames, Errors::Pass, false);
    step(&Upgrade::nonHams);
    step(&Upgrade::modes, Errors::Pass, false);
    step(&Upgrade::subMode);
    step(&Upgrade::qrpFlag);
    step(&Upgrade::starXX);
    step(&Upgrade::fiveMode);
    step(&Upgrade::mrcQsoId);
    step(&Upgrade::logBigRig);
    step(&Upgrade::revisionNumbers, Errors::Pass, false);
    step(&Upgrade::xmittedTracking);
    step(&Upgrade::needsState);
    step(&Upgrade::unnamedBook, Errors::Ignore);
    step(&Upgrade::misspellings);
    step(&Upgrade::lastCountySentDate);
    step(&Upgrade::netControl);
    step(&Upgrade::countyLinePair);
    step(&Upgrade::logMrcReturned);
    step(&Upgrade::logCountyId);
    step(&Upgrade::unresolvedCallIds);
    step(&Upgrade::masterGold);
    step(&Upgrade::masterPlatinum);
    step(&Upgrade::xmittedMG);
    step(&Upgrade::mobileDiamond);
    step(&Upgrade::usaNoStar);
    step(&Upgrade::bingoNatural);
    step(&Upgrade::storedBands);
    step(&Upgrade::etymologyCounties);
    step(&Upgrade::qslDates);
    step(&Upgrade::contestTable);
    step(&Upgrade::needsCounties);
    step(&Upgrade::callBooksSortCode);
    step(&Upgrade::countyCountX);
    step(&Upgrade::operationMine);
    step(&Upgrade::mastersRenamed);
    step(&Upgrade::polarisGemini);
    step(&Upgrade::countyChallenge);
    step(&Upgrade::callCombos);
    step(&Upgrade::operationHisAndCity);
    step(&Upgrade::xmittedMP);
    step(&Upgrade::qsoBigRig);
    step(&Upgrade::qsoQrp);
    step(&Upgrade::teamPostings);
    step(&Upgrade::bandsAndTemplateVersion);
    step(&Upgrade::bigRigsInactive, Errors::Pass, false);
    step(&Upgrade::placeholderAndCountyFixes);
    step(&Upgrade::xmittedCountyIndexes);
    step(&Upgrade::dataModes);
    step(&Upgrade::highestCallId);
    step(&Upgrade::stationLookUpIndexes);
    step(&Upgrade::qsoMarkIndexes);
    step(&Upgrade::qsoCountyDayIndexes);
    step(&Upgrade::bookQsoIndexes);
}

bool hasSharedDatabase(Session& session)
{
    return session.logDb().isAttached(Common);
}

} // namespace

void UpgradeDatabases(Session& session, const SchemaUpgradeServices& services)
{
    if (!hasSharedDatabase(session))
        return;
    // The steps ask the schema the same few questions again and again: each is parsed once.
    const SqliteDatabase::StatementReuse reuse(session.logDb());
    Upgrade(session, services).run();
}

void CreateDXCCTables(Session& session)
{
    if (!hasSharedDatabase(session))
        return;
    Upgrade(session, {}).dxccTables();
}

void CreateNetControlTables(Session& session)
{
    Upgrade(session, {}).netControlTables();
}

// The shared award names become the master's. The master is read first and checked, then the
// table is emptied and refilled in one transaction, so a missing or bad master keeps the names
// the user had.
void SchemaUpgrade::CopyAwardNames(Session& session, const QList<QVariantList>& ownNames)
{
    SqliteDatabase& db = session.logDb();
    const int width = commonColumn(QStringLiteral("Award Names"), QStringLiteral("Award Name")).size;
    QList<QVariantList> rows;
    try {
        if (!QFileInfo::exists(session.masterPath()))
            throw SqliteError(SQLITE_CANTOPEN, QStringLiteral("The master was not found"));
        const QString table = QStringLiteral("Award Names");
        const qint64 limit = MasterRowLimits::limitOf(table);
        RecordSet rs = session.masterDb().query(QStringLiteral("SELECT [Award ID], [Award Name] FROM [Award Names] LIMIT ?"), {limit + 1});
        if (rs.recordCount() > limit) {
            session.prompt().tell(session.appTitle(), MasterRowLimits::refusedText(table));
            return;
        }
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            // Whole numbers only: an ID stored as a real (5.6e22) would come out as another number.
            const QVariant idValue = rs.value(QStringLiteral("Award ID"));
            bool whole = idValue.typeId() != QMetaType::Double;
            const qint64 id = whole ? idValue.toLongLong(&whole) : 0;
            const QVariant name = rs.value(QStringLiteral("Award Name"));
            if (!whole || name.toString().size() > width)
                throw SqliteError(SQLITE_MISMATCH, QStringLiteral("The master's award names do not fit"));
            rows << QVariantList{id, name};
        }
        // The names the program gives its own books stay, whether the master has them or not.
        for (const QVariantList& own : ownNames) {
            const bool listed = std::any_of(rows.begin(), rows.end(), [&](const QVariantList& row) {
                return row.at(1).toString().compare(own.at(1).toString(), Qt::CaseInsensitive) == 0;
            });
            if (!listed)
                rows << own;
        }
        Transaction tx(db);
        SchemaEdits::ensureColumns(db, Common, QStringLiteral("Award Names"), {commonColumn(QStringLiteral("Award Names"), QStringLiteral("Award Name"))});
        // A table that holds these rows already is left as it is: most sign-ins find it so, and
        // refilling it would write (and wait for the disk) for nothing.
        const bool same = [&] {
            SqliteStatement held = db.prepare(QStringLiteral("SELECT [Award ID], [Award Name] FROM common.[Award Names] ORDER BY rowid"));
            qsizetype i = 0;
            for (; held.step(); ++i) {
                if (i >= rows.size() || held.value(0) != rows.at(i).at(0) || held.value(1).toString() != rows.at(i).at(1).toString()
                    || held.value(1).isNull() != rows.at(i).at(1).isNull())
                    return false;
            }
            return i == rows.size();
        }();
        if (!same) {
            db.exec(QStringLiteral("DELETE FROM common.[Award Names]"));
            SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO common.[Award Names] ([Award ID], [Award Name]) VALUES (?, ?)"));
            for (const QVariantList& row : rows)
                insert.execute(row);
        }
        tx.commit();
    } catch (const std::exception&) {
        session.prompt().tell(session.appTitle(), SchemaUpgrade::awardNamesFailureText());
    }
}
