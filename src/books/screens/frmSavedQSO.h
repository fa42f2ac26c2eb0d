// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/SavedQsoLines.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class clsSettings;

// "Saved QSO Confirmation": the lines the book engine wrote while a run was posted, shown
// modally when the run is over. It knows nothing of QSOs or books; OK closes it.
class frmSavedQSO : public QDialog, public SavedQsoLines
{
    Q_OBJECT
public:
    // With settings, the call's colour scheme colours it.
    explicit frmSavedQSO(clsSettings* settings = nullptr, QWidget* parent = nullptr);

    int lineCount() const override;
    void addLine(const QString& line) override;
    void clearLines() override;
    bool isShown() const override { return isVisible(); }
    // Places the dialog in the middle of its screen.
    void centre() override;

    QStringList lines() const;

private:
    QLabel* m_label = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_ok = nullptr;
};
