// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <memory>

class SqliteDatabase;
struct ReferenceData;

// Builds the databases of a new installation in a data folder: the template log
// "County Hunter - Vurida.mdb", the shared "County Hunters - Common.mdb" filled with the
// reference data shipped with the program (counties, states, independent cities and their
// counties, county lines, bands, modes and sub modes) and a starter "CountyHuntersMaster.mdb"
// holding the same plus the award names.
// A file that exists is never touched; a file is written under a temporary name and renamed
// only once complete, so a failure leaves nothing half-written behind.
class InstallationBuilder
{
public:
    static constexpr const char* TemplateLogFileName = "County Hunter - Vurida.mdb";
    // The version row of the master shipped with the program.
    static constexpr const char* ShippedMasterVersion = "2000-01-01";

    // The shipped reference data: share/vurida/data of an installed program, else the checkout's
    // data folder when the program runs from its build tree (see ProgramFolders).
    static QString defaultReferenceDataFolder();

    explicit InstallationBuilder(const QString& referenceDataFolder = defaultReferenceDataFolder());
    ~InstallationBuilder();
    InstallationBuilder(const InstallationBuilder&) = delete;
    InstallationBuilder& operator=(const InstallationBuilder&) = delete;

    QString referenceDataFolder() const { return m_referenceFolder; }

    // Each writes one file into the folder and returns an empty text, or what went wrong. A
    // file that exists already is refused and left as it is.
    QString createTemplateLog(const QString& folder) const;
    QString createCommon(const QString& folder) const;
    QString createMaster(const QString& folder) const;

    // The alert sounds shipped with the program; the spots screen plays them from the data folder.
    static constexpr const char* SoundFileNames[] = {"Vurida - Spots.wav", "Cannot Parse.wav"};

    // Makes the folder (readable by its owner only) when it is missing, then every one of the
    // three files that is missing; files already there are kept. The alert sounds are copied
    // beside them where missing (never over the user's own); a sound that cannot be copied
    // only leaves the alert silent. Empty text on success.
    QString build(const QString& folder) const;

    // What every start does to the default data folder while no folder has been chosen: removes
    // what an interrupted build left behind and builds whichever of the three files is missing,
    // so a first start that was killed half-way is finished by the next one. A folder that holds
    // a user's log already is an installation in use: only the leftovers go. Empty text on
    // success, else what went wrong.
    QString completeFirstStart(const QString& folder) const;

    // The work file a database is built in before it takes its name (".<name>.building").
    static QString partialPathOf(const QString& folder, const QString& fileName);

    // Fills the reference tables of a shared database or master that has the tables and no
    // rows in them, in one transaction. Throws (naming the file and line of a bad CSV row)
    // and writes nothing on any error.
    void fillReferenceData(SqliteDatabase& db) const;
    // Replaces the master's award names by the shipped list (every award and series the program
    // knows), in one transaction. The shared database gets them from the master's update.
    void fillMasterAwardNames(SqliteDatabase& db) const;

private:
    enum class Kind { TemplateLog, Common, Master };
    static QString fileNameOf(Kind kind);
    void copySoundFiles(const QString& folder) const;
    static void stampShippedMasterVersion(SqliteDatabase& db);
    QString create(const QString& folder, Kind kind) const;
    const ReferenceData& data() const;

    QString m_referenceFolder;
    mutable std::unique_ptr<ReferenceData> m_data;
};
