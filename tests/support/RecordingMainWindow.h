// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "widgets/MainWindowHost.h"
#include "widgets/ScreenSwitching.h"

#include <QList>
#include <QPair>
#include <QStringList>

class Session;

// Header only: it needs the widget kit, which the test support itself does not link.
// A main window that keeps what screens ask of it: the screens they open (form name and role),
// the Help caption and status line. Every screen it is asked for "opens" unless its form name
// is listed in missingScreens; a missing one gets the not-available notice, as the real one does.
class RecordingMainWindow : public MainWindowHost
{
public:
    explicit RecordingMainWindow(Session& session) : m_session(session) {}

    QList<QPair<QString, QString>> opened; // form name, role
    QStringList missingScreens;
    QString helpCaption;
    QString statusMessage;
    bool quitting = false;

    Session& session() const override { return m_session; }
    QMdiArea* mdiArea() const override { return nullptr; }
    QMdiSubWindow* addChildScreen(QWidget*, Qt::WindowFlags = {}) override { return nullptr; }
    QList<QWidget*> loadedScreens() const override { return {}; }
    void setScreenOpener(const QString&, ScreenOpener) override {}
    bool openScreen(const QString& formName, const QString& role = {}) override
    {
        if (missingScreens.contains(formName))
            return false;
        opened.append({formName, role});
        return true;
    }
    bool openScreenOrNotice(const QString& formName, const QString& role = {}) override
    {
        if (openScreen(formName, role))
            return true;
        ShowNotAvailableMessage(m_session);
        return false;
    }
    void setStatusMessage(const QString& text) override { statusMessage = text; }
    void setHelpCaption(const QString& caption) override { helpCaption = caption; }
    void showScreenHelp() override {}
    bool isQuitting() const override { return quitting; }
    bool teamLoggingOn() const override { return false; }
    std::shared_ptr<SoundPlayer> soundPlayer() override { return {}; }

    QStringList openedForms() const
    {
        QStringList forms;
        for (const auto& [form, role] : opened)
            forms << form;
        return forms;
    }

private:
    Session& m_session;
};
