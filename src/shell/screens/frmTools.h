#pragma once
#include <QList>
#include <QString>
#include <QWidget>
#include <memory>

class BackupCompact;
class ColorApplier;
class HttpClient;
class NewUserInstallation;
class QButtonGroup;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;
class QTimer;
class Session;
class UCThinking;
class frmMain;

// The Tools screen: backup and compaction, downloads from the club's server with the version
// grid, Update From Master over the master's table list, and, for the installation template's
// pseudo-call, the new-user installation. One process runs at a time on the shared progress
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
    void setNewUserSteps();
    void reloadNeeds();
    // Runs one handler; an error in it is reported and the screen stays usable.
    template <typename Handler>
    void guarded(const QString& where, Handler handler);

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
