// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/NeedKinds.h"

#include <QString>
#include <QStringList>

class RecordSet;
class SqliteStatement;

// The statements that list a book's needs and the texts of what each county still lacks. Every
// statement gives [County ID], [County], [State ID] and [County Count] per needed county and
// keeps County ID 0 (the placeholder) but leaves independent cities and DXCC entities out.
namespace NeedQueries {

// The needs of the book whose table is given (a catalogue table, checked on the way into the
// statement); with oneCounty it asks for one county, bound as its only parameter.
QString statement(const NeedKinds::Kind& kind, const QString& table, bool oneCounty = false);

// What a county still lacks, from one row of the statement.
struct Texts
{
    QString misc;  // " (40 15)", " (3 Stars)", " (1 Credit)"; empty for single-entry books
    QString modes; // 5 Mode: the credited modes, joined by ", "
    QString calls; // Star XX: the credited calls, joined by ", "
};
// One row of a needs statement, its columns by position: [County ID], [County], [State ID] and
// [County Count] first, then the slots under their label, then (5 Mode, Star XX) the credited
// QSOs' modes or calls.
class Row
{
public:
    virtual ~Row() = default;
    // Null, or a text that is blank once trimmed.
    virtual bool isEmpty(int column) const = 0;
    virtual QString trimmedText(int column) const = 0;
};
// The current row of a record set or of a statement being stepped.
class RecordSetRow : public Row
{
public:
    explicit RecordSetRow(const RecordSet& rows)
        : m_rows(rows)
    {
    }
    bool isEmpty(int column) const override;
    QString trimmedText(int column) const override;

private:
    const RecordSet& m_rows;
};
class StatementRow : public Row
{
public:
    explicit StatementRow(const SqliteStatement& statement)
        : m_statement(statement)
    {
    }
    bool isEmpty(int column) const override;
    QString trimmedText(int column) const override;

private:
    const SqliteStatement& m_statement;
};

// fiveBands: the call's five 5 Band bands in slot order ("20", "40" or "20 Meters").
Texts textsOf(const NeedKinds::Kind& kind, const Row& row, const QStringList& fiveBands);
Texts textsOf(const NeedKinds::Kind& kind, const RecordSet& row, const QStringList& fiveBands);

// textsOf for the rows of one load of a book: a 5 Band text, which only the slots that are
// empty decide, is made once for each set of them.
class LoadTexts
{
public:
    LoadTexts(const NeedKinds::Kind& kind, const QStringList& fiveBands);
    Texts of(const Row& row);

private:
    const NeedKinds::Kind& m_kind;
    const QStringList m_fiveBands;
    QString m_bands[32]; // by the empty slots, bit n - 1 for slot n; null until made
};

// The texts as the recheck after a posting words them: " (2 Mode(s))" and " (18 Star(s))" for
// 5 Mode and Star XX, " (BINGO - Cinco)" for a BINGO - Cinco county whose first slot is empty;
// the rest as textsOf.
Texts recheckTextsOf(const NeedKinds::Kind& kind, const RecordSet& row);
Texts recheckTextsOf(const NeedKinds::Kind& kind, const Row& row);

// " (1 Star)", " (3 Stars)": a count of what is missing with its noun.
QString missingText(int count, const QString& noun);

// The text of a 5 Band need once a QSO on the band is credited: the band leaves the brackets,
// and an empty pair "()" means nothing is missing.
QString withoutBand(const QString& text, const QString& band);

} // namespace NeedQueries
