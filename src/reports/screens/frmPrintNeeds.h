// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class ColorApplier;
class QComboBox;
class QGroupBox;
class QListWidget;
class QPushButton;
class ReportPresenter;
class Session;
class UCThinking;

// The Print Needs screen: the user picks a tracked book (or several with Ctrl), a state and, for
// the transmitted counties, a band and mode, and has the needs previewed (View), written to a
// text file (Write To File) or written one county a line for the spotting page and chat.
class frmPrintNeeds : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmPrintNeeds";

    struct Services
    {
        std::function<std::unique_ptr<ReportPresenter>(QWidget* parent)> makePresenter;
        // Shows another screen by its form name (the menus).
        std::function<void(const QString& formName)> showScreen;
    };

    frmPrintNeeds(Session& session, Services services, QWidget* parent = nullptr);
    ~frmPrintNeeds() override;

    void Form_Activate();
    void LoadNeedsBookList();
    // Select book, options, report and Go To frames.
    void ShowNeedsFrames(bool selectBook, bool options, bool report, bool goTo);
    // After the selection changed.
    void lstBookList_Click();
    void cmdButtons_Click(int index);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    void unload();
    QPushButton* commandButton(QWidget* parent, int index, const QString& caption, const QString& toolTip);
    void markDefault(QPushButton* button);
    void cmbStates_Change();
    void runNeeds(const QString& outputMode);

    Session& m_session;
    Services m_services;
    std::unique_ptr<ReportPresenter> m_presenter;
    ColorApplier* m_colours;
    QString m_returnTo;
    bool m_running = false;
    bool m_filling = false;

    QWidget* m_fraDisplay = nullptr;
    QGroupBox* m_fraSelectBook = nullptr;
    QGroupBox* m_fraOptions = nullptr;
    QGroupBox* m_fraFilter = nullptr;
    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QListWidget* m_lstBookList = nullptr;
    QComboBox* m_cmbStates = nullptr;
    QComboBox* m_cmbFilterBand = nullptr;
    QComboBox* m_cmbFilterMode = nullptr;
    QHash<int, QPushButton*> m_buttons;
    UCThinking* m_progress = nullptr;
};
