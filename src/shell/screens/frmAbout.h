// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>

class QLabel;
class QPushButton;
class Session;
class frmMain;

// "About ZELOR Vurida": the versions of the program, of the user's log and of the master data,
// and how the clock stands to UTC in the system's time zone when it opens; "System Info..."
// tells the platform's facts.
class frmAbout : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(Session& session, QWidget* parent = nullptr);

    void cmdSysInfo_Click();

private:
    Session& m_session;
};

// Help > About opens the screen in front of the main window, centred on it.
void RegisterAboutOpener(frmMain& main);
