// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/InstallationBuilder.h"
#include "core/CsvReader.h"
#include "core/Schema.h"
#include "core/Session.h"
#include "platform/DurableFile.h"
#include "platform/ProgramFolders.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <QVariantList>
#include <stdexcept>

// The reference rows, read and checked once per builder before anything is written.
struct ReferenceData
{
    // Each inner list holds its values in the order of the placeholders in the INSERT statement
    // that writes it, so a change to one side needs the same change on the other.
    QList<QVariantList> counties;     // County ID, State ID, County
    QList<QVariantList> states;       // State ID, State, County Count
    QList<QVariantList> cities;       // City ID, City, State ID
    QList<QVariantList> cityCounties; // City ID, County ID
    QList<QVariantList> countyLines;  // County ID, County Line ID
    QList<QVariantList> bands;        // Band, Sort Code
    // Only fillMasterAwardNames() writes these; fillReferenceData() leaves them out.
    QList<QVariantList> awardNames;   // Award ID, Award Name
    QList<QVariantList> subModes;     // Mode ID, Sub Mode, Sort Code
};

namespace {

// Ends the current step by exception. create() catches it and returns the message as text, while a
// direct caller of the public fill methods gets the exception itself. The message travels as
// UTF-8, which create() turns back into a QString.
[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// The cell is trimmed before the test, so one that holds only blanks counts as empty too. The
// error names the place in the file and the title of the column.
QString nonEmpty(const CsvReader& csv, const CsvReader::Row& row, int column)
{
    const QString value = row.fields.at(column).trimmed();
    if (value.isEmpty())
        fail(csv.where(row.line) + QStringLiteral(": the column '%1' is empty").arg(csv.header().at(column)));
    return value;
}

// An empty or blank cell becomes an invalid QVariant rather than an empty text, which keeps a
// missing value apart from a written one.
QVariant textOrNull(const CsvReader::Row& row, int column)
{
    const QString value = row.fields.at(column).trimmed();
    return value.isEmpty() ? QVariant() : QVariant(value);
}

// Refuses a key that an earlier row already had.
template <typename Key>
void checkUnique(QHash<Key, int>& seen, const Key& key, const CsvReader& csv, const CsvReader::Row& row, const QString& what)
{
    const auto it = seen.constFind(key);
    if (it != seen.constEnd())
        fail(csv.where(row.line) + QStringLiteral(": %1 is already on line %2").arg(what).arg(it.value()));
    seen.insert(key, row.line);
}

// Reads the CSV files one after another into a new object that is handed out only when the last
// one has passed. An exception on the way drops all that was read. Each file has its own block, so
// its reader and its map of seen keys end before the next file is opened.
std::unique_ptr<ReferenceData> loadReferenceData(const QString& folder)
{
    const QDir dir(folder);
    auto data = std::make_unique<ReferenceData>();

    {
        const CsvReader csv(dir.filePath(QStringLiteral("list-of-counties.csv")));
        // Columns are found by their titles, so their order in the file is free. The same holds
        // for the files below.
        const int id = csv.column(QStringLiteral("County ID"));
        const int state = csv.column(QStringLiteral("State ID"));
        const int county = csv.column(QStringLiteral("County"));
        QHash<qint64, int> seen;
        for (const CsvReader::Row& row : csv.rows()) {
            const qint64 countyId = csv.integer(row, id);
            // The range keeps the shipped rows clear of IDs 0 and 9999, which specialCountyRows()
            // adds to the same table: 3999 passes, 4000 is refused.
            if (countyId < 1 || countyId >= 4000)
                fail(csv.where(row.line) + QStringLiteral(": County ID %1 is not an award county (1 to 3999)").arg(countyId));
            checkUnique(seen, countyId, csv, row, QStringLiteral("County ID %1").arg(countyId));
            data->counties << QVariantList{countyId, nonEmpty(csv, row, state), nonEmpty(csv, row, county)};
        }
    }
    {
        const CsvReader csv(dir.filePath(QStringLiteral("states.csv")));
        const int id = csv.column(QStringLiteral("State ID"));
        const int name = csv.column(QStringLiteral("State"));
        const int count = csv.column(QStringLiteral("County Count"));
        QHash<QString, int> seen;
        for (const CsvReader::Row& row : csv.rows()) {
            const QString stateId = nonEmpty(csv, row, id);
            // Compared in upper case, so "tx" after "TX" is a duplicate; the row itself keeps the
            // ID as it is written in the file.
            checkUnique(seen, stateId.toUpper(), csv, row, QStringLiteral("State ID %1").arg(stateId));
            // The name and the county count may be missing; only the State ID is required.
            data->states << QVariantList{stateId, textOrNull(row, name), csv.optionalInteger(row, count)};
        }
    }
    {
        const CsvReader csv(dir.filePath(QStringLiteral("independent-cities.csv")));
        const int id = csv.column(QStringLiteral("City ID"));
        const int city = csv.column(QStringLiteral("City"));
        const int state = csv.column(QStringLiteral("State ID"));
        QHash<qint64, int> seen;
        for (const CsvReader::Row& row : csv.rows()) {
            const qint64 cityId = csv.integer(row, id);
            checkUnique(seen, cityId, csv, row, QStringLiteral("City ID %1").arg(cityId));
            data->cities << QVariantList{cityId, nonEmpty(csv, row, city), nonEmpty(csv, row, state)};
        }
    }
    {
        const CsvReader csv(dir.filePath(QStringLiteral("independent-cities-counties.csv")));
        const int city = csv.column(QStringLiteral("City ID"));
        const int county = csv.column(QStringLiteral("County ID"));
        // Each row is a link between a city and a county, so either ID may occur on several rows
        // and no uniqueness is checked.
        for (const CsvReader::Row& row : csv.rows())
            data->cityCounties << QVariantList{csv.integer(row, city), csv.integer(row, county)};
    }
    {
        const CsvReader csv(dir.filePath(QStringLiteral("county-lines.csv")));
        const int county = csv.column(QStringLiteral("County ID"));
        const int line = csv.column(QStringLiteral("County Line ID"));
        for (const CsvReader::Row& row : csv.rows())
            data->countyLines << QVariantList{csv.integer(row, county), csv.integer(row, line)};
    }
    {
        const CsvReader csv(dir.filePath(QStringLiteral("bands.csv")));
        const int band = csv.column(QStringLiteral("Band"));
        const int sort = csv.column(QStringLiteral("Sort Code"));
        QHash<QString, int> seen;
        for (const CsvReader::Row& row : csv.rows()) {
            const QString name = nonEmpty(csv, row, band);
            // "20m" and "20M" count as the same band here, though the name is stored as written.
            checkUnique(seen, name.toUpper(), csv, row, QStringLiteral("Band %1").arg(name));
            data->bands << QVariantList{name, csv.integer(row, sort)};
        }
    }
    {
        // Names are kept as written: the repeat awards " 2nd Time" to " 9th Time" are
        // right-aligned and their books are named after them exactly.
        const CsvReader csv(dir.filePath(QStringLiteral("award-names.csv")));
        const int id = csv.column(QStringLiteral("Award ID"));
        const int name = csv.column(QStringLiteral("Award Name"));
        QHash<qint64, int> seenIds;
        QHash<QString, int> seenNames;
        for (const CsvReader::Row& row : csv.rows()) {
            const qint64 awardId = csv.integer(row, id);
            // Taken without trimming, unlike the other texts, because the leading space is part of
            // the name.
            const QString awardName = row.fields.at(name);
            // Blanks alone do not make a name, but they do count towards the length: " 2nd Time"
            // has 9 characters, its leading space included.
            if (awardName.trimmed().isEmpty() || awardName.size() > 25)
                fail(csv.where(row.line) + QStringLiteral(": the award name must have 1 to 25 characters"));
            checkUnique(seenIds, awardId, csv, row, QStringLiteral("Award ID %1").arg(awardId));
            // The duplicate check does ignore outer blanks and case, so " 2nd Time" and "2nd time"
            // cannot both be in the list.
            checkUnique(seenNames, awardName.trimmed().toUpper(), csv, row, QStringLiteral("Award name '%1'").arg(awardName));
            data->awardNames << QVariantList{awardId, awardName};
        }
    }
    {
        const CsvReader csv(dir.filePath(QStringLiteral("modes-sub.csv")));
        const int mode = csv.column(QStringLiteral("Mode ID"));
        const int subMode = csv.column(QStringLiteral("Sub Mode"));
        const int sort = csv.column(QStringLiteral("Sort Code"));
        // A Mode ID may repeat, since one mode can have several sub modes.
        for (const CsvReader::Row& row : csv.rows())
            data->subModes << QVariantList{csv.integer(row, mode), nonEmpty(csv, row, subMode), csv.integer(row, sort)};
    }
    return data;
}

// Rows of the county list that are no award county: a DX station (County ID 0) and a station
// whose state is unknown, for which no county applies (9999).
const QList<QVariantList>& specialCountyRows()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Both IDs lie outside the 1 to 3999 that loadReferenceData() accepts, so they cannot
    // clash with a row of the CSV file.
    static const QList<QVariantList> rows{{0, QStringLiteral("DX"), QStringLiteral("DX")},
                                          {9999, QStringLiteral("XX"), QStringLiteral("Unknown")}};
    return rows;
}

// The modes a logbook needs before the first Update From Master replaces them with the club's
// list. "Data", "Phone" and "Image" are the group entries of the mode lists.
const QList<QVariantList>& modeRows()
{
    // Each row is Mode ID, Mode and Type. The rows of modes-sub.csv carry Mode IDs as well and are
    // not compared with this list when they are loaded, so renumbering a mode here means checking
    // that file too.
    static const QList<QVariantList> rows{
        {1, QStringLiteral("AM"), QStringLiteral("Phone")},      {2, QStringLiteral("ATV"), QStringLiteral("Image")},
        {3, QStringLiteral("CW"), QStringLiteral("CW")},         {4, QStringLiteral("Data"), QStringLiteral("Data")},
        {5, QStringLiteral("DV"), QStringLiteral("Phone")},      {6, QStringLiteral("FAX"), QStringLiteral("Image")},
        {7, QStringLiteral("FM"), QStringLiteral("Phone")},      {8, QStringLiteral("Image"), QStringLiteral("Image")},
        {9, QStringLiteral("MFSK"), QStringLiteral("Data")},     {10, QStringLiteral("Phone"), QStringLiteral("Phone")},
        {11, QStringLiteral("PSK"), QStringLiteral("Data")},     {12, QStringLiteral("RTTY"), QStringLiteral("Data")},
        {13, QStringLiteral("SSB"), QStringLiteral("Phone")},    {14, QStringLiteral("SSTV"), QStringLiteral("Image")},
        {15, QStringLiteral("FT8"), QStringLiteral("Data")},     {16, QStringLiteral("FT4"), QStringLiteral("Data")},
    };
    return rows;
}

// Prepares the statement once and runs it again for each row, which must hold as many values as
// the statement has placeholders. It opens no transaction of its own; the caller does, so that
// several tables are written as one unit.
void insertRows(SqliteDatabase& db, const QString& sql, const QList<QVariantList>& rows)
{
    SqliteStatement statement = db.prepare(sql);
    for (const QVariantList& row : rows)
        statement.execute(row);
}

// The side files must go along with the database: SQLite could take a journal left by an earlier
// run for that of a new database with the same name. A file that does not exist is no error here.
void removeDatabaseFiles(const QString& path)
{
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(path + QLatin1String(suffix));
}

// Any log but the template: the folder is in use by a user, not a new installation.
bool holdsUserLog(const QString& folder)
{
    // The prefix ends "Hunter - ", so "County Hunters - Common.mdb" does not match it, nor does
    // "CountyHuntersMaster.mdb". A log named "County Hunter - Smith.mdb" does. Work files do not
    // match either, as they start with a dot and end in ".building".
    const QString prefix = QStringLiteral("County Hunter - ");
    const QString suffix = QStringLiteral(".mdb");
    const QString templateLog = QString::fromLatin1(InstallationBuilder::TemplateLogFileName);
    // Hidden files are listed too, so a log that is hidden still marks the folder as in use.
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden);
    for (const QString& entry : entries) {
        if (entry.startsWith(prefix, Qt::CaseInsensitive) && entry.endsWith(suffix, Qt::CaseInsensitive)
            && entry.compare(templateLog, Qt::CaseInsensitive) != 0)
            return true;
    }
    return false;
}

// One file stands for the whole set. If another is missing, that shows only when
// loadReferenceData() comes to read it.
bool hasReferenceData(const QString& folder)
{
    return QFileInfo::exists(QDir(folder).filePath(QStringLiteral("list-of-counties.csv")));
}

} // namespace

QString InstallationBuilder::defaultReferenceDataFolder()
{
    return ProgramFolders::referenceDataFolder();
}

// Only remembers the folder; nothing is read until data() is first called.
InstallationBuilder::InstallationBuilder(const QString& referenceDataFolder)
    : m_referenceFolder(referenceDataFolder)
{
}

// Defined here because the header only declares ReferenceData, and the unique_ptr needs the
// complete type to delete it.
InstallationBuilder::~InstallationBuilder() = default;

const ReferenceData& InstallationBuilder::data() const
{
    // Loads on first use and keeps the result, so the common database and the master built by one
    // builder come from a single reading of the files. If loading throws, m_data stays empty and
    // the next call tries again.
    if (!m_data)
        m_data = loadReferenceData(m_referenceFolder);
    return *m_data;
}

void InstallationBuilder::fillReferenceData(SqliteDatabase& db) const
{
    // Fetched before the transaction starts, so a bad CSV row throws before this method has
    // written anything.
    const ReferenceData& rows = data();
    Transaction tx(db);
    insertRows(db, QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"), specialCountyRows());
    insertRows(db, QStringLiteral("INSERT INTO [List of Counties] ([County ID], [State ID], [County]) VALUES (?, ?, ?)"), rows.counties);
    insertRows(db, QStringLiteral("INSERT INTO [States] ([State ID], [State], [County Count]) VALUES (?, ?, ?)"), rows.states);
    insertRows(db, QStringLiteral("INSERT INTO [Independent Cities] ([City ID], [City], [State ID]) VALUES (?, ?, ?)"), rows.cities);
    insertRows(db, QStringLiteral("INSERT INTO [Independent Cities - Counties] ([City ID], [County ID]) VALUES (?, ?)"), rows.cityCounties);
    insertRows(db, QStringLiteral("INSERT INTO [County Lines] ([County ID], [County Line ID]) VALUES (?, ?)"), rows.countyLines);
    insertRows(db, QStringLiteral("INSERT INTO [Bands] ([Band], [Sort Code]) VALUES (?, ?)"), rows.bands);
    insertRows(db, QStringLiteral("INSERT INTO [Modes] ([Mode ID], [Mode], [Type]) VALUES (?, ?, ?)"), modeRows());
    insertRows(db, QStringLiteral("INSERT INTO [Modes - Sub] ([Mode ID], [Sub Mode], [Sort Code]) VALUES (?, ?, ?)"), rows.subModes);
    // Reached only when every insert above went through; an exception leaves the method without a
    // commit.
    tx.commit();
}

void InstallationBuilder::fillMasterAwardNames(SqliteDatabase& db) const
{
    // As in fillReferenceData(), the files are checked before the old names are deleted. Deleting
    // and inserting share one transaction, so the table is never left without names by a failed
    // insert.
    const ReferenceData& rows = data();
    Transaction tx(db);
    // The shipped list replaces the few names the schema seeds, some under other IDs.
    db.exec(QStringLiteral("DELETE FROM [Award Names]"));
    insertRows(db, QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES (?, ?)"), rows.awardNames);
    tx.commit();
}

// A master that passes the update's checks needs its version row. The shipped one gets a date
// older than any master the club publishes, so every downloaded master counts as newer.
void InstallationBuilder::stampShippedMasterVersion(SqliteDatabase& db)
{
    // The row is updated if it exists; when the UPDATE changed no row, it is inserted instead.
    // Either way the item ends up with the shipped version.
    const QString item = QStringLiteral("ZELOR Vurida - Master");
    if (db.exec(QStringLiteral("UPDATE [Versions - ZELOR Vurida] SET [Version] = ? WHERE [Item] = ?"),
                {QString::fromLatin1(ShippedMasterVersion), item})
        == 0)
        db.exec(QStringLiteral("INSERT INTO [Versions - ZELOR Vurida] ([Item], [Version]) VALUES (?, ?)"),
                {item, QString::fromLatin1(ShippedMasterVersion)});
}

QString InstallationBuilder::fileNameOf(Kind kind)
{
    switch (kind) {
    case Kind::TemplateLog:
        return QString::fromLatin1(TemplateLogFileName);
    case Kind::Common:
        return QString::fromLatin1(Session::CommonFileName);
    case Kind::Master:
        return QString::fromLatin1(Session::MasterFileName);
    }
    // Reached only for a value outside the enum. The switch has no default label, so a compiler
    // can warn when a new Kind is given no name.
    return {};
}

// Builds the whole database under its work name, then moves it to its final name. Failures on the
// way come back as text, not as exceptions, and the work file is removed first.
QString InstallationBuilder::create(const QString& folder, Kind kind) const
{
    const QString fileName = fileNameOf(kind);
    const QDir dir(folder);
    const QString target = dir.filePath(fileName);
    if (QFileInfo::exists(target))
        return QStringLiteral("'%1' already exists; it was left as it is.").arg(QDir::toNativeSeparators(target));

    const QString partial = partialPathOf(folder, fileName);
    // A work file left by an interrupted run would otherwise be opened as it is, and the schema
    // would be created on top of its contents.
    removeDatabaseFiles(partial);
    try {
        {
            // The inner block ends the transaction and then closes the database, in that order,
            // before the file is synced and moved below.
            SqliteDatabase db(partial, SqliteDatabase::Mode::ReadWriteCreate);
            // Spans the schema and all the rows. The fill methods open their own Transaction while
            // this one is still active, so Transaction has to allow nesting.
            Transaction tx(db);
            switch (kind) {
            case Kind::TemplateLog:
                Schema::createDatabase(db, Schema::DatabaseKind::TemplateLog);
                break;
            case Kind::Common:
                Schema::createDatabase(db, Schema::DatabaseKind::Common);
                fillReferenceData(db);
                break;
            case Kind::Master:
                Schema::createDatabase(db, Schema::DatabaseKind::Master);
                fillReferenceData(db);
                // Has to follow createDatabase(), since it clears the names that the schema has
                // put into the table.
                fillMasterAwardNames(db);
                stampShippedMasterVersion(db);
                break;
            }
            tx.commit();
        }
        // On the disk before it takes its name; a file of that name that appeared meanwhile is kept.
        if (!DurableFile::syncFile(partial) || !DurableFile::moveInto(partial, target, false))
            fail(QStringLiteral("the finished file could not be renamed to '%1'").arg(fileName));
    } catch (const std::exception& error) {
        // Also reached when the sync or the move failed. Only the work file and its side files are
        // removed; whatever stands under the final name is not touched.
        removeDatabaseFiles(partial);
        return QStringLiteral("Could not create '%1': %2").arg(QDir::toNativeSeparators(target), QString::fromUtf8(error.what()));
    }
    return {};
}

QString InstallationBuilder::createTemplateLog(const QString& folder) const { return create(folder, Kind::TemplateLog); }
QString InstallationBuilder::createCommon(const QString& folder) const { return create(folder, Kind::Common); }
QString InstallationBuilder::createMaster(const QString& folder) const { return create(folder, Kind::Master); }

// Stops at the first database that fails and keeps those already finished. Since existing files
// are skipped, a later call carries on from there: with the common database done and the master
// failed, it starts at the master.
QString InstallationBuilder::build(const QString& folder) const
{
    QDir dir(folder);
    if (!dir.exists()) {
        const QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
        // The cleaned path has no trailing slash, so absolutePath() gives the parent:
        // "/home/data/" yields "/home" as the parent and "/home/data" as the folder to make.
        const QFileInfo info(QDir::cleanPath(dir.absolutePath()));
        // Missing parents are made with the usual permissions; only the last folder is restricted
        // to its owner.
        if (!QDir().mkpath(info.absolutePath()) || !QDir().mkdir(info.absoluteFilePath(), ownerOnly))
            return QStringLiteral("Could not create the folder '%1'.").arg(QDir::toNativeSeparators(folder));
    }
    for (Kind kind : {Kind::Common, Kind::Master, Kind::TemplateLog}) {
        // create() would report an existing file as an error, so it is skipped here first.
        if (QFileInfo::exists(dir.filePath(fileNameOf(kind))))
            continue;
        const QString error = create(folder, kind);
        if (!error.isEmpty())
            return error;
    }
    // Done last and without a result, because a missing sound must not make the installation fail.
    copySoundFiles(folder);
    return {};
}

void InstallationBuilder::copySoundFiles(const QString& folder) const
{
    const QDir source(m_referenceFolder);
    const QDir target(folder);
    for (const char* name : SoundFileNames) {
        const QString fileName = QString::fromLatin1(name);
        const QString from = source.filePath(fileName);
        const QString to = target.filePath(fileName);
        // A sound already in the folder is kept, and one that the reference folder lacks is passed
        // over.
        if (QFileInfo::exists(to) || !QFileInfo(from).isFile())
            continue;
        // Copied under a work name first, so an interrupted copy never passes for the sound.
        const QString work = partialPathOf(folder, fileName);
        // QFile::copy() does not overwrite, so a leftover of an earlier run would make every later
        // copy fail.
        QFile::remove(work);
        // The steps run in this order and stop at the first failure: copy, bring to the disk,
        // rename. The work file is then removed and the loop goes on to the next sound.
        if (!QFile::copy(from, work) || !DurableFile::syncFile(work) || !DurableFile::moveInto(work, to, false))
            QFile::remove(work);
    }
}

// "CountyHuntersMaster.mdb" becomes ".CountyHuntersMaster.mdb.building". It lies in the same
// folder as the target, so the final move is a rename within one directory.
QString InstallationBuilder::partialPathOf(const QString& folder, const QString& fileName)
{
    return QDir(folder).filePath(QLatin1Char('.') + fileName + QStringLiteral(".building"));
}

QString InstallationBuilder::completeFirstStart(const QString& folder) const
{
    // A folder that does not exist has nothing to clean up or protect; build() makes it.
    if (QDir(folder).exists()) {
        // Comes before the test for a user's log, so leftovers are removed from a folder in use as
        // well.
        for (Kind kind : {Kind::Common, Kind::Master, Kind::TemplateLog})
            removeDatabaseFiles(partialPathOf(folder, fileNameOf(kind)));
        // Returns before the reference data is looked for, so an installation in use starts
        // without it.
        if (holdsUserLog(folder))
            return {};
    }
    // An empty path is tested first because QDir would take it for the current directory.
    if (m_referenceFolder.isEmpty() || !hasReferenceData(m_referenceFolder))
        return QStringLiteral("The reference data of the program (list-of-counties.csv and the other files of its data folder) "
                              "were not found.");
    return build(folder);
}
