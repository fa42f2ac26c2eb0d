// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QtGlobal>

// The slot rules of the multi-slot station books ("5 Star", "Star XX", "BINGO - Cinco"): which
// slots of a county's row one QSO fills. Posting applies them to the row read from the book,
// the rebuild to the rows it keeps while it walks the log in date order, so both give the same
// rows.
namespace SlotCreditRules {

// One slot: the QSO ID it holds (negated for self credit, 0 when empty) and the station of that
// QSO.
struct Cell
{
    qint64 value = 0;
    qint64 callId = 0;
};
// A county's row; empty while the book has no row for the county.
using Row = QList<Cell>;

// "5 Star": the worked station fills one slot per star it holds (stars), less the slots its
// earlier QSOs hold. A self credit (value < 0) fills my stars' worth once per county.
int FiveStar(Row& row, int slotCount, qint64 worked, int stars, qint64 value);

// "Star XX": a slot per star less the slots the worked station's QSOs hold; a full row takes
// nothing.
int StarXX(Row& row, int slotCount, qint64 worked, int stars, qint64 value);

// "BINGO - Cinco": a slot per BINGO credit (allowance) less those the worked station holds, or
// for self credit less my self credits.
int Cinco(Row& row, int slotCount, qint64 worked, int allowance, qint64 value);

// The credits of the BINGO awards held: one per award past BINGO itself, five at most.
int CincoAllowance(int highestBingoAward);

} // namespace SlotCreditRules
