// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Session;

// What the sign-in screen decides without widgets: the folder and calls it offers, the version
// captions, and the function keys (F6 checks Call IDs, F8 repairs the calls the user added,
// F9 switches Test Mode, F10 goes back to the locate button).
class SignInLogic
{
public:
    explicit SignInLogic(Session& session, QString programFolder);

    // The text of the screen's version label: "Version " + line break + version.
    static QString versionLabel();

    // Reads the last user and folder into the session. Returns the calls to offer as buttons,
    // one per log;
    // empty when the folder is "None", missing or holds no log (the screen then offers the
    // locate button). With logs, the "Version" menu caption is set too.
    QStringList load();

    // The filter of the locate dialog. Qt splits a filter's patterns at blanks, so each blank of
    // the log names is matched by "?"; the chosen name is checked again by locate().
    static const QString LocateFilter;

    // A log the user located: its folder becomes the data folder and the calls of that folder
    // are returned. nullopt, with nothing changed, when the chosen name is empty or not a log.
    std::optional<QStringList> locate(const QString& chosenFile);

    // F10: the buttons are cleared and the current call with them.
    void resetToLocate();

    // F6 and F8 flags (read by the start-up sequence).
    bool checkCallIds() const { return m_f6; }
    bool repairAddedCalls() const { return m_f8; }

    void onF6() { m_f6 = !m_f6; }
    // Turns the repair off, or asks whether to turn it on. Returns the new "Version" menu
    // caption when it changes.
    std::optional<QString> onF8();
    // Switches Test Mode; returns the new "Version" menu caption.
    QString onF9();

    // The version caption text every part of sign-in builds on.
    QString versionCaptionText() const { return m_versionCaptionText; }
    void setVersionCaptionText(const QString& text) { m_versionCaptionText = text; }
    // What the main window's "Version" menu shows; empty until load or a key sets it.
    QString versionMenuCaption() const { return m_versionMenuCaption; }

    static const QString F8Question;

private:
    Session& m_session;
    QString m_programFolder;
    QString m_versionCaptionText;
    QString m_versionMenuCaption;
    bool m_f6 = false;
    bool m_f8 = false;
};
