// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/MenuActions.h"

namespace MenuActions {

namespace {

// Builds the button tables of the menu screens as plain values: each function returns a fresh list
// in which a button's index, kind and form name say what a press does, and nothing is opened or
// run here. Two local helpers make the common kinds, one for buttons that open a screen and one
// for those that only show a notice. The user's call and Test Mode change a few entries, but an
// entry that does not apply is swapped for a placeholder with the same index, so the numbering has
// no gaps.
bool isCall(const QString& call, const char* wanted)
{
    return call.trimmed().compare(QLatin1String(wanted), Qt::CaseInsensitive) == 0;
}

// The role tells apart buttons that open the same form for different uses; it stays empty where
// the form name alone is enough.
Button open(int index, const QString& caption, const QString& formName, const QString& toolTip = {},
            const QString& role = {})
{
    return Button{index, caption, toolTip, Kind::OpenScreen, formName, role, true};
}

// With the defaults this is a blank button that still shows the notice when pressed, unlike one of
// Kind::Nothing, which does nothing.
Button notice(int index, const QString& caption = {}, const QString& toolTip = {})
{
    return Button{index, caption, toolTip, Kind::NotAvailable, {}, {}, true};
}

} // namespace

MenuInfo InfoOf(const QString& formName)
{
    // Built on the first call and kept for later ones; callers get a copy of an entry, so they
    // cannot alter the table.
    static const QList<MenuInfo> infos = {
        {MainMenuForm, QStringLiteral("Main Menu"), QStringLiteral("This Screen - Main Menu")},
        {LogMenuForm, QStringLiteral("Log Entry Menu"), QStringLiteral("This Screen - Log Menu")},
        {PrintMenuForm, QStringLiteral("Print Menu"), QStringLiteral("This Screen - Print Menu")},
        {ViewEditMenuForm, QStringLiteral("View/Edit Menu"), QStringLiteral("This Screen - View/Edit Menu")},
        {MapMenuForm, QStringLiteral("Map Menu"), QStringLiteral("This Screen - Map Menu")},
    };
    for (const MenuInfo& info : infos)
        if (info.formName.compare(formName, Qt::CaseInsensitive) == 0)
            return info;
    // An unknown form name gives an entry whose three texts are empty, not an error, so a caller
    // can test formName to see whether anything was found.
    return {};
}

// Case and surrounding blanks in the call do not matter, but the rest must match in full: a call
// with a prefix or suffix added does not show the button.
bool ShowsUpdateMaster(const QString& call)
{
    return isCall(call, "DUNMERE") || isCall(call, "THESSAL");
}

bool ShowsDxccButton(const QString& call)
{
    return isCall(call, "BRENVIK");
}

QList<Button> MainMenuButtons(const QString& call)
{
    // Starts as the placeholder for everyone else: index 5 stays in the list with no caption and
    // no action, yet enabled. Only the caption and kind change for the calls that may rebuild the
    // master.
    Button updateMaster{5, {}, {}, Kind::Nothing, {}, {}, true};
    if (ShowsUpdateMaster(call)) {
        updateMaster.caption = QStringLiteral("Update Master");
        updateMaster.kind = Kind::UpdateMaster;
    }
    return {
        Button{0, QStringLiteral("Quit ZELOR Vurida"), QStringLiteral("Press to Exit 'Vurida'"), Kind::Quit, {}, {}, true},
        open(1, QStringLiteral("Log Entry"), LogMenuForm, QStringLiteral("Press to Display 'Log Entry 'Menu")),
        open(2, QStringLiteral("Map"), MapMenuForm, QStringLiteral("Press to Display 'Map' Menu")),
        open(3, QStringLiteral("Print"), PrintMenuForm, QStringLiteral("Press to Display' Prin' Menu")),
        open(4, QStringLiteral("View/Edit"), ViewEditMenuForm, QStringLiteral("Press to Display 'View/Edit' Menu")),
        updateMaster,
        open(6, QStringLiteral("Screen Map"), ScreenMapForm),
        open(7, QStringLiteral("Tools"), QStringLiteral("frmTools"), QStringLiteral("Press to Display 'Tools' Screen")),
    };
}

// Returns twelve buttons, 0 to 11, whatever the arguments: testMode decides whether 2 and 4 open
// their screens or show the notice, and the call decides whether 5 is the DXCC button or a
// disabled blank. LogMenuLastFocusableIndex relies on these positions.
QList<Button> LogMenuButtons(const QString& call, bool testMode)
{
    QList<Button> buttons = {
        open(0, QStringLiteral("Main Menu"), MainMenuForm),
        open(1, QStringLiteral("Fixed"), QStringLiteral("frmLogEntryFixed")),
        // Contest and net control logging are tried out in Test Mode only; elsewhere the user
        // is told, as for every feature that is not ready.
        testMode ? open(2, QStringLiteral("ZELOR Contest"), QStringLiteral("frmLogEntryZelorContest"))
                 : notice(2, QStringLiteral("ZELOR Contest")),
        open(3, QStringLiteral("Mobile Run"), QStringLiteral("frmLogEntryMobile")),
        testMode ? open(4, QStringLiteral("Net Control Time"), QStringLiteral("frmLogEntryNetControl"))
                 : notice(4, QStringLiteral("Net Control Time")),
        ShowsDxccButton(call) ? open(5, QStringLiteral("DXCC"), QStringLiteral("frmLogEntryDXCC"))
                              : Button{5, {}, {}, Kind::Nothing, {}, {}, false},
    };
    // Fills the list up to index 11 with blank buttons that show the notice.
    for (int i = 6; i <= 11; ++i)
        buttons << notice(i);
    return buttons;
}

// The Log button opens the same form as the one on the View/Edit menu, and only the role differs:
// "Print - Log" here, "View/Edit/Print - Log" there. Changing either text changes what that form
// is told about its use.
QList<Button> PrintMenuButtons()
{
    QList<Button> buttons = {
        open(0, QStringLiteral("Main Menu"), MainMenuForm, QStringLiteral("Click here to return to the Main Menu screen")),
        open(1, QStringLiteral("Book"), QStringLiteral("frmPrintBook"),
             QStringLiteral("Click here to display the Print Book screen")),
        notice(2, QStringLiteral("Contest"), QStringLiteral("Click here to display the Print Contest screen")),
        notice(3, QStringLiteral("Envelope"), QStringLiteral("Click here to display the Print Envelpe screen")),
        open(4, QStringLiteral("Log"), QStringLiteral("frmViewEditPrintLog"),
             QStringLiteral("Click here to display the Print Log screen"), QStringLiteral("Print - Log")),
        open(5, QStringLiteral("MRC"), QStringLiteral("frmViewEditPrintMRCs"),
             QStringLiteral("Click here to display the Print MRC screen")),
        open(6, QStringLiteral("Needs"), QStringLiteral("frmPrintNeeds"),
             QStringLiteral("Click here to display the Print Needs screen")),
    };
    for (int i = 7; i <= 11; ++i)
        buttons << notice(i);
    return buttons;
}

QList<Button> ViewEditMenuButtons()
{
    return {
        open(0, QStringLiteral("Main Menu"), MainMenuForm),
        open(1, QStringLiteral("Book"), QStringLiteral("frmViewEditBook")),
        open(2, QStringLiteral("Book Summary"), QStringLiteral("frmViewEditBookSummary")),
        open(3, QStringLiteral("County Hunters"), QStringLiteral("frmViewEditCountyHunters")),
        open(4, QStringLiteral("County Hunters: Misc"), QStringLiteral("frmViewEditCountyHunterMisc")),
        open(5, QStringLiteral("Import Problems"), QStringLiteral("frmViewEditImportProblems")),
        open(6, QStringLiteral("Latest Numbers"), QStringLiteral("frmViewLastNumbers")),
        open(7, QStringLiteral("Log"), QStringLiteral("frmViewEditPrintLog"), {}, QStringLiteral("View/Edit/Print - Log")),
        open(8, QStringLiteral("ZELOR"), QStringLiteral("frmViewEditZelor")),
        open(9, QStringLiteral("MRC"), QStringLiteral("frmViewEditPrintMRCs")),
        open(10, QStringLiteral("Settings"), QStringLiteral("frmViewEditSettings")),
        open(11, QStringLiteral("Spots"), QStringLiteral("frmViewEditSpots")),
    };
}

QList<Button> MapReturnButtons()
{
    return {
        open(0, QStringLiteral("Main Menu"), MainMenuForm),
        open(1, QStringLiteral("Log Entry - Fixed"), QStringLiteral("frmLogEntryFixed")),
        open(2, QStringLiteral("Log Entry - Mobile"), QStringLiteral("frmLogEntryMobile")),
    };
}

// The position in this list is the button index that MapLauncher::Argument lowers by one to get
// the map number: Alaska at 1 gives map 0, Wyoming at 50 gives map 49. The order follows the
// postal codes, so Alaska (AK) stands before Alabama (AL); sorting by full name would put captions
// on the wrong maps. The count must stay equal to MapLauncher::StateButtonCount.
QStringList MapStateCaptions()
{
    return {
        QStringLiteral("USA"),
        QStringLiteral("Alaska"),         QStringLiteral("Alabama"),        QStringLiteral("Arkansas"),
        QStringLiteral("Arizona"),        QStringLiteral("California"),     QStringLiteral("Colorado"),
        QStringLiteral("Connecticut"),    QStringLiteral("Delaware"),       QStringLiteral("Florida"),
        QStringLiteral("Georgia"),        QStringLiteral("Hawaii"),         QStringLiteral("Iowa"),
        QStringLiteral("Idaho"),          QStringLiteral("Illinois"),       QStringLiteral("Indiana"),
        QStringLiteral("Kansas"),         QStringLiteral("Kentucky"),       QStringLiteral("Louisiana"),
        QStringLiteral("Massachusetts"),  QStringLiteral("Maryland"),       QStringLiteral("Maine"),
        QStringLiteral("Michigan"),       QStringLiteral("Minnesota"),      QStringLiteral("Missouri"),
        QStringLiteral("Mississippi"),    QStringLiteral("Montana"),        QStringLiteral("North Carolina"),
        QStringLiteral("North Dakota"),   QStringLiteral("Nebraska"),       QStringLiteral("New Hampshire"),
        QStringLiteral("New Jersey"),     QStringLiteral("New Mexico"),     QStringLiteral("Nevada"),
        QStringLiteral("New York"),       QStringLiteral("Ohio"),           QStringLiteral("Oklahoma"),
        QStringLiteral("Oregon"),         QStringLiteral("Pennsylvania"),   QStringLiteral("Rhode Island"),
        QStringLiteral("South Carolina"), QStringLiteral("South Dakota"),   QStringLiteral("Tennessee"),
        QStringLiteral("Texas"),          QStringLiteral("Utah"),           QStringLiteral("Virginia"),
        QStringLiteral("Vermont"),        QStringLiteral("Washington"),     QStringLiteral("Wisconsin"),
        QStringLiteral("West Virginia"),  QStringLiteral("Wyoming"),
    };
}

// The pointer leads into the caller's list, so it holds only while that list lives and is not
// changed; do not pass a temporary list and keep the result. If an index occurred twice, the first
// button would win.
const Button* Find(const QList<Button>& buttons, int index)
{
    for (const Button& button : buttons)
        if (button.index == index)
            return &button;
    return nullptr;
}

// Button 5 is DXCC. Where it is hidden it is also disabled and cannot hold the focus, so the range
// then ends at 4, Net Control Time.
int LogMenuLastFocusableIndex(const QString& call)
{
    return ShowsDxccButton(call) ? 5 : 4;
}

std::optional<QString> MasterMessage(const QDate& localMaster, const QDate& latestMaster)
{
    // The validity checks come first because comparing with an unknown date would mean nothing.
    // Equal dates count as current, so a local master just one day older is enough to bring the
    // message.
    if (!localMaster.isValid() || !latestMaster.isValid() || localMaster >= latestMaster)
        return std::nullopt;
    return QStringLiteral("A Newer Version of County Hunter Master Is Available \nGo To 'Tools' To Update");
}

} // namespace MenuActions
