// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/DirectoryScreenHelpers.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "core/WebAddresses.h"
#include "core/clsSettings.h"
#include "directory/CallResolution.h"
#include "directory/CallSignPages.h"
#include "directory/CountyHunterDirectory.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/SettingsStore.h"

#include <QUrl>

namespace CountyHunters {

namespace {

using Field = CountyHunterScreen::Field;

// Moves a station's data between the directory, the call look-up site and the entry screen, with
// the screen's own fields as the state the steps share. ShowCountyHunterData fills the fields from
// the directory, and LockPrivateFields judges the text it finds there, so it has to run after the
// filling. LookUpCallOnWeb leaves the parsed page text in txtQRZ, and ParseCallSignText splits
// whatever that field holds into the entry fields, whether it was fetched or pasted.
void lockIfPrivate(Session& session, CountyHunterScreen& screen, Field field)
{
    const clsSettings& settings = session.userSettings();
    const bool locked = screen.text(field) == QLatin1String("Private");
    // Both outcomes are written, so a field locked for one station is unlocked again when the next
    // one shows an open value.
    screen.setBackColour(field, locked ? settings.InputBoxLockedBackColor() : settings.InputBoxBackColor());
    screen.setTag(field, locked ? QStringLiteral("Locked") : QString());
}

// Undoes the waiting display on success and failure alike. A request that throws arrives here with
// the waiting state still on, so it is cleared here too.
void endWaiting(CountyHunterScreen& screen)
{
    screen.setWaitingForWeb(false);
    screen.setVisible(Field::fraDisplay, true);
    screen.setVisible(Field::lblCheckQRZ, false);
}

QString errorText(const HttpError& error)
{
    switch (error.number()) {
    case HttpError::HostNotFound:
    case HttpError::ConnectFailed:
        return QStringLiteral("Error: 5\r\nUnable to make Internet connection\r\nInternet Off Line???");
    default:
        return QStringLiteral("Error: ") + error.description();
    }
}

} // namespace

QString PhoneText(const QString& stored)
{
    // An empty text starts as false; otherwise it would pass the digit test and be formatted as
    // the number 0. One character that is no digit, as in "304-555-1212", returns the text
    // unchanged.
    bool digits = !stored.isEmpty();
    for (const QChar c : stored)
        digits = digits && c.isDigit();
    return digits ? clsCountyHunter::FormatPhone(stored.toLongLong()) : stored;
}

void ShowCountyHunterData(Session& session, CountyHunterScreen& screen)
{
    CountyHunterDirectory& state = CountyHunterDirectory::of(session);
    const clsCountyHunter& entry = state.directory().Item(screen.str1stKeyCall);
    const QString& shortDate = session.commonValues().shortDateFormat;
    // An invalid date becomes an empty text, which clears what the field showed for an earlier
    // station.
    auto dateText = [&](const QDate& d) { return d.isValid() ? ShortDateText(d, shortDate) : QString(); };

    screen.setText(Field::txtCallID, QString::number(entry.CallID()));
    screen.setText(Field::txtCall, entry.CurrentCall());
    screen.setText(Field::txtFirstName, entry.FirstName());
    screen.setText(Field::txtMiddleInitial, entry.MiddleInitial());
    screen.setText(Field::txtLastName, entry.LastName());
    screen.setText(Field::txtAddress, entry.Address());
    screen.setText(Field::txtCity, entry.City());
    screen.fillStates(entry.State());
    screen.setText(Field::txtZipCode, entry.ZipCode());
    const QString district = entry.District() + QStringLiteral(" District");
    screen.setText(Field::lblDistrict, district);
    // An empty district leaves just the nine characters of " District", and the label is hidden;
    // "Ohio District" has 13 and shows.
    screen.setVisible(Field::lblDistrict, district.size() > QStringLiteral(" District").size());
    screen.setText(Field::txtCountry, entry.AddressDX());
    screen.fillCounties(entry.State(), entry.HomeCounty());
    screen.setText(Field::txtPhoneNumber, PhoneText(entry.PhoneNumber()));

    clsCountyHunter& working = state.working();
    // The cell and work numbers are read back from the directory's shared working record, not from
    // the entry, so this call has to come before the two lines below.
    GetAdditionalPhones(session, working, entry.CallID());
    screen.setText(Field::txtPhoneNumberCell, PhoneText(working.PhoneNumberCell()));
    screen.setText(Field::txtPhoneNumberWork, PhoneText(working.PhoneNumberWork()));

    screen.setText(Field::txtZELORNumber, entry.ZELORNumber());
    screen.setText(Field::txtZELORExpirationDate, dateText(entry.ZELORExpirationDate()));
    screen.setText(Field::txtEmailAddress, entry.EmailAddress());
    screen.setChecked(Field::ckbBigRig, entry.IsBigRig());
    screen.setChecked(Field::ckbYL, entry.IsYl());
    screen.setText(Field::txtStars, entry.Stars());

    const QDate silentKey = entry.SilentKeyDateValue();
    const bool silent = silentKey.isValid();
    // The unknown date is itself a valid date, so such a station still shows the silent key field,
    // with a word in place of a day. Without a valid date the old text stays but is hidden.
    if (silent)
        screen.setText(Field::txtSKDate, silentKey == clsCountyHunter::UnknownSilentKeyDate() ? QStringLiteral("Unknown") : dateText(silentKey));
    screen.setVisible(Field::txtSKDate, silent);
    screen.setVisible(Field::lblSKDate, silent);
}

void LockPrivateFields(Session& session, CountyHunterScreen& screen)
{
    lockIfPrivate(session, screen, Field::txtEmailAddress);
    lockIfPrivate(session, screen, Field::txtPhoneNumber);
}

QString CallLookUpUrl(Session& session, const QString& call)
{
    SettingsStore& settings = session.settings();
    // The settings are read again before each look-up, so a server address changed in the store
    // meanwhile is the one used.
    settings.reread();
    const QString site = TidyWebAddress(settings.value(QString::fromLatin1(Session::AppName), CallLookUpSection, CallLookUpKey));
    if (site.isEmpty())
        return {};
    QString bare = call;
    // Blanks inside the call go here, other white space at its ends goes in trimmed(), and the
    // encoding keeps a slash from splitting the query: "K8ABC /M" becomes "K8ABC%2FM".
    bare.remove(QLatin1Char(' '));
    return site + QStringLiteral("/getcall.html?callsign=") + QString::fromLatin1(QUrl::toPercentEncoding(bare.trimmed()));
}

bool LookUpCallOnWeb(Session& session, CountyHunterScreen& screen, HttpClient& client)
{
    const QString call = screen.text(Field::txtCall);
    const QString url = CallLookUpUrl(session, call);
    // This test comes before any change to the screen, so without a server the earlier text in
    // txtQRZ stays.
    if (url.isEmpty()) {
        session.prompt().tell(session.appTitle(), NoLookUpServerMessage, Prompt::Icon::Information);
        return false;
    }

    // The old text is cleared first, so a failed look-up cannot leave another call's data to be
    // parsed.
    screen.setText(Field::txtQRZ, QString());
    screen.setVisible(Field::fraDisplay, false);
    client.setRequestTimeout(WebTimeoutSeconds);
    client.setDeadline(WebTimeoutSeconds);
    // The countdown starts from the timeout the client reports, not from the constant passed to
    // it.
    screen.WebSecondsLeft = client.RequestTimeout();
    screen.setText(Field::lblCheckQRZ, QStringLiteral("Checking Web Site for:\r\n") + call + QStringLiteral("\r\nTime Left: ")
                                           + QString::number(screen.WebSecondsLeft));
    screen.setVisible(Field::lblCheckQRZ, true);
    screen.setWaitingForWeb(true);

    QString failure;
    try {
        const QString page = client.OpenURL(url);
        screen.setWaitingForWeb(false);
        // The not-found page is tested before parsing, so an unknown call gets its own message and
        // not the one for a page without name and address.
        if (CallSignPages::IsNotFoundPage(page)) {
            failure = QStringLiteral("Error: Call: ") + call + QStringLiteral("\r\nNot Found on Web Site");
        } else if (const std::optional<QString> text = CallSignPages::ParseCallSignPage(page)) {
            screen.setText(Field::txtQRZ, *text);
            endWaiting(screen);
            return true;
        } else {
            failure = QStringLiteral("Error: Call: ") + call + QStringLiteral("\r\nThe Web Site's page holds no name and address");
        }
    } catch (const HttpError& error) {
        failure = errorText(error);
    }
    // Each failure path ends here with its message in failure. The form is restored before the box
    // opens.
    endWaiting(screen);
    session.prompt().tell(session.appTitle(), failure, Prompt::Icon::Information);
    return false;
}

void ParseCallSignText(Session& session, CountyHunterScreen& screen)
{
    session.prompt().tell(session.appTitle(), PasteNotice);
    const CallSignPages::PastedCallData data = CallSignPages::ParsePastedText(screen.text(Field::txtQRZ));
    if (data.nameNeedsTyping)
        session.prompt().tell(session.appTitle(), NameNotParsedMessage, Prompt::Icon::Exclamation);
    // A part the parser did not find leaves its field as it was; a part found but empty clears it.
    auto put = [&screen](Field field, const std::optional<QString>& value) {
        if (value)
            screen.setText(field, *value);
    };
    put(Field::txtFirstName, data.firstName);
    put(Field::txtMiddleInitial, data.middleInitial);
    put(Field::txtLastName, data.lastName);
    put(Field::txtAddress, data.address);
    put(Field::txtZipCode, data.zip);
    put(Field::txtCity, data.city);
    if (data.state)
        screen.fillStates(*data.state);
    // The county list is filled for a state, so a county parsed without one is passed over.
    if (data.state && data.county)
        screen.fillCounties(*data.state, *data.county);
}

} // namespace CountyHunters

QString CountyHunterScreen::nameOf(Field field)
{
    // The enum's number is the index, so the names must keep the order of Field, and a new field
    // needs its name at the same place. Valid numbers run from 0 to 23.
    static const char* const names[] = {
        "txtCallID", "txtCall", "txtZELORNumber", "txtZELORExpirationDate", "txtStars", "txtSKDate", "lblSKDate", "lblDistrict",
        "txtFirstName", "txtMiddleInitial", "txtLastName", "txtAddress", "txtCity", "txtZipCode", "txtCountry",
        "txtPhoneNumber", "txtPhoneNumberCell", "txtPhoneNumberWork", "txtEmailAddress",
        "ckbBigRig", "ckbYL", "txtQRZ", "fraDisplay", "lblCheckQRZ"};
    return QLatin1String(names[int(field)]);
}
