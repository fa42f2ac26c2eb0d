// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QWidget>
#include <memory>

class ColorApplier;
class MainWindowHost;
class QGroupBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class clsTooltips;

// The screen map: the program's screens as a tree of the menus that lead to them. A click on a
// screen's node opens it through the main window; the main menu is a button away.
class frmScreenMap : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmScreenMap";

    explicit frmScreenMap(MainWindowHost& main, QWidget* parent = nullptr);
    ~frmScreenMap() override;

    // Colours and the Help menu's entry.
    void Form_Activate();
    // A click on the node of that key.
    void tvwScreenLayout_NodeClick(const QString& key);
    void cmdButtons_Click(int index);

    QTreeWidget* tree() const { return m_tvwScreenLayout; }
    // The node of that key, or nullptr.
    QTreeWidgetItem* node(const QString& key) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Form_Load();

    MainWindowHost& m_main;
    ColorApplier* m_colours;
    std::unique_ptr<clsTooltips> m_treeTip;
    QTreeWidget* m_tvwScreenLayout = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QPushButton* m_cmdMainMenu = nullptr;
};
