// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookRebuildLog.h"

#include <QStringList>

// The recalculated-books lines kept in memory, for rebuilds without the window.
class BookRebuildLogList : public BookRebuildLog
{
public:
    // The label of the previous run stays until setLabel() is called.
    void startRun() override
    {
        m_lines.clear();
        m_button = QStringLiteral("Cancel");
        // A cancel requested before the start is dropped here, so requestCancel() has to come
        // after startRun().
        m_cancel = false;
        ++m_runs;
    }
    void addLine(const QString& line) override { m_lines << line; }
    void setLabel(const QString& text) override { m_label = text; }
    void setButtonCaption(const QString& text) override { m_button = text; }
    bool cancelRequested() const override { return m_cancel; }

    // As the window's Cancel would.
    void requestCancel() { m_cancel = true; }

    // Refers to the live list, which the next startRun() empties; copy it to keep a run's lines.
    const QStringList& lines() const { return m_lines; }
    QString label() const { return m_label; }
    QString buttonCaption() const { return m_button; }
    // Counts startRun() calls over the object's life.
    int runs() const { return m_runs; }

private:
    QStringList m_lines;
    QString m_label;
    QString m_button;
    bool m_cancel = false;
    int m_runs = 0;
};
