// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/KwikLogStateRecord.h"

#include "KwikLogFiles.h"

#include <gtest/gtest.h>

namespace {

using namespace KwikLogFiles;

struct DateCase {
    const char* name;
    int layout;
    QByteArray record;
    bool yearFix;
};

// The same eight bytes as a date of the newer layouts (yyyymmdd), of the oldest (mmddyyyy), and
// of the 2090s with and without the year fix; six of them as a band slot's date (yymmdd).
QList<DateCase> dateCases()
{
    QList<DateCase> cases;
    for (const bool fix : {false, true}) {
        QByteArray newer = newerRecord(584, "POLK");
        putMain(newer, "W2DEF", "20950612");
        put(newer, 40, 6, "K1ABC");
        put(newer, 46, 8, "19990203");
        cases.append({fix ? "newer, year fix" : "newer", 584, newer, fix});
    }
    QByteArray oldest = oldestRecord("POLK");
    putBandSlot(oldest, 15, "N3GHI", "209506", '2', 'S', 'Y');
    put(oldest, 120, 6, "K1ABC");
    put(oldest, 126, 8, "20950612");
    put(oldest, 134, 6, "W2DEF");
    put(oldest, 140, 8, "19990203");
    cases.append({"oldest", 328, oldest, false});
    cases.append({"oldest, year fix", 328, oldest, true});
    return cases;
}

QStringList datesOf(const QList<KwikLogRow>& rows)
{
    QStringList dates;
    for (const KwikLogRow& r : rows)
        dates << r.award.value_or(QStringLiteral("?")) + QStringLiteral(": ") + r.logDate.value_or(QStringLiteral("<none>"));
    return dates;
}

// The dates a state record gives are the same whatever records were read before it with the
// same context: a date read once is found again only where it would be read the same.
TEST(KwikLogStateRecordTest, ADateReadBeforeIsFoundAgainOnlyWhereItReadsTheSame)
{
    const QList<DateCase> cases = dateCases();
    KwikLogStateRecord::Context shared;
    shared.state = QStringLiteral("IA");
    shared.runYear = 2026;
    for (int pass = 0; pass < 2; ++pass) {
        for (const DateCase& c : cases) {
            SCOPED_TRACE(c.name);
            KwikLogStateRecord::Context fresh;
            fresh.state = shared.state;
            fresh.runYear = shared.runYear;
            fresh.yearFix = c.yearFix;
            shared.yearFix = c.yearFix;
            QList<KwikLogRow> alone, after;
            KwikLogStateRecord::rows(c.record, c.layout, fresh, alone);
            KwikLogStateRecord::rows(c.record, c.layout, shared, after);
            ASSERT_GE(alone.size(), 2);
            EXPECT_EQ(datesOf(after), datesOf(alone));
        }
    }
}

} // namespace
