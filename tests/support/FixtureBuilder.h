// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>

class SqliteDatabase;
class TestSession;

// Puts the databases of an installation into a test's data folder: the template log, the shared
// database and the master, as the installation builder makes them. The full set (3,077
// counties, every county line) is built once per test program and copied; the small set holds
// a handful of hand-made rows that tests can name exactly.
class FixtureBuilder
{
public:
    // A few rows of the small set, by their identifiers.
    struct Ids
    {
        static constexpr int DxCounty = 0;         // state "DX", a station outside the counties
        static constexpr int NoCounty = 9999;      // state "XX", county "Unknown"
        static constexpr int AkFirst = 1;          // AK First (a judicial district)
        static constexpr int FlMiamiDade = 306;    // FL Miami-Dade, sorted as Dade
        static constexpr int IaOBrien = 595;       // IA O'Brien: an apostrophe
        static constexpr int IaOsceola = 596;      // IA Osceola, O'Brien's neighbour
        static constexpr int MdMontgomery = 1180;  // MD Montgomery
        static constexpr int MdPrinceGeorges = 1181; // MD Prince George's
        static constexpr int SdOglalaLakota = 2390; // SD Oglala Lakota, formerly Shannon
        static constexpr int VaArlington = 2785;   // VA Arlington
        static constexpr int VaFairfax = 2807;     // VA Fairfax
        static constexpr int CityWashington = 5001; // independent city Washington DC
        static constexpr int CityFairfax = 5012;   // independent city Fairfax VA

        // County hunters of the small set.
        static constexpr int AliceCallId = 2100;   // K1ABC, IA O'Brien, holds USA - CA (1001)
        static constexpr int BobCallId = 1500;     // W2DEF, SD Oglala Lakota, big rig, holds BINGO (71) and 5 Star (42)
        static constexpr int CarolCallId = 3000;   // N3GHI, VA Fairfax, YL, holds USA - CA and 2nd Time (1001, 1002)
        static constexpr int DaveCallId = 100000;  // KD4XYZ, added by the user, no awards
    };

    explicit FixtureBuilder(TestSession& session);

    // The three databases built from the shipped data (copies of a build made once).
    void installFull();
    // The three databases with the small hand-made data set in the shared database and master.
    void installSmall();
    // A log for the call, copied from the template ("County Hunter - <call>.mdb"); its path.
    QString createLog(const QString& call);
    // The same, and the session's current call set to it; the log's path.
    QString signIn(const QString& call);

    // Hand-made rows for any shared database or master.
    static void addCountyHunter(SqliteDatabase& db, int callId, const QString& call, const QString& firstName,
                                const QString& state, const QString& homeCounty);
    static void addAward(SqliteDatabase& db, int callId, int awardId, const QDate& date, const QString& toCall, int counties = 3077);

    // The folder of the small set's reference CSV files (written once per test program).
    static QString smallReferenceDataFolder();

private:
    static void copyInstallation(const QString& from, const QString& to);

    TestSession& m_session;
};
