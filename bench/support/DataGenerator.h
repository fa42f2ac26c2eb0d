// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <QVariantList>

class SqliteDatabase;

// What the generator makes. The defaults are a busy county hunter's twenty years: 200,000 QSOs
// with a directory of 30,000 stations.
struct DataGeneratorOptions
{
    int qsoCount = 200000;
    int stationCount = 30000;
    quint64 seed = 20070411;
    // The signed-in user: station Call ID 1 of the directory, owner of the generated log.
    QString userCall = QStringLiteral("K0BEN");
    QDate firstDate = QDate(2005, 1, 1);
    int years = 20;
};

// Rows written, by table, and the time each half took.
struct GeneratedData
{
    QString folder;
    QString logPath;
    qint64 stations = 0;      // [County Hunters] rows
    qint64 directoryRows = 0; // every row written into the shared database
    qint64 qsos = 0;          // [QSO - Master] rows
    qint64 logRows = 0;       // every row written into the log
    double directorySeconds = 0;
    double logSeconds = 0;
};

// Builds realistic large data for the benchmarks: an installation made by the installation
// builder (so the real schema and reference data), a directory of stations with awards, stars,
// teams, YLs, big rigs, silent keys, previous calls and extra phones in the shared database,
// and the user's log of QSOs over every county, band and mode across the years. The same
// options give the same rows on every machine: the random source is a fixed 64-bit generator
// and every draw is made here, not by the standard distributions. Each table is written in one
// transaction through one prepared statement.
class DataGenerator
{
public:
    explicit DataGenerator(DataGeneratorOptions options = {});

    const DataGeneratorOptions& options() const { return m_options; }

    // Builds the installation in the folder (made when missing), copies the template log to the
    // user's log and fills both. Throws on any failure.
    GeneratedData generate(const QString& folder);

    // The two halves on databases that already have the schema: the directory into a shared
    // database (reads its [List of Counties]), the QSOs into a log (reads the directory and
    // the counties from the shared database). Each returns the rows it wrote.
    qint64 generateDirectory(SqliteDatabase& common);
    qint64 generateLog(SqliteDatabase& log, SqliteDatabase& common);
    // The club's next master, in one transaction: the same directory with a year's changes
    // (stations moved, renamed, withdrawn and added) and a newer version.
    void generateNewerMaster(SqliteDatabase& master);

    // The sounds-like alias of a call, as the directory stores it.
    static QString soundsLikeAlias(const QString& call);

private:
    DataGeneratorOptions m_options;
};
