// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/ClubScreenRules.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryScreenHelpers.h"
#include "platform/Clock.h"
#include "platform/SqliteDatabase.h"

namespace ClubScreenRules {

namespace {

// Looks up office holders and district directors in the log database, and turns an award
// application into padded lines of text. The look-ups that return a call go through callOf, so a
// null or blank value means that nobody is listed. DefaultApplication leaves some required fields
// empty, IsComplete tests for them, and ApplicationText writes what it is given without asking
// IsComplete. ToCallCharacter works on a single typed character and needs the box's text from
// before it.
const QString CrLf = QStringLiteral("\r\n");

std::optional<QString> callOf(const QVariant& value)
{
    const QString call = value.isNull() ? QString() : value.toString().trimmed();
    if (call.isEmpty())
        return std::nullopt;
    return call;
}

} // namespace

const QList<Office>& Offices()
{
    // The list is built once and lives until the program ends, so the pointers OfficeOf hands out
    // stay valid. The indexes have gaps (14 and 16), so an index is not a position in the list.
    static const QList<Office> offices = {
        {10, QStringLiteral("President"), QStringLiteral("President")},
        {11, QStringLiteral("Vice President"), QStringLiteral(" Vice President")},
        {12, QStringLiteral("Secretary"), QStringLiteral("Secretary")},
        {13, QStringLiteral("Treasurer"), QStringLiteral("Treasurer")},
        {15, QStringLiteral("Awards Secretary"), QStringLiteral("Awards Secretary")},
        {17, QStringLiteral("Pathlark Editor"), QStringLiteral("Pathlark Editor")},
    };
    return offices;
}

const Office* OfficeOf(int index)
{
    for (const Office& office : Offices())
        if (office.index == index)
            return &office;
    // An index without an office, such as 14, gives null; callers must test for it.
    return nullptr;
}

bool ShowsEveryViewButton(const QString& call)
{
    static const QStringList calls = {QStringLiteral("BRENVIK"), QStringLiteral("PIMBROOK"), QStringLiteral("UMBERVIK"), QStringLiteral("Vurida"),
                                      QStringLiteral("DUNMERE")};
    return calls.contains(call.trimmed(), Qt::CaseInsensitive);
}

std::optional<QString> OfficeHolderCall(Session& session, const QString& position)
{
    // Rows with a blank call are passed over in the query itself, so an empty row cannot hide a
    // filled one for the same position.
    return callOf(session.logDb().scalar(
        QStringLiteral("SELECT [Call] FROM [ZELOR Officers] WHERE [Position] = ? COLLATE NOCASE AND TRIM(COALESCE([Call], '')) <> '' LIMIT 1"),
        {position}));
}

std::optional<QString> DistrictDirectorCall(Session& session)
{
    // The query goes from the current call to its state, from there to the district, to the
    // director's Call ID and back to the same table for his current call. The joins are inner, so
    // a gap at any step gives no row and thus no director.
    return callOf(session.logDb().scalar(
        QStringLiteral("SELECT director.[Current Call] FROM [County Hunters] AS me "
                       "INNER JOIN [District Directors - States] AS s ON me.[State] = s.[State ID] COLLATE NOCASE "
                       "INNER JOIN [District Directors] AS d ON s.[District ID] = d.[District ID] "
                       "INNER JOIN [County Hunters] AS director ON d.[Call ID] = director.[Call ID] "
                       "WHERE me.[Current Call] = ? COLLATE NOCASE LIMIT 1"),
        {session.currentCall()}));
}

bool IsDistrictDirector(Session& session)
{
    const qint64 own = CountyHunterDirectory::of(session).own().CallID();
    // The query selects the very ID it searches for, so a value that is not null proves that the
    // row exists.
    return !session.logDb().scalar(QStringLiteral("SELECT [Call ID] FROM [District Directors] WHERE [Call ID] = ? LIMIT 1"), {own}).isNull();
}

QString VacantText(const QString& caption)
{
    // Trimming matters for the caption " Vice President", which carries a leading blank.
    return QStringLiteral("No ") + caption.trimmed() + QStringLiteral(" is listed.");
}

Application DefaultApplication(Session& session)
{
    // To Call, state, county, award and band are not set here, so a fresh application does not
    // pass IsComplete.
    Application a;
    a.awardNumber = QStringLiteral("1");
    a.numberOfAwards = QStringLiteral("1");
    // The date is taken after the change to UTC, so near midnight it can differ from the local
    // day.
    a.contactDate = ShortDateText(session.clock().nowUtc().toUTC().date(), session.commonValues().shortDateFormat);
    a.myOperation = QStringLiteral("F");
    a.hisOperation = QStringLiteral("M");
    a.mode = QStringLiteral("SSB");
    a.endorsement = QStringLiteral("Mixed Modes And Bands");
    a.awardType = QStringLiteral("LC-1 - Last In The State");
    return a;
}

bool IsComplete(const Application& a)
{
    // The note and the LC-2 engraving are left out of this list because they may be empty. A field
    // of blanks counts as empty.
    for (const QString* field : {&a.awardNumber, &a.toCall, &a.contactDate, &a.state, &a.county, &a.awardFor, &a.myOperation, &a.hisOperation,
                                 &a.band, &a.mode, &a.endorsement, &a.numberOfAwards, &a.awardType}) {
        if (field->trimmed().isEmpty())
            return false;
    }
    return true;
}

QString ApplicationText(Session& session, const Application& a)
{
    // The user's address and phone as stored: the secretary needs them also when the directory
    // shows them as private.
    const qint64 own = CountyHunterDirectory::of(session).own().CallID();
    const RecordSet me = session.logDb().query(QStringLiteral("SELECT [E Mail Address], [Phone Number] FROM [County Hunters] WHERE [Call ID] = ?"), {own});
    QString email, phone;
    if (me.recordCount() > 0) {
        email = me.row(0).at(0).toString().trimmed();
        const qint64 number = me.row(0).at(1).toLongLong();
        // Zero, and a stored value that is no number, both give an empty phone line.
        phone = number > 0 ? CountyHunters::PhoneText(QString::number(number)) : QString();
    }

    QString text;
    // Padding only lengthens a label, it does not cut one: a label as long as the width would
    // touch its value.
    auto line = [&text](const QString& label, const QString& value, int width = 27) { text += label.leftJustified(width) + value + CrLf; };
    const QString call = session.currentCall();
    line(QStringLiteral("From Call:"), call, 40);
    line(QStringLiteral("Paid by Call:"), call);
    line(QStringLiteral("Email Address:"), email);
    line(QStringLiteral("Phone Number:"), phone);
    line(QStringLiteral("Award Number:"), a.awardNumber);
    line(QStringLiteral("Number of Awards:"), a.numberOfAwards);
    line(QStringLiteral("Check Number:"), QStringLiteral("N/A"));
    line(QStringLiteral("Check Amount:"), QStringLiteral("N/A"));
    line(QStringLiteral("Award Toward:"), a.awardFor);
    // A band containing "70" goes out as it stands, one column further left; any other gets the
    // unit, so "20" becomes "20 M".
    if (a.band.contains(QStringLiteral("70")))
        line(QStringLiteral("Band:"), a.band, 26);
    else
        line(QStringLiteral("Band:"), a.band + QStringLiteral(" M"));
    line(QStringLiteral("Mode:"), a.mode);
    line(QStringLiteral("You Were:"), a.myOperation);
    line(QStringLiteral("He/She Was:"), a.hisOperation);
    line(QStringLiteral("To Call:"), a.toCall);
    line(QStringLiteral("State:"), a.state);
    line(QStringLiteral("County:"), a.county);
    line(QStringLiteral("Contact Date:"), a.contactDate);
    line(QStringLiteral("Endorsement:"), a.endorsement);
    // The form has no field for these two: they go to the secretary empty.
    line(QStringLiteral("Other Endorsement:"), QString());
    line(QStringLiteral("Last County Type:"), a.awardType);
    line(QStringLiteral("LC - 2 Plaque:"), QString());
    line(QStringLiteral("LC - 2 Engraving:"), a.lc2Engraving);
    line(QStringLiteral("Note To Awards Manager:"), a.note);
    return text;
}

QString ToCallCharacter(const QString& boxText, QChar typed)
{
    if (typed == QLatin1Char('+'))
        return {};
    QChar c = typed;
    if (c >= QLatin1Char('a') && c <= QLatin1Char('z'))
        c = c.toUpper();
    else if (c == QLatin1Char(',') || c == QLatin1Char(' '))
        c = QLatin1Char('/');
    // This test follows the replacement above, so a blank or comma typed first has already become
    // "/" and is dropped, while the same key later in the call puts in a slash.
    if (boxText.isEmpty() && !c.isLetterOrNumber())
        return {};
    return QString(c);
}

} // namespace ClubScreenRules
