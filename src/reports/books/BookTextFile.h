// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>

// A text file built line by line at 1-based print columns, as the book and needs files are
// written: a move to a column the line has already reached continues on a new line at that
// column. Lines end in CR LF; the file is UTF-8 and columns count characters. Nothing reaches
// the disk until save(), which replaces the file as a whole.
class BookTextFile
{
public:
    static constexpr int CentreColumn = 35;
    static constexpr int UnderlineWidth = 79;
    static constexpr int DashLineWidth = 69;

    // Moves to column (below 1 counts as 1): blanks up to it, or a new line when the line
    // already reaches it.
    BookTextFile& tab(int column);
    // Puts text at the current position of the line.
    BookTextFile& put(const QString& text);
    // Ends the current line (an empty line when nothing was put on it).
    void endLine();
    // One whole line: the items put so far, then text, then the line's end.
    void line(const QString& text = {});
    // A line with text centred on 70 columns: at column 35 less half its length, halves going
    // to the even column.
    void centred(const QString& text);
    void underline();
    void dashLine();

    static int CentredColumn(int length);

    // Everything written so far, the current line ended.
    QString text() const;
    int lineCount() const { return int(m_lines.size()); }

    // Writes the text to path, replacing any file there; the reason when it could not.
    bool save(const QString& path, QString* error = nullptr) const;

private:
    QStringList m_lines;
    QString m_current;
    bool m_open = false; // something was put on the current line
};
