// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class BackupCompact;
class BookRecalculationSelection;
class ColorApplier;
class ComboAutoComplete;
class HttpClient;
class NewUserInstallation;
class QButtonGroup;
class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class Session;
class UCThinking;
class clsTooltips;
class frmMain;
class frmRecalculatedBooks;

// The Tools screen: backup and compaction, downloads from the club's server with the version
// grid, Update From Master over the master's table list, the choice of books to rebuild with
// their filters and QSO windows, and, for the installation template's pseudo-call, the new-user
// installation. One process runs at a time on the shared progress
// panel; while it runs the "Go To" and function frames are hidden.
class frmTools : public QWidget
{
    Q_OBJECT

public:
    // The processes the finished handling tells apart.
    enum Process { ProcessNone = 9999, ProcessRebuild = 10, ProcessDownload = 13, ProcessUpdate = 14 };

    explicit frmTools(frmMain& main, QWidget* parent = nullptr);
    ~frmTools() override;

    void Form_Load();
    void Form_Activate();

    // The main window's Tools menu opens the screen in a mode: "Backup", "Download Master" or
    // "Recalculate"; an empty mode shows the screen's buttons.
    void OpenInMode(const QString& mode);

    void cmdButtons_Click(int index);
    void cmdButtonsCompactDatabase_Click(int index);
    void optDownload_Click(int index);
    void ucRecalculateBooks_Cancel();
    void ucRecalculateBooks_Finished();
    void tmrShowNewUser_Timer();
    void tmrFlashUpdateDownload_Timer();

    // Fills the table list from the master; false (after a message) when the master is missing.
    bool LoadTableListBox();
    void ShowFrames(bool goTo, bool function);
    void ShowToolFrames(bool updateFromMaster, bool recalculation, bool backup, bool download);
    void ShowDownloadFrame();
    void BuildVersionGrid();
    void FillVersionGrid();
    void PositionUserControl();
    void ShowBackupButtons(bool ok, bool help, bool hide, bool cancel);
    void DisplayBackups();

    // The book selection for a rebuild.
    void PopulateAwardsListBox();
    // "OK" shows only while a book is ticked.
    void CheckForSelectedBook();
    // A row ticked or unticked (the row is the current one afterwards).
    void lstAward_Click(int row);
    void cmbFilterBand_Change();
    void cmbFilterMode_Change();
    void cmdButtonsAll_Click(int index);
    void MSHFlexGridFirstQSO_Click(int row);
    void MSHFlexGridEndQSO_Click(int row);
    frmRecalculatedBooks* recalculatedBooks() const { return m_recalculatedBooks; }

    bool backupFlag() const { return m_backupFlag; }
    int process() const { return m_intProcess; }
    QString fileToBeDownloaded() const { return m_strFileToBeDownloaded; }
    HttpClient& Inet() const { return *m_inet; }
    UCThinking* progress() const { return m_ucRecalculateBooks; }
    QTimer* newUserTimer() const { return m_tmrShowNewUser; }
    QTimer* flashTimer() const { return m_tmrFlashUpdateDownload; }
    NewUserInstallation* newUserInstallation() const { return m_newUser.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Session& session() const;
    void buildHeader();
    void buildToolFrames();
    void buildFunctionFrames();
    QPushButton* addButton(QWidget* parent, int index, const QString& caption, const QString& arrayName = QStringLiteral("cmdButtons"));
    QPushButton* button(int index) const;
    void showHelp();
    void backToToolButtons();
    void openBackupFrame();
    void updateFromMasterClicked();
    void runUpdateFromMaster();
    void downloadFrameOk();
    // Downloads one kind with the progress panel and does the screen's part of the follow-up.
    // True when the file came and is in place.
    bool runDownload(const QString& kind);
    void mustBackupFirst();
    void buildRecalculateFrame();
    void openRecalculation();
    void selectBooks(int index);
    void deselectAllBooks();
    void recalculateBooks();
    // Writes a row's text without it counting as the user's click.
    void setRowText(int row, const QString& text);
    void storeRowFilter();
    void showQsoGrid(bool first);
    void gridClicked(bool first, int row);
    void setNewUserSteps();
    void reloadNeeds();
    // Runs one handler; an error in it is reported and the screen stays usable.
    void guarded(const QString& where, const std::function<void()>& handler);

    frmMain& m_main;
    ColorApplier* m_colours;
    HttpClient* m_inet;
    std::unique_ptr<BackupCompact> m_backup;
    std::unique_ptr<NewUserInstallation> m_newUser;

    QWidget* m_fraHeader;
    QLabel* m_lblScreenName;
    QLabel* m_lblCall;
    QWidget* m_fraDisplay;
    QGroupBox* m_fraReturn;
    QGroupBox* m_fraFunction;
    QGroupBox* m_fraOtherFunction;
    QGroupBox* m_fraRecalculateBook;
    QGroupBox* m_fraDownLoad;
    QTableWidget* m_msgVersionNumbers;
    QList<QRadioButton*> m_optDownload;
    QButtonGroup* m_optDownloadGroup;
    QWidget* m_fraDownloadButtons;
    QGroupBox* m_fraUpdateFromMaster;
    QGroupBox* m_fraSelectTable;
    QListWidget* m_lstTables;
    QWidget* m_fraUpdateButtons;
    QGroupBox* m_fraCompactDatabase;
    QList<QListWidget*> m_lstBoxes;
    QLabel* m_lblCommon;
    QLabel* m_lblCountyHunter;
    QLabel* m_lblCountyHunterTM;
    QLabel* m_lblCommonNote;
    QLabel* m_lblUserNote;
    QLabel* m_lblUserNoteTM;
    QWidget* m_fraCompactDatabaseButtons;
    QList<QPushButton*> m_cmdButtonsCompactDatabase;
    UCThinking* m_ucRecalculateBooks;
    QListWidget* m_lblLoadingNeedStatus;
    QTimer* m_tmrShowNewUser;
    QTimer* m_tmrFlashUpdateDownload;

    // The book selection.
    std::unique_ptr<BookRecalculationSelection> m_selection;
    QGroupBox* m_fraSelectBook;
    QListWidget* m_lstAward;
    QGroupBox* m_fraFilter;
    QComboBox* m_cmbFilterBand;
    QComboBox* m_cmbFilterMode;
    QList<QPushButton*> m_cmdButtonsAll;
    QWidget* m_fraRecalculateBookButtons;
    QWidget* m_fraQSOs;
    QLabel* m_lblFirstQSOGrid;
    QLabel* m_lblLastQSOGrid;
    QTableWidget* m_MSHFlexGridFirstQSO;
    QTableWidget* m_MSHFlexGridEndQSO;
    std::unique_ptr<clsTooltips> m_tipFirstQSO;
    std::unique_ptr<clsTooltips> m_tipLastQSO;
    std::unique_ptr<clsTooltips> m_tipAward;
    frmRecalculatedBooks* m_recalculatedBooks;
    bool m_listLoading = false;
    bool m_filterEvents = false;
    bool m_blnFilterSelected = false;
    bool m_rebuilding = false;
    QString m_selectedRow;
    QString m_selectedBook;
    int m_markedFirst = -1;
    int m_markedLast = -1;
    int m_checkAtPress = -1;

    int m_intProcess = ProcessNone;
    bool m_backupFlag = false;
    bool m_reloadNeeds = false;
    QString m_checkpoint;
    QString m_activatedCall;
    QString m_strFileToBeDownloaded;
    bool m_blnDownloadCanceled = false;
    bool m_optionClicked = false;
    bool m_flashOn = false;
    bool m_running = false;
};
