// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/MenuActions.h"

#include <QList>
#include <QString>
#include <QWidget>

class ColorApplier;
class QGridLayout;
class QLabel;
class QMdiSubWindow;
class QPushButton;
class Session;
class frmMain;

// What the five menu screens share: the header (lblScreenName, lblCall) and display frame, the
// control array of large buttons cmdButtons_N, routing of every button through the main window's
// one opening place, colours, the default button that follows the focus, and the main window's
// "Screen" help item.
class MenuScreenBase : public QWidget
{
    Q_OBJECT

public:
    MenuScreenBase(frmMain& main, const QString& formName, QWidget* parent = nullptr);

    Session& session() const;
    frmMain& mainWindow() const { return m_main; }

    // cmdButtons_N, or nullptr.
    QPushButton* button(int index) const;
    // Runs each time the screen is shown or becomes the active screen again: names the screen
    // on the Help menu, colours it, enables its buttons and gives the first one the focus.
    virtual void Form_Activate();
    // A button of the cmdButtons array was clicked.
    virtual void cmdButtons_Click(int index) = 0;

protected:
    // The hourglass for the length of a scope.
    struct Hourglass {
        Hourglass();
        ~Hourglass();
        Hourglass(const Hourglass&) = delete;
        Hourglass& operator=(const Hourglass&) = delete;
    };

    // The header frame's widgets and the display frame, made by the constructor.
    QWidget* fraHeader() const { return m_fraHeader; }
    QWidget* fraDisplay() const { return m_fraDisplay; }
    QLabel* lblScreenName() const { return m_lblScreenName; }

    static constexpr int MenuButtonMinimumWidth = 220;
    static constexpr int MenuButtonMinimumHeight = 48;

    // Makes cmdButtons_N (or another array's element) from its table row, in parent; one
    // without a caption is made hidden.
    QPushButton* addButton(QWidget* parent, const MenuActions::Button& entry, const QString& arrayName = QStringLiteral("cmdButtons"));
    // The table's large buttons in parent, laid out row by row in columns in the order of
    // indexes (hidden ones take no place), at the top centre of parent, all of one width;
    // each click reaches cmdButtons_Click. Returns the grid for the caller's spacing.
    QGridLayout* addButtonGrid(QWidget* parent, const QList<int>& indexes, int columns);
    const QList<MenuActions::Button>& buttonTable() const { return m_table; }
    void setButtonTable(const QList<MenuActions::Button>& table) { m_table = table; }

    // Load and Activate both name this screen on the main window's Help menu.
    void setHelpCaption();
    void applyColours();
    // Every command button enabled, except those the table keeps disabled.
    void enableButtons();
    void enableButtons(bool enabled);
    // After a button that opened nothing: the buttons enabled, and the pressed one default
    // with the focus.
    void usableAgain();
    // Every button of the screen's arrays gets the width of the widest.
    void equalizeButtonWidths();
    // Makes button the default one and gives it the focus.
    void focusDefault(int index);
    // Makes the button the default one, in the default-button colour.
    void markDefault(QPushButton* button);

    // Opens the button's screen through the main window, or tells the user it is not there yet.
    // True when a screen was opened.
    bool act(const MenuActions::Button& entry);
    // Closes this screen once it has opened the next one; a window of its own it opened stays
    // in front.
    void unload();

    // A button of the array got the focus.
    virtual void buttonGotFocus(const QString& arrayName, int index, QPushButton* button);
    // The screen is being closed (not called while the program shuts down).
    virtual void Form_Unload() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    frmMain& m_main;
    QString m_formName;
    QList<MenuActions::Button> m_table;
    ColorApplier* m_colours;
    QWidget* m_fraHeader;
    QLabel* m_lblScreenName;
    QLabel* m_lblCall;
    QWidget* m_fraDisplay;
    QPushButton* m_pressed = nullptr;
};
