// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <QStringList>
#include <memory>

class SqliteStatement;

// The cells that every book-grid layout reads from a QSO: the select list of one QSO alias (and
// the county text of one county alias) and the row of 17 cells made from it.
namespace BookGridCells {

// Number of columns qsoSelect adds.
constexpr int QsoColumnCount = 14;

// "q.[QSO ID], q.[Call], q.[Date], ... , <countyText>" for the alias q; countyText is an
// expression (for example "m.[State ID] || ' ' || m.[County]") or "NULL".
QString qsoSelect(const QString& q, const QString& countyText);

struct Qso
{
    bool found = false; // the QSO is in the log
    QString call, date, time, frequency, band, mode, subMode, rstMine, rstHis, operMine, operHis, sortKey, county;
    QString isoDate;    // "YYYY-MM-DD"
    QDate day;          // the same; invalid for a date that is no day
    qint64 callId = 0;
};

// Reads the columns that qsoSelect put at base; the sort key only for a grid that sorts by it.
enum class SortKey { With, Without };
Qso readQso(const SqliteStatement& st, int base, const QString& shortDateFormat, SortKey sortKey = SortKey::With);

// Reads the columns that qsoSelect put as readQso does, for the many rows of one statement: each
// distinct stored value (a day, a time, a band, a call) is turned into its texts once and shared
// by the rows that hold it, instead of a text made, with its allocation, per row and column. The
// texts depend on the stored values and the date format alone, so a reader may serve statement
// after statement.
class QsoReader
{
public:
    explicit QsoReader(const QString& shortDateFormat);
    ~QsoReader();
    QsoReader(const QsoReader&) = delete;
    QsoReader& operator=(const QsoReader&) = delete;

    Qso read(const SqliteStatement& st, int base);

    QString shortDateFormat() const;
    // The distinct stored values it has turned into texts.
    qsizetype keptValues() const;

private:
    struct Pools;
    std::unique_ptr<Pools> m_pools;
};

// "PSK" for a mode holding "PSK", "MFSK" for one holding "MFSK", else the mode.
QString foldMode(const QString& mode);
// The call of a book entry: "(not in log)" when its QSO is gone, "*" before the call of self
// credit (a negative QSO ID).
QString entryCall(const Qso& q, qint64 bookQsoId);

// The 17 cells of a worked row.
QStringList workedRow(qint64 bookQsoId, qint64 countyId, const QString& countyText, const QString& credit, const QString& call,
                      const QString& myCounty, const Qso& q, const QString& mode);
// The cells of a needed row: empty QSO ID, County ID, county text and (for slot layouts) credit.
QStringList neededRow(qint64 countyId, const QString& countyText, const QString& credit = {});

// A slot holds an entry (neither Null nor 0).
bool filled(const SqliteStatement& st, int column);

} // namespace BookGridCells
