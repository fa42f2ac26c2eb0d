// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "directory/MiscDirectoryLists.h"

#include <QWidget>
#include <functional>
#include <optional>

class ColorApplier;
class ComboAutoComplete;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class RecordListModel;
class Session;

// "View/Edit County Hunter: Misc": the holders of one award, the big rigs, the YLs, the silent
// keys and the teams of the directory, each in a sortable grid, with an edit frame to add an
// entry and the row clicked to change or delete it. The edits themselves are MiscDirectoryLists'.
class frmViewEditCountyHunterMisc : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditCountyHunterMisc";
    using List = MiscDirectoryLists::List;

    struct Services
    {
        // Shows another screen by its form name (the menus).
        std::function<void(const QString& formName)> showScreen;
        // The caption of the main window's Help > "This Screen" item.
        std::function<void(const QString& caption)> setHelpCaption;
        // Shows this screen's help page.
        std::function<void()> showHelp;
        // Makes the award books the user's own awards call for.
        std::function<void()> createAwardBooks;
    };

    frmViewEditCountyHunterMisc(Session& session, Services services, QWidget* parent = nullptr);
    ~frmViewEditCountyHunterMisc() override;

    void Form_Load();
    void Form_Activate();
    void cmdButtons_Click(int index);
    // A click on a cell; row 0 is the title row, row 1 the first record.
    void msgFlexGrid_Click(int row, int column);
    // Re-checks the edit fields after a change of field 50 to 53 and shows the buttons that fit.
    void txtBoxes_Change(int index);

    List currentList() const { return m_list; }
    bool entryReady() const { return m_entryReady; }
    int helpTopic() const { return m_helpTopic; }

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { Add, Edit };
    // Whether each of the fields 50 to 53 is shown and whether it is locked.
    struct FieldUse
    {
        bool shown[4] = {};
        bool locked[4] = {};
    };

    void buildScreen();
    QPushButton* button(int index) const;
    QLineEdit* field(int index) const;
    void setField(int index, const QString& text);
    void setHelpCaption(const QString& caption);

    // Shows the frames asked for and hides the others.
    void ShowMiscFrames(bool ret, bool middle, bool function, bool edit, bool selectAward);
    void ShowListButtons();
    // The buttons of fraMiddle; defaultButton is marked as the default one.
    void ShowEditButtons(bool add, bool change, bool del, bool cancel, bool exit, const QString& defaultButton = {});
    void showGrid(bool shown);
    void LoadAwardCombo();
    void SetUpMiscGrid();
    void LoadMiscGrid();
    void ShowEditFields(Mode mode, const FieldUse& use);
    void AddMiscEntry();
    void ChangeMiscEntry();
    void DeleteMiscEntry();
    void cmbAward_Changed();
    // Runs an edit; a failing statement is told, and nothing is returned.
    std::optional<MiscDirectoryLists::Outcome> run(const std::function<MiscDirectoryLists::Outcome()>& edit);
    QString cell(int row, int column) const;
    bool callKnown(int fieldIndex, QLabel* nameLabel);
    void backToList();

    Session& m_session;
    Services m_services;
    MiscDirectoryLists m_lists;
    ColorApplier* m_colours;
    ComboAutoComplete* m_autoComplete;

    List m_list = List::Awards;
    qint64 m_awardId = 0;
    QString m_awardName;
    QString m_listCaption;
    bool m_addMode = false;
    bool m_editMode = false;
    bool m_entryReady = false;
    bool m_suppress = false;
    QString m_kept[4];
    QString m_activeText;
    int m_chosenRow = -1; // grid row (1 = first record) of the entry being edited
    int m_highlighted = 0;
    int m_sortState = 0;
    int m_helpTopic = 0;
    bool m_listLoaded = false;
    QString m_returnTo = QStringLiteral("frmViewEditMenu");

    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QGroupBox* m_fraSelectAward = nullptr;
    QGroupBox* m_fraMiddle = nullptr;
    QGroupBox* m_fraEdit = nullptr;
    QComboBox* m_cmbAward = nullptr;
    QTableView* m_grid = nullptr;
    RecordListModel* m_rows = nullptr;
    QLabel* m_lblTable = nullptr;
    QLabel* m_lblSort = nullptr;
    QLabel* m_lblCall1 = nullptr;
    QLabel* m_lblCall2 = nullptr;
    QLabel* m_lblAwardNumber = nullptr;
    QLabel* m_lblDate = nullptr;
    QLabel* m_lblCall1Name = nullptr;
    QLabel* m_lblCall2Name = nullptr;
    QLabel* m_lblUnknown = nullptr;
};
