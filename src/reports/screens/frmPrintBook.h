// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class ColorApplier;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class ReportPresenter;
class Session;
class UCThinking;
class UrlOpener;

// The Print Book screen: the user chooses a book, checks the applicant data the awards manager
// needs, and has the book previewed (View) or written to a text file in the data folder (Write
// To File); a button opens a mail to the club's awards secretary.
class frmPrintBook : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmPrintBook";

    struct Services
    {
        // The preview the reports are shown in.
        std::function<std::unique_ptr<ReportPresenter>(QWidget* parent)> makePresenter;
        std::shared_ptr<UrlOpener> urlOpener;
        // Shows another screen by its form name (the menus).
        std::function<void(const QString& formName)> showScreen;
    };

    // Which frames are shown.
    enum class FrameState { Activation, BookChosen, NetControlChosen, DuringRun, ProgressFinished, AfterRun };

    frmPrintBook(Session& session, Services services, QWidget* parent = nullptr);
    ~frmPrintBook() override;

    // Fills the screen each time it is shown: the applicant block and the book list.
    void Form_Activate();
    // The book chosen in the list.
    void lstBookList_Click();
    void cmdButtons_Click(int index);
    void setFrames(FrameState state);

    // The book at the last click of the list.
    QString chosenBook() const { return m_chosenBook; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    // Closes the screen (its window in the workspace with it).
    void unload();
    QGroupBox* frame(const char* name, const QString& caption);
    QPushButton* commandButton(QWidget* parent, int index, const QString& caption, const QString& toolTip);
    QLineEdit* text(const char* name) const;
    void ShowEndorsements(const QString& book);
    void fillNetControlDates();
    void runReport(const QString& outputMode, const QString& netControlDate);
    void mailAwardsSecretary();
    void markDefault(QPushButton* button);
    void cmbFilterBand_Change();
    void cmbFilterMode_Change();
    void cmbStates_Change();

    Session& m_session;
    Services m_services;
    std::unique_ptr<ReportPresenter> m_presenter;
    ColorApplier* m_colours;
    QString m_chosenBook;
    QString m_returnTo;
    bool m_filling = false;
    bool m_running = false;

    QWidget* m_fraDisplay = nullptr;
    QGroupBox* m_fraSelectBook = nullptr;
    QGroupBox* m_fraAwardInfo = nullptr;
    QGroupBox* m_fraFilter = nullptr;
    QGroupBox* m_fraCallDataInfo = nullptr;
    QGroupBox* m_fraSelectDate = nullptr;
    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraMiddle = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QListWidget* m_lstBookList = nullptr;
    QListWidget* m_lstSelectDate = nullptr;
    QCheckBox* m_ckbPlaque = nullptr;
    QLabel* m_lblStates = nullptr;
    QComboBox* m_cmbStates = nullptr;
    QLineEdit* m_txtOtherEndorsements = nullptr;
    QComboBox* m_cmbFilterBand = nullptr;
    QComboBox* m_cmbFilterMode = nullptr;
    QHash<QString, QLineEdit*> m_texts;
    QHash<int, QPushButton*> m_buttons;
    UCThinking* m_progress = nullptr;
};
