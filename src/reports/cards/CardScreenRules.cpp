// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/cards/CardScreenRules.h"
#include "core/CommonLookups.h"
#include "core/FieldValidation.h"
#include "core/FormHelpers.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "platform/SqliteDatabase.h"
#include "qso/QsoCards.h"
#include "reports/cards/CardNumbers.h"

#include <algorithm>

namespace CardScreenRules {

namespace {

// An invalid QDate and the NoDate() marker both count as no date, so callers need a single test.
bool hasDate(const QDate& date)
{
    return date.isValid() && date != clsMRC::NoDate();
}

QString shortText(const QDate& date, const QString& format)
{
    return hasDate(date) ? ShortDateText(date, format) : QString();
}

// Year first with fixed widths makes text order equal date order: 2024/02/10 sorts before
// 2024/11/03, whatever short format the user has.
QString sortText(const QDate& date)
{
    return hasDate(date) ? date.toString(QStringLiteral("yyyy/MM/dd")) : QString();
}

bool sameCall(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// Padding to six places lets a plain text comparison follow the number, so 42 sorts before 100.
// Zero and below give an empty cell; a number of more than six digits is kept whole.
QString NumberText(qint64 number)
{
    return number > 0 ? QString::number(number).rightJustified(6, QLatin1Char(' ')) : QString();
}

// Gives one row per call: the call, its QSOs, those with a sent date, and a running total. QSOs of
// one call must be adjacent in the list, since each is compared only with the last call collected.
QList<QStringList> BookRows(const QList<CardListRow>& qsos)
{
    struct CallCount
    {
        QString call;
        int count = 0;
        int sent = 0;
    };
    QList<CallCount> calls;
    for (const CardListRow& qso : qsos) {
        if (calls.isEmpty() || !sameCall(calls.last().call, qso.call))
            calls.append({qso.call});
        ++calls.last().count;
        if (hasDate(qso.dateSent))
            ++calls.last().sent;
    }
    // Largest count first, equal counts by call. The totals are added up after this sort, so
    // counts of 5, 3 and 3 run 5, 8, 11.
    std::stable_sort(calls.begin(), calls.end(), [](const CallCount& x, const CallCount& y) {
        if (x.count != y.count)
            return x.count > y.count;
        return x.call.compare(y.call, Qt::CaseInsensitive) < 0;
    });
    QList<QStringList> rows;
    rows.reserve(calls.size());
    int running = 0;
    for (const CallCount& c : calls) {
        running += c.count;
        rows.append({c.call, FormHelpers::PadRight(QString::number(c.count), 4), FormHelpers::PadRight(QString::number(c.sent), 3),
                     FormHelpers::PadRight(QString::number(running), 5)});
    }
    return rows;
}

// Gives one row per run of QSOs with the same number and call, with the run's length in the third
// cell. QSOs without a card number add no row, but they do end a run.
QList<QStringList> CardNumberRows(const QList<CardListRow>& qsos)
{
    QList<QStringList> rows;
    const CardListRow* previous = nullptr;
    for (const CardListRow& qso : qsos) {
        const bool starts = !previous || previous->number != qso.number || !sameCall(previous->call, qso.call);
        previous = &qso;
        if (starts && qso.number > 0) {
            // The status comes from the first QSO of the run alone, and a returned date outranks a
            // sent one.
            QString status = hasDate(qso.dateSent) ? QStringLiteral("Sent") : QStringLiteral("Not Sent");
            if (hasDate(qso.dateReturned))
                status = QStringLiteral("Returned");
            rows.append({FormHelpers::PadRight(QString::number(qso.number), 6), qso.call, QStringLiteral("0"), status});
        }
        // A new row starts at 0 and its own first QSO is counted here, so three QSOs on one card
        // end at 3.
        if (qso.number > 0 && !rows.isEmpty())
            rows.last()[2] = QString::number(rows.last()[2].toInt() + 1);
    }
    // The last card of the input is listed first.
    std::reverse(rows.begin(), rows.end());
    return rows;
}

QList<QStringList> StateRows(const QList<CardListRow>& counties)
{
    QList<QStringList> rows;
    rows.reserve(counties.size());
    for (const CardListRow& county : counties) {
        QString number = NumberText(county.number);
        QString status;
        if (hasDate(county.dateSent))
            status = QStringLiteral("Sent");
        if (hasDate(county.dateReturned))
            status = QStringLiteral("Confirmed");
        // Without a card number the dates no longer matter: this overwrites the status set above,
        // and the QSO id alone tells worked from not worked.
        if (county.number == 0) {
            const bool worked = county.qsoId != 0;
            number = worked ? QStringLiteral("Need MRC") : QString();
            status = worked ? QStringLiteral("Worked") : QStringLiteral("Not Worked");
        }
        rows.append({county.county, number, status, QString::number(county.countyId)});
    }
    return rows;
}

// Dates are stored twice, once in the user's format for display and once as a year-first key for
// sorting.
QStringList QsoRow(const CardListRow& qso, const QString& shortDateFormat)
{
    QStringList cells(QsoColumnCount);
    cells[QsoCall] = qso.call;
    cells[QsoDate] = shortText(qso.logDate, shortDateFormat);
    cells[QsoState] = qso.state;
    cells[QsoCounty] = qso.county;
    cells[QsoNumber] = NumberText(qso.number);
    cells[QsoSent] = shortText(qso.dateSent, shortDateFormat);
    cells[QsoReturned] = shortText(qso.dateReturned, shortDateFormat);
    cells[QsoDateKey] = sortText(qso.logDate);
    cells[QsoSentKey] = sortText(qso.dateSent);
    cells[QsoReturnedKey] = sortText(qso.dateReturned);
    cells[QsoId] = QString::number(qso.qsoId);
    return cells;
}

// Goes through a CardListRow so that a single card and a listed one get their cells from the same
// code.
QStringList QsoRow(const clsMRC& qso, const QString& shortDateFormat)
{
    CardListRow row;
    row.qsoId = qso.QSOID();
    row.number = qso.Number();
    row.countyId = qso.CountyID();
    row.call = qso.LogCall();
    row.state = qso.State();
    row.county = qso.County();
    row.sentVia = qso.SentVia();
    row.logDate = qso.LogDate();
    row.dateSent = qso.DateSent();
    row.dateReturned = qso.DateReturned();
    return QsoRow(row, shortDateFormat);
}

// Offers the five lowest unused numbers of each range, MRC first. With 1 and 3 used, the list is
// 2, 4, 5, 6, 7 and then 100001 to 100005.
QList<qint64> FreeNumbers(const QSet<qint64>& used)
{
    QList<qint64> free;
    for (const qint64 first : {qint64(1), CardNumbers::FirstQSL}) {
        int found = 0;
        for (qint64 n = first; found < 5; ++n) {
            // Only the MRC range has an end, so it may yield fewer than five numbers, or none.
            if (first == 1 && n > CardNumbers::LastMRC)
                break;
            if (!used.contains(n)) {
                free.append(n);
                ++found;
            }
        }
    }
    return free;
}

// Status rows are included, so a number stays taken even when no QSO carries it.
QSet<qint64> UsedNumbers(Session& session)
{
    QSet<qint64> used;
    SqliteStatement st = session.logDb().prepare(
        QStringLiteral("SELECT [MRC ID] FROM [MRC - Data] WHERE [MRC ID] IS NOT NULL UNION SELECT [MRC ID] FROM [MRC - Status]"));
    while (st.step())
        used.insert(st.integer(0));
    return used;
}

void DeleteOrphanMRCStatus(Session& session)
{
    DeleteCardsWithoutQsos(session.logDb());
}

// No status row means no card, while a row whose sent date is null means a card not yet sent.
CardSending SendingOf(Session& session, qint64 number)
{
    SqliteStatement st = session.logDb().prepare(QStringLiteral("SELECT [MRC Sent Date] IS NOT NULL FROM [MRC - Status] WHERE [MRC ID] = ?"));
    st.bindAll({number});
    if (!st.step())
        return CardSending::NoCard;
    return st.integer(0) != 0 ? CardSending::Sent : CardSending::NotSent;
}

std::optional<qint64> CardNumberOf(const QString& text)
{
    const QString trimmed = text.trimmed();
    // Checking each character first refuses signs, so "+5" is no card number although toLongLong
    // would read it.
    for (const QChar c : trimmed)
        if (!c.isDigit())
            return std::nullopt;
    bool ok = false;
    const qint64 number = trimmed.toLongLong(&ok);
    // Empty text and numbers too large for 64 bits fail the conversion; 0 passes it and is refused
    // by the range.
    if (!ok || number < 1)
        return std::nullopt;
    return number;
}

QString NotACardNumber(const QString& text)
{
    return QStringLiteral("'%1' is not a card number").arg(text);
}

// Turns the two typed dates into the pair to store. A non-empty refusal tells the caller why the
// dates cannot be saved, so it must be checked before they are used.
CardDates DatesToSave(Session& session, const QString& sentText, const QString& returnedText)
{
    CardDates dates;
    const auto read = [&session, &dates](const QString& text, const QString& what) {
        QString t = text.trimmed();
        if (t.isEmpty())
            return clsMRC::NoDate();
        const std::optional<QDate> date = ValidatedDate(session, t);
        if (!date) {
            // Keeps the first refusal: with both dates bad, the message names the sent date, which
            // is read first.
            if (dates.refusal.isEmpty())
                dates.refusal = QStringLiteral("Invalid %1 Date: %2").arg(what, text);
            return clsMRC::NoDate();
        }
        return *date;
    };
    dates.sent = read(sentText, QStringLiteral("Sent"));
    dates.returned = read(returnedText, QStringLiteral("Returned"));
    // A refused date has become NoDate(), so going on would treat it as left blank and could fill
    // in a sent date.
    if (!dates.refusal.isEmpty())
        return dates;
    // A returned card must have been sent, so a blank sent date becomes a week earlier: returned
    // on 10 March gives sent on 3 March.
    if (hasDate(dates.returned) && !hasDate(dates.sent))
        dates.sent = dates.returned.addDays(-7);
    const QString format = session.commonValues().shortDateFormat;
    // The same day for both is accepted.
    if (hasDate(dates.returned) && dates.returned < dates.sent)
        dates.refusal = QStringLiteral("The MRC 'Retuned Date' : %1\r\n Is less than the MRC 'Sent Date' : %2")
                            .arg(ShortDateText(dates.returned, format), ShortDateText(dates.sent, format));
    return dates;
}

bool Is3x5(const QString& size)
{
    return size.trimmed().compare(QLatin1String("MRC3x5"), Qt::CaseInsensitive) == 0;
}

// Any size other than MRC3x5 uses the 4x6 margins. The values follow the order top, left, bottom,
// as in the other functions here that build Margins.
Margins SavedMargins(const clsSettings& s)
{
    if (Is3x5(s.PreferenceMRCSize()))
        return {s.PreferenceMRCTopMargin3x5(), s.PreferenceMRCLeftMargin3x5(), s.PreferenceMRCBottomMargin3x5()};
    return {s.PreferenceMRCTopMargin4x6(), s.PreferenceMRCLeftMargin4x6(), s.PreferenceMRCBottomMargin4x6()};
}

Margins DefaultMargins(const QString& size)
{
    if (Is3x5(size))
        return {clsSettings::DefaultMRCTopMargin3x5, clsSettings::DefaultMRCLeftMargin3x5, clsSettings::DefaultMRCBottomMargin3x5};
    return {clsSettings::DefaultMRCTopMargin4x6, clsSettings::DefaultMRCLeftMargin4x6, clsSettings::DefaultMRCBottomMargin4x6};
}

// The size saved in the settings picks the set to write, so a changed size must be stored before
// its margins.
void StoreMargins(clsSettings& s, const Margins& m)
{
    if (Is3x5(s.PreferenceMRCSize())) {
        s.setPreferenceMRCBottomMargin3x5(m.bottom);
        s.setPreferenceMRCLeftMargin3x5(m.left);
        s.setPreferenceMRCTopMargin3x5(m.top);
    } else {
        s.setPreferenceMRCBottomMargin4x6(m.bottom);
        s.setPreferenceMRCLeftMargin4x6(m.left);
        s.setPreferenceMRCTopMargin4x6(m.top);
    }
}

QString MarginText(float inches)
{
    // Six digits are what a single-precision value holds: 0.2 shows as "0.2".
    return QString::number(double(inches), 'g', 6);
}

QString PaperSizeComment(const QString& size)
{
    return QStringLiteral("Select 'Landscape'               And               Paper Size %1 Index card")
        .arg(Is3x5(size) ? QStringLiteral("3x5") : QStringLiteral("4x6"));
}

// Stops at the first bad box and returns a message without margins, so the caller gets either
// three values or none.
MarginCheck ReadMargins(const QString& top, const QString& left, const QString& bottom)
{
    const auto read = [](const QString& text) -> std::optional<float> {
        bool ok = false;
        const double value = text.trimmed().toDouble(&ok);
        if (!ok || value < 0 || value > 11)
            return std::nullopt;
        return float(value);
    };
    // The order here fixes which value lands in which field of Margins below.
    const std::pair<const char*, const QString*> boxes[] = {{"Top Margin", &top}, {"Left Margin", &left}, {"Bottom Margin", &bottom}};
    float values[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::optional<float> value = read(*boxes[i].second);
        if (!value)
            return {std::nullopt, QStringLiteral("%1: '%2' is not a margin in inches from 0 to 11.\r\nNothing was saved.")
                                      .arg(QLatin1String(boxes[i].first), boxes[i].second->trimmed())};
        values[i] = *value;
    }
    return {Margins{values[0], values[1], values[2]}, {}};
}

} // namespace CardScreenRules
