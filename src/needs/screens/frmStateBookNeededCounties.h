// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDialog>
#include <QStringList>

class QListWidget;
class QPushButton;

// The small window that a click on a needs-grid row opens: the counties of a state that the
// row's book still needs, or what a 5 Mode or Star XX county already has. Hide closes it.
class frmStateBookNeededCounties : public QDialog
{
    Q_OBJECT
public:
    explicit frmStateBookNeededCounties(QWidget* parent = nullptr);

    // Shows the rows, sorted.
    void setRows(const QStringList& rows);
    QStringList rows() const;
    // Places the window in the middle of its screen.
    void centre();

private:
    QListWidget* lstNeededStateCounties = nullptr;
    QPushButton* cmdHide = nullptr;
};
