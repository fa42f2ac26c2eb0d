// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QColor>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

class ReportPresenter;
class UrlOpener;
class frmMain;

// Registers with the main window how each of the five menu screens is opened: a menu already
// loaded is shown again as it is, otherwise a new one is loaded.
void RegisterMenuScreenOpeners(frmMain& main);

// Registers how the screen map is opened: one loaded screen, shown again as it was left.
void RegisterScreenMapOpener(frmMain& main);

// Where the Print Book screen shows its reports and opens mail links; empty members take the
// preview window and the desktop's mail program.
struct PrintBookOutputs
{
    std::function<std::unique_ptr<ReportPresenter>(QWidget* parent)> makePresenter;
    std::shared_ptr<UrlOpener> urlOpener;
};

// Registers how the Print Book screen is opened: one loaded screen, shown again and refilled.
void RegisterPrintBookOpener(frmMain& main, PrintBookOutputs outputs = {});

// Registers how the Print Needs screen is opened: one loaded screen, shown again and refilled.
void RegisterPrintNeedsOpener(frmMain& main, std::function<std::unique_ptr<ReportPresenter>(QWidget* parent)> makePresenter = {});

// Registers how the fixed-station entry screen is opened: one loaded screen, activated again.
void RegisterLogEntryFixedOpener(frmMain& main);

// An item of the independent-city menu: the fixed-station screen (opened when not loaded)
// lists the city's counties as his county.
void PassIndependentCityToFixedScreen(frmMain& main, qint64 cityId);

// The County Name option changed: the loaded fixed-station screen refills its county lists.
void MarkCountyNamesChangedOnFixedScreen(frmMain& main);

// Registers how the net-control screen is opened: one loaded screen, activated again; on a log
// without the net-control tables the user is told so and the Log Menu stays.
void RegisterLogEntryNetControlOpener(frmMain& main);
void RegisterLogEntryZelorContestOpener(frmMain& main);

// Registers how the book summary is opened: one loaded screen, counted again whenever it becomes
// the active window.
void RegisterBookSummaryOpener(frmMain& main);

// Registers how the View/Edit County Hunters screen is opened: one loaded screen, shown again in
// its start state. urlOpener opens its mail links (the desktop's mail program without one).
void RegisterCountyHuntersOpener(frmMain& main, std::shared_ptr<UrlOpener> urlOpener = {});

// Registers how the latest numbers are opened: one loaded screen, read afresh at each opening.
void RegisterLastNumbersOpener(frmMain& main);

// Registers how the mobile-run screen is opened: one loaded screen, activated again (its grid
// keeps the run).
void RegisterLogEntryMobileOpener(frmMain& main);

// Registers how the DXCC entry screen is opened: one loaded screen, activated again; its View
// Cluster reads the DX spots page.
void RegisterLogEntryDXCCOpener(frmMain& main);

// The Team Logging option changed: the loaded mobile-run screen shows or hides its team-mate box.
void TeamLoggingChangedOnMobileScreen(frmMain& main, bool on);

// The County Name option changed: the loaded mobile-run screen refills its county lists when one
// of them is entered next.
void MarkCountyNamesChangedOnMobileScreen(frmMain& main);

// Registers how the View/Edit Settings screen is opened: one loaded screen, activated again.
// chooseColor stands in for the colour dialog (tests give their own).
void RegisterSettingsOpener(frmMain& main,
                            std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColor = {});

// The new-call screen, modal over the screen "over" (the main window without one): "Similar
// Calls" for the call given, "New Calls" without. Returns the call on show when it closed.
std::optional<QString> OpenNewCallsScreen(frmMain& main, QWidget* over, const std::optional<QString>& call);
