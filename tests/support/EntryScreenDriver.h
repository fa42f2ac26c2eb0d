// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/clsBook.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/DirectoryLoad.h"
#include "qso/ModeLists.h"

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

// Drives an entry screen through its widgets: opens it at a working size, finds its controls by
// name and chooses in its lists, letting the screen's events run after each step.
template <typename Screen>
class EntryScreenDriver
{
protected:
    std::unique_ptr<Screen> w;

    // What sign-in opens and loads and the screen reads: the books, preferences, the directory
    // and the mode lists.
    static void LoadForScreen(Session& session)
    {
        clsBook::Open(session);
        session.userSettings().GetPreferences();
        CountyHunters::GetAll(session);
        ModeLists::of(session).modes.LoadModes(session);
        ModeLists::of(session).subModes.LoadSubModes(session);
    }

    void openScreen(Session& session, typename Screen::Services services = {}, QSize size = QSize(1280, 860))
    {
        w = std::make_unique<Screen>(session, std::move(services));
        w->resize(size);
        w->Form_Load();
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        w->Form_Activate();
        settle();
    }

    template <typename T>
    T* f(const char* name)
    {
        T* widget = w->template findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    static void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }

    // Moves the focus on, so that the field's leaving checks run.
    void leaveTo(const char* next)
    {
        f<QWidget>(next)->setFocus();
        settle();
    }

    void choose(const char* comboName, const QString& text)
    {
        auto* combo = f<QComboBox>(comboName);
        combo->setFocus();
        settle();
        combo->setCurrentIndex(combo->findText(text));
        settle();
    }

    // Chooses and then leaves the list for the next field.
    void choose(const char* comboName, const QString& text, const char* next)
    {
        choose(comboName, text);
        leaveTo(next);
    }
};
