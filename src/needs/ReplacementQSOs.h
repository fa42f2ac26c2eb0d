// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QSet>
#include <vector>
#include <QString>
#include <QStringList>

class QDate;
class Session;
class SqliteStatement;
namespace BookCatalogue {
struct Book;
struct ReplacementTraits;
}

// The county row of a book that the user clicked on the View/Edit Book screen.
struct ReplacementRequest
{
    QString bookName;   // the book list's entry, trimmed ("5 Star")
    QString stateId;    // "All" or a state ID
    QString countyText; // state ID, a blank and the county name
    qint64 countyId = 0;
    qint64 entryQsoId = 0; // the entry's QSO ID; 0 when the county has none
    QString creditCell;    // the row's slot, band or prefix cell
    bool rowHasEntry = false; // the row shows a call
};

// The user's contacts in a county that could stand in a book's entry there: each kind of book
// has its query and its test, mirroring the book's rule, and nothing already credited in the
// book (or in the neighbouring books of its award series) is offered.
class ReplacementQSOs
{
public:
    enum class Outcome {
        Listed,       // rows, possibly none (any message has been shown)
        NotAvailable, // the book has no replacement list: the screen says so
    };

    explicit ReplacementQSOs(Session& session);

    // The grid's header and column widths (twips) for the book; 13 columns.
    static QStringList Headers(const QString& bookName);
    static QList<int> Widths(const QString& bookName);

    // Runs the book's query and keeps the eligible contacts; tells the user when none is left.
    Outcome FillReplacementQSOs(const ReplacementRequest& request);

    // The rows of 13 cells (column 0 the QSO ID, or the two of a YL/OM pair joined by "/").
    const QList<QStringList>& Rows() const { return m_rows; }
    int CandidateCount() const { return int(m_rows.size()); }
    // The band of a band book's entry, as the query used it.
    QString EntryBand() const { return m_entryBand; }
    // The neighbouring series books whose entries are left out (tables; empty when none).
    QString SeriesBookBefore() const { return m_seriesBefore; }
    QString SeriesBookAfter() const { return m_seriesAfter; }

private:
    struct Candidate;
    void commonList(const QString& extraWhere, const QVariantList& extraValues, bool filtered, bool ownCounty = false);
    void workedList(const BookCatalogue::Book& book);
    void fiveStarList(bool cinco, const QDate* since);
    void bingoNaturalList();
    void ylomList();
    void OpenSeriesReplacementQSOs();
    bool IsReplacementEligible(const Candidate& c);
    // Adds the QSO IDs the columns of the table hold to ids, left sorted without repeats.
    void entriesOf(const QString& table, const QStringList& columns, std::vector<qint64>& ids);
    bool isEntry(qint64 qsoId);
    QString filterSql(QVariantList& values);
    void tell(const QString& text);
    QString noneMessageCounty() const;

    Session& m_session;
    ReplacementRequest m_request;
    QString m_kind;
    QList<QStringList> m_rows;
    QString m_entryBand;
    QString m_bandSuffix;
    QString m_seriesBefore;
    QString m_seriesAfter;
    QString m_windowStart;
    QString m_windowEnd;
    bool m_series = false;
    // QSO IDs that are entries already (loaded once per fill), sorted.
    std::vector<qint64> m_entries;
    std::vector<qint64> m_entriesA; // the USA-PA A book's, for calls holding an X
    // The book's own rule for a candidate (the combined USA-PA book's, not its unit's).
    const BookCatalogue::ReplacementTraits* m_eligibility = nullptr;
    bool m_entryTest = true;
    bool m_withoutStar = false; // the book takes only stations without a star on the QSO's day
};
