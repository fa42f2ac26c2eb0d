// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/CountyChallenge.h"

#include <QWidget>
#include <functional>

class ColorApplier;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;
class Session;

// The book summary: the worked and needed counts of every tracked book beside the County
// Challenge top list and award list, refilled each time the screen becomes active; the top list
// can be exported for the award's published list.
class frmViewEditBookSummary : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditBookSummary";

    struct Services
    {
        // Shows another screen by its form name (the menus).
        std::function<void(const QString& formName)> showScreen;
    };

    frmViewEditBookSummary(Session& session, Services services, QWidget* parent = nullptr);
    ~frmViewEditBookSummary() override;

    void Form_Load();
    // Refills the whole screen; nothing while the screen is still being laid out.
    void Form_Activate();
    void SetupBookSummaryGrids();
    void FillBookSummary();
    void ExportTopList();
    void cmdButtons_Click(int index);

    // How many times the screen has been refilled (the opener refills it once per showing).
    int refreshCount() const { return m_refreshes; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void setHelpCaption();
    QPushButton* goToButton(int index, const QString& caption);
    void fitGridHeight(QTableWidget* grid);

    Session& m_session;
    Services m_services;
    ColorApplier* m_colours;
    CountyChallenge::TopList m_topList;
    int m_refreshes = 0;
    bool m_refreshing = false;

    QLabel* m_lblBookSummary = nullptr;
    QLabel* m_lblTopList = nullptr;
    QLabel* m_lblAward = nullptr;
    QLabel* m_lblNote = nullptr;
    QTableWidget* m_msgWorked = nullptr;
    QTableWidget* m_msgTopList = nullptr;
    QTableWidget* m_msgAward = nullptr;
    QPushButton* m_cmdExport = nullptr;
    QGroupBox* m_fraReturn = nullptr;
};
