// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

// What each button of the five menu screens is called, what its tip says and what it does,
// kept apart from the screens so the tables are checked without a window.
namespace MenuActions {

enum class Kind {
    OpenScreen,   // opens formName (with role) through the main window
    NotAvailable, // the not-available notice
    Quit,         // ends the program
    UpdateMaster, // the maintainer's master rebuild
    Nothing,      // a button without a caption: nothing happens
};

struct Button {
    int index = 0;
    QString caption;
    QString toolTip;
    Kind kind = Kind::Nothing;
    QString formName;
    QString role;
    bool enabled = true;
};

// Name shown in the header and the main window's "Screen" help item of each menu screen.
struct MenuInfo {
    QString formName;
    QString screenName;
    QString helpCaption;
};

inline const QString MainMenuForm = QStringLiteral("frmMainMenu");
inline const QString LogMenuForm = QStringLiteral("frmLogMenu");
inline const QString PrintMenuForm = QStringLiteral("frmPrintMenu");
inline const QString ViewEditMenuForm = QStringLiteral("frmViewEditMenu");
inline const QString MapMenuForm = QStringLiteral("frmMapMenu");
inline const QString ScreenMapForm = QStringLiteral("frmScreenMap");

MenuInfo InfoOf(const QString& formName);

// The maintainer's calls: "Update Master" on the main menu, "DXCC" on the log menu.
bool ShowsUpdateMaster(const QString& call);
bool ShowsDxccButton(const QString& call);

QList<Button> MainMenuButtons(const QString& call);
QList<Button> LogMenuButtons(const QString& call, bool testMode);
QList<Button> PrintMenuButtons();
QList<Button> ViewEditMenuButtons();
// The map menu's "Return To" buttons.
QList<Button> MapReturnButtons();
// The map menu's 51 state buttons: "USA", then the states by their two-letter postal codes.
QStringList MapStateCaptions();

// The button of that index, or nullptr.
const Button* Find(const QList<Button>& buttons, int index);

// On the log menu only buttons 0 to this index keep the focus; others pass it to "Fixed".
int LogMenuLastFocusableIndex(const QString& call);

// The main menu's master message when the master on the web is newer than the local one;
// nothing when either date is unknown or the local master is current.
std::optional<QString> MasterMessage(const QDate& localMaster, const QDate& latestMaster);

} // namespace MenuActions
