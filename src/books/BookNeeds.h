// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QHash>
#include <QSet>
#include <QString>

// What the book engine asks of the needs engine, which sits above it and implements this.
class BookNeeds
{
public:
    // Book tables (by name in lower case) with the counties (County ID) whose rows were written.
    using ChangedCounties = QHash<QByteArray, QSet<qint64>>;

    virtual ~BookNeeds() = default;

    // The county is no longer needed in the book for the call; band is the band of the QSO
    // credited (the 5 Band book's need names the bands still wanted).
    virtual void RemoveBookNeed(const QString& book, const QString& call, qint64 countyId, const QString& band) = 0;
    // A QSO left the books: the needs are to be loaded again (the team mate's too, when asked).
    virtual void NeedsChanged(bool teamMateToo) = 0;
    // A QSO left the books of the current log, and only the rows of these counties were
    // written: the needs of those counties are to be made again.
    virtual void CountiesChanged(const ChangedCounties& /*changed*/, bool teamMateToo) { NeedsChanged(teamMateToo); }
};
