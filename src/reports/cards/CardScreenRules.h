// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/cards/clsMRC.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

class Session;
class clsSettings;

// What the card screen shows and decides, without its widgets: the rows of its card grid in each
// view and of its QSO grid, the free card numbers it offers, and the checks of the dates and
// margins typed on it. Cards change only through the card record.
namespace CardScreenRules {

// The QSO grid's columns: the shown ones, then the hidden sort keys and the QSO ID.
enum QsoColumn {
    QsoCall,
    QsoDate,
    QsoState,
    QsoCounty,
    QsoNumber,
    QsoSent,
    QsoReturned,
    QsoDateKey,
    QsoSentKey,
    QsoReturnedKey,
    QsoId,
    QsoColumnCount
};

// A card number as the grids show it: right-aligned in six characters; blank for none (0).
QString NumberText(qint64 number);

// The book view: one row per call of the book's QSOs (in the list's call order) with "Call",
// "Count" (its QSOs), "Sent" (those on a sent card) and "Running Count" (the counts so far),
// the calls with most QSOs first and calls of equal count by call.
QList<QStringList> BookRows(const QList<CardListRow>& qsos);

// The card-number view: a row per run of QSOs of one card and call ("MRC ID", "Call",
// "Counties" = the QSOs of the run, "Status" = "Not Sent", "Sent" or "Returned"), the highest
// card number first.
QList<QStringList> CardNumberRows(const QList<CardListRow>& qsos);

// The state view: a row per county of the state ("County", "MRC ID", "Status", and the County
// ID): a county on a card shows its number and "Sent" or "Confirmed" (blank for a card with
// neither date); a county worked on no card shows "Need MRC" and "Worked"; one not worked shows
// no number and "Not Worked".
QList<QStringList> StateRows(const QList<CardListRow>& counties);

// The eleven cells of a QSO's row in the QSO grid: call, date and the card's dates in the short
// date form, the card number (blank for none), the three dates as "yyyy/mm/dd" for sorting and
// the QSO ID. A date the card lacks leaves its two cells blank.
QStringList QsoRow(const CardListRow& qso, const QString& shortDateFormat);
QStringList QsoRow(const clsMRC& qso, const QString& shortDateFormat);

// The five lowest MRC numbers from 1 and the five lowest QSL numbers from 100001 that no card
// uses, each part in ascending order.
QList<qint64> FreeNumbers(const QSet<qint64>& used);
// The numbers the log's cards use (status rows and QSO rows alike).
QSet<qint64> UsedNumbers(Session& session);

// Removes the card status rows that no QSO of a card row holds, in one statement.
void DeleteOrphanMRCStatus(Session& session);

// Whether a card can take another QSO: no status row, not sent, or sent.
enum class CardSending { NoCard, NotSent, Sent };
CardSending SendingOf(Session& session, qint64 number);

// A typed card number: a whole number from 1 (an MRC number up to 100000, a QSL number above).
std::optional<qint64> CardNumberOf(const QString& text);
// "'x' is not a card number".
QString NotACardNumber(const QString& text);

// The dates "Change" saves from the edit frame's boxes (blank for none): a returned date without
// a sent date makes the sent date seven days earlier; a box that holds no date, or a returned
// date before the sent date, is refused with the message to show.
struct CardDates
{
    QDate sent = clsMRC::NoDate();
    QDate returned = clsMRC::NoDate();
    // Empty when the dates can be saved.
    QString refusal;
};
CardDates DatesToSave(Session& session, const QString& sentText, const QString& returnedText);

// The test print's margins, in inches, of one card size ("MRC3x5" or "MRC4x6"; another size
// counts as 4x6).
struct Margins
{
    float top = 0;
    float left = 0;
    float bottom = 0;
};
bool Is3x5(const QString& size);
Margins SavedMargins(const clsSettings& settings);
Margins DefaultMargins(const QString& size);
void StoreMargins(clsSettings& settings, const Margins& margins);
// A margin as its box shows it ("0.2", "8.5").
QString MarginText(float inches);
// The paper hint of the test print frame for the size.
QString PaperSizeComment(const QString& size);

// The three boxes read as margins, each a number from 0 to 11; the first box that is not gives
// the message that names it.
struct MarginCheck
{
    std::optional<Margins> margins;
    QString refusal;
};
MarginCheck ReadMargins(const QString& top, const QString& left, const QString& bottom);

} // namespace CardScreenRules
