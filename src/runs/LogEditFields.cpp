// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/LogEditFields.h"

#include "core/FieldValidation.h"
#include "core/CommonLookups.h"
#include "qso/clsQSO.h"

namespace {

// Prepares QSO values for an edit frame and judges what the user made of them. ofQso turns a
// stored QSO into texts, CommonFields compares several such sets to decide which fields a joint
// edit may show, and Differs compares a snapshot with the current texts. Validate checks the texts
// and may rewrite the date and time, so it belongs before the values are used. The comparisons
// ignore case, so a change of case alone does not count as a difference. The methods are static
// and keep no state between calls.
bool same(const QString& a, const QString& b)
{
    return QString::compare(a, b, Qt::CaseInsensitive) == 0;
}

} // namespace

LogEditFields::Values LogEditFields::ofQso(const clsQSO& qso, const QString& qrp, const QString& bigRig, const QString& shortDateFormat)
{
    Values v;
    const QDate date = qso.LogDate();
    // An invalid date and 1 January 1900 both give an empty text, so the placeholder day is not
    // offered as a real date.
    v.date = (!date.isValid() || date == QDate(1900, 1, 1)) ? QString() : ShortDateText(date, shortDateFormat);
    v.call = qso.LogCall();
    v.callId = QString::number(qso.CallID());
    v.stateHis = qso.State();
    v.countyHis = qso.County();
    v.stateMine = qso.StateMine();
    v.countyMine = qso.CountyMine();
    v.time = qso.LogTime();
    v.rstHis = qso.RSTHis();
    v.rstMine = qso.RSTMine();
    v.frequency = qso.Frequency();
    v.band = qso.storedBand();
    v.mode = qso.Mode();
    v.subMode = qso.SubMode();
    v.operationHis = qso.OperationHis();
    v.operationMine = qso.OperationMine();
    // These two texts come from the caller as they are; they are not read from the QSO.
    v.qrp = qrp;
    v.bigRig = bigRig;
    return v;
}

// Fields start as shown and are switched off at the first QSO that disagrees; the "and" with the
// earlier result keeps them off. An empty list leaves the defaults, with everything shown.
LogEditFields::Shown LogEditFields::CommonFields(const QList<Values>& qsos)
{
    Shown s;
    if (qsos.isEmpty())
        return s;
    const Values& first = qsos.first();
    // Big Rig is tested on the first QSO as well, because the loop starts at the second and a
    // single QSO of "N/A" must hide the box too.
    s.bigRig = !same(first.bigRig, QStringLiteral("N/A"));
    for (const Values& q : qsos.mid(1)) {
        s.date = s.date && same(q.date, first.date);
        s.call = s.call && same(q.call, first.call);
        s.callId = s.callId && same(q.callId, first.callId);
        s.time = s.time && same(q.time, first.time);
        s.rstHis = s.rstHis && same(q.rstHis, first.rstHis);
        s.rstMine = s.rstMine && same(q.rstMine, first.rstMine);
        // One flag covers both texts, so two QSOs on the same band with different frequencies hide
        // the pair.
        s.frequencyAndBand = s.frequencyAndBand && same(q.frequency, first.frequency) && same(q.band, first.band);
        s.hisCounty = s.hisCounty && same(q.stateHis, first.stateHis) && same(q.countyHis, first.countyHis);
        s.myCounty = s.myCounty && same(q.stateMine, first.stateMine) && same(q.countyMine, first.countyMine);
        s.qrp = s.qrp && same(q.qrp, first.qrp);
        s.mode = s.mode && same(q.mode, first.mode);
        s.operationHis = s.operationHis && same(q.operationHis, first.operationHis);
        s.operationMine = s.operationMine && same(q.operationMine, first.operationMine);
        s.bigRig = s.bigRig && same(q.bigRig, first.bigRig) && !same(q.bigRig, QStringLiteral("N/A"));
    }
    return s;
}

bool LogEditFields::Differs(const Values& a, const Values& b)
{
    // Pointers to members let one loop compare the fields. A new field in Values goes unnoticed as
    // a change until it is added here.
    const QString Values::*fields[] = {&Values::date,     &Values::call,         &Values::stateHis,      &Values::countyHis,
                                       &Values::stateMine, &Values::countyMine,  &Values::time,          &Values::rstHis,
                                       &Values::rstMine,   &Values::band,        &Values::frequency,     &Values::mode,
                                       &Values::subMode,   &Values::bigRig,      &Values::operationHis,  &Values::operationMine,
                                       &Values::qrp};
    for (auto field : fields) {
        if (!same(a.*field, b.*field))
            return true;
    }
    return false;
}

// Collects the messages instead of stopping at the first failure, so an empty list means that the
// checks passed. The date and time are checked by their validators, the other listed fields just
// for not being blank.
QStringList LogEditFields::Validate(Values& v, const QDate& utcToday, const QString& shortDateFormat)
{
    QStringList messages;
    // The validator gets a copy because it may rewrite its argument. The copy is taken over on
    // success alone, so the message shows what the user typed.
    QString date = v.date;
    if (ValidateDate(date, utcToday, shortDateFormat))
        v.date = date;
    else
        messages << QStringLiteral("Invalid Date: ") + v.date;
    QString time = v.time;
    if (ValidateTime(time))
        v.time = time;
    else
        messages << QStringLiteral("Invalid Time: ") + v.time;
    // The table holds pointers into v, so it reads the caller's current texts and must not outlive
    // this call. Its order is the order of the messages.
    const struct {
        const QString* text;
        const char* prefix;
    } required[] = {{&v.stateHis, "Invalid His State: "}, {&v.countyHis, "Invalid His County: "},
                    {&v.stateMine, "Invalid My State: "},  {&v.countyMine, "Invalid My County : "},
                    {&v.rstHis, "Invalid His RST: "},      {&v.rstMine, "Invalid My RST: "},
                    {&v.frequency, "Invalid Frequency: "}, {&v.band, "Invalid Band: "},
                    {&v.mode, "Invalid Mode: "},           {&v.operationHis, "Invalid Oper. His: "},
                    {&v.operationMine, "Invalid Oper. Mine: "}};
    for (const auto& r : required) {
        if (r.text->trimmed().isEmpty())
            messages << QLatin1String(r.prefix) + *r.text;
    }
    return messages;
}

QDate LogEditFields::ParseDate(const QString& text, const QString& shortDateFormat)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    // Exactly two slashes are needed, so an empty text or one with dashes gives an invalid date.
    if (parts.size() != 3)
        return {};
    bool ok[3] = {};
    const int a = parts.at(0).toInt(&ok[0]);
    const int b = parts.at(1).toInt(&ok[1]);
    int year = parts.at(2).toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2])
        return {};
    // Two-digit years as the date check reads them.
    if (parts.at(2).size() <= 2)
        year += year < 30 ? 2000 : 1900;
    const bool dayFirst = shortDateFormat.startsWith(QLatin1Char('D'), Qt::CaseInsensitive);
    // The format's first letter decides the order: "05/01/24" is 5 January with a format that
    // starts with D, otherwise 1 May. QDate turns impossible days, such as 31 April, into an
    // invalid date.
    return QDate(year, dayFirst ? b : a, dayFirst ? a : b);
}
