// The rebuilds of the single-slot books whose entries follow from the log alone: the band books,
// Big Rig, Mobile To Mobile, YL, USA - QRP, USA - Digital and the Call Combo books. Each offers
// the log in date order to the same tests posting makes, so a rebuilt book is the book that
// posting the whole log again would give: counties 1 to 4000, the book's filter, self credit
// with the negated QSO ID.
#include "books/BookRebuild.h"
#include "books/colGenericBook.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"
#include "platform/SqliteDatabase.h"

namespace {

const QString HisMobile = QStringLiteral("upper(trim(q.[Operation - His])) = 'M'");

bool same(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

void BookRebuild::replayCounties(const Selection& selection, bool selfCredit, const std::function<bool(const LoggedQso&)>& accepts)
{
    replay(selection, [&](const LoggedQso& qso, colGenericBook& book) {
        if (accepts && !accepts(qso))
            return;
        claim(book, qso.his, qso.qsoId);
        if (selfCredit && mobileLate(qso))
            claim(book, qso.mine, -qso.qsoId);
    });
}

void BookRebuild::RecreateBandBook()
{
    GenericBookClearAll();
    Selection selection;
    // Any band holding "70" is the 70 cm band, as the QSO record reports it.
    if (same(m_book->band, QStringLiteral("70 CM"))) {
        selection.conditions << QStringLiteral("instr(q.[Band], '70') > 0");
    } else {
        selection.conditions << QStringLiteral("trim(q.[Band]) = ? COLLATE NOCASE");
        selection.values << m_book->band;
    }
    replayCounties(selection, true);
}

void BookRebuild::RecreateBigRig()
{
    GenericBookClearAll();
    // A QSO keeps its big-rig mark only while its station is a big rig of the directory.
    db().exec(QStringLiteral("DELETE FROM [QSO - Big Rig] WHERE [QSO ID] IN (SELECT b.[QSO ID] FROM [QSO - Big Rig] AS b "
                             "INNER JOIN [QSO - Master] AS q ON q.[QSO ID] = b.[QSO ID] "
                             "WHERE NOT EXISTS (SELECT 1 FROM [Big Rigs] AS r WHERE r.[Call ID] = q.[Call ID]))"));
    db().exec(QStringLiteral("DELETE FROM [Big Rigs] WHERE [Call ID] = -1"));
    Selection selection;
    selection.conditions << QStringLiteral("EXISTS (SELECT 1 FROM [QSO - Big Rig] AS b WHERE b.[QSO ID] = q.[QSO ID])");
    replayCounties(selection, false);
}

void BookRebuild::RecreateCallCombo()
{
    GenericBookClearAll();
    const QString combo = m_book->detail;
    const clsCountyHunter& own = CountyHunterDirectory::of(m_session).own();
    QString ownCombo = own.ComboType();
    if (ownCombo.isEmpty())
        ownCombo = clsCountyHunter::ComboTypeOf(own.CurrentCall());
    const bool selfCredit = same(ownCombo, combo);

    // "1x2" is four characters, "2x3" six: only calls of the combo's length can have its shape.
    const int length = combo.left(1).toInt() + combo.right(1).toInt() + 1;
    Selection selection;
    selection.conditions << QStringLiteral("length(replace(q.[Call], '*', '')) = ?");
    selection.values << length;
    replayCounties(selection, selfCredit, [&](const LoggedQso& qso) { return same(clsCountyHunter::ComboTypeOf(qso.call), combo); });
}

void BookRebuild::RecreateDigital()
{
    GenericBookClearAll();
    Selection selection;
    selection.conditions << QStringLiteral("EXISTS (SELECT 1 FROM [Modes] AS m WHERE m.[Mode] = q.[Mode] COLLATE NOCASE AND m.[Type] = 'Data' COLLATE NOCASE)");
    replayCounties(selection, true);
}

void BookRebuild::RecreateMobileToMobile()
{
    GenericBookClearAll();
    Selection selection;
    selection.conditions << QStringLiteral("upper(trim(q.[Operation - Mine])) = 'M'") << HisMobile;
    replayCounties(selection, false);
}

void BookRebuild::RecreateQRP()
{
    GenericBookClearAll();
    Selection selection;
    selection.conditions << QStringLiteral("EXISTS (SELECT 1 FROM [QSO - QRP] AS p WHERE p.[QSO ID] = q.[QSO ID])");
    replayCounties(selection, false);
}

void BookRebuild::RecreateYL()
{
    GenericBookClearAll();
    m_progress->setCountCaption(QStringLiteral(" His Counties:"));
    const bool selfCredit = CountyHunterDirectory::of(m_session).own().IsYl();
    Selection selection;
    selection.conditions << QStringLiteral("EXISTS (SELECT 1 FROM [YLs] AS y WHERE y.[Call ID] = q.[Call ID])") << HisMobile;
    replayCounties(selection, selfCredit);
}
