// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <memory>

class ColorApplier;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;
class ReportPresenter;
class Session;
class clsMRC;

// "View/Edit MRC's and QSL Cards": the confirmation cards of the card book by call, by card
// number and by county of a state, the QSOs behind a row with the open, returned and card-less
// lists, and on a QSO: a new MRC or QSL card, a reprint, taking it off its card, or the card's
// edit frame (dates, delete, add to an open card or to a new number). Also the returned date of
// an open card and the test print of the card margins.
class frmViewEditPrintMRCs : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditPrintMRCs";

    struct Services
    {
        std::function<std::unique_ptr<ReportPresenter>(QWidget* parent)> makePresenter;
        // Shows another screen by its form name (the menus).
        std::function<void(const QString& formName)> showScreen;
        // Shows the screen's help page.
        std::function<void()> showHelp;
        // Sets the caption of the main window's Help > This Screen.
        std::function<void(const QString& caption)> setHelpCaption;
    };

    // What the card grid shows, and the three lists that fill the QSO grid for a moment.
    enum class View { Book, Number, State, Open, Returned, NoCard };

    frmViewEditPrintMRCs(Session& session, Services services, QWidget* parent = nullptr);
    ~frmViewEditPrintMRCs() override;

    // Colours, the Help menu's entry and the start: header, View by and Go To.
    void Form_Activate();

    void cmdButtons_Click(int index);
    void cmdMRCStatus_Click(int index);
    void cmdConfirmationType_Click(int index);
    void cmdButtonsEdit_Click(int index);
    // Clicks on the grids: row 0 is the title row, rows 1 on the records.
    void msgMSMRC_Click(int row, int column);
    void msgMSQSO_Click(int row, int column);

    View view() const { return m_view; }
    QString chosenState() const { return m_chosenState; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    QGroupBox* buildEditFrame();
    QPushButton* makeButton(const QString& array, int index, const QString& caption, QWidget* parent);
    void markDefault(QPushButton* button);
    void showStart();
    void enableGrids(bool enabled);
    clsMRC& card();
    QString selectedCardBook() const;
    void setSelectedCardBook(const QString& book);
    void tell(const QString& text, int icon = 0);

    // The selection frame.
    void ShowSelectFrame(int selectingButton);
    void updateOkButton();
    void okPressed();

    // The card grid.
    void SetUpMRCGrid();
    void PopulateMRCGrid();
    void PopulateBookMRCGrid();
    void PopulateMRCNumberGrid();
    void PopulateStateMRCGrid();
    void fillCardGrid(const QList<QStringList>& rows);
    void ShowMRCStatusCounts();
    void highlightCardRowByKey();

    // The QSO grid.
    void SetUpMRCQSOGrid();
    void PopulateMRCQSOGrid();
    void fillQsoGrid(const QList<QStringList>& rows);
    QString qsoCell(int column) const;
    QString cardCell(int column) const;
    void showActionButtons(bool create, bool reprint, bool del, bool edit);

    // Actions on a QSO.
    void FillCallMRCs();
    void FillUnusedMRCNumbers();
    void ShowConfirmationTypes();
    void CreateAndPrintMRC();
    void CreateAndPrintQSL();
    void createAndPrint(const QString& kind);
    // Asks the two dates of a new card; false when one was refused.
    bool askCardDates(const QString& kind);
    void afterCreation();
    void ReprintMRC();
    void RemoveQSOFromMRC();
    void EditMRCRow();
    void dateBoxLeft(QLineEdit* box);
    void updateChangeButton();
    void SaveMRCChanges();
    void DeleteMRC();
    void deleteAfterAsking(const QString& question, const std::function<void()>& remove);
    void AddNewMRC();
    void AddQSOToMRC();
    void closeEditFrame();

    // Returned cards and the test print.
    void SelectOpenCards(const QString& kind);
    void PostMRCReturnedDate(const QString& kind);
    // Back to the start view after a returned date, the focus on the button for the next card.
    void leaveCardPicker(const QString& kind);
    void showTestPrint();
    void LoadMarginBoxes();
    void printAndSaveMargins();

    Session& m_session;
    Services m_services;
    std::unique_ptr<ReportPresenter> m_presenter;
    ColorApplier* m_colours;

    View m_view = View::Book;
    int m_selecting = -1;
    QString m_chosenState;
    // Column 0 of the last clicked card-grid row (a call, a card number or a county), and the
    // call whose QSOs the QSO grid shows.
    QString m_clickedCardKey;
    QString m_selectedKey;
    int m_cardRow = -1; // table rows
    int m_qsoRow = -1;
    bool m_rehighlight = false;
    int m_cardSort = 0;
    int m_qsoSort = 0;
    int m_cardHighlight = -1; // grid rows (1 the first record)
    int m_qsoHighlight = -1;
    QString m_openingSent;
    QString m_openingReturned;
    bool m_checkingDate = false;

    QWidget* m_fraDisplay = nullptr;
    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QGroupBox* m_fraMiddle = nullptr;
    QGroupBox* m_fraSelectBook = nullptr;
    QLabel* m_lblStates = nullptr;
    QComboBox* m_cmbStates = nullptr;
    QLabel* m_lblMisc = nullptr;
    QComboBox* m_cmbBooks = nullptr;
    QGroupBox* m_fraConfirmation = nullptr;
    QGroupBox* m_fraTestPrintMRC = nullptr;
    QLineEdit* m_txtTopMargin = nullptr;
    QLineEdit* m_txtLeftMargin = nullptr;
    QLineEdit* m_txtBottomMargin = nullptr;
    QLabel* m_lblPaperSizeComment = nullptr;
    QGroupBox* m_fraQSOInfo = nullptr;
    QGroupBox* m_fraMRCStatus = nullptr;
    QLabel* m_lblCounties = nullptr;
    QLabel* m_lblMRC = nullptr;
    QLabel* m_lblSort = nullptr;
    QLabel* m_lblQSOInfo = nullptr;
    QLabel* m_lblQSOInfo2 = nullptr;
    QTableWidget* m_msgMSMRC = nullptr;
    QTableWidget* m_msgMSQSO = nullptr;
    QGroupBox* m_fraMRCQSLStatus = nullptr;
    QGroupBox* m_fraExistingMRC = nullptr;
    QGroupBox* m_fraNewMRC = nullptr;
    QLabel* m_lblMRCQSL = nullptr;
    QLabel* m_lblMRCSentDate = nullptr;
    QLabel* m_lblMRCReturnedDate = nullptr;
    QLabel* m_lblMRCSentBy = nullptr;
    QLabel* m_lblNotice = nullptr;
    QLineEdit* m_txtNumber = nullptr;
    QLineEdit* m_txtSentDate = nullptr;
    QLineEdit* m_txtReturnedDate = nullptr;
    QLineEdit* m_txtMRCSentBy = nullptr;
    QComboBox* m_cmbMRCs = nullptr;
    QComboBox* m_cmbUnusedMRCs = nullptr;
    QHash<int, QPushButton*> m_cmdButtons;
    QHash<int, QPushButton*> m_cmdMRCStatus;
    QHash<int, QPushButton*> m_cmdConfirmationType;
    QHash<int, QPushButton*> m_cmdButtonsEdit;
};
