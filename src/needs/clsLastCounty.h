// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>

class Session;
class clsViewEditBook;

// The last county of each state completed in a book: the county entry whose QSO is the latest
// by date and time, once every county of the state is in the book. Kept in [Last County] with
// the date the user sent it in; shown in the View/Edit Book grid instead of the book itself.
class clsLastCounty
{
public:
    // The grid and frame caption are the book grid builder's.
    clsLastCounty(Session& session, clsViewEditBook& view);

    int SelectedRow() const { return m_selectedRow; }
    void setSelectedRow(int row) { m_selectedRow = row; }
    qint64 QSOID() const { return m_qsoId; }
    void setQSOID(qint64 id) { m_qsoId = id; }
    QDate LastCountySentDate() const { return m_sentDate; }
    void setLastCountySentDate(const QDate& date) { m_sentDate = date; }
    void setState(const QString& state) { m_state = state.trimmed(); }
    void setBook(const QString& book) { m_book = book.trimmed(); }

    // Rebuilds the book's undated rows from the book, every state in one transaction, then
    // fills the grid. A chosen state without any county in the book is told after the rebuild.
    void RecreateLastCounties();
    // Fills the grid from the table and sets the frame caption.
    void PopulateLastCountyGrid();
    // Stores the sent date of the selected row and shows it.
    void AddChangeSentDate();
    // Clears the sent date of the selected row.
    void DeleteSentDate();

private:
    void FormatLastCountyGrid();
    QString bookColumn() const;

    Session& m_session;
    clsViewEditBook& m_view;
    int m_selectedRow = 0;
    qint64 m_qsoId = 0;
    QDate m_sentDate;
    QString m_state;
    QString m_book;
};
