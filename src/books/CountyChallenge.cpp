// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/CountyChallenge.h"
#include "core/AppVersion.h"
#include "core/Session.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QHash>
#include <QLocale>
#include "platform/DurableSaveFile.h"
#include <QSet>

#include <algorithm>

namespace CountyChallenge {

namespace {

// Bands of [Bands] the challenge leaves out.
const QStringList& leftOut()
{
    // Matched against the trimmed [Band] text without regard to case, so "70cm" is left out as
    // well. The entries are whole names: "2" drops 2 m but not 20.
    static const QStringList bands{QStringLiteral("70CM"), QStringLiteral("1.25"), QStringLiteral("2"), QStringLiteral("60")};
    return bands;
}

// The ten bands of the challenge, as the file lists them from 160 m down.
const QStringList& fileBands()
{
    // The order must stay that of the band columns in the heading of TopListLines, because cells
    // are written by position. Load also uses this list to decide which rows enter the mixed
    // total. 75 is absent since its row carries the label "80".
    static const QStringList bands{QStringLiteral("160"), QStringLiteral("80"), QStringLiteral("40"), QStringLiteral("30"),
                                   QStringLiteral("20"),  QStringLiteral("17"), QStringLiteral("15"), QStringLiteral("12"),
                                   QStringLiteral("10"),  QStringLiteral("6")};
    return bands;
}

// 75 m is shown and counted as 80 m in the top list.
QString labelOf(const QString& band)
{
    return band == QLatin1String("75") ? QStringLiteral("80") : band;
}

// The challenge's bands of [Bands], trimmed, once each, by frequency (6 m first).
QStringList challengeBands(SqliteDatabase& db)
{
    QStringList bands;
    SqliteStatement st = db.prepare(QStringLiteral("SELECT DISTINCT trim([Band]) FROM [Bands] WHERE [Band] IS NOT NULL"));
    while (st.step()) {
        const QString band = st.value(0).toString();
        if (!band.isEmpty() && !leftOut().contains(band, Qt::CaseInsensitive))
            bands << band;
    }
    // Sorted as numbers, since as text "160" would come before "20". A band that is no number
    // converts to 0 and goes first; the text comparison settles equal values, so the order is the
    // same on each run.
    std::sort(bands.begin(), bands.end(), [](const QString& a, const QString& b) {
        const double x = a.toDouble();
        const double y = b.toDouble();
        return x != y ? x < y : a < b;
    });
    return bands;
}

// What one band has to show. A county counts once in each mode group it was worked in, so the
// three counts can add up to more than the size of the set; one worked only in QSOs without a mode
// is in the set but in none of the counts.
struct BandCounties
{
    QSet<qint64> all;
    int cw = 0;
    int phone = 0;
    int digital = 0;
};

} // namespace

// Reads the log once and builds both lists from the same tallies. Counties are first gathered per
// band with their mode groups as bits, then counted per band, then laid out as award rows (75 and
// 80 apart) and top list rows (75 under 80).
Lists Load(Session& session)
{
    SqliteDatabase& db = session.logDb();
    const QStringList bands = challengeBands(db);

    // The counties of each band and the mode groups each was worked in, gathered in one pass
    // over the log: grouping in SQL sorts the whole log, and the unary + keeps SQLite from going
    // through the County ID index for a range that holds nearly every row; both took twice as
    // long.
    enum Group : quint8 { Cw = 1, Phone = 2, Digital = 4 };
    QHash<QString, QHash<qint64, quint8>> groupsByBand;
    // The CASE results are the bits of Group and must change together with it. A missing mode
    // gives 0, and a mode that is neither CW nor one of the three phone modes gives 4, digital.
    SqliteStatement st = db.prepare(QStringLiteral(
        "SELECT trim([Band]), [County ID], CASE WHEN [Mode] IS NULL THEN 0 WHEN upper(trim([Mode])) = 'CW' THEN 1 "
        "WHEN upper(trim([Mode])) IN ('SSB', 'AM', 'FM') THEN 2 ELSE 4 END FROM [QSO - Master] WHERE +[County ID] > 0 AND +[County ID] < 4000"));
    // The first QSO creates the county's entry at 0, so even a QSO without a mode registers the
    // county. Later ones add bits: two SSB contacts and one CW contact leave 2 | 2 | 1 = 3, one
    // county for each of the two groups.
    while (st.step())
        groupsByBand[st.value(0).toString()][st.value(1).toLongLong()] |= quint8(st.value(2).toInt());
    QHash<QString, BandCounties> byBand;
    for (auto band = groupsByBand.cbegin(); band != groupsByBand.cend(); ++band) {
        BandCounties& counties = byBand[band.key()];
        for (auto county = band->cbegin(); county != band->cend(); ++county) {
            counties.all.insert(county.key());
            counties.cw += (county.value() & Cw) != 0;
            counties.phone += (county.value() & Phone) != 0;
            counties.digital += (county.value() & Digital) != 0;
        }
    }

    Lists lists;
    // A band without QSOs still gets a row, with 0. The total adds band-counties: one county
    // worked on 20, 40 and 75 adds 3.
    for (const QString& band : bands) {
        const int count = int(byBand.value(band).all.size());
        lists.awardList.rows << AwardRow{band, count};
        lists.awardList.total += count;
    }

    QStringList labels;
    // 75 and 80 share a label, so the check keeps the second of them from making another row.
    for (const QString& band : bands) {
        if (!labels.contains(labelOf(band)))
            labels << labelOf(band);
    }
    TopList& top = lists.topList;
    top.totals.band = QStringLiteral("Totals:");
    for (const QString& label : labels) {
        const BandCounties counties = byBand.value(label);
        TopRow row;
        row.band = label;
        row.cw = counties.cw;
        row.phone = counties.phone;
        row.digital = counties.digital;
        // A union, not a sum: counties 1 and 2 on 80 with 2 and 3 on 75 make 3 mixed, not 4.
        QSet<qint64> mixed = counties.all;
        for (const QString& band : bands) {
            if (band != label && labelOf(band) == label)
                mixed.unite(byBand.value(band).all);
        }
        row.mixed = int(mixed.size());
        // Counts a county once for each mode group: worked on this band in CW and phone, it adds 2
        // here but 1 to mixed.
        row.combo = row.cw + row.phone + row.digital;
        // Governs display only: TopListLines leaves the 30 m phone cell blank, while the count
        // itself stays in the row and the totals.
        row.phoneShown = label.toDouble() != 30;
        top.rows << row;

        top.totals.cw += row.cw;
        top.totals.phone += row.phone;
        top.totals.digital += row.digital;
        top.totals.combo += row.combo;
        // A further band in [Bands] gets its own row, but the mixed total covers just the ten
        // bands the file has columns for.
        if (fileBands().contains(label))
            top.totals.mixed += row.mixed;
    }
    return lists;
}

// Each call goes through the whole log; a caller that needs both lists should take them from one
// Load.
TopList GetCountyChallengeTopList(Session& session)
{
    return Load(session).topList;
}

AwardList GetCountyChallengeAwardList(Session& session)
{
    return Load(session).awardList;
}

namespace {

QString today(Session& session)
{
    return session.clock().nowLocal().date().toString(Qt::ISODate);
}

// The call as it may stand in a file name: letters, digits and "-" only.
QString fileSafeCall(const QString& call)
{
    QString safe;
    // The ASCII test comes on top of isLetterOrNumber, which accepts accented and non-Latin
    // letters too. A portable call such as "K1ABC/M" becomes "K1ABC_M", so its slash cannot act as
    // a folder separator in the path.
    for (const QChar c : call.trimmed())
        safe += (c.unicode() < 128 && (c.isLetterOrNumber() || c == QLatin1Char('-'))) ? c : QLatin1Char('_');
    return safe;
}

} // namespace

// The name changes with call, program version and local day, so a second export on the same day
// under the same call and version has the same name.
QString TopListFileName(Session& session)
{
    return fileSafeCall(session.currentCall()) + QStringLiteral(" Top List ") + AppVersion::text() + QLatin1Char(' ') + today(session)
           + QStringLiteral(".csv");
}

QStringList TopListLines(Session& session, const TopList& list)
{
    QStringList lines{QStringLiteral("Mode,Call Sign,Updated,,160m,80/75m,40m,30m,20m,17m,15m,12m,10m,6m,,Total")};
    // The C locale keeps the month name English whatever the system language.
    const QString updated = QLocale::c().toString(session.clock().nowLocal().date(), QStringLiteral("dd-MMM-yy"));
    struct Column
    {
        QString label;
        int TopRow::*cell;
    };
    // Pointers to members let one loop write all five lines, reading the same field from each
    // band's row and from the totals.
    const QList<Column> columns{{QStringLiteral("Mixed"), &TopRow::mixed},
                                {QStringLiteral("CW"), &TopRow::cw},
                                {QStringLiteral("Phone"), &TopRow::phone},
                                {QStringLiteral("Digital"), &TopRow::digital},
                                {QStringLiteral("Combo"), &TopRow::combo}};
    for (const Column& column : columns) {
        const bool phone = column.cell == &TopRow::phone;
        QStringList fields{column.label, session.currentCall(), updated, QString()};
        for (const QString& band : fileBands()) {
            const auto row = std::find_if(list.rows.cbegin(), list.rows.cend(), [&band](const TopRow& r) { return r.band == band; });
            // A band without a row gives an empty cell, not 0. The end test must stay first, as it
            // keeps the row from being read when none was found.
            const bool shown = row != list.rows.cend() && (!phone || row->phoneShown);
            fields << (shown ? QString::number((*row).*column.cell) : QString());
        }
        fields << QString() << QString::number(list.totals.*column.cell);
        lines << fields.join(QLatin1Char(','));
    }
    return lines;
}

// Writes the list it is given without counting again, so the file matches what the caller holds.
// The user is told of success and failure alike here; the result only lets the caller know which
// it was.
bool ExportTopList(Session& session, const TopList& list)
{
    const QString name = TopListFileName(session);
    const QString path = QDir(session.dataFolder()).filePath(name);
    DurableSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        const QStringList lines = TopListLines(session, list);
        for (const QString& line : lines)
            file.write((line + QStringLiteral("\r\n")).toUtf8());
        // Success depends on the commit as well as the open, so a failure at either step leads to
        // the same error message.
        written = file.commit();
    }
    if (!written) {
        session.prompt().tell(session.appTitle(),
                              QStringLiteral("The top list could not be written to '%1':\n%2").arg(QDir::toNativeSeparators(path), file.errorString()),
                              Prompt::Icon::Critical);
        return false;
    }
    session.prompt().tell(session.appTitle(), QStringLiteral("File: \n'") + name + QStringLiteral("'\nCreated in \n") + session.dataFolder(),
                          Prompt::Icon::Information);
    return true;
}

} // namespace CountyChallenge
