// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/AwardBookState.h"
#include "books/BookCatalogue.h"
#include "core/BookTables.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/SettingsStore.h"
#include "qso/LoggingState.h"
#include "qso/clsQSO.h"
#include "support/SmallLogTest.h"

#include <QStringList>

// K1ABC signed in on the small set with a few books in his log (the 5 Band book among them, and
// the books the settings screen leaves out of its list) and a QSO on each of three bands.
class SettingsFixture : public SmallLogTest
{
protected:
    // The leading blank in the two band names belongs to the name. Lookups and SQL need it, while
    // the tests compare trimmed names.
    static QStringList bookNames()
    {
        return {QStringLiteral(" 20 Meters"), QStringLiteral(" 40 Meters"), QStringLiteral("5 Band"), QStringLiteral("Big Rig"),
                QStringLiteral("Xmitted Counties")};
    }

    void SetUp() override
    {
        // Comes first, as everything below works on the base fixture's session and database.
        SmallLogTest::SetUp();
        session().setUserCall(QStringLiteral("K1ABC"));
        session().setCurrentCallId(Ids::AliceCallId);
        clsCountyHunter& own = CountyHunterDirectory::of(session()).own();
        own.setCallID(Ids::AliceCallId);
        own.setCurrentCall(QStringLiteral("K1ABC"));
        own.setState(QStringLiteral("IA"));
        // The quote is stored doubled, as in an SQL literal; the label test expects it shown as a
        // single one.
        own.setHomeCounty(QStringLiteral("O''Brien"));

        // Clears the list so that it holds only the rows added below.
        db().exec(QStringLiteral("DELETE FROM [Book List]"));
        // Counts on through both groups: the five books get 1 to 5 and the two added after the
        // loop 6 and 7. trackedBooks() returns them in this order.
        int sort = 1;
        for (const QString& name : bookNames()) {
            const BookCatalogue::Book* book = BookCatalogue::find(name);
            // Guards the use of the pointer below and names the book the catalogue does not know.
            ASSERT_NE(book, nullptr) << name.toStdString();
            CreateBookTableOfShape(db(), book->table, book->shape);
            AddBookListRow(db(), book->name, sort++);
        }
        // This book and the next get a list row only; no table is created for them here.
        AddBookListRow(db(), QStringLiteral("Net Control Time"), sort++);
        AddBookListRow(db(), QStringLiteral("DX Mobile"), sort++);
        // The literal needs its leading blank to match. It leaves one book untracked, which the
        // tests of the book list rely on.
        db().exec(QStringLiteral("UPDATE [Book List] SET [Tracking] = 0 WHERE [Book Name] = ' 40 Meters'"));

        clsSettings& prefs = session().userSettings();
        // Loads before changing, so that the save below writes the loaded preferences with just
        // the five bands replaced.
        prefs.GetPreferences();
        const char* bands[] = {"10", "15", "20", "40", "80"};
        for (int n = 1; n <= 5; ++n)
            prefs.setPreferenceBandN(n, QLatin1String(bands[n - 1]));
        prefs.SavePreferences();

        // The ids are kept to compare with the book's cells. 160 is not among the five bands set
        // above, so the Arlington contact counts only once a test chooses that band.
        fairfax20 = store("20", Ids::VaFairfax, "12:00");
        arlington160 = store("160", Ids::VaArlington, "12:10");
        montgomery40 = store("40", Ids::MdMontgomery, "12:20");

        NeedsEngine& engine = NeedsState::of(session()).engine();
        engine.setMyCall(QStringLiteral("K1ABC"));
        // Drops the session's book list; until one is loaded again listedAsTracked() answers
        // false.
        AwardBookState::of(session()).setUserBooks(nullptr);
    }

    // Fills the session's one current QSO, adds it to the log and returns its id. The object is
    // shared between calls, so each field is set again. The three contacts differ only in band,
    // county and time.
    qint64 store(const char* band, qint64 county, const char* time)
    {
        clsQSO& q = LoggingState::of(session()).currentQSO();
        q.setLogCall(QStringLiteral("W2DEF"));
        q.setCallID(Ids::BobCallId);
        q.setCountyIDHis(county);
        q.setCountyIDMine(Ids::IaOBrien);
        q.setLogDate(QDate(2024, 3, 1));
        q.setLogTime(QLatin1String(time));
        q.setFrequency(QStringLiteral("14.040"));
        q.setMode(QStringLiteral("CW"));
        q.setSubMode(QString());
        q.setBand(QLatin1String(band));
        q.setRSTHis(QStringLiteral("599"));
        q.setRSTMine(QStringLiteral("599"));
        q.setOperationHis(QStringLiteral("F"));
        q.setOperationMine(QStringLiteral("F"));
        q.setQRP(QStringLiteral("No"));
        q.setBigRig(QStringLiteral("No"));
        q.AddNew(session());
        // Read after AddNew, so that it is the id of the contact just added.
        return q.QSOID();
    }

    // A value as the settings file holds it, read by a store of its own.
    QString stored(const QString& section, const QString& key)
    {
        // A fresh store on the same path shows what was written, not what the session's settings
        // hold in memory.
        SettingsStore file(t.settings().path());
        return file.value(QString::fromLatin1(clsSettings::AppName), section, key);
    }
    QString storedPreference(const QString& key) { return stored(QStringLiteral("Preferences - K1ABC"), key); }
    QStringList storedFiveBands()
    {
        QStringList bands;
        for (int n = 1; n <= 5; ++n)
            bands << storedPreference(QStringLiteral("Preference - Band %1").arg(n));
        return bands;
    }
    // The 5 Band book's cells of the county; 0 for an empty one, nothing without a row.
    QList<qint64> fiveBandRow(qint64 county)
    {
        QList<qint64> cells;
        RecordSet rs = db().query(QStringLiteral("SELECT * FROM [Book - 5 Band] WHERE [County ID] = ?"), {county});
        // Without a row the list stays empty, which differs from a row of five zeros.
        if (rs.recordCount() == 0)
            return cells;
        rs.moveFirst();
        for (int n = 1; n <= 5; ++n)
            cells << rs.value(QStringLiteral("QSO ID - %1").arg(n)).toLongLong();
        return cells;
    }
    QStringList trackedBooks()
    {
        QStringList names;
        // Trimmed in the query, so the names come back as "20 Meters" without their blank.
        RecordSet rs = db().query(QStringLiteral("SELECT trim([Book Name]) AS n FROM [Book List] WHERE [Tracking] = 1 ORDER BY [Sort Code]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            names << rs.text(QStringLiteral("n"));
        return names;
    }

    // Whether the session's book list holds the book as tracked.
    bool listedAsTracked(const QString& name)
    {
        // False has three causes here: no list loaded, the book not in it, or the book untracked.
        // A test that means the last must rule out the first.
        const auto list = AwardBookState::of(session()).userBooks();
        if (!list)
            return false;
        for (int i = 0; i < list->Count(); ++i) {
            if (list->Item(i).BookName.trimmed() == name)
                return list->Item(i).isTracked();
        }
        return false;
    }

    qint64 fairfax20 = 0;
    qint64 arlington160 = 0;
    qint64 montgomery40 = 0;
};
