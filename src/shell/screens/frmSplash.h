// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/SignInLogic.h"
#include "shell/StartupSequence.h"

#include <QWidget>
#include <functional>

class QFrame;
class QGridLayout;
class QLabel;
class QPushButton;
class Session;
class frmMain;

// The sign-in screen: one button per log of the data folder, four to a row (or a button to
// locate the folder),
// the version, and the function keys F6, F8, F9 (key down) and F10 (key up). Choosing a call
// runs the start-up sequence, which ends by closing this screen.
class frmSplash : public QWidget
{
    Q_OBJECT

public:
    frmSplash(Session& session, frmMain& mainWindow, QWidget* parent = nullptr);
    ~frmSplash() override;

    void Form_Load();

    // Replaces the pause before the main menu opens (tests and benchmarks skip it).
    void setPause(std::function<void(int milliseconds)> pause) { m_pause = std::move(pause); }
    const SignInLogic& logic() const { return m_logic; }
    // Step timings of the last start-up sequence.
    const QList<StartupSequence::Timing>& startupTimings() const { return m_sequence.timings(); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FillCallButtons(const QStringList& calls);
    // The call button of the index ("optCall_" + index), made when the folder has that many logs.
    QPushButton* callButton(int index);
    void optCall_Click(int index);
    void cmdLocateDatabase_Click();
    void Form_KeyDown(int key);
    void Form_KeyUp(int key);
    void setKeyPreview(bool on);
    void showVersionCaption(const QString& caption);
    void appendLoadingLine(const QString& line);
    void unload();

    Session& m_session;
    frmMain& m_main;
    SignInLogic m_logic;
    StartupSequence m_sequence;
    std::function<void(int)> m_pause;

    QFrame* m_fraPicture;
    QLabel* m_Picture1;
    static constexpr int ButtonsPerRow = 4;
    QGridLayout* m_callButtons = nullptr;
    QList<QPushButton*> m_optCall;
    QPushButton* m_cmdLocateDatabase;
    QLabel* m_lblVersion;
    QLabel* m_lblLoadingBookCount;
    bool m_keyPreview = false;
    bool m_running = false;
};
