// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/CountyHunterScreen.h"
#include "directory/NewCallResolver.h"

#include <QDialog>
#include <functional>
#include <optional>

class ColorApplier;
class ComboAutoComplete;
class HttpClient;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabBar;
class QTableWidget;
class QTimer;
class Session;

// "New County Hunter?": resolves calls the directory does not know well. In the Similar Calls
// mode it lists the calls like the one typed on an entry screen (and the recent calls of the
// log) and hands back the call chosen or completed; in the New Calls mode it lists the calls the
// user added without a name, to complete, replace by a known call, or delete.
class frmNewCH : public QDialog, public CountyHunterScreen
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmNewCH";
    static constexpr const char* SimilarCallsHeading = "Similar Calls";
    static constexpr const char* NewCallsHeading = "New Calls";

    // The grid's contents: calls like the one on show, recent QSOs, added calls without a name.
    enum class GridKind { SimilarCalls = 1, RecentCalls = 2, NewCalls = 3 };

    struct Services
    {
        // The log's QSOs of the last days, for the Recent Calls tab.
        NewCallResolver::RecentCallsSource recentCalls;
        // Shows the help page of the screen in front.
        std::function<void()> showHelp;
    };

    frmNewCH(Session& session, Services services, QWidget* parent = nullptr);
    ~frmNewCH() override;

    // The Similar Calls mode for the call handed over, or the New Calls mode without one.
    void SetMode(const std::optional<QString>& call);
    bool newCallsMode() const { return m_newCallsMode; }
    // Colours, tool tips and the first state of the buttons.
    void Form_Load();
    // Loads the call on show and the list of the mode, and sets up the tabs.
    void Form_Activate();
    void SetUpTabs();
    // The call on show, handed back when the screen closes.
    QString returnedCall() const;

    void cmdButtons_Click(int index);
    void tabStrip_Click(int tab);
    // A data row picked with the mouse (0-based).
    void msgCalls_RowPicked(int row);
    void msgCalls_HeaderClick(int column);
    // Compares the fields with the values last loaded and offers Save Data or the first-name
    // warning accordingly; runs after every change of a field.
    void CheckFields();

    GridKind gridKind() const { return m_gridKind; }
    bool warningBlinking() const { return m_warning; }

    // The shared directory routines' view of the screen.
    QString text(Field field) const override;
    void setText(Field field, const QString& text) override;
    void setVisible(Field field, bool visible) override;
    void setChecked(Field field, bool checked) override;
    void setBackColour(Field field, quint32 colour) override;
    void setTag(Field field, const QString& tag) override;
    void fillStates(const QString& selected) override;
    void fillCounties(const QString& state, const QString& selected) override;
    void setWaitingForWeb(bool waiting) override;
    using QDialog::setVisible;

    // The call the entry screen passed (Similar Calls mode).
    QString strLogEntryCallSave;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();

    NewCallResolver::CallFields shownFields() const;
    void showFields(const NewCallResolver::CallFields& fields, qint64 callId);
    void LoadCallFields(const QString& call);
    void LoadPickedCallFields(const QString& call);
    void ClearCallFields();

    void ResetCallsGrid(GridKind kind);
    void addGridRow(const QStringList& cells);
    void finishGrid();
    void LoadSimilarCalls();
    void LoadNewCalls();
    void LoadRecentCalls();
    // Fills the grid of its kind again and selects the row of that call.
    void refillGrid(const QString& select);
    void selectTab(int tab);
    void captionTabs(int selected);
    void ShowActionButtons(bool cancel, bool help, bool checkWeb, bool parse, bool replace, const QString& defaultButton = {});
    // Asks to save unsaved first-name changes for the call and Call ID given; true when saved.
    void offerToSave(const QString& call, qint64 callId);

    void SaveNewCallData();
    void ReplaceCall();
    void ReplaceWithTypedCall();
    void DeleteNewCall();
    void CheckWebSite();
    void CancelCallEdit();
    void blink();

    Session& m_session;
    Services m_services;
    NewCallResolver m_resolver;
    ColorApplier* m_colours;
    ComboAutoComplete* m_autoComplete;
    HttpClient* m_web;

    bool m_newCallsMode = false;
    NewCallResolver::CallFields m_remembered;
    // False after a pick whose data are not remembered: they count as a change.
    bool m_rememberedValid = true;
    // The call the similar-calls list was made for.
    QString m_similarOf;
    bool m_pending = false;
    bool m_warning = false;
    bool m_blinkShown = false;
    bool m_tabSuppressed = false;
    bool m_loading = false;
    bool m_waitingForWeb = false;
    QString m_newCallBeingResolved;
    QString m_replacementCall;
    GridKind m_gridKind = GridKind::SimilarCalls;
    int m_sortState = 0;

    QLabel* m_lblHeading = nullptr;
    QFrame* m_fraDisplay = nullptr;
    QLineEdit* m_txtFirstName = nullptr;
    QLineEdit* m_txtMiddleInitial = nullptr;
    QLineEdit* m_txtLastName = nullptr;
    QLineEdit* m_txtAddress = nullptr;
    QLineEdit* m_txtCity = nullptr;
    QComboBox* m_cmbState = nullptr;
    QLineEdit* m_txtZipCode = nullptr;
    QComboBox* m_cmbHomeCounty = nullptr;
    QLineEdit* m_txtCountry = nullptr;
    QCheckBox* m_ckbBigRig = nullptr;
    QCheckBox* m_ckbYL = nullptr;
    QLabel* m_txtCall = nullptr;
    QLabel* m_lblCallID = nullptr;
    QPlainTextEdit* m_txtQRZ = nullptr;
    QLabel* m_lblFirstNameWarning = nullptr;
    QLabel* m_txtCount = nullptr;
    QFrame* m_fraGrid = nullptr;
    QTabBar* m_tabStrip = nullptr;
    QTableWidget* m_msgCalls = nullptr;
    QGroupBox* m_fraMiddle = nullptr;
    QLineEdit* m_txtReplaceWith = nullptr;
    QLabel* m_txtName = nullptr;
    QLabel* m_lblCheckQRZ = nullptr;
    QTimer* m_tmrCheckDataCountyHunter = nullptr;
    QPushButton* m_cmdButtons[22] = {};
};

// Opens the new-call screen modally over parent: "Similar Calls" for the call given, "New Calls"
// without one. Returns the call on show when it closes (nothing when that is empty).
std::optional<QString> ShowNewCallsScreen(Session& session, frmNewCH::Services services, QWidget* parent,
                                          const std::optional<QString>& call);
