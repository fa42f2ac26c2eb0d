// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>
#include <functional>

class ColorApplier;
class QGroupBox;
class QLabel;
class QTableWidget;
class Session;

// The latest certificate number issued for each club award, with the call it went to and its
// date; a click on a column title sorts by that column, alternately ascending and descending.
class frmViewLastNumbers : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewLastNumbers";

    struct Services
    {
        // Shows another screen by its form name (the menus).
        std::function<void(const QString& formName)> showScreen;
    };

    frmViewLastNumbers(Session& session, Services services, QWidget* parent = nullptr);
    ~frmViewLastNumbers() override;

    // Fills the grid with the latest numbers.
    void Form_Load();
    // Colours and the Help menu's entry.
    void Form_Activate();
    // A click on a column title: sorts by it ("Date" by its hidden sortable twin).
    void msgLastNumbers_HeaderClick(int column);
    void cmdButtons_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void setHelpCaption();

    Session& m_session;
    Services m_services;
    ColorApplier* m_colours;
    int m_sortState = 0;
    // The screen shown when this one closes.
    QString m_returnTo = QStringLiteral("frmViewEditMenu");

    QLabel* m_lblSort = nullptr;
    QTableWidget* m_grid = nullptr;
    QGroupBox* m_fraReturn = nullptr;
};
