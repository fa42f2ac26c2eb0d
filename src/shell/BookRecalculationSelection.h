// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "books/BookRebuild.h"
#include "core/clsSettings.h"

#include <QList>
#include <QString>

class Session;

// What the Tools screen's book selection for a rebuild shows and keeps, without its widgets:
// the 50-character rows of the book list, which filter controls and QSO grids a book calls for,
// the rows of the two QSO grids with the stored first and last QSO of each book's window, and
// the tests behind "Select Current" and "Select Tracked". Filters and window choices are stored
// at once for the current call.
class BookRecalculationSelection
{
public:
    using Row = BookRebuild::RecalculationRow;
    static constexpr int NameWidth = 25;
    static constexpr int BandWidth = 10;
    static constexpr int ModeWidth = 15;

    explicit BookRecalculationSelection(Session& session);

    // The book list, one unticked row per book of the current call's log in name order (not
    // Net Control Time or County Challenge; Master Gold only while the user holds a star today);
    // each row's filter is stored as the book's filter.
    QList<Row> PopulateAwardsListBox();

    // The book's name on a row: its first 25 characters without the blanks around them.
    static QString NameOf(const QString& rowText);
    static QString BandOf(const QString& rowText);
    static QString ModeOf(const QString& rowText);

    // The row of a book with its stored filter, as a click on it writes it: ticked, a name with
    // "CW" takes the mode CW; ticked or not, a transmitted-county book takes All and All.
    QString RowOnClick(const QString& name, bool ticked);

    // The filter controls and grids a book calls for.
    struct Controls
    {
        bool band = false;
        bool mode = false;
        bool firstGrid = false;
        bool lastGrid = false;
    };
    static Controls ControlsFor(const QString& name);

    // Stores a filter chosen in the combos (a blank text keeps the stored value) and gives the
    // book's row text with it.
    QString StoreRowFilter(const QString& name, const QString& band, const QString& mode);

    // The user has not received the award of the book's name yet.
    bool IsBookCurrent(const QString& name);
    // The book is tracked in the current log's book list.
    bool IsBookTracked(const QString& name);

    // One QSO of a grid, its date in the short date format and its time as HH:MM.
    struct QsoRow
    {
        qint64 qsoId = 0;
        QString call;
        QString date;
        QString time;
        QString county;
    };
    struct QsoGrid
    {
        bool shown = false;    // the book has this grid
        QList<QsoRow> rows;
        int marked = -1;       // the row of the stored QSO, -1 for none
        QString tipText;       // the last grid's hint, set afresh for each book
        QString tipTitle;
    };
    // The first 300 QSOs from the start of the book's award window, the stored first QSO marked.
    // Mobile Diamond from its first possible day has none.
    QsoGrid FirstQsoGrid(const QString& name);
    // The QSOs of the window's last day; without a stored last QSO the bottom row is marked and
    // stored as it.
    QsoGrid LastQsoGrid(const QString& name);
    // A clicked QSO becomes the book's first or last QSO.
    void ChooseQso(const QString& name, clsSettings::WindowEnd end, qint64 qsoId);

private:
    // Settles the book's award window and gives its start and end dates.
    std::pair<QDate, QDate> awardWindow(const QString& name);
    QList<QsoRow> qsoRows(const QString& sql, const QVariantList& values);
    static int rowOf(const QList<QsoRow>& rows, qint64 qsoId);

    Session& m_session;
};
