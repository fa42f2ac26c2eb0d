// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <optional>

class NeedsEngine;
class NeedsGrid;
class Session;
class clsFilter;
class colFilters;
struct clsGridNeed;

// What an entry screen holds that the highlighting by call reads.
struct CallHighlightInput
{
    QString formName;            // "frmLogEntryFixed", "frmLogEntryMobile" or another
    std::optional<QDate> logDate; // the entry's date; none when it is no date
    QString band;
    QString mode;
    // The stations of the calls field as the directory resolved them: their directory keys and
    // the calls as they will be logged (the second pair empty for one station).
    QString key1, log1, key2, log2;
    qint64 myCountyId = 0;  // 0 while my county is not chosen
    qint64 hisCountyId = 0; // 0 while his county is not chosen
    QString hisOperation;
    // Given only when the big-rig box was just clicked: whether it became ticked.
    std::optional<bool> bigRig;
};

// Highlights the rows of a needs grid that the contact as entered would fill, one need type at a
// time: each operation first takes the highlight off every row of its type, then paints the rows
// that match. A painted row with the state's last need also gets "LC" in its state column.
class NeedsGridHighlight
{
public:
    NeedsGridHighlight(Session& session, NeedsEngine& engine);

    // Restores the rows of the need type to their normal look, with their state counts back.
    void UnHighLightRows(NeedsGrid& grid, const QString& needType);
    // "Band" rows: the band book of the band, and 5 Band rows still missing the band. An empty
    // band only takes the highlight off.
    void HighlightBand(NeedsGrid& grid, const QString& band);
    // "Mode" rows: the USA - CW book for CW from its start date on, 5 Mode where the county lacks
    // the mode (while 5 Mode is tracked), USA - Digital for any data mode.
    void HighlightMode(NeedsGrid& grid, const QString& mode, const std::optional<QDate>& logDate);
    // "Operation" rows while his operation is "M" and mine, when given, is "M" too.
    void HighlightByOperation(NeedsGrid& grid, const QString& hisOperation, const std::optional<QString>& myOperation);
    // "QRP" rows while the QRP status is "Yes".
    void HighlightQRP(NeedsGrid& grid, const QString& qrpStatus);
    // "Date" rows whose book filter takes the entry (below), once the log date reaches the start
    // of the grid's call's current Nth-time book; the team mate's grid only under team logging.
    void HighLightNthTime(NeedsGrid& grid, const QString& band, const QString& mode, const std::optional<QDate>& logDate);
    // Whether an Nth-time book's filter takes the entry: its mode is "All"; or its mode is the
    // entry's and its band "All"; or its band is the entry's.
    static bool NthTimeFilterAccepts(const clsFilter& filter, const QString& band, const QString& mode);
    // "Call" rows that the stations of the calls field would fill, book by book; clear only takes
    // the highlight off. A failing look-up ends the pass with what is painted so far.
    void HighlightByCall(NeedsGrid& grid, bool clear, const CallHighlightInput& input);

    // The stars the entered stations can still add in the county, from the last 5 Star or Star XX
    // rule: the "LC" mark of a star row waits for enough of them.
    int availableStars() const { return m_availableStars; }

private:
    void HighlightNeedRows(NeedsGrid& grid, int countyRow, int countyLineRow);
    void MarkLastCountyCell(NeedsGrid& grid, int row);
    void RestoreRow(NeedsGrid& grid, int row);
    const colFilters* filtersOf(const NeedsGrid& grid);
    bool filterAccepts(const NeedsGrid& grid, const QString& book, const QString& band, const QString& mode);
    bool fiveModeTracked();
    void callRules(NeedsGrid& grid, const clsGridNeed& record, const CallHighlightInput& input);
    bool ownerHolds5Stars(const NeedsGrid& grid, qint64 ownerId, const QDate& date);
    void usaPaPrefixRule(NeedsGrid& grid, const clsGridNeed& record, const CallHighlightInput& input);

    Session& m_session;
    NeedsEngine& m_engine;
    int m_availableStars = 0;
};
