// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/SlotCreditRules.h"
#include "core/AwardIds.h"

#include <algorithm>

namespace SlotCreditRules {

namespace {

bool filled(const Cell& c)
{
    return c.value != 0;
}

// The row as a new county's: the first count slots hold the QSO.
int start(Row& row, int slotCount, int count, qint64 value, qint64 worked)
{
    // A count above the width is cut to it: 7 stars in a five-slot book fill 5.
    count = qMin(count, slotCount);
    if (count <= 0)
        return 0;
    row = Row(slotCount);
    // The credits must be contiguous from the first slot: postSlots inserts a new row by the
    // returned count alone, repeating the first slot's value.
    for (int k = 0; k < count; ++k)
        row[k] = {value, worked};
    return count;
}

} // namespace

int FiveStar(Row& row, int slotCount, qint64 worked, int stars, qint64 value)
{
    const bool self = value < 0;
    if (row.isEmpty())
        return start(row, slotCount, stars, value, worked);
    // One self credit a county.
    if (self && std::any_of(row.begin(), row.end(), [](const Cell& c) { return c.value < 0; }))
        return 0;
    // With 3 stars and a row of one earlier credit of this station, one of another and three empty
    // slots, n drops to 2 and slots 3 and 4 are written.
    int n = stars;
    int wrote = 0;
    for (Cell& c : row) {
        if (filled(c)) {
            // The worked station's own earlier credits count against its stars.
            if (c.value > 0 && c.callId == worked)
                --n;
            continue;
        }
        if (n <= 0)
            break;
        c = {value, worked};
        --n;
        ++wrote;
    }
    return wrote;
}

int StarXX(Row& row, int slotCount, qint64 worked, int stars, qint64 value)
{
    if (stars <= 0)
        return 0;
    if (row.isEmpty())
        return start(row, slotCount, stars, value, worked);
    // Slots fill from the left, so a filled last slot is taken as a full row.
    if (filled(row.last()))
        return 0;
    int n = stars;
    int wrote = 0;
    for (Cell& c : row) {
        if (filled(c)) {
            // Unlike in FiveStar, the sign is not tested: self credits from this station use up
            // stars too.
            if (c.callId == worked)
                --n;
            continue;
        }
        if (n < 1)
            break;
        c = {value, worked};
        --n;
        ++wrote;
    }
    return wrote;
}

int Cinco(Row& row, int slotCount, qint64 worked, int allowance, qint64 value)
{
    const bool self = value < 0;
    if (row.isEmpty())
        return start(row, slotCount, allowance, value, worked);
    int n = allowance;
    // Counted over the whole row before any writing, so a credit to the right of a gap still
    // lowers n.
    for (const Cell& c : row) {
        if (self ? c.value < 0 : (filled(c) && c.callId == worked))
            --n;
    }
    int wrote = 0;
    for (Cell& c : row) {
        if (n <= 0)
            break;
        if (filled(c))
            continue;
        c = {value, worked};
        --n;
        ++wrote;
    }
    return wrote;
}

int CincoAllowance(int highestBingoAward)
{
    if (highestBingoAward < AwardIds::Bingo)
        return 0;
    // Bingo itself gives 1, Bingo + 4 gives 5, and higher IDs stay at 5.
    return qBound(0, highestBingoAward - (AwardIds::Bingo - 1), 5);
}

} // namespace SlotCreditRules
