// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/SavedQsoLines.h"

// The saved-QSO lines kept in memory, for runs without the dialog.
class SavedQsoList : public SavedQsoLines
{
public:
    int lineCount() const override { return int(m_lines.size()); }
    void addLine(const QString& line) override { m_lines << line; }
    void clearLines() override { m_lines.clear(); }
    bool isShown() const override { return false; }
    void centre() override {}

    const QStringList& lines() const { return m_lines; }

private:
    QStringList m_lines;
};
