// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "needs/BookEntryEdits.h"
#include "needs/clsViewEditBook.h"
#include "widgets/TextWidths.h"
#include "widgets/clsTooltips.h"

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
class QTableWidget;
class QTableWidgetItem;
class Session;
class clsLastCounty;
class ReplacementQSOs;

// View/Edit Book: one tracked book for one state ("All" or a state), county by county, with the
// contacts that could stand in a clicked county's entry, and the buttons that delete, add,
// replace or close the gaps of an entry; "Show Last County" shows the last counties of the
// book's completed states instead, with their sent dates.
class frmViewEditBook : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditBook";

    struct Services
    {
        // Shows another screen by its form name (the menus).
        std::function<void(const QString& formName)> showScreen;
        // Shows this screen's help page.
        std::function<void()> showHelp;
        // Test Mode: hands a book to the printer-drawn book view.
        std::function<void(const QString& bookName)> testModeView;
    };

    frmViewEditBook(Session& session, Services services, QWidget* parent = nullptr);
    ~frmViewEditBook() override;

    void Form_Load();
    // Fills the book list again and shows the last book and state once more.
    void Form_Activate();

    // Visibility of fraReturn, fraFunction, fraSelectBook, fraState, fraBook and fraQSO.
    void ShowFrames(bool ret, bool function, bool selectBook, bool states, bool book, bool qso);
    // Which of the buttons 10 to 15 show, and the one marked as the default (-1: none).
    void SetBookButtons(bool b10, bool b11, bool b12, bool b13, bool b14, bool b15, int mark);

    void lstBookList_Click();
    void cmbStates_Click();
    void cmbStates_Change();
    void cmbStates_Typed();
    bool showTypedState();
    // Test Mode: the printer-drawn view of the book Test Mode checks.
    void runTestModeView();
    void ShowSelectedBook();
    // Rows as the grids show them: 0 is the title row, 1 the first record.
    void msgBook_Click(int row, int column);
    void msgQSO_Click(int row);
    void cmdButtons_Click(int index);
    void ckbLastCounty_Click();
    void cmdSentDate_Click(int index);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    QPushButton* button(QWidget* parent, const QString& name, const QString& caption, const QString& tip = {});
    void fillBookList();
    void paintBookGrid();
    void mergeEqualCells();
    void restoreMergedTexts();
    void paintLook(int row);
    void paintLook(QTableWidgetItem* county, BookCellLook look) const;
    void highlightBookRow(int row);
    void clearBookRowSelection();
    void sizeBookGrid();
    void ShowReplacementQSOs();
    void fillReplacementGrid(const ReplacementQSOs& candidates);
    void setButtonTips();
    QString listEntry() const;
    BookEntry currentEntry() const;
    bool bookIs(const QString& name) const;
    void editFailed(const std::exception& error);
    void afterRefusedAdd();
    template <typename Work>
    void guarded(Work work);

    Session& m_session;
    Services m_services;
    ColorApplier* m_colours;
    clsViewEditBook m_view;
    std::unique_ptr<clsLastCounty> m_last;
    BookEntryEdits m_edits;
    clsTooltips m_tip;

    // The widths of the texts each grid has shown, in its fonts.
    struct GridTextWidths
    {
        TextWidths cells;
        TextWidths titles;
    };
    GridTextWidths m_bookWidths;
    GridTextWidths m_qsoWidths;

    // Screen state.
    QString m_bookName;
    QString m_bookTable;
    QString m_stateId;
    QString m_countyText;
    qint64 m_countyId = 0;
    qint64 m_entryQsoId = 0;
    qint64 m_replacementQsoId = 0;
    QString m_pairQsoIds;
    QString m_paLetter;
    QString m_entryBand;
    int m_candidateCount = 0;
    int m_savedBookIndex = -1;
    int m_savedStateIndex = -1;
    int m_bookRow = 0;
    int m_qsoRow = 0;
    int m_sortState = 0;
    bool m_keyColumnsShown = false;
    bool m_loadingList = false;

    QGroupBox* m_fraSelectBook = nullptr;
    QListWidget* m_lstBookList = nullptr;
    QGroupBox* m_fraState = nullptr;
    QComboBox* m_cmbStates = nullptr;
    QCheckBox* m_ckbLastCounty = nullptr;
    QGroupBox* m_fraBook = nullptr;
    QTableWidget* m_msgBook = nullptr;
    QLabel* m_lblSortMessage = nullptr;
    QLabel* m_lblCompleted = nullptr;
    QLabel* m_lblOpenMRC = nullptr;
    QLabel* m_lblNeedsMRC = nullptr;
    QLabel* m_lblLastCounty = nullptr;
    QLabel* m_lbxRename = nullptr;
    QGroupBox* m_fraQSO = nullptr;
    QTableWidget* m_msgQSO = nullptr;
    QGroupBox* m_fraFunction = nullptr;
    QPushButton* m_cmdButtons[16] = {};
    QGroupBox* m_fraReturn = nullptr;
    QGroupBox* m_fraLastCountySentDate = nullptr;
    QLineEdit* m_txtSentDate = nullptr;
    QPushButton* m_cmdSentDate[4] = {};
    QLabel* m_lblTransmittedCounties = nullptr;
};
