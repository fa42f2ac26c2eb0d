// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookRebuildLog.h"

#include <QDialog>

class QLabel;
class QListWidget;
class QPushButton;
class clsSettings;

// "Recalculated Books Log": the growing list of the books being rebuilt, shown beside the
// screen that started the run. Its button is "Cancel" while the run goes on (it stops the run
// and closes the window) and "OK" when it is done (it closes the window).
class frmRecalculatedBooks : public QDialog, public BookRebuildLog
{
    Q_OBJECT
public:
    // With settings, the call's colour scheme colours it.
    explicit frmRecalculatedBooks(clsSettings* settings = nullptr, QWidget* parent = nullptr);

    void startRun() override;
    void addLine(const QString& line) override;
    void setLabel(const QString& text) override;
    void setButtonCaption(const QString& text) override;
    bool cancelRequested() const override { return m_cancel; }

    QStringList lines() const;

private:
    void buttonClicked();
    void centre();

    QLabel* m_label = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_button = nullptr;
    bool m_cancel = false;
};
