// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/DataGenerator.h"
#include "core/InstallationBuilder.h"
#include "core/SchemaNames.h"
#include "core/Session.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <optional>
#include <random>
#include <stdexcept>

namespace {

// A fixed generator with draws of our own: std::mt19937_64's output is the same everywhere,
// the standard distributions are not.
class Random
{
public:
    explicit Random(quint64 seed)
        : m_engine(seed)
    {
    }
    // 0 <= result < n.
    qint64 below(qint64 n) { return n <= 1 ? 0 : qint64(m_engine() % quint64(n)); }
    // Both ends can come up: between(1, 9) is 1 + below(9), so 1 to 9. A range of one value, or a
    // reversed one, returns low without drawing from the engine.
    qint64 between(qint64 low, qint64 high) { return low + below(high - low + 1); }
    // Keeps the top 53 bits, as many as a double holds exactly, and divides by 2 to the 53rd. The
    // result is at least 0 and stays below 1, which weighted() and the logarithm for the star
    // counts depend on.
    double unit() { return double(m_engine() >> 11) * (1.0 / 9007199254740992.0); }
    // Takes one draw whatever p is, so changing a probability does not by itself shift the draws
    // after it; code that runs only on success still can.
    bool chance(double p) { return unit() < p; }
    // The list must not be empty, as index 0 is read even then. The result refers into the list,
    // so a caller passing a temporary list has to copy the element within the same expression, as
    // newCall does.
    template <typename T>
    const T& pick(const QList<T>& list) { return list.at(below(list.size())); }
    QChar letter() { return QChar(u'A' + int(below(26))); }

private:
    // Each draw moves this state on. Adding, removing or reordering a draw therefore changes the
    // rows generated after it, even with the same seed.
    std::mt19937_64 m_engine;
};

// Index into cumulative weights.
int weighted(Random& random, const QList<double>& cumulative)
{
    // Finds the first sum greater than x. With the sums 10, 35, 40, 55, 100 an x of 37 gives index
    // 2 and an x of exactly 10 gives index 1. As unit() stays below 1, x stays below the last sum
    // and the index is valid. The list must not be empty.
    const double x = random.unit() * cumulative.last();
    return int(std::upper_bound(cumulative.begin(), cumulative.end(), x) - cumulative.begin());
}

// Running totals for weighted(): 10, 25, 5, 15, 45 become 10, 35, 40, 55, 100. The weights need
// not add up to 1 or 100, since weighted() scales its draw by the last total.
QList<double> cumulate(const QList<double>& weights)
{
    QList<double> sums;
    double sum = 0;
    for (double w : weights)
        sums << (sum += w);
    return sums;
}

// One INSERT prepared once for the columns that the table has: the generator names the columns
// it knows, and the catalogue decides which of them exist.
class TableWriter
{
public:
    // Matches the wanted columns against the table's own, ignoring case, and prepares the INSERT
    // for those found. A table without columns counts as missing and throws here, before any row
    // is written.
    TableWriter(SqliteDatabase& db, const QString& table, const QStringList& columns)
    {
        const QStringList actual = db.columnNames(table);
        if (actual.isEmpty())
            throw std::runtime_error(QStringLiteral("The table '%1' is missing in '%2'").arg(table, db.path()).toStdString());
        QStringList names;
        QStringList marks;
        for (int i = 0; i < columns.size(); ++i) {
            if (!actual.contains(columns.at(i), Qt::CaseInsensitive))
                continue;
            // Remembers the position in the caller's list, not in the table. If the second of
            // three columns is absent, positions 0 and 2 stay, and write() binds just those two
            // values.
            m_keep << i;
            names << SchemaNames::QuoteColumnName(columns.at(i));
            marks << QStringLiteral("?");
        }
        // The statement can be prepared only once the kept columns are known, which is why the
        // member is an optional filled in here.
        m_statement.emplace(db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                           .arg(SchemaNames::QuoteTableName(table), names.join(QStringLiteral(", ")),
                                                marks.join(QStringLiteral(", ")))));
    }

    // Takes the values in the order of the constructor's column list, including those for columns
    // the table lacks; they are dropped here. A caller can so pass the same full row whatever the
    // schema holds.
    void write(const QVariantList& values)
    {
        m_row.clear();
        for (int i : m_keep)
            m_row << values.at(i);
        m_statement->execute(m_row);
        ++m_count;
    }
    qint64 count() const { return m_count; }

private:
    std::optional<SqliteStatement> m_statement;
    QList<int> m_keep;
    QVariantList m_row;
    qint64 m_count = 0;
};

struct County
{
    qint64 id = 0;
    QString stateId;
    QString name;
};

// The order by ID matters: counties are picked by their position in this list, so a changing order
// would give different rows for the same seed. An empty result throws, because pick() needs at
// least one element.
QList<County> readCounties(SqliteDatabase& common)
{
    RecordSet rs = common.query(QStringLiteral("SELECT [County ID], [State ID], [County] FROM [List of Counties] "
                                               "WHERE [County ID] BETWEEN 1 AND 3999 ORDER BY [County ID]"));
    QList<County> counties;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        counties << County{rs.number(QStringLiteral("County ID")), rs.text(QStringLiteral("State ID")), rs.text(QStringLiteral("County"))};
    if (counties.isEmpty())
        throw std::runtime_error("The shared database has no counties to spread the data over");
    return counties;
}

const QStringList FirstNames{
    QStringLiteral("James"), QStringLiteral("John"), QStringLiteral("Robert"), QStringLiteral("Michael"), QStringLiteral("William"),
    QStringLiteral("David"), QStringLiteral("Richard"), QStringLiteral("Joseph"), QStringLiteral("Thomas"), QStringLiteral("Charles"),
    QStringLiteral("Gary"), QStringLiteral("Larry"), QStringLiteral("Dennis"), QStringLiteral("Jerry"), QStringLiteral("Ron"),
    QStringLiteral("Don"), QStringLiteral("Ken"), QStringLiteral("Bob"), QStringLiteral("Bill"), QStringLiteral("Jim"),
    QStringLiteral("Mary"), QStringLiteral("Patricia"), QStringLiteral("Linda"), QStringLiteral("Barbara"), QStringLiteral("Susan"),
    QStringLiteral("Karen"), QStringLiteral("Nancy"), QStringLiteral("Carol"), QStringLiteral("Judy"), QStringLiteral("Donna"),
    QStringLiteral("Ed"), QStringLiteral("Frank"), QStringLiteral("Hank"), QStringLiteral("Walt"), QStringLiteral("Stan"),
    QStringLiteral("Al"), QStringLiteral("Art"), QStringLiteral("Ray"), QStringLiteral("Vic"), QStringLiteral("Norm")};

// These serve as street names too. The names with an apostrophe or a space reach the tables as
// bound values, so they need no quoting in the SQL.
const QStringList LastNames{
    QStringLiteral("Smith"), QStringLiteral("Johnson"), QStringLiteral("Williams"), QStringLiteral("Brown"), QStringLiteral("Jones"),
    QStringLiteral("Miller"), QStringLiteral("Davis"), QStringLiteral("Wilson"), QStringLiteral("Anderson"), QStringLiteral("Taylor"),
    QStringLiteral("Thomas"), QStringLiteral("Moore"), QStringLiteral("Martin"), QStringLiteral("Jackson"), QStringLiteral("Thompson"),
    QStringLiteral("White"), QStringLiteral("Harris"), QStringLiteral("Clark"), QStringLiteral("Lewis"), QStringLiteral("Walker"),
    QStringLiteral("Hall"), QStringLiteral("Allen"), QStringLiteral("Young"), QStringLiteral("King"), QStringLiteral("Wright"),
    QStringLiteral("O'Brien"), QStringLiteral("O'Neil"), QStringLiteral("D'Angelo"), QStringLiteral("McDonald"), QStringLiteral("Van Dyke"),
    QStringLiteral("Schmidt"), QStringLiteral("Kowalski"), QStringLiteral("Nguyen"), QStringLiteral("Garcia"), QStringLiteral("Lopez")};

const QStringList Cities{
    QStringLiteral("Springfield"), QStringLiteral("Franklin"), QStringLiteral("Greenville"), QStringLiteral("Clinton"),
    QStringLiteral("Madison"), QStringLiteral("Georgetown"), QStringLiteral("Salem"), QStringLiteral("Fairview"),
    QStringLiteral("Riverside"), QStringLiteral("Oak Grove"), QStringLiteral("Coeur d'Alene"), QStringLiteral("St. Charles")};

const QStringList DxCountries{QStringLiteral("Canada"), QStringLiteral("Germany"), QStringLiteral("Japan"), QStringLiteral("England"),
                              QStringLiteral("Australia"), QStringLiteral("Mexico")};

// A call that is not yet taken, in the formats county hunters hold, most often 2x3.
QString newCall(Random& random, QSet<QString>& taken)
{
    // The weights add up to 100, so they read as percentages of the five formats in the switch
    // below. The list is static, so the totals are worked out once.
    static const QList<double> formatWeights = cumulate({10, 25, 5, 15, 45});
    // A clash starts over with a new digit, format and letters. The 2x3 format alone has 3 * 26 *
    // 10 * 17,576 = 13,709,280 calls, so with some 30,000 stations a repeat is rare and the loop
    // ends soon.
    for (;;) {
        QString call;
        const QChar digit = QChar(u'0' + int(random.below(10)));
        switch (weighted(random, formatWeights)) {
        case 0: // 1x2
            call = QString(random.pick(QList<QChar>{u'K', u'W', u'N'})) + digit + random.letter() + random.letter();
            break;
        case 1: // 1x3
            call = QString(random.pick(QList<QChar>{u'K', u'W', u'N'})) + digit + random.letter() + random.letter() + random.letter();
            break;
        case 2: // 2x1
            call = QString(random.pick(QList<QChar>{u'K', u'W', u'N', u'A'})) + random.letter() + digit + random.letter();
            break;
        case 3: // 2x2
            call = QString(random.pick(QList<QChar>{u'K', u'W', u'N', u'A'})) + random.letter() + digit + random.letter() + random.letter();
            break;
        default: // 2x3
            call = QString(random.pick(QList<QChar>{u'K', u'W', u'N'})) + random.letter() + digit + random.letter() + random.letter()
                + random.letter();
            break;
        }
        if (!taken.contains(call)) {
            taken.insert(call);
            return call;
        }
    }
}

// Year, month, day with leading zeros, as in 2005-01-01, so that the stored texts sort and compare
// in date order.
QString isoDate(const QDate& date)
{
    return date.toString(Qt::ISODate);
}

// The limits are in MHz and the frequency of a QSO is drawn between them. The name goes into the
// [Band] column as it stands, and the weight counts relative to the other bands.
struct Band
{
    const char* name;
    double low;
    double high;
    double weight;
};

// Bands by how often county hunters use them; every band of the band books appears.
const Band Bands[] = {
    {"160", 1.800, 2.000, 2}, {"80", 3.500, 4.000, 8},  {"60", 5.330, 5.405, 1},    {"40", 7.000, 7.300, 28},
    {"30", 10.100, 10.150, 5}, {"20", 14.000, 14.350, 30}, {"17", 18.068, 18.168, 8}, {"15", 21.000, 21.450, 6},
    {"12", 24.890, 24.990, 3}, {"10", 28.000, 29.700, 4}, {"6", 50.000, 54.000, 2},   {"2", 144.000, 148.000, 1},
    {"1.25", 222.000, 225.000, 0.5}, {"70CM", 420.000, 450.000, 0.5},
};

struct Mode
{
    const char* name;
    double weight;
};

// The weights add up to 100, so each is a percentage of the QSOs. The order fixes which mode an
// index from weighted() means.
const Mode Modes[] = {{"SSB", 55}, {"CW", 30}, {"PSK", 6}, {"FM", 3}, {"RTTY", 3}, {"MFSK", 1}, {"AM", 2}};

// PSK is the one mode that costs a draw here, so the mode of a QSO also decides which random
// numbers the following fields get. Modes without a sub mode return a null string.
QString subModeOf(const QString& mode, double frequency, Random& random)
{
    // Lower sideband below 10 MHz, upper from there on: 7.2 gives LSB and 14.2 gives USB.
    if (mode == QLatin1String("SSB"))
        return frequency < 10.0 ? QStringLiteral("LSB") : QStringLiteral("USB");
    if (mode == QLatin1String("PSK"))
        return random.chance(0.8) ? QStringLiteral("PSK31") : QStringLiteral("PSK63");
    if (mode == QLatin1String("MFSK"))
        return QStringLiteral("MFSK16");
    return QString();
}

struct Station
{
    qint64 callId = 0;
    QString call;
    // generateLog fills this from the stored [Big Rigs] table and uses it to decide which QSOs may
    // be flagged as big rig QSOs.
    bool bigRig = false;
};

} // namespace

DataGenerator::DataGenerator(DataGeneratorOptions options)
    : m_options(std::move(options))
{
}

// Replaces each character on its own, so the alias is as long as the call. Small letters count as
// capitals, and anything but a letter or digit, such as a slash, is kept.
QString DataGenerator::soundsLikeAlias(const QString& call)
{
    // Positions 0 to 25 serve the letters A to Z and 26 to 35 the digits 0 to 9: K looks up
    // position 10 and 0 looks up position 26. The text must keep its 36 characters for these
    // lookups to stay in range.
    static const QString table = QStringLiteral("AEEEESEAIAAONNOEURSEUEUSIEO1UE4ISNAI");
    QString alias;
    for (const QChar c : call) {
        const QChar upper = c.toUpper();
        if (upper >= u'A' && upper <= u'Z')
            alias += table.at(upper.unicode() - u'A');
        else if (c >= u'0' && c <= u'9')
            alias += table.at(26 + c.unicode() - u'0');
        else
            alias += c;
    }
    return alias;
}

// Writes the stations first, since the awards, the side tables and the teams refer to their Call
// IDs, and passes one Random through all steps in turn. Moving a step changes the data of those
// after it. The tables are committed one by one, but generateNewerMaster calls this within its own
// transaction, so Transaction has to cope with nesting.
qint64 DataGenerator::generateDirectory(SqliteDatabase& common)
{
    Random random(m_options.seed);
    const QList<County> counties = readCounties(common);
    // The last day of the period: from 2005-01-01, twenty years end on 2024-12-31.
    const QDate lastDate = m_options.firstDate.addYears(m_options.years).addDays(-1);
    const qint64 span = m_options.firstDate.daysTo(lastDate);
    // The + 1 lets the last day come up as well: the default period spans 7304 days from first to
    // last, so the offset is 0 to 7304.
    auto someDate = [&] { return m_options.firstDate.addDays(random.below(span + 1)); };

    // The user's call is reserved before the first draw, so that newCall cannot give it to another
    // station. The previous calls further down share this set.
    QSet<QString> taken{m_options.userCall};
    QList<Station> stations;
    qint64 rows = 0;

    {
        // Without a surrounding transaction SQLite would commit each INSERT by itself, which is
        // far slower for tens of thousands of rows.
        Transaction tx(common);
        TableWriter hunters(common, QStringLiteral("County Hunters"),
                            {QStringLiteral("Call ID"), QStringLiteral("Current Call"), QStringLiteral("First Name"),
                             QStringLiteral("Middle Initial"), QStringLiteral("Last Name"), QStringLiteral("Address"), QStringLiteral("City"),
                             QStringLiteral("State"), QStringLiteral("Zip"), QStringLiteral("Address DX"), QStringLiteral("Home County"),
                             QStringLiteral("Phone Number"), QStringLiteral("E Mail Address"), QStringLiteral("Private Phone"),
                             QStringLiteral("Private Email"), QStringLiteral("Date of Last Update"), QStringLiteral("Sounds Like Alias"),
                             QStringLiteral("ZELOR Prefix"), QStringLiteral("ZELOR Number"), QStringLiteral("ZELOR Expiration Date")});
        // Counts members only, so their numbers run 1, 2, 3 without gaps while the Call IDs skip
        // the stations that are not members.
        qint64 member = 0;
        for (int i = 1; i <= m_options.stationCount; ++i) {
            const QString call = i == 1 ? m_options.userCall : newCall(random, taken);
            // The first station is the user, who is never a DX station; the test on i comes first,
            // so no draw is spent on him.
            const bool dx = i > 1 && random.chance(0.02);
            const County& home = random.pick(counties);
            const bool isMember = random.chance(0.4);
            const QString first = random.pick(FirstNames);
            // The values must stand in the order of the column names above. A braced list is
            // evaluated from left to right, so the draws happen in that order too. The zip is
            // padded to five digits, 1001 becoming 01001. Membership ends between 400 days before
            // and 800 days after the last date, so some memberships have run out; other stations
            // get nulls.
            hunters.write({i, call, first, random.chance(0.3) ? QVariant(QString(random.letter())) : QVariant(QString()),
                           random.pick(LastNames), QStringLiteral("%1 %2 St").arg(random.between(1, 9999)).arg(random.pick(LastNames)),
                           random.pick(Cities), dx ? QStringLiteral("DX") : home.stateId,
                           dx ? QString() : QStringLiteral("%1").arg(random.between(1001, 99950), 5, 10, QLatin1Char('0')),
                           dx ? random.pick(DxCountries) : QString(), dx ? QStringLiteral("None") : home.name,
                           random.chance(0.8) ? QVariant(random.between(2012000000LL, 9899999999LL)) : QVariant(0),
                           random.chance(0.85) ? QString(call.toLower() + QStringLiteral("@example.net")) : QString(),
                           random.chance(0.1), random.chance(0.15), isoDate(someDate()), soundsLikeAlias(call),
                           isMember ? QVariant(QStringLiteral("Z")) : QVariant(), isMember ? QVariant(++member) : QVariant(),
                           isMember ? QVariant(isoDate(lastDate.addDays(random.between(-400, 800)))) : QVariant()});
            stations << Station{i, call, false};
        }
        rows += hunters.count();
        tx.commit();
    }

    {
        // Star awards 1001.. (a few stations hold dozens), the BINGO, CW, No Star and Ran All
        // USA series, and the single awards the award tests ask for.
        Transaction tx(common);
        TableWriter awards(common, QStringLiteral("Worked all Counties"),
                           {QStringLiteral("Call ID"), QStringLiteral("Award ID"), QStringLiteral("Award Date"), QStringLiteral("To Call"),
                            QStringLiteral("Counties"), QStringLiteral("Certificate Number")});
        // Certificate numbers run separately for each award ID. A missing key starts at 0, so the
        // first certificate is number 1. They rise in the order of writing, station by station,
        // and hence not by award date.
        QHash<int, int> certificates;
        auto award = [&](const Station& s, int awardId, const QDate& date) {
            awards.write({s.callId, awardId, isoDate(date), s.call, 3077, ++certificates[awardId]});
        };
        // Gives consecutive award IDs on rising dates, 60 to 500 days apart, and stops at the end
        // of the period, so a station may get fewer than count. A series starting on 2024-11-15
        // has its next date in 2025 and ends after one award under the default options.
        auto series = [&](const Station& s, int firstId, int count) {
            QDate date = someDate();
            for (int n = 0; n < count && date <= lastDate; ++n) {
                award(s, firstId + n, date);
                date = date.addDays(random.between(60, 500));
            }
        };
        for (const Station& s : stations) {
            if (random.chance(0.22)) {
                // Most star holders have few stars.
                const int stars = 1 + int(std::floor(-std::log(1.0 - random.unit()) * 4.0));
                // A draw of 0.5 gives 1 + floor(2.77) = 3 stars and one of 0.9 gives 1 +
                // floor(9.21) = 10. The cap keeps the rare extreme draw from running past award ID
                // 1060.
                series(s, 1001, std::min(stars, 60));
            }
            // Each of these tests draws separately, so one station can hold awards of several
            // kinds. This series covers IDs 71 to 79 at most, the next one 61 to 65.
            if (random.chance(0.05))
                series(s, 71, int(random.between(1, 9)));
            if (random.chance(0.04))
                series(s, 61, int(random.between(1, 5)));
            if (random.chance(0.05))
                award(s, 301, someDate());
            if (random.chance(0.02))
                award(s, 302, someDate());
            if (random.chance(0.02))
                series(s, 2001, int(random.between(1, 2)));
            if (random.chance(0.02))
                series(s, 401, int(random.between(1, 3)));
            if (random.chance(0.03))
                award(s, 42, someDate());
            if (random.chance(0.02))
                award(s, 50, someDate());
            if (random.chance(0.01))
                award(s, 53, someDate());
            if (random.chance(0.005))
                award(s, 54, someDate());
        }
        rows += awards.count();
        tx.commit();
    }

    // The award names are the shipped list, as sign-in copies it from the master: the series
    // books are named after them.
    InstallationBuilder().fillMasterAwardNames(common);
    // Counts what the table holds after the fill, so a row that stood there before is included.
    rows += common.scalar(QStringLiteral("SELECT COUNT(*) FROM [Award Names]")).toLongLong();

    // Writes one row for a random share of the stations. Despite the name a table may have several
    // columns: valuesOf returns the whole row in the order of the columns. It is called just for
    // the chosen stations, so its own draws happen only for them.
    auto oneColumnTable = [&](const QString& table, const QStringList& columns, double share, auto&& valuesOf) {
        Transaction tx(common);
        TableWriter writer(common, table, columns);
        for (Station& s : stations) {
            // Call ID 1 is the user, who gets no row in any of these tables; as he is tested
            // first, he costs no draw.
            if (s.callId != 1 && random.chance(share))
                writer.write(valuesOf(s));
        }
        rows += writer.count();
        tx.commit();
    };
    oneColumnTable(QStringLiteral("YLs"), {QStringLiteral("Call ID")}, 0.10, [](Station& s) { return QVariantList{s.callId}; });
    // About one big rig in five is marked inactive. The share of 0.03 makes roughly 900 rows out
    // of 30,000 stations.
    oneColumnTable(QStringLiteral("Big Rigs"), {QStringLiteral("Call ID"), QStringLiteral("Inactive")}, 0.03, [&](Station& s) {
        s.bigRig = true;
        return QVariantList{s.callId, random.chance(0.2)};
    });
    oneColumnTable(QStringLiteral("Silent Keys"), {QStringLiteral("Call ID"), QStringLiteral("Silent Key Date")}, 0.04, [&](Station& s) {
        // The date 2000-01-01 stands for an unknown date.
        return QVariantList{s.callId, random.chance(0.1) ? QStringLiteral("2000-01-01") : isoDate(someDate())};
    });
    // The old calls come from newCall with the same set, so an old call never equals a current
    // call or another old one.
    oneColumnTable(QStringLiteral("Calls - Previous"), {QStringLiteral("Call ID"), QStringLiteral("Old Call")}, 0.06,
                   [&](Station& s) { return QVariantList{s.callId, newCall(random, taken)}; });
    oneColumnTable(QStringLiteral("Additional Phones"),
                   {QStringLiteral("Call ID"), QStringLiteral("Phone Number"), QStringLiteral("Phone Type")}, 0.10, [&](Station& s) {
                       return QVariantList{s.callId, random.between(2012000000LL, 9899999999LL),
                                           random.chance(0.7) ? QStringLiteral("Cell") : QStringLiteral("Work")};
                   });

    {
        // Teams of two stations that log together. The user has none: his team mate's log
        // would have to exist as well.
        Transaction tx(common);
        TableWriter teams(common, QStringLiteral("Teams"),
                          {QStringLiteral("Call 1"), QStringLiteral("Call 2"), QStringLiteral("Team Member 1 ID"), QStringLiteral("Team Member 2 ID")});
        // One team for every hundred stations, so 300 for 30,000, and at least one for a small
        // directory if it has enough stations.
        const int teamCount = std::max(1, m_options.stationCount / 100);
        // Team 1 takes list positions 2 and 3, which are Call IDs 3 and 4, team 2 takes positions
        // 4 and 5, and so on, so no station is in two teams. The size test keeps the second
        // position inside the list; with fewer than four stations there is no team.
        for (int t = 1; t <= teamCount && stations.size() > 2 * t + 1; ++t) {
            const Station& a = stations.at(2 * t);
            const Station& b = stations.at(2 * t + 1);
            teams.write({a.call, b.call, a.callId, b.callId});
        }
        rows += teams.count();
        tx.commit();
    }
    return rows;
}

// Takes the stations from the shared database, not from memory, so the directory must be written
// first. The QSOs go in first, and the IDs of those to be flagged are gathered on the way and
// written to their own tables afterwards.
qint64 DataGenerator::generateLog(SqliteDatabase& log, SqliteDatabase& common)
{
    // Changes the seed so that the log does not replay the random sequence the directory was made
    // from, yet still depends on the same option.
    Random random(m_options.seed ^ 0x9e3779b97f4a7c15ULL);
    const QList<County> counties = readCounties(common);

    QList<Station> stations;
    {
        // Leaves out Call ID 1, as the user does not work himself. The fixed order keeps the picks
        // by position repeatable. A station counts as a big rig if it has a row in [Big Rigs],
        // inactive or not.
        RecordSet rs = common.query(QStringLiteral("SELECT ch.[Call ID] AS id, ch.[Current Call] AS call, "
                                                   "EXISTS (SELECT 1 FROM [Big Rigs] b WHERE b.[Call ID] = ch.[Call ID]) AS rig "
                                                   "FROM [County Hunters] ch WHERE ch.[Call ID] > 1 ORDER BY ch.[Call ID]"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            stations << Station{rs.number(QStringLiteral("id")), rs.text(QStringLiteral("call")), rs.number(QStringLiteral("rig")) != 0};
    }
    if (stations.isEmpty())
        throw std::runtime_error("The directory is empty: generate it before the log");

    // A few hundred mobiles run most counties; the busiest are worked thousands of times.
    QList<int> mobiles;
    // Each station has an 8 percent chance, which makes about 2,400 mobiles from the default
    // directory.
    for (int i = 0; i < stations.size(); ++i) {
        if (random.chance(0.08))
            mobiles << i;
    }
    // A very small directory may yield no mobile at all. The first station then stands in, because
    // weighted() cannot work on an empty list.
    if (mobiles.isEmpty())
        mobiles << 0;
    QList<double> mobileWeights;
    // The weight falls with the rank: 1 for the first mobile, about 0.57 for the second and 0.16
    // for the tenth. Ranks follow the list, so mobiles with low Call IDs are the busiest.
    for (int rank = 1; rank <= mobiles.size(); ++rank)
        mobileWeights << 1.0 / std::pow(double(rank), 0.8);
    const QList<double> mobileCumulative = cumulate(mobileWeights);

    QList<double> bandWeights;
    for (const Band& b : Bands)
        bandWeights << b.weight;
    // The totals begin 2, 10, 11, 39, 44, 74 and end at 99. A value of 50 falls to index 5, the 20
    // metre band, which so gets 30 of 99 QSOs on average.
    const QList<double> bandCumulative = cumulate(bandWeights);
    QList<double> modeWeights;
    for (const Mode& m : Modes)
        modeWeights << m.weight;
    const QList<double> modeCumulative = cumulate(modeWeights);

    // Every county turns up early; after that the counties fall at random.
    QList<qint64> firstPass;
    for (const County& c : counties)
        firstPass << c.id;
    // A Fisher-Yates shuffle from the end: position i swaps with one from 0 to i. It is written
    // out because the standard does not fix how std::shuffle uses the generator, so its order
    // could differ between libraries.
    for (qsizetype i = firstPass.size() - 1; i > 0; --i)
        std::swap(firstPass[i], firstPass[random.below(i + 1)]);

    // One county for all QSOs the user makes from home. It is drawn here and does not come from
    // his directory row.
    const qint64 homeCounty = random.pick(counties).id;
    const QDate lastDate = m_options.firstDate.addYears(m_options.years).addDays(-1);
    // Both end days count, 7305 by default. QSO index i falls on day i * days / n, rounded down:
    // index 0 is the first day, index 199,999 gives 7304.96 and so day 7304, the last one. That
    // makes about 27 QSOs a day.
    const double days = double(m_options.firstDate.daysTo(lastDate) + 1);
    const int n = m_options.qsoCount;

    QList<qint64> qrp;
    QList<qint64> bigRig;
    qint64 rows = 0;
    {
        Transaction tx(log);
        TableWriter qsos(log, QStringLiteral("QSO - Master"),
                         {QStringLiteral("QSO ID"), QStringLiteral("Call"), QStringLiteral("Call ID"), QStringLiteral("County ID"),
                          QStringLiteral("County ID - Mine"), QStringLiteral("Date"), QStringLiteral("Time"), QStringLiteral("Frequency"),
                          QStringLiteral("Mode"), QStringLiteral("Sub Mode"), QStringLiteral("Band"), QStringLiteral("RST - His"),
                          QStringLiteral("RST - Mine"), QStringLiteral("Operation - His"), QStringLiteral("Operation - Mine")});
        for (int i = 0; i < n; ++i) {
            const qint64 qsoId = i + 1;
            // QSO IDs follow the dates, as in a log kept day by day.
            const QDate date = m_options.firstDate.addDays(qint64(double(i) * days / double(n)));
            // Drawn without regard to the QSO before, so within one day the times do not rise with
            // the QSO IDs.
            const QTime time(int(random.below(24)), int(random.below(60)));
            // 85 percent of the QSOs go to a mobile by its rank. The rest go to any station with
            // equal chance, which may be a mobile too.
            const Station& s = random.chance(0.85) ? stations.at(mobiles.at(weighted(random, mobileCumulative))) : random.pick(stations);
            // Walks through the shuffled list once before it picks at random. All counties are
            // covered only if qsoCount is at least the number of counties.
            const qint64 county = i < firstPass.size() ? firstPass.at(i) : random.pick(counties).id;
            const Band& band = Bands[weighted(random, bandCumulative)];
            const QString mode = QLatin1String(Modes[weighted(random, modeCumulative)].name);
            // Rounded to four decimals of a MHz, so 14.12346 is stored as 14.1235.
            const double frequency = std::round((band.low + random.unit() * (band.high - band.low)) * 10000.0) / 10000.0;
            const bool cw = mode == QLatin1String("CW") || mode == QLatin1String("RTTY") || mode == QLatin1String("PSK")
                || mode == QLatin1String("MFSK");
            // The digital modes and CW get three-figure reports, the voice modes two-figure ones.
            // Nine in ten are the better report, and the same value is used for both directions.
            const int report = cw ? (random.chance(0.9) ? 599 : 579) : (random.chance(0.9) ? 59 : 57);
            const bool iAmMobile = random.chance(0.1);
            // The second draw is made only if the first fails, so F gets 60 percent of the
            // remaining 15, which is 9 percent, and P gets 6.
            const QString opHis = random.chance(0.85) ? QStringLiteral("M") : random.chance(0.6) ? QStringLiteral("F") : QStringLiteral("P");
            // One call in ten is logged with /M while the Call ID stays that of the station, so
            // the text in [Call] need not match the directory. When the user is mobile his own
            // county is drawn afresh for each QSO.
            qsos.write({qsoId, random.chance(0.1) ? QString(s.call + QStringLiteral("/M")) : s.call, s.callId, county,
                        iAmMobile ? random.pick(counties).id : homeCounty, isoDate(date), time.toString(QStringLiteral("HH:mm:ss")),
                        frequency, mode, subModeOf(mode, frequency, random), QLatin1String(band.name), report, report, opHis,
                        iAmMobile ? QStringLiteral("M") : QStringLiteral("F")});
            if (random.chance(0.015))
                qrp << qsoId;
            // The draw is made only for big rig stations, so the [Big Rigs] rows in the shared
            // database influence the random numbers of later QSOs.
            if (s.bigRig && random.chance(0.6))
                bigRig << qsoId;
        }
        rows += qsos.count();
        tx.commit();
    }
    // Writes a table of bare QSO IDs. It runs after the QSO rows are committed, so the IDs it
    // writes already exist in the log. An empty list adds no rows.
    auto flags = [&](const QString& table, const QList<qint64>& ids) {
        Transaction tx(log);
        TableWriter writer(log, table, {QStringLiteral("QSO ID")});
        for (qint64 id : ids)
            writer.write({id});
        rows += writer.count();
        tx.commit();
    };
    flags(QStringLiteral("QSO - QRP"), qrp);
    flags(QStringLiteral("QSO - Big Rig"), bigRig);
    return rows;
}

// The order is fixed: the builder makes the shared database and the template log, the log is
// copied from the template, and the directory has to be filled before generateLog reads the
// stations from it.
GeneratedData DataGenerator::generate(const QString& folder)
{
    GeneratedData result;
    result.folder = QDir(folder).absolutePath();
    const QString error = InstallationBuilder().build(result.folder);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());

    const QDir dir(result.folder);
    const QString templateLog = dir.filePath(QLatin1String(InstallationBuilder::TemplateLogFileName));
    result.logPath = dir.filePath(QStringLiteral("County Hunter - %1.mdb").arg(m_options.userCall));
    // QFile::copy does not overwrite, so it would fail here as well; the separate test gives a
    // message that names the cause.
    if (QFileInfo::exists(result.logPath))
        throw std::runtime_error(QStringLiteral("The log '%1' exists already").arg(result.logPath).toStdString());
    if (!QFile::copy(templateLog, result.logPath))
        throw std::runtime_error(QStringLiteral("Cannot copy the template log to '%1'").arg(result.logPath).toStdString());
    // The copy takes over the permissions of the template, so a read-only template would otherwise
    // give a log that cannot be filled.
    QFile::setPermissions(result.logPath, QFileDevice::ReadOwner | QFileDevice::WriteOwner);

    SqliteDatabase common(dir.filePath(QLatin1String(Session::CommonFileName)));
    QElapsedTimer timer;
    timer.start();
    result.directoryRows = generateDirectory(common);
    result.directorySeconds = timer.nsecsElapsed() / 1e9;
    // Counted in the table after the time is taken, so the query is not part of directorySeconds.
    result.stations = common.scalar(QStringLiteral("SELECT COUNT(*) FROM [County Hunters] WHERE [Call ID] > 0")).toLongLong();

    SqliteDatabase log(result.logPath);
    // Restarted after the log is opened, so that logSeconds covers generateLog alone.
    timer.restart();
    result.logRows = generateLog(log, common);
    result.logSeconds = timer.nsecsElapsed() / 1e9;
    result.qsos = log.scalar(QStringLiteral("SELECT COUNT(*) FROM [QSO - Master]")).toLongLong();
    return result;
}

// The same options and county list give the same stations under the same Call IDs, and the
// statements after that turn them into a later state. Their order matters: later updates replace
// earlier dates, and the deletion list must be filled before the rows go.
void DataGenerator::generateNewerMaster(SqliteDatabase& master)
{
    Transaction tx(master);
    generateDirectory(master);
    master.exec(QStringLiteral("UPDATE [Versions - ZELOR Vurida] SET [Version] = '2025-06-01' WHERE [Item] = 'ZELOR Vurida - Master'"));
    // Touches Call IDs 3, 13, 23 and so on, one station in ten.
    master.exec(QStringLiteral("UPDATE [County Hunters] SET [Date of Last Update] = '2025-05-01', [City] = 'Moved' WHERE [Call ID] % 10 = 3"));
    // Touches Call IDs 5, 102, 199 and so on. A station in both groups, such as 393, is moved and
    // renamed and keeps the later date, 2025-05-02.
    master.exec(QStringLiteral("UPDATE [County Hunters] SET [Current Call] = [Current Call] || 'X', [Date of Last Update] = '2025-05-02' "
                               "WHERE [Call ID] % 97 = 5"));
    // Must run before the DELETE, as it reads the rows that are about to go. Call ID 7 is listed
    // with 8 as its new ID, 218 with 219.
    master.exec(QStringLiteral("INSERT INTO [Call IDs - To Be Deleted] ([Call ID], [Call], [New Call ID]) "
                               "SELECT [Call ID], [Current Call], [Call ID] + 1 FROM [County Hunters] WHERE [Call ID] % 211 = 7"));
    // Removes the stations just listed and also 9, 410, 811 and so on. The latter vanish without
    // an entry in the deletion list unless they belong to both groups.
    master.exec(QStringLiteral("DELETE FROM [County Hunters] WHERE [Call ID] % 211 = 7 OR [Call ID] % 401 = 9"));
    // Adds 60001 with the call N1NEW, 60051 with N51NEW and so on, based on the stations left
    // after the DELETE. The offset keeps the new IDs clear of the existing ones as long as
    // stationCount is at most 60,000.
    master.exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [Date of Last Update]) "
                               "SELECT 60000 + [Call ID], 'N' || [Call ID] || 'NEW', 'New', '2025-05-03' FROM [County Hunters] WHERE [Call ID] % 50 = 1"));
    tx.commit();
}
