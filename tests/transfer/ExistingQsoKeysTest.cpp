// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SqliteDatabase.h"
#include "support/SmallLogTest.h"
#include "transfer/ExistingQsoKeys.h"

#include <gtest/gtest.h>

namespace existing_qso_keys_test {

namespace {

// The duplicate rule as a query over the log, as the import asked it row by row.
bool inLog(SqliteDatabase& db, qint64 callId, qint64 countyId, qint64 myCountyId, const QString& date, const QString& band, const QString& mode,
           const QString& time)
{
    // The two sides of the band are trimmed differently: SQL trim() strips blanks alone, while
    // QString::trimmed() strips tabs as well. A stored tab followed by 17 keeps its tab, so
    // neither the probe "17" nor "\t17" matches it, because both are bound as "17". NOCASE covers
    // the mode but not the band, and a Null mode equals nothing, not even an empty text.
    return !db.scalar(QStringLiteral("SELECT 1 FROM [QSO - Master] WHERE [Call ID] = ? AND [County ID] = ? AND [County ID - Mine] = ? "
                                     "AND [Date] = ? AND trim([Band]) = ? AND [Mode] = ? COLLATE NOCASE AND [Time] = ? LIMIT 1"),
                      {callId, countyId, myCountyId, date, band.trimmed(), mode, time})
                .isNull();
}

// The values of one QSO, in the argument order that inLog() and contains() share. The texts are
// plain literals that the tests wrap in QLatin1String, so they must stay within Latin-1.
struct Probe
{
    qint64 callId, countyId, myCountyId;
    const char *date, *band, *mode, *time;
};

class ExistingQsoKeysTest : public SmallLogTest
{
protected:
    void SetUp() override
    {
        // The base set-up has to run first because it provides the log that is then emptied and
        // refilled. The seven rows take the IDs 1 to 7, which lets the second test restore this
        // state by deleting from ID 8 up.
        SmallLogTest::SetUp();
        db().exec(QStringLiteral("DELETE FROM [QSO - Master]"));
        // Padded and unpadded bands, modes in either case, a Null mode, a text in a number
        // column, a band padded with a tab.
        db().exec(QStringLiteral(
            "INSERT INTO [QSO - Master] ([QSO ID], [Call ID], [County ID], [County ID - Mine], [Date], [Band], [Mode], [Time]) VALUES "
            "(1, 1500, 10, 20, '2019-03-01', '20 ', 'SSB', '12:00:00'), "
            "(2, 1500, 10, 20, '2019-03-01', ' 40', 'cw', '12:00:00'), "
            "(3, 3000, 11, 20, '2019-03-02', '70CM', 'Ssb', '13:00:00'), "
            "(4, 3000, 12, 20, '2019-03-02', '20', NULL, '13:00:00'), "
            "(5, 'abc', 13, 20, '2019-03-02', '20', 'SSB', '13:00:00'), "
            "(6, 2100, 14, 20, '2019-03-03', char(9) || '17', 'FM', '14:00:00'), "
            "(7, 2100, 15, 9999, '3000-01-01', '0', '', '00:00:00')"));
    }
};

// Six of these match a row: the first four (blanks around the band and the case of the mode do not
// count), "70CM", and the last date with band "0" and an empty mode. The others miss by one value
// or by a rule: "70cm" differs in the case of the band, an empty mode is not Null, and call ID 0
// is not the text 'abc'.
const Probe kProbes[] = {
    {1500, 10, 20, "2019-03-01", "20", "SSB", "12:00:00"},     {1500, 10, 20, "2019-03-01", "20 ", "ssb", "12:00:00"},
    {1500, 10, 20, "2019-03-01", " 20  ", "Ssb", "12:00:00"},  {1500, 10, 20, "2019-03-01", "40", "CW", "12:00:00"},
    {1500, 10, 21, "2019-03-01", "20", "SSB", "12:00:00"},     {1500, 11, 20, "2019-03-01", "20", "SSB", "12:00:00"},
    {1501, 10, 20, "2019-03-01", "20", "SSB", "12:00:00"},     {1500, 10, 20, "2019-03-02", "20", "SSB", "12:00:00"},
    {1500, 10, 20, "2019-03-01", "20", "SSB", "12:01:00"},     {1500, 10, 20, "2019-03-01", "20", "USB", "12:00:00"},
    {3000, 11, 20, "2019-03-02", "70cm", "SSB", "13:00:00"},   {3000, 11, 20, "2019-03-02", "70CM", "SSB", "13:00:00"},
    {3000, 12, 20, "2019-03-02", "20", "", "13:00:00"},        {0, 13, 20, "2019-03-02", "20", "SSB", "13:00:00"},
    {2100, 14, 20, "2019-03-03", "17", "FM", "14:00:00"},      {2100, 14, 20, "2019-03-03", "\t17", "FM", "14:00:00"},
    {2100, 15, 9999, "3000-01-01", "0", "", "00:00:00"},       {2100, 15, 9999, "3000-01-01", "0", "SSB", "00:00:00"},
};

// Every date of the probes read, or one date only (its probes answer alike).
TEST_F(ExistingQsoKeysTest, AnswersWhatTheQueryAnswers)
{
    const QStringList allDates{QStringLiteral("2019-03-01"), QStringLiteral("2019-03-02"), QStringLiteral("2019-03-03"), QStringLiteral("3000-01-01")};
    for (const QStringList& dates : {allDates, QStringList{QStringLiteral("2019-03-02")}}) {
        ExistingQsoKeys keys;
        keys.load(db(), dates);
        int found = 0;
        for (const Probe& p : kProbes) {
            // The query sees the whole log whatever was loaded, so a probe of a date that was not
            // loaded cannot be compared with it.
            if (!dates.contains(QLatin1String(p.date)))
                continue;
            const bool expected = inLog(db(), p.callId, p.countyId, p.myCountyId, QLatin1String(p.date), QLatin1String(p.band),
                                        QLatin1String(p.mode), QLatin1String(p.time));
            found += expected ? 1 : 0;
            EXPECT_EQ(keys.contains(p.callId, p.countyId, p.myCountyId, QLatin1String(p.date), QLatin1String(p.band), QLatin1String(p.mode),
                                    QLatin1String(p.time)),
                      expected)
                << dates.size() << ' ' << p.callId << ' ' << p.band << ' ' << p.mode;
        }
        // The table holds hits as well as misses.
        EXPECT_GE(found, dates.size() == 1 ? 1 : 6);
    }
}

// Whether the import hands over the values or the key it looked up for them (new texts, a band
// padded with a blank or a tab among them).
TEST_F(ExistingQsoKeysTest, AQsoWrittenAfterLoadingIsFoundAsTheQueryWouldFindIt)
{
    // The first date has no row in the log yet but is loaded below, so keys must also work for a
    // date that was read and found empty. The others share a date with stored rows.
    const Probe written[] = {{1600, 30, 20, "2020-01-01", "20 ", "SSB", "10:00:00"},
                             {1603, 33, 20, "2019-03-01", "17", "SSB", "12:00:00"},
                             {1601, 31, 20, "2019-03-01", "\t17", "FT8", "12:00:00"},
                             {1602, 32, 20, "2019-03-01", " 40", "cw", "12:00:00"}};
    for (const bool byKey : {false, true}) {
        // Takes away the four rows that the previous pass wrote, so both passes start from the
        // same seven.
        db().exec(QStringLiteral("DELETE FROM [QSO - Master] WHERE [QSO ID] >= 8"));
        ExistingQsoKeys keys;
        keys.load(db(), {QStringLiteral("2019-03-01"), QStringLiteral("2020-01-01")});
        qint64 id = 8;
        for (const Probe& w : written) {
            const QString date = QLatin1String(w.date), band = QLatin1String(w.band), mode = QLatin1String(w.mode), time = QLatin1String(w.time);
            // The key is looked up before the QSO exists in either place. A key for an absent QSO
            // must still carry what insert() needs, including texts that load() never met.
            const ExistingQsoKeys::Key key = keys.find(w.callId, w.countyId, w.myCountyId, date, band, mode, time);
            EXPECT_FALSE(keys.contains(key));
            db().exec(QStringLiteral("INSERT INTO [QSO - Master] ([QSO ID], [Call ID], [County ID], [County ID - Mine], [Date], [Band], [Mode], [Time]) "
                                     "VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                      {id++, w.callId, w.countyId, w.myCountyId, date, band, mode, time});
            if (byKey)
                keys.insert(key, date, band, mode, time);
            else
                keys.insert(w.callId, w.countyId, w.myCountyId, date, band, mode, time);
        }
        // Checked after all four are in, so an insertion that disturbed an earlier one would show.
        // The bands and modes cross the written values: the stored "17" is found by "17" and by
        // "\t17", while the stored "\t17" is found by neither, and the stored " 40" with "cw" is
        // found by "40" and " 40" with "CW".
        for (const Probe& w : written) {
            for (const char* band : {"17", "\t17", "20", "20 ", " 20", "40", " 40"}) {
                for (const char* mode : {"SSB", "ssb", "FT8", "CW"}) {
                    const bool expected =
                        inLog(db(), w.callId, w.countyId, w.myCountyId, QLatin1String(w.date), QLatin1String(band), QLatin1String(mode), QLatin1String(w.time));
                    EXPECT_EQ(keys.contains(w.callId, w.countyId, w.myCountyId, QLatin1String(w.date), QLatin1String(band), QLatin1String(mode),
                                            QLatin1String(w.time)),
                              expected)
                        << byKey << ' ' << w.callId << " [" << band << "] " << mode;
                }
            }
        }
    }
}

} // namespace

} // namespace existing_qso_keys_test
