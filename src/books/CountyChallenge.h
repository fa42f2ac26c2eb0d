// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>

class Session;

// The County Challenge lists of the book summary, straight from the whole log (no book, filter
// or window): distinct counties (1 to 3999) per band, and per band and mode group. The bands are
// those of [Bands] but 70CM, 1.25, 2 and 60, lowest frequency last.
namespace CountyChallenge {

// One row of the top list. The 75 m band is counted with 80 m in the "80" row's Mixed only.
struct TopRow
{
    QString band; // "Totals:" on the totals row
    int cw = 0;
    int phone = 0;
    int digital = 0;
    int mixed = 0;
    int combo = 0; // cw + phone + digital: a county worked in two groups counts twice
    bool phoneShown = true; // 30 m has no phone: its cell stays empty, its count still adds up
};

struct TopList
{
    QList<TopRow> rows; // one per band label, 6 m first
    TopRow totals;
};

struct AwardRow
{
    QString band;
    int count = 0;
};

struct AwardList
{
    QList<AwardRow> rows; // one per band, 75 and 80 apart
    int total = 0;
};

// Both lists from one pass over the log.
struct Lists
{
    TopList topList;
    AwardList awardList;
};

Lists Load(Session& session);
TopList GetCountyChallengeTopList(Session& session);
AwardList GetCountyChallengeAwardList(Session& session);

// "<call> Top List <version> <YYYY-MM-DD>.csv" for today (the local date).
QString TopListFileName(Session& session);
// The file's lines (each without its line end): the heading, then Mixed, CW, Phone, Digital and
// Combo with their cells from 160 m to 6 m by band label and the total.
QStringList TopListLines(Session& session, const TopList& list);
// Writes the top list into the data folder, replacing a file of the same name, and tells the user
// where it went. A file that cannot be written is reported and any earlier file of that name is
// left as it was. True when written.
bool ExportTopList(Session& session, const TopList& list);

} // namespace CountyChallenge
