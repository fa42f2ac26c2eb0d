// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/screens/frmViewEditBook.h"

#include "books/BookLists.h"
#include "books/colBooks.h"
#include "core/FieldValidation.h"
#include "core/ScopedEventSuppression.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "core/screens/ColorApplier.h"
#include "core/screens/clsPopulateCombo.h"
#include "core/screens/clsPopulateListBox.h"
#include "needs/NeedsState.h"
#include "needs/ReplacementQSOs.h"
#include "needs/clsLastCounty.h"
#include "platform/Prompt.h"
#include "platform/screens/WaitCursor.h"
#include "widgets/ComboAutoComplete.h"
#include "widgets/GridHelpers.h"
#include "widgets/ScreenHeader.h"
#include "widgets/ScreenSwitching.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QAbstractItemView>
#include <QFocusEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSpacerItem>
#include <QTableWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// Shows one book for one state and lets its entries be changed. A book and a state chosen by the
// user lead to ShowSelectedBook, which has m_view read the book and paintBookGrid copy it into the
// table. A click on a book row stores its county, band and QSO ID in members and lists replacement
// contacts; a click on a contact stores that ID. The buttons hand these members to m_edits through
// currentEntry and show the book again. With the last-county box ticked, the same table serves to
// date entries instead.
const QString ViewEditMenu = QStringLiteral("frmViewEditMenu");
const QString MainMenu = QStringLiteral("frmMainMenu");
// A twip is 1/1440 inch, so at 96 dots per inch a pixel is 15 of them: the 800 twips of a key
// column give 53 pixels.
constexpr int TwipsPerPixel = 15;
// What F5 widens the hidden key columns to.
constexpr int KeyColumnTwips = 800;
// The full text of a merged cell, whose shown text may be blank.
constexpr int FullTextRole = Qt::UserRole + 1;
// The look of a county cell, which goes with it when the rows are sorted.
constexpr int LookRole = Qt::UserRole + 2;

// A cell of the book grid: the county to the left, the rest centred.
Qt::Alignment bookAlignment(int column)
{
    return column == BookGrid::ColCounty ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter;
}

void alignBookItem(QTableWidgetItem* item, int column)
{
    item->setTextAlignment(bookAlignment(column));
}

// The colours a look paints a county cell in; none (invalid colours) for a plain one.
struct LookColours
{
    // Left unset, a QColor is invalid, and setLookColours takes an invalid background to mean that
    // the look has no colours.
    QColor back;
    QColor text;
};

// Reads the settings at each call and keeps nothing, so a changed colour shows the next time a
// cell is painted. paintBookGrid calls it once per look and not once per cell.
LookColours lookColours(const clsSettings& s, BookCellLook look)
{
    switch (look) {
    case BookCellLook::Completed:
        return {ColorApplier::ToQColor(s.InputBoxLockedBackColor()), ColorApplier::ToQColor(s.InputBoxTextColor())};
    case BookCellLook::OpenCard:
        return {QColor(Qt::green), QColor(Qt::black)};
    case BookCellLook::NeedsCard:
        return {QColor(Qt::red), QColor(Qt::white)};
    case BookCellLook::Plain:
        break;
    }
    return {};
}

// A cell of the book grid answers its column's alignment, its full text, its look and the colours
// it was filled in from its own fields: a book of thousands of rows would otherwise give each cell
// a list of values for them. Set values of other roles, and an alignment or colours set later
// (a highlighted row), are kept and answered as any cell keeps them.
class BookCell : public QTableWidgetItem
{
public:
    // The alignment is worked out once from the column and kept as a number, which data() answers
    // with until another one is set.
    BookCell(int column, const QString& text)
        : QTableWidgetItem(text)
        , m_alignment(int(bookAlignment(column)))
    {
    }

    // What data() answers for FullTextRole and LookRole, set without a variant.
    void setFullText(const QString& text)
    {
        m_hasFullText = true;
        m_fullText = text;
    }
    void setLook(BookCellLook look) { m_look = int(look); }

    // The colours of the cell's look while none are set. They are kept as plain values: a
    // brush held by every cell would be counted in and out by every cell of the grid.
    void setLookColours(const LookColours& colours)
    {
        // The validity is kept in a flag of its own because rgba() gives a plain number, from
        // which an invalid colour could not be told again.
        m_hasLookColours = colours.back.isValid();
        m_lookBack = colours.back.rgba();
        m_lookText = colours.text.rgba();
    }

    // Answers four kinds of role from the cell's own fields and leaves the rest to the base class.
    // For alignment and colours a value set with setData comes first, so a row's highlight covers
    // the look. Callers that go through QTableWidgetItem reach this too, since data() is virtual.
    QVariant data(int role) const override
    {
        switch (role) {
        case FullTextRole:
            return m_hasFullText ? QVariant(m_fullText) : QVariant();
        case LookRole:
            // An invalid value means that no look was ever stored, which differs from a stored
            // Plain; paintLook(int) relies on the difference.
            return m_look >= 0 ? QVariant(m_look) : QVariant();
        case Qt::TextAlignmentRole: {
            QVariant set = QTableWidgetItem::data(role);
            return set.isValid() ? set : QVariant(m_alignment);
        }
        case Qt::BackgroundRole:
        case Qt::ForegroundRole: {
            QVariant set = QTableWidgetItem::data(role);
            // A set colour wins, and a cell without look colours passes on the invalid value, so
            // the view paints it in its ordinary colours.
            if (set.isValid() || !m_hasLookColours)
                return set;
            return QBrush(QColor::fromRgba(role == Qt::BackgroundRole ? m_lookBack : m_lookText));
        }
        default:
            return QTableWidgetItem::data(role);
        }
    }

    // The full text and the look are never shown as they are, so nothing is told of them.
    void setData(int role, const QVariant& value) override
    {
        // These two roles do not reach the base class, so the table sends no change signal and
        // does not repaint for them. An invalid value clears the full text, as it clears the look
        // below.
        if (role == FullTextRole) {
            m_hasFullText = value.isValid();
            m_fullText = value.toString();
        } else if (role == LookRole) {
            m_look = value.isValid() ? value.toInt() : -1;
        } else {
            QTableWidgetItem::setData(role, value);
        }
    }

private:
    QString m_fullText;
    int m_alignment;
    // -1 stands for no look stored; the looks themselves are stored as their enum values, which
    // are not negative.
    int m_look = -1;
    QRgb m_lookBack = 0;
    QRgb m_lookText = 0;
    bool m_hasFullText = false;
    bool m_hasLookColours = false;
};

BookCell* newBookItem(int column, const QString& text)
{
    return new BookCell(column, text);
}

// Compares names without regard to case or to blanks around them, since list entries and table
// names are kept here both trimmed and untrimmed.
bool same(const QString& a, const QString& b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

// Makes the shared base of the book and the candidate grid: read-only, without row headers, with
// fixed columns whose titles can be clicked. Cell selection is off because the screen highlights
// the chosen row itself.
QTableWidget* makeGrid(QWidget* parent, const char* name)
{
    auto* grid = new QTableWidget(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::NoSelection);
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(grid->fontMetrics().height() + 6);
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->horizontalHeader()->setSectionsClickable(true);
    grid->horizontalHeader()->setMinimumHeight(500 / TwipsPerPixel);
    // Titles wrap at blanks, and fitColumns counts on it when it works out the height of the title
    // row.
    grid->horizontalHeader()->setDefaultAlignment(Qt::Alignment(Qt::AlignCenter) | Qt::Alignment(Qt::TextWordWrap));
    grid->setWordWrap(false);
    return grid;
}

// Sets the title row of an emptied grid and hides the columns of width 0 (twips); the widths
// themselves are set once, fitted or not, so a column keeps its width from one showing to the
// next unless it must change. Titles already shown are left as they are too: a changed title or
// width has the title row measured again.
void setColumns(QTableWidget* grid, const QStringList& headers, const QList<int>& widths)
{
    // Dropping the rows deletes their items, so callers have to set the row count and fill the
    // cells again afterwards.
    grid->setRowCount(0);
    grid->setColumnCount(int(headers.size()));
    for (int c = 0; c < headers.size(); ++c) {
        QTableWidgetItem* title = grid->horizontalHeaderItem(c);
        if (!title)
            grid->setHorizontalHeaderItem(c, new QTableWidgetItem(headers[c]));
        else if (title->text() != headers[c])
            title->setText(headers[c]);
        // value(c) gives 0 past the end of the list, so a column without a width of its own is
        // hidden as well.
        grid->setColumnHidden(c, widths.value(c) == 0);
    }
}

// Each shown column takes its width in twips, as a grid not fitted to its texts shows it.
void setTwipsWidths(QTableWidget* grid, const QList<int>& widths)
{
    // Hidden columns, those of width 0, are skipped. The least width is 24 pixels: 300 twips would
    // be 20 pixels and become 24, while 600 twips give 40.
    for (int c = 0; c < grid->columnCount(); ++c) {
        const int twips = widths.value(c);
        if (twips > 0)
            grid->setColumnWidth(c, std::max(twips / TwipsPerPixel, 24));
    }
}

// Each shown column takes its width in twips, widened to its title's lines and to the texts of
// its first rows, so no date or call is cut; the title row is as high as its longest title.
// Widths are read from what the screen has measured before in the same fonts.
void fitColumns(QTableWidget* grid, const QList<int>& widths, TextWidths& cellWidths, TextWidths& titleWidths)
{
    // Measuring stops after this many rows, so the time it takes does not grow with the length of
    // the book; a wider text further down does not widen its column.
    constexpr int SampledRows = 300;
    constexpr int Padding = 12;
    const QFontMetrics cells = grid->fontMetrics();
    const QFontMetrics titles = grid->horizontalHeader()->fontMetrics();
    const int blank = titles.horizontalAdvance(QLatin1Char(' '));
    int lines = 1;
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        const QString title = grid->horizontalHeaderItem(c) ? grid->horizontalHeaderItem(c)->text() : QString();
        // The configured width is the starting point and a lower bound: the steps below can widen
        // the column but never narrow it.
        int width = widths.value(c) / TwipsPerPixel;
        // Titles wrap at their blanks: the longest word sets the least width.
        for (const QString& word : title.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts))
            width = std::max(width, titleWidths.of(titles, word) + Padding);
        // A column repeats its texts (bands, modes, days), often as one shared string.
        QString previous;
        bool measured = false;
        for (int r = 0; r < std::min(grid->rowCount(), SampledRows); ++r) {
            const QTableWidgetItem* item = grid->item(r, c);
            if (!item)
                continue;
            QString text = item->text();
            // The same size and the same data pointer mean that both strings share one buffer, so
            // the text is known to be equal without comparing characters. Equal texts in separate
            // buffers are just looked up once more.
            if (measured && text.size() == previous.size() && text.constData() == previous.constData())
                continue;
            measured = true;
            width = std::max(width, cellWidths.of(cells, text) + Padding);
            previous = std::move(text);
        }
        grid->setColumnWidth(c, width);
        // The lines the title takes once wrapped at its blanks in that width.
        int titleLines = 0;
        // Imitates word wrap to count lines. With words of 30 and 28 pixels, a blank of 4 and a
        // column of 60, the room is 60 - 12 = 48; the second word would need 30 + 32 = 62, so the
        // title takes two lines.
        for (const QString& line : title.split(QLatin1Char('\n'))) {
            int used = 0;
            int wrapped = 1;
            for (const QString& word : line.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                const int w = titleWidths.of(titles, word) + (used > 0 ? blank : 0);
                // A word that stands first on its line is never moved on, even if it is too wide,
                // so no empty line is counted.
                if (used > 0 && used + w > width - Padding) {
                    ++wrapped;
                    used = titleWidths.of(titles, word);
                } else {
                    used += w;
                }
            }
            titleLines += wrapped;
        }
        lines = std::max(lines, titleLines);
    }
    // The title row has room for at least two lines, and the highest title sets it for all
    // columns. With a text height of 15, one or two lines give 2 * 15 + 12 = 42 pixels and three
    // give 57; the floor is 500 / 15 = 33.
    grid->horizontalHeader()->setFixedHeight(std::max(500 / TwipsPerPixel, std::max(lines, 2) * titles.height() + 12));
}

// The grid is as wide as its columns, up to the room it is given.
void fitWidth(QTableWidget* grid)
{
    // The vertical scroll bar's width is counted whether or not it shows, so its appearance does
    // not cut into the last column.
    int width = 2 * grid->frameWidth() + grid->verticalScrollBar()->sizeHint().width();
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (!grid->isColumnHidden(c))
            width += grid->columnWidth(c);
    }
    grid->setMaximumWidth(width);
}

// Takes rows as the click handlers count them, from 1, with 0 for the title row. Row 0, a missing
// item and an empty cell all give an empty string. The full text goes before the shown one because
// mergeEqualCells may have blanked the latter.
QString cellText(const QTableWidget* grid, int row, int column)
{
    const QTableWidgetItem* item = row >= 1 ? grid->item(row - 1, column) : nullptr;
    if (!item)
        return {};
    const QVariant full = item->data(FullTextRole);
    return full.isValid() ? full.toString() : item->text();
}

// "MM/DD/YY" and the like as a date; the two-digit years are this century's.
QDate parseShortDate(const QString& text, const QString& shortDateFormat)
{
    // The stored format writes days and years in capitals, while QDate expects dd and yy; MM
    // already means the month to it and stays.
    QString format = shortDateFormat;
    format.replace(QLatin1String("DD"), QLatin1String("dd")).replace(QLatin1String("YYYY"), QLatin1String("yyyy")).replace(QLatin1String("YY"), QLatin1String("yy"));
    QDate date = QDate::fromString(text.trimmed(), format);
    // A year read from two digits falls in the 1900s: "05/01/15" with "MM/DD/YY" is read as 1915
    // and moved to 2015. A format with four-digit years is taken at its word, and an invalid date
    // is returned as it is.
    if (date.isValid() && !format.contains(QLatin1String("yyyy")) && date.year() < 2000)
        date = date.addYears(100);
    return date;
}

} // namespace

// Only builds the widgets. The states are read in Form_Load and the books in Form_Activate, so
// both have to be called, in that order, before the screen can be used; Form_Load also makes the
// m_last that a row click may need.
frmViewEditBook::frmViewEditBook(Session& session, Services services, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_services(std::move(services))
    , m_colours(new ColorApplier(session.userSettings(), this))
    , m_view(session)
    , m_edits(session)
{
    setObjectName(QLatin1String(FormName));
    setWindowTitle(QStringLiteral("View Edit Book"));
    buildScreen();
}

frmViewEditBook::~frmViewEditBook() = default;

// Makes a button of the screen and has eventFilter watch it, which marks the button as the default
// one when it takes the focus.
QPushButton* frmViewEditBook::button(QWidget* parent, const QString& name, const QString& caption, const QString& tip)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    b->installEventFilter(this);
    return b;
}

// Creates and wires the widgets and lays them out, and hides the parts that come up later. Rows
// and columns are counted from 0 by Qt's signals, while the click handlers count rows from 1 and
// take 0 as a click on the titles; the connections here do the conversion.
void frmViewEditBook::buildScreen()
{
    QFrame* fraHeader = MakeScreenHeader(this, QStringLiteral("View/Edit Book"), m_session.currentCall()).frame;

    auto* fraDisplay = new QFrame(this);
    fraDisplay->setObjectName(QStringLiteral("fraDisplay"));

    m_fraSelectBook = new QGroupBox(QStringLiteral("Select A Book"), fraDisplay);
    m_fraSelectBook->setObjectName(QStringLiteral("fraSelectBook"));
    m_lstBookList = new QListWidget(m_fraSelectBook);
    m_lstBookList->setObjectName(QStringLiteral("lstBookList"));
    m_lstBookList->setToolTip(QStringLiteral("Select the book you want tro View"));
    m_lstBookList->setMinimumWidth(200);
    (new QVBoxLayout(m_fraSelectBook))->addWidget(m_lstBookList);
    connect(m_lstBookList, &QListWidget::itemClicked, this, [this] { guarded([this] { lstBookList_Click(); }); });
    // Covers selection by keyboard. During a mouse click the button is still down when the row
    // changes, so this does nothing and itemClicked does the work; otherwise one click would be
    // handled twice. Rows set by the code itself are kept out by m_loadingList.
    connect(m_lstBookList, &QListWidget::currentRowChanged, this, [this](int row) {
        if (!m_loadingList && row >= 0 && QApplication::mouseButtons() == Qt::NoButton)
            guarded([this] { lstBookList_Click(); });
    });

    m_fraState = new QGroupBox(QStringLiteral("Select A State"), fraDisplay);
    m_fraState->setObjectName(QStringLiteral("fraState"));
    auto* lblState = new QLabel(QStringLiteral("State"), m_fraState);
    lblState->setObjectName(QStringLiteral("lblState"));
    m_cmbStates = new QComboBox(m_fraState);
    m_cmbStates->setObjectName(QStringLiteral("cmbStates"));
    m_cmbStates->setToolTip(QStringLiteral("Type or Select State"));
    m_cmbStates->setEditable(true);
    m_cmbStates->setInsertPolicy(QComboBox::NoInsert);
    m_cmbStates->setMinimumWidth(90);
    auto* typeAhead = new ComboAutoComplete(m_session, this);
    typeAhead->attach(m_cmbStates, true);
    // Installed after the type-ahead, so Enter and Tab reach the screen first.
    m_cmbStates->installEventFilter(this);
    connect(typeAhead, &ComboAutoComplete::entryMatched, this, [this] { guarded([this] { cmbStates_Typed(); }); });
    m_ckbLastCounty = new QCheckBox(QStringLiteral("Show Last County"), m_fraState);
    m_ckbLastCounty->setObjectName(QStringLiteral("ckbLastCounty"));
    m_ckbLastCounty->hide();
    auto* stateRow = new QHBoxLayout(m_fraState);
    stateRow->addWidget(lblState);
    stateRow->addWidget(m_cmbStates);
    stateRow->addSpacing(12);
    stateRow->addWidget(m_ckbLastCounty);
    stateRow->addStretch(1);
    // activated is sent for a user's choice, while editTextChanged below is also sent when the
    // code changes the box. Code that fills or clears the box therefore suppresses events first,
    // and cmbStates_Change checks for that.
    connect(m_cmbStates, qOverload<int>(&QComboBox::activated), this, [this] { guarded([this] { cmbStates_Click(); }); });
    connect(m_cmbStates, &QComboBox::editTextChanged, this, [this] { guarded([this] { cmbStates_Change(); }); });
    // toggled is sent for setChecked calls too, so resetting the box in code has to happen under
    // ScopedEventSuppression or it would load a book.
    connect(m_ckbLastCounty, &QCheckBox::toggled, this, [this] {
        if (!m_session.eventsSuppressed())
            guarded([this] { ckbLastCounty_Click(); });
    });

    m_lblTransmittedCounties = new QLabel(QStringLiteral("Transmitted County Count Includes Multiple Times a County Has Been Run"), fraDisplay);
    m_lblTransmittedCounties->setObjectName(QStringLiteral("lblTransmittedCounties"));
    m_lblTransmittedCounties->setWordWrap(true);
    m_lblTransmittedCounties->hide();

    m_fraQSO = new QGroupBox(fraDisplay);
    m_fraQSO->setObjectName(QStringLiteral("fraQSO"));
    m_msgQSO = makeGrid(m_fraQSO, "msgQSO");
    m_msgQSO->setToolTip(QStringLiteral("Click row to select a Replacement contact"));
    (new QVBoxLayout(m_fraQSO))->addWidget(m_msgQSO);
    connect(m_msgQSO, &QTableWidget::cellClicked, this, [this](int row, int) { guarded([this, row] { msgQSO_Click(row + 1); }); });
    connect(m_msgQSO->horizontalHeader(), &QHeaderView::sectionClicked, this, [this] { guarded([this] { msgQSO_Click(0); }); });

    m_fraBook = new QGroupBox(fraDisplay);
    m_fraBook->setObjectName(QStringLiteral("fraBook"));
    m_msgBook = makeGrid(m_fraBook, "msgBook");
    connect(m_msgBook, &QTableWidget::cellClicked, this, [this](int row, int column) {
        guarded([this, row, column] { msgBook_Click(row + 1, column); });
    });
    connect(m_msgBook->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int column) {
        guarded([this, column] { msgBook_Click(0, column); });
    });
    const auto label = [this](const char* name, const QString& text) {
        auto* l = new QLabel(text, m_fraBook);
        l->setObjectName(QLatin1String(name));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    m_lblSortMessage = label("lblSortMessage", QString());
    m_lblCompleted = label("lblCompleted", QStringLiteral("Completed;"));
    m_lblOpenMRC = label("lblOpenMRC", QStringLiteral("Open MRC:"));
    m_lblNeedsMRC = label("lblNeedsMRC", QStringLiteral("Needs MRC"));
    m_lblLastCounty = label("lblLastCounty", QStringLiteral("Last County:"));
    m_lbxRename = label("lbxRename", QStringLiteral("* 'Shannon SD' renamed to 'Oglala Lakota SD' on 5/1/2015"));
    for (QLabel* l : {m_lblOpenMRC, m_lblNeedsMRC, m_lblLastCounty, m_lbxRename})
        l->hide();
    auto* side = new QVBoxLayout;
    for (QLabel* l : {m_lblSortMessage, m_lblCompleted, m_lblOpenMRC, m_lblNeedsMRC, m_lblLastCounty, m_lbxRename})
        side->addWidget(l);
    side->addStretch(1);
    auto* bookRow = new QHBoxLayout(m_fraBook);
    bookRow->addWidget(m_msgBook, 1);
    auto* sideBox = new QWidget(m_fraBook);
    sideBox->setObjectName(QStringLiteral("fraBookLabels"));
    sideBox->setLayout(side);
    sideBox->setFixedWidth(150);
    bookRow->addWidget(sideBox);
    // Room beyond the grid's columns stays to the right of the labels.
    bookRow->addSpacerItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum));

    m_fraFunction = new QGroupBox(QStringLiteral("Book"), fraDisplay);
    m_fraFunction->setObjectName(QStringLiteral("fraFunction"));
    auto* functions = new QHBoxLayout(m_fraFunction);
    const QStringList captions{QStringLiteral("View"), QStringLiteral("Add"), QStringLiteral("Delete Entry"), QStringLiteral("Replace"),
                               QStringLiteral("Shift"), QStringLiteral("Help")};
    // The numbers are those that cmdButtons_Click and SetBookButtons use; the captions start at 0,
    // so button 10 takes captions[0], "View", and button 15 takes captions[5], "Help".
    for (int i = 10; i <= 15; ++i) {
        m_cmdButtons[i] = button(m_fraFunction, QStringLiteral("cmdButtons_%1").arg(i), captions[i - 10]);
        functions->addWidget(m_cmdButtons[i]);
        connect(m_cmdButtons[i], &QPushButton::clicked, this, [this, i] { guarded([this, i] { cmdButtons_Click(i); }); });
    }
    functions->addStretch(1);

    m_fraReturn = new QGroupBox(QStringLiteral("Go To"), fraDisplay);
    m_fraReturn->setObjectName(QStringLiteral("fraReturn"));
    auto* ret = new QHBoxLayout(m_fraReturn);
    m_cmdButtons[1] = button(m_fraReturn, QStringLiteral("cmdButtons_1"), QStringLiteral("View/Edit Menu"),
                             QStringLiteral("Click here to return to the View/Edit Menu Screen"));
    m_cmdButtons[0] = button(m_fraReturn, QStringLiteral("cmdButtons_0"), QStringLiteral("Main Menu"),
                             QStringLiteral("Click here to return to the Main Menu Screen"));
    for (int i : {1, 0}) {
        ret->addWidget(m_cmdButtons[i]);
        connect(m_cmdButtons[i], &QPushButton::clicked, this, [this, i] { cmdButtons_Click(i); });
    }

    // The sent-date frame floats over the book frame while a last county is being dated.
    m_fraLastCountySentDate = new QGroupBox(QStringLiteral("Last County Sent Date"), this);
    m_fraLastCountySentDate->setObjectName(QStringLiteral("fraLastCountySentDate"));
    m_fraLastCountySentDate->setAutoFillBackground(true);
    auto* lblSentDate = new QLabel(QStringLiteral("Sent Date"), m_fraLastCountySentDate);
    lblSentDate->setObjectName(QStringLiteral("lblSentDate"));
    m_txtSentDate = new QLineEdit(m_fraLastCountySentDate);
    m_txtSentDate->setObjectName(QStringLiteral("txtSentDate"));
    m_txtSentDate->setAlignment(Qt::AlignCenter);
    m_txtSentDate->setFixedWidth(100);
    m_txtSentDate->installEventFilter(this);
    auto* fraAddDelete = new QFrame(m_fraLastCountySentDate);
    fraAddDelete->setObjectName(QStringLiteral("fraAddDelete"));
    auto* addDelete = new QHBoxLayout(fraAddDelete);
    addDelete->setContentsMargins(0, 0, 0, 0);
    const QStringList sentCaptions{QStringLiteral("Add"), QStringLiteral("Delete"), QStringLiteral("Help"), QStringLiteral("Cancel")};
    for (int i = 0; i < 4; ++i) {
        // Add and Delete sit in a frame of their own, the other two directly in the group box. The
        // cast gives both branches of the choice one pointer type.
        m_cmdSentDate[i] = new QPushButton(sentCaptions[i], i < 2 ? static_cast<QWidget*>(fraAddDelete) : m_fraLastCountySentDate);
        m_cmdSentDate[i]->setObjectName(QStringLiteral("cmdSentDate_%1").arg(i));
        connect(m_cmdSentDate[i], &QPushButton::clicked, this, [this, i] { guarded([this, i] { cmdSentDate_Click(i); }); });
    }
    addDelete->addWidget(m_cmdSentDate[0]);
    addDelete->addWidget(m_cmdSentDate[1]);
    auto* sent = new QGridLayout(m_fraLastCountySentDate);
    sent->addWidget(lblSentDate, 0, 0);
    sent->addWidget(m_txtSentDate, 0, 1);
    sent->addWidget(fraAddDelete, 1, 0, 1, 2);
    sent->addWidget(m_cmdSentDate[2], 2, 0);
    sent->addWidget(m_cmdSentDate[3], 2, 1);
    m_fraLastCountySentDate->hide();
    // Add is marked as the default button while the text passes as a date, and loses the mark as
    // soon as it does not.
    connect(m_txtSentDate, &QLineEdit::textChanged, this, [this] {
        QString text = m_txtSentDate->text();
        m_cmdSentDate[0]->setDefault(ValidateDate(m_session, text));
    });

    // Frames keep their room while hidden, so nothing jumps as they come and go.
    for (QWidget* w : std::initializer_list<QWidget*>{m_fraSelectBook, m_fraState, m_fraQSO, m_fraBook, m_fraFunction, m_fraReturn}) {
        QSizePolicy p = w->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        w->setSizePolicy(p);
    }
    // The book list on the left; the state beside its top and the candidates under the state,
    // ending level with the list; the book below both; the buttons at the bottom.
    auto* top = new QWidget(fraDisplay);
    top->setFixedHeight(210);
    auto* topRow = new QHBoxLayout(top);
    topRow->setContentsMargins(0, 0, 0, 0);
    topRow->addWidget(m_fraSelectBook);
    auto* right = new QVBoxLayout;
    auto* stateLine = new QHBoxLayout;
    stateLine->addWidget(m_fraState);
    stateLine->addWidget(m_lblTransmittedCounties, 1);
    right->addLayout(stateLine);
    right->addWidget(m_fraQSO, 1);
    topRow->addLayout(right, 1);

    auto* grid = new QVBoxLayout(fraDisplay);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->addWidget(top);
    grid->addWidget(m_fraBook, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(m_fraFunction, 1);
    bottom->addWidget(m_fraReturn);
    grid->addLayout(bottom);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(4, 4, 4, 4);
    column->addWidget(fraHeader, 0, Qt::AlignHCenter);
    column->addWidget(fraDisplay, 1);
}

// Runs the work at once and not later, so a lambda may capture the caller's locals by reference,
// as eventFilter does. An exception derived from std::exception ends here in editFailed; what the
// work had already changed in the screen's members stays changed.
template <typename Work>
void frmViewEditBook::guarded(Work work)
{
    // A failing statement is told; the screen stays in use.
    try {
        work();
    } catch (const std::exception& error) {
        editFailed(error);
    }
}

// Brings the screen back to a usable state after an exception. The work may have failed while the
// frames were hidden, as ShowSelectedBook and ckbLastCounty_Click hide all six before they read,
// so they are shown again here; the book frame returns only if its table has rows.
void frmViewEditBook::editFailed(const std::exception& error)
{
    QApplication::restoreOverrideCursor();
    m_session.prompt().tell(m_session.appTitle(), QStringLiteral("The book could not be read or changed:\n") + QString::fromUtf8(error.what()),
                            Prompt::Icon::Critical);
    ShowFrames(true, true, true, true, m_msgBook->rowCount() > 0, false);
}

// Prepares a newly made screen: the list of states, no choice yet, and the frames for choosing. It
// is meant to run once, before the first Form_Activate, because it forgets the remembered book and
// state.
void frmViewEditBook::Form_Load()
{
    ShowFrames(false, false, false, false, false, false);
    NeedsState::of(m_session).setReloadNeeds(false);
    {
        // Filling the box changes its text, which would otherwise run cmbStates_Change for a state
        // that nobody chose. The inner block ends the suppression before the frames are shown.
        ScopedEventSuppression quiet(m_session);
        clsPopulateCombo(m_session).StatesOnly(m_cmbStates, QString());
        m_cmbStates->setCurrentIndex(-1);
        m_cmbStates->setEnabled(true);
    }
    ShowFrames(true, false, true, false, false, false);
    m_last = std::make_unique<clsLastCounty>(m_session, m_view);
    // -1 means nothing to bring back, so the first Form_Activate leaves the screen without a book.
    m_savedBookIndex = -1;
    m_savedStateIndex = -1;
}

void frmViewEditBook::fillBookList()
{
    QList<BookListItem> books;
    const std::shared_ptr<colBooks> all = BookLists::GetAllBooks(m_session);
    for (int i = 0; i < all->Count(); ++i)
        books << BookListItem{all->Item(i).BookName, all->Item(i).isTracked()};
    // Filling the list and resetting its row both send currentRowChanged; while this flag is set,
    // that does not count as a choice of book.
    m_loadingList = true;
    clsPopulateListBox(m_session).PopulateBookListBox(this, m_lstBookList, true, false, false, books);
    m_lstBookList->setCurrentRow(-1);
    m_loadingList = false;
}

// Runs each time the screen comes to the front. It reads the book list and the colours afresh,
// then replays the last choice of book and state, so changes made on other screens show. Each
// replayed step is guarded on its own, so a failure in one is told and the next still gets its
// turn.
void frmViewEditBook::Form_Activate()
{
    if (IsActivationSuppressed(this))
        return;
    guarded([this] { fillBookList(); });
    m_colours->ApplyColor(this);
    if (auto* help = window()->findChild<QAction*>(QStringLiteral("mnuHelpScreen")))
        help->setText(QStringLiteral("This Screen - View/Edit Book"));
    if (auto* call = findChild<QLabel*>(QStringLiteral("lblCall")))
        call->setText(m_session.currentCall());
    m_fraLastCountySentDate->hide();
    m_tip.CreateBalloon(m_msgBook, QString(), QString());

    // The last book and state come back, and the book is shown again.
    if (m_savedBookIndex >= 0 && m_savedBookIndex < m_lstBookList->count()) {
        // lstBookList_Click empties the state box, so the state is selected again from this copy
        // afterwards.
        const int state = m_savedStateIndex;
        m_loadingList = true;
        m_lstBookList->setCurrentRow(m_savedBookIndex);
        // The flag has to be off again before the next call, since lstBookList_Click does nothing
        // while it is set.
        m_loadingList = false;
        guarded([this] { lstBookList_Click(); });
        if (state >= 0 && state < m_cmbStates->count()) {
            {
                // Selecting the state quietly keeps cmbStates_Change from hiding the book frame;
                // ShowSelectedBook is then called directly, after the suppression has ended.
                ScopedEventSuppression quiet(m_session);
                m_cmbStates->setCurrentIndex(state);
            }
            m_savedStateIndex = state;
            guarded([this] { ShowSelectedBook(); });
        }
    }
}

// Sets all six frames in one call, in the order return, function, book list, state, book,
// contacts, so that each caller states the whole picture and no frame is left over from the step
// before.
void frmViewEditBook::ShowFrames(bool ret, bool function, bool selectBook, bool states, bool book, bool qso)
{
    m_fraReturn->setVisible(ret);
    m_fraFunction->setVisible(function);
    m_fraSelectBook->setVisible(selectBook);
    m_fraState->setVisible(states);
    m_fraBook->setVisible(book);
    m_fraQSO->setVisible(qso);
    // Lets the change be painted before a long read begins. User input is held back until later,
    // so a click cannot start another action in the middle of the current one.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Shows or hides the buttons 10 to 15 (View, Add, Delete Entry, Replace, Shift, Help) and sets the
// marked one in italics; a mark of -1 marks none. For example, (false, false, true, false, false,
// true, 12) offers Delete Entry and Help, with Delete Entry as the default.
void frmViewEditBook::SetBookButtons(bool b10, bool b11, bool b12, bool b13, bool b14, bool b15, int mark)
{
    const bool shown[] = {b10, b11, b12, b13, b14, b15};
    // A button's font is set only when its slant changes: setting it again lays the button out anew.
    const auto slant = [this](int i, bool italic) {
        QFont f = m_cmdButtons[i]->font();
        if (f.italic() == italic)
            return;
        f.setItalic(italic);
        m_cmdButtons[i]->setFont(f);
    };
    for (int i = 10; i <= 15; ++i) {
        slant(i, i == mark);
        m_cmdButtons[i]->setVisible(shown[i - 10]);
    }
    if (mark >= 10 && mark <= 15) {
        MarkDefaultButton(this, m_cmdButtons[mark]->text(), m_session.userSettings());
        // The focus moves to Delete Entry only if neither the button nor the frame around it is
        // hidden. The frames are often shown after this call, so the focus may stay where it was.
        if (mark == 12 && m_cmdButtons[12]->isVisibleTo(this))
            m_cmdButtons[12]->setFocus();
    }
    setButtonTips();
}

// Writes the current county, book and state into the tips. It runs at the end of each
// SetBookButtons, so the members should be set before that call for the tips to name them.
void frmViewEditBook::setButtonTips()
{
    const QString county = m_countyText;
    const QString book = m_bookTable;
    const QString state = m_stateId;
    // A tip is set only when it changes: setting one tells the button and its screen of it.
    const auto tip = [this](int i, const QString& text) {
        if (m_cmdButtons[i]->toolTip() != text)
            m_cmdButtons[i]->setToolTip(text);
    };
    tip(11, QStringLiteral("Click here to Add an entry in ") + county + QStringLiteral(" in the '") + book + QStringLiteral("' for the State of ") + state);
    tip(12, QStringLiteral("Click here to Delete this entry in ") + county + QStringLiteral(" in the '") + book + QStringLiteral("' for the State of ")
                + state);
    tip(13, QStringLiteral("Click here to Replace an entry in ") + county + QStringLiteral(" in the '") + book + QStringLiteral("' for the State of ")
                + state);
    tip(14, QStringLiteral("Click here to shift the Stars UP for ") + county + QStringLiteral(" in the '") + book + QStringLiteral("' in the State of ")
                + state);
    tip(15, QStringLiteral("Click here for Help Adding, Deleting or Replacing an entry for the '") + book + QStringLiteral("' for the State of ") + state);
}

// The current entry's text exactly as listed, blanks included; empty when nothing is selected.
// m_bookName is the trimmed form of it.
QString frmViewEditBook::listEntry() const
{
    const QListWidgetItem* item = m_lstBookList->currentItem();
    return item ? item->text() : QString();
}

bool frmViewEditBook::bookIs(const QString& name) const
{
    return same(m_bookName, name);
}

// Takes over the chosen book and clears the state, so nothing is read until a state is chosen too.
// The frames of the book and of its contacts are hidden, since their rows belong to the book
// before.
void frmViewEditBook::lstBookList_Click()
{
    if (m_loadingList || !m_lstBookList->currentItem())
        return;
    m_fraLastCountySentDate->hide();
    const QString entry = listEntry();
    // Refused before a member is changed, so the book chosen earlier stays the current one.
    if (entry.contains(QLatin1String("Wkd"))) {
        m_session.prompt().tell(m_session.appTitle(), QLatin1Char('\'') + entry + QStringLiteral("'\n\nis not available on this screen\nUse \n\n'Print/Book ")
                                                          + entry + QLatin1Char('\''));
        return;
    }
    // The book goes by two names: m_bookName is trimmed and is what bookIs compares, while
    // m_bookTable adds "Book - " to the entry as listed and is what the edits receive. Both have
    // to change together.
    m_bookName = entry.trimmed();
    m_bookTable = QStringLiteral("Book - ") + entry;
    ShowFrames(true, false, true, true, false, false);
    m_ckbLastCounty->hide();
    m_lblTransmittedCounties->hide();
    m_savedBookIndex = m_lstBookList->currentRow();
    // Lasts to the end of the method and covers the state box and the check box, whose signals
    // would otherwise run their handlers while both are being cleared.
    ScopedEventSuppression quiet(m_session);
    m_cmbStates->setCurrentIndex(-1);
    m_cmbStates->setEditText(QString());
    m_ckbLastCounty->setChecked(false);
}

// Loads the book for the state now in the box. It does nothing while events are suppressed, so
// code that selects a state quietly has to let the suppression end before it calls this.
void frmViewEditBook::cmbStates_Click()
{
    if (m_session.eventsSuppressed())
        return;
    m_savedStateIndex = m_cmbStates->currentIndex();
    m_bookRow = 0;
    ShowSelectedBook();
    runTestModeView();
}

void frmViewEditBook::runTestModeView()
{
    // Test Mode's printer view always takes the same book, whichever is shown.
    if (m_session.testMode() && m_services.testModeView)
        m_services.testModeView(QStringLiteral("usa - Ca"));
}

// Follows the text as it is typed without reading the book at each key. When the text matches a
// whole entry, the state is remembered and View is offered; in either case the book frame is
// hidden, because its rows may be those of another state.
void frmViewEditBook::cmbStates_Change()
{
    if (m_session.eventsSuppressed())
        return;
    if (!m_cmbStates->currentText().isEmpty()) {
        // MatchFixedString compares the whole text without regard to case, so "ca" finds an entry
        // "CA"; m_stateId then takes the spelling of the list.
        const int index = m_cmbStates->findText(m_cmbStates->currentText(), Qt::MatchFixedString);
        if (index >= 0) {
            m_stateId = m_cmbStates->itemText(index);
            m_savedStateIndex = index;
            SetBookButtons(true, false, false, false, false, true, 10);
        }
    }
    ShowFrames(true, true, true, true, false, false);
    runTestModeView();
}

void frmViewEditBook::cmbStates_Typed()
{
    // The type-ahead chose a state: "View" offers its book, the book of the state before hides.
    m_stateId = m_cmbStates->currentText();
    m_savedStateIndex = m_cmbStates->currentIndex();
    SetBookButtons(true, false, false, false, false, true, 10);
    ShowFrames(true, true, true, true, false, false);
}

// Shows the book if the typed text is one of the listed states. False means that no entry matched
// and nothing was changed, which tells eventFilter to let the Enter key go on.
bool frmViewEditBook::showTypedState()
{
    const int index = m_cmbStates->findText(m_cmbStates->currentText().trimmed(), Qt::MatchFixedString);
    if (index < 0)
        return false;
    {
        // Selecting quietly avoids cmbStates_Change. The block has to close before
        // cmbStates_Click, which would return at once while events are suppressed.
        ScopedEventSuppression quiet(m_session);
        m_cmbStates->setCurrentIndex(index);
    }
    cmbStates_Click();
    return true;
}

// Reads the chosen book for the chosen state and paints it. Without a book or a state it returns
// quietly, so it may be called at times when one is still missing. The edits call it after each
// change, so the table shows what was stored and not what was expected.
void frmViewEditBook::ShowSelectedBook()
{
    if (m_bookName.isEmpty())
        return;
    if (same(m_cmbStates->currentText(), QStringLiteral("All")) && bookIs(QStringLiteral("Xmitted Counties - RAS"))) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("You cannot select 'All' for 'Xmitted Counties - RAS'"), Prompt::Icon::Critical);
        return;
    }
    m_stateId = m_cmbStates->currentText().trimmed();
    if (m_stateId.isEmpty())
        return;
    {
        WaitCursor hourglass;
        SetBookButtons(false, true, false, false, false, false, 11);
        ShowFrames(false, false, false, false, false, false);
        // The highlighted rows and the sort direction refer to the rows about to be replaced, so
        // they are forgotten before the new ones are read.
        m_bookRow = 0;
        m_qsoRow = 0;
        m_sortState = 0;
        m_view.ViewBook(listEntry(), m_stateId, 0);
        paintBookGrid();
        // A book without rows for this state keeps its frame hidden, while the lists and buttons
        // come back so that another one can be chosen.
        if (m_msgBook->rowCount() < 1) {
            ShowFrames(true, true, true, true, false, false);
        } else {
            ShowFrames(true, true, true, true, true, false);
            m_fraBook->setTitle(m_view.FrameCaption());
            m_msgBook->show();
            m_lblTransmittedCounties->setVisible(bookIs(QStringLiteral("Xmitted Counties")));
        }
        SetBookButtons(false, false, false, false, false, true, -1);
        {
            // Unticking the box with its signal active would reach ckbLastCounty_Click, which
            // loads the book again through this same method.
            ScopedEventSuppression quiet(m_session);
            const bool noLastCounty = bookIs(QStringLiteral("Xmitted Counties - MG")) || bookIs(QStringLiteral("Xmitted Counties - MP"))
                                      || bookIs(QStringLiteral("Xmitted Counties - RAS")) || bookIs(QStringLiteral("Star XX"));
            m_ckbLastCounty->setVisible(!noLastCounty);
            m_ckbLastCounty->setChecked(false);
        }
        // This one book cannot be sorted: the label and the balloon say so here, and msgBook_Click
        // refuses the click on its titles.
        const bool md = bookIs(QStringLiteral("Xmitted Counties - MD"));
        m_lblSortMessage->setText(md ? QStringLiteral("You cannot sort any column for 'Xmitted Counties - MD'")
                                     : QStringLiteral("Click Column Header to Sort Alternately - Descending/Ascending"));
        m_tip.CreateBalloon(m_msgBook,
                            (md ? QStringLiteral("Xmitted Counties - MD - showing only 3 QSOs per band") : QStringLiteral("Click on desired QSO to show replacement QSOs"))
                                + QLatin1Char('\n'),
                            QStringLiteral("QSOs for ") + m_bookTable.trimmed());
    }
}

// Copies m_view's grid, labels and looks into the table; both the ordinary book and the
// last-county view come through here. The steps depend on their order: columns, rows, items,
// merging, then fitting, since fitting measures the texts that the table holds.
void frmViewEditBook::paintBookGrid()
{
    const BookGrid& grid = m_view.Grid();
    QList<int> widths;
    for (int c = 0; c < BookGrid::ColumnCount; ++c)
        widths << grid.width(c);
    // The key columns opened with F5 stay open when another book is shown, because their width of
    // 0 is replaced before the columns are set.
    if (m_keyColumnsShown) {
        widths[BookGrid::ColQsoId] = KeyColumnTwips;
        widths[BookGrid::ColCountyId] = KeyColumnTwips;
    }
    // The looks' colours as the settings have them now.
    LookColours colours[4];
    // The array is indexed by the look's enum value, so a look added to the enum needs a larger
    // array and a place in this list.
    for (BookCellLook look : {BookCellLook::Plain, BookCellLook::Completed, BookCellLook::OpenCard, BookCellLook::NeedsCard})
        colours[int(look)] = lookColours(m_session.userSettings(), look);
    // Holds back repainting while the cells are filled; it is turned on again once the columns are
    // fitted.
    m_msgBook->setUpdatesEnabled(false);
    setColumns(m_msgBook, grid.headers(), widths);
    m_msgBook->setRowCount(grid.dataRowCount());
    // The view's grid counts its data rows from 1 and the table from 0, hence row - 1 when the
    // item is placed.
    for (int row = 1; row <= grid.dataRowCount(); ++row) {
        const QStringList cells = grid.rowCells(row);
        for (int c = 0; c < BookGrid::ColumnCount; ++c) {
            // An empty cell gets its item only once something is put in it; the county always
            // has its own, for the look it keeps.
            const bool merged = grid.mergeCol(c);
            if (cells[c].isEmpty() && c != BookGrid::ColCounty)
                continue;
            // Each item is complete before the grid takes it, so the grid hears of it once.
            auto* item = newBookItem(c, cells[c]);
            if (merged)
                item->setFullText(cells[c]);
            if (c == BookGrid::ColCounty) {
                const BookCellLook look = grid.look(row);
                item->setLook(look);
                item->setLookColours(colours[int(look)]);
            }
            m_msgBook->setItem(row - 1, c, item);
        }
    }
    // Merging blanks repeated texts, but the first cell of each run keeps its own, so fitting
    // afterwards still meets each text of the measured rows that can widen the column, unless a
    // run began above them.
    mergeEqualCells();
    fitColumns(m_msgBook, widths, m_bookWidths.cells, m_bookWidths.titles);
    m_msgBook->setUpdatesEnabled(true);
    sizeBookGrid();

    const BookGridLabels& labels = m_view.Labels();
    m_lblCompleted->setText(labels.completed);
    m_lblCompleted->setVisible(!labels.completed.isEmpty());
    m_lblOpenMRC->setText(labels.openMRC);
    m_lblOpenMRC->setVisible(labels.openMRCVisible);
    m_lblNeedsMRC->setText(labels.needsMRC);
    m_lblNeedsMRC->setVisible(labels.needsMRCVisible);
    m_lbxRename->setVisible(labels.renameVisible);
}

void frmViewEditBook::sizeBookGrid()
{
    fitWidth(m_msgBook);
}

// A look is kept in the item's data, so a sort carries it with the row.
void frmViewEditBook::paintLook(int row)
{
    // Takes the row counted from 1. Only the county cell carries a look, so the rest of the row is
    // left as the highlight's reset made it.
    QTableWidgetItem* county = m_msgBook->item(row - 1, BookGrid::ColCounty);
    if (!county)
        return;
    const QVariant stored = county->data(LookRole);
    BookCellLook look = stored.isValid() ? BookCellLook(stored.toInt()) : BookCellLook::Plain;
    // A county item without a stored look takes it from the view's grid once and keeps it. Later
    // calls use the stored one, since after a sort the table's row no longer matches the grid's.
    if (!stored.isValid() && row <= m_view.Grid().dataRowCount()) {
        look = m_view.Grid().look(row);
        county->setData(LookRole, int(look));
    }
    paintLook(county, look);
}

// Sets the colours as values of the item, which go before those the cell gives for its look by
// itself. A plain county is left alone, so it keeps whatever colours it has.
void frmViewEditBook::paintLook(QTableWidgetItem* county, BookCellLook look) const
{
    if (look == BookCellLook::Plain)
        return;
    const LookColours colours = lookColours(m_session.userSettings(), look);
    county->setBackground(colours.back);
    county->setForeground(colours.text);
}

// Blanks repeated texts from top to bottom for the current order of rows. It always starts from
// the full texts, so it can be run again after a sort: 20, 20, 40 shows as 20, blank, 40.
void frmViewEditBook::mergeEqualCells()
{
    // Equal neighbouring cells of a merged column show their text once, whatever the order. A
    // cell that holds no text (no item, or one only a highlight gave colours) ends a run.
    for (int c = 0; c < m_msgBook->columnCount(); ++c) {
        if (!m_view.Grid().mergeCol(c))
            continue;
        QString previous;
        bool first = true;
        for (int r = 0; r < m_msgBook->rowCount(); ++r) {
            QTableWidgetItem* item = m_msgBook->item(r, c);
            const QVariant kept = item ? item->data(FullTextRole) : QVariant();
            const QString full = kept.isValid() ? kept.toString() : item ? item->text() : QString();
            const QString shown = !first && full == previous ? QString() : full;
            // Only cells that keep a full text are rewritten, so blanking one never loses its
            // text; setting equal text is skipped because each change makes the table update.
            if (kept.isValid() && item->text() != shown)
                item->setText(shown);
            // Remembers the full text and not the shown one: with 20, 20, 20 the third cell would
            // otherwise be compared with a blank and show its text again.
            previous = full;
            first = false;
        }
    }
}

// Undoes the blanks of mergeEqualCells. It has to run before a sort, or the rows with blanked
// cells would be ordered by an empty text.
void frmViewEditBook::restoreMergedTexts()
{
    for (int r = 0; r < m_msgBook->rowCount(); ++r) {
        for (int c = 0; c < m_msgBook->columnCount(); ++c) {
            QTableWidgetItem* item = m_msgBook->item(r, c);
            if (item && item->data(FullTextRole).isValid())
                item->setText(item->data(FullTextRole).toString());
        }
    }
}

// Moves the highlight to the row and gives the county of the row left behind its look colours
// again, which the highlight had covered. m_bookRow changes last because the earlier row is still
// needed until then.
void frmViewEditBook::highlightBookRow(int row)
{
    const int previous = m_bookRow;
    HighlightGridRow(m_msgBook, row, previous, m_session.userSettings());
    if (previous >= 1)
        paintLook(previous);
    m_bookRow = row;
}

// Takes the highlight off and forgets the row. It must run before rows are reordered, since
// m_bookRow is a position and would point at another county afterwards.
void frmViewEditBook::clearBookRowSelection()
{
    if (m_bookRow >= 1) {
        ResetGridRowColours(m_msgBook, m_bookRow, m_session.userSettings());
        paintLook(m_bookRow);
    }
    m_bookRow = 0;
}

// Handles a click in the book grid in one of three ways: row 0 sorts by the column, a row in
// last-county mode opens the sent-date frame, and a row otherwise becomes the entry that the
// buttons work on. The last way stores the row in members first, then looks for contacts, then
// sets the buttons from what was found.
void frmViewEditBook::msgBook_Click(int row, int column)
{
    if (row == 0) {
        if (bookIs(QStringLiteral("Xmitted Counties - MD"))) {
            m_session.prompt().tell(m_session.appTitle(), QStringLiteral("You cannot sort the book 'Xmitted Counties - MD'"));
            return;
        }
        clearBookRowSelection();
        restoreMergedTexts();
        // As text, "12/01/14" comes after "01/05/15", so a click on the date column sorts by
        // ColSortKey instead. Merging follows because the new order makes new neighbours.
        SortGridByColumn(m_msgBook, m_sortState, column == BookGrid::ColDate ? BookGrid::ColSortKey : column);
        mergeEqualCells();
        return;
    }
    const QString qsoCell = cellText(m_msgBook, row, BookGrid::ColQsoId);
    // An empty cell gives 0. Until a contact is chosen in the other grid, the replacement ID is
    // that of the row's own entry.
    m_replacementQsoId = qsoCell.toLongLong();
    highlightBookRow(row);

    if (m_ckbLastCounty->isChecked()) {
        // The sent-date frame is a child of the screen, while the book frame lies inside
        // fraDisplay, so the position is first converted to the screen's coordinates.
        const QRect book = m_fraBook->geometry().translated(m_fraBook->parentWidget()->mapTo(this, QPoint(0, 0)));
        // The size has to be settled before the move, which uses the width to centre the frame
        // over the book.
        m_fraLastCountySentDate->adjustSize();
        m_fraLastCountySentDate->move(book.center().x() - m_fraLastCountySentDate->width() / 2,
                                      std::max(0, book.top() - 10));
        // In last-county mode column 3 holds the sent date; an empty one means a date is to be
        // added, a filled one that it is to be changed.
        const QString sent = cellText(m_msgBook, row, 3);
        m_cmdSentDate[0]->setText(sent.isEmpty() ? QStringLiteral("Add") : QStringLiteral("Change"));
        m_fraLastCountySentDate->show();
        m_fraLastCountySentDate->raise();
        m_txtSentDate->setText(sent);
        m_txtSentDate->setFocus();
        m_txtSentDate->selectAll();
        // cmdSentDate_Click works on the ID and row stored here, not on the highlighted row, so
        // both have to be set at each click.
        m_last->setQSOID(m_replacementQsoId);
        m_last->setSelectedRow(row);
        ShowFrames(false, false, true, true, true, false);
        return;
    }

    // For a "5 Band" book the band of the entry is read from the credit column instead of the band
    // column.
    m_entryBand = m_bookTable.contains(QLatin1String("5 Band")) ? cellText(m_msgBook, row, BookGrid::ColCredit)
                                                                : cellText(m_msgBook, row, BookGrid::ColBand);
    m_countyText = cellText(m_msgBook, row, BookGrid::ColCounty);
    // The letter comes from the row's credit cell for the whole book and from the end of the name
    // for a single-letter one: "Book - USA-PA - k" gives "K". For other books it is empty, so a
    // letter from an earlier click cannot be passed on.
    m_paLetter.clear();
    if (same(m_bookTable, QStringLiteral("Book - USA-PA")))
        m_paLetter = cellText(m_msgBook, row, BookGrid::ColCredit).trimmed();
    else if (m_bookTable.trimmed().startsWith(QLatin1String("Book - USA-PA - "), Qt::CaseInsensitive))
        m_paLetter = m_bookTable.trimmed().right(1).toUpper();
    // A needed county has no entry of its own.
    m_entryQsoId = qsoCell.isEmpty() ? 0 : m_replacementQsoId;
    m_countyId = cellText(m_msgBook, row, BookGrid::ColCountyId).toLongLong();
    // Shift is offered only for a 5 Star row that is not compact. For other books the first test
    // already gives true, and m_edits is not asked.
    const bool compact = !same(m_bookTable, QStringLiteral("Book - 5 Star")) || m_edits.FiveStarRowIsCompact(m_countyId);

    // Has to come before the lines below: it sets m_candidateCount, which they read, and it also
    // sets the buttons, which they then replace.
    ShowReplacementQSOs();
    // A call in the row means there is an entry to delete. Without a call, a QSO ID counts as one
    // only if no candidates were found for the county.
    const bool holdsEntry = !cellText(m_msgBook, row, BookGrid::ColCall).isEmpty() || (m_candidateCount == 0 && !qsoCell.isEmpty());
    SetBookButtons(false, false, holdsEntry, false, !compact, true, holdsEntry ? 12 : -1);
    ShowFrames(true, true, true, true, true, m_candidateCount > 0);
}

// Fills the lower grid with contacts that could stand in for the clicked row. It reads the cells
// of m_bookRow, so the row has to be highlighted and its county and entry stored before the call,
// as msgBook_Click does.
void frmViewEditBook::ShowReplacementQSOs()
{
    WaitCursor hourglass;
    SetBookButtons(false, true, false, false, false, false, 11);
    m_stateId = m_cmbStates->currentText().trimmed();
    ReplacementRequest request;
    request.bookName = m_bookName;
    request.stateId = m_stateId;
    request.countyText = m_countyText;
    request.countyId = m_countyId;
    request.entryQsoId = m_entryQsoId;
    request.creditCell = cellText(m_msgBook, m_bookRow, BookGrid::ColCredit);
    request.rowHasEntry = !cellText(m_msgBook, m_bookRow, BookGrid::ColCall).isEmpty();
    ReplacementQSOs candidates(m_session);
    // setColumns also empties the grid, so the candidates of the county before are gone even if
    // the search below throws.
    setColumns(m_msgQSO, ReplacementQSOs::Headers(m_bookName), ReplacementQSOs::Widths(m_bookName));
    m_qsoRow = 0;
    if (candidates.FillReplacementQSOs(request) == ReplacementQSOs::Outcome::NotAvailable) {
        setTwipsWidths(m_msgQSO, ReplacementQSOs::Widths(m_bookName));
        // The count is set to 0 as well, so msgBook_Click keeps the contacts frame hidden.
        ShowNotAvailableMessage(m_session, true);
        m_candidateCount = 0;
        m_msgQSO->setRowCount(0);
    } else {
        fillReplacementGrid(candidates);
    }
    m_fraQSO->setTitle(QStringLiteral("State: ") + m_stateId + QStringLiteral(", County: ") + m_countyText);
}

// Copies the candidates into the grid row by row and keeps their number, by which msgBook_Click
// decides whether to show the frame. Columns are fitted after the cells are in, because the texts
// set the widths.
void frmViewEditBook::fillReplacementGrid(const ReplacementQSOs& candidates)
{
    m_candidateCount = candidates.CandidateCount();
    m_msgQSO->setRowCount(m_candidateCount);
    for (int r = 0; r < m_candidateCount; ++r) {
        const QStringList& cells = candidates.Rows().at(r);
        for (int c = 0; c < cells.size(); ++c) {
            auto* item = new QTableWidgetItem(cells[c]);
            item->setTextAlignment(Qt::AlignCenter);
            m_msgQSO->setItem(r, c, item);
        }
    }
    fitColumns(m_msgQSO, ReplacementQSOs::Widths(m_bookName), m_qsoWidths.cells, m_qsoWidths.titles);
    fitWidth(m_msgQSO);
}

// Chooses a contact for the county of the highlighted book row and offers the fitting button: Add
// when the county has no entry yet, Replace when it has one. Nothing is stored in the book until
// that button is pressed.
void frmViewEditBook::msgQSO_Click(int row)
{
    if (row == 0) {
        m_session.prompt().tell(m_session.appTitle(), QStringLiteral("You cannot sort this grid"));
        return;
    }
    const bool hasEntry = !cellText(m_msgBook, m_bookRow, BookGrid::ColCall).isEmpty();
    // This book counts a county each time it was run, so a county with an entry can have another
    // one added as well as its entry replaced.
    if (bookIs(QStringLiteral("Xmitted Counties")) && hasEntry)
        SetBookButtons(false, true, false, true, false, true, 13);
    else
        SetBookButtons(false, !hasEntry, false, hasEntry, false, true, hasEntry ? 13 : 11);
    // For YL/OM the first cell is kept as text in m_pairQsoIds, while for other books it is one
    // number.
    if (same(m_bookTable, QStringLiteral("Book - YL/OM")))
        m_pairQsoIds = cellText(m_msgQSO, row, 0);
    else
        m_replacementQsoId = cellText(m_msgQSO, row, 0).toLongLong();
    // The highlight needs the row marked before, so m_qsoRow is updated after the call.
    HighlightGridRow(m_msgQSO, row, m_qsoRow, m_session.userSettings());
    m_qsoRow = row;
}

// Gathers what the clicks have stored into one record for m_edits. It holds copies, so a later
// click does not change an edit already begun. The values are those of the last row and contact
// clicked, whichever button asks for them.
BookEntry frmViewEditBook::currentEntry() const
{
    BookEntry entry;
    entry.bookTable = m_bookTable;
    entry.countyId = m_countyId;
    entry.entryQsoId = m_entryQsoId;
    entry.replacementQsoId = m_replacementQsoId;
    entry.pairQsoIds = m_pairQsoIds;
    entry.paLetter = m_paLetter;
    entry.entryBand = m_entryBand;
    return entry;
}

// Leaves the book unread after a refused change and offers Help alone, so a row has to be clicked
// again before another try.
void frmViewEditBook::afterRefusedAdd()
{
    SetBookButtons(false, false, false, false, false, true, -1);
    ShowFrames(true, true, true, true, m_msgBook->rowCount() > 2, false);
}

// Carries out the button of the given number. The two menu buttons connect to it directly, the
// others through guarded, so a failing edit is told there. After a change the book is read again
// with ShowSelectedBook, which also drops the highlighted row and the contacts.
void frmViewEditBook::cmdButtons_Click(int index)
{
    switch (index) {
    case 0:
        if (m_services.showScreen)
            m_services.showScreen(MainMenu);
        break;
    case 1:
        if (m_services.showScreen)
            m_services.showScreen(ViewEditMenu);
        break;
    case 10:
        ShowSelectedBook();
        break;
    case 11:
        if (m_edits.AddBookEntry(currentEntry()))
            ShowSelectedBook();
        else
            afterRefusedAdd();
        break;
    case 12:
        // The book is shown again whatever the outcome, so the table is right whether or not the
        // entry was taken out.
        m_edits.DeleteBookEntry(currentEntry());
        ShowSelectedBook();
        break;
    case 13: {
        // A No leaves the entry, its candidates and the chosen one as they are.
        switch (m_edits.ReplaceBookEntry(currentEntry())) {
        case BookEntryEdits::ReplaceOutcome::Replaced:
            ShowSelectedBook();
            break;
        case BookEntryEdits::ReplaceOutcome::Refused:
            afterRefusedAdd();
            break;
        case BookEntryEdits::ReplaceOutcome::Declined:
            break;
        }
        break;
    }
    case 14:
        // Shift needs just the county, so it uses the ID of the clicked row and not a whole entry.
        m_edits.ShiftFiveStar(m_countyId);
        ShowSelectedBook();
        break;
    case 15:
        if (m_services.showHelp)
            m_services.showHelp();
        break;
    default:
        break;
    }
}

// Switches the book table between its ordinary rows and those of the last counties. Unticking
// loads the ordinary book again; ticking has m_last fill m_view, so the same painting code can be
// used for both.
void frmViewEditBook::ckbLastCounty_Click()
{
    if (!m_ckbLastCounty->isChecked()) {
        cmbStates_Click();
        return;
    }
    static const QStringList notYet{QStringLiteral("5 Band"), QStringLiteral("5 Mode"), QStringLiteral("5 Star"), QStringLiteral("USA-PA"),
                                    QStringLiteral("Star XX"), QStringLiteral("YL/OM"), QStringLiteral("Native American Counties"),
                                    QStringLiteral("US Presidents Counties"), QStringLiteral("Xmitted Counties"),
                                    QStringLiteral("Xmitted Counties - MD"), QStringLiteral("Xmitted Counties - RAS")};
    for (const QString& name : notYet) {
        // bookIs compares whole names, so "USA-PA" in the list does not catch a book whose name
        // goes on after that, such as "USA-PA - K".
        if (bookIs(name)) {
            ShowNotAvailableMessage(m_session);
            // The box is unticked quietly; otherwise this method would run again and load the book
            // afresh.
            ScopedEventSuppression quiet(m_session);
            m_ckbLastCounty->setChecked(false);
            return;
        }
    }
    WaitCursor hourglass;
    ShowFrames(false, false, false, false, false, false);
    // A new object for each ticking leaves no row or ID selected from an earlier book. It is given
    // m_view, whose grid RecreateLastCounties fills; book and state have to be set before that
    // call.
    m_last = std::make_unique<clsLastCounty>(m_session, m_view);
    m_last->setBook(m_bookName);
    m_last->setState(m_stateId);
    m_bookRow = 0;
    m_sortState = 0;
    m_last->RecreateLastCounties();
    m_fraBook->setTitle(m_view.FrameCaption());
    paintBookGrid();
    m_tip.CreateBalloon(m_msgBook, QStringLiteral("Click on desired QSO to change 'Sent Date'\n"),
                        QStringLiteral("Last County QSOs for ") + m_bookTable.trimmed());
    m_msgBook->show();
    ShowFrames(true, true, true, true, true, false);
    SetBookButtons(false, false, false, false, false, true, -1);
}

// Works on the row and QSO ID that msgBook_Click stored in m_last. The table is not painted
// afresh: only column 3 of that row is updated, so the rest keeps its order and place.
void frmViewEditBook::cmdSentDate_Click(int index)
{
    // Closes the frame and takes the highlight off, which ends the choice of this row; the next
    // date needs a new click.
    const auto done = [this] {
        m_fraLastCountySentDate->hide();
        clearBookRowSelection();
    };
    switch (index) {
    case 0: {
        QString text = m_txtSentDate->text();
        // An invalid date leaves the frame open with its text selected, so it can be typed over,
        // and nothing is stored.
        if (!ValidateDate(m_session, text)) {
            m_session.prompt().tell(m_session.appTitle(), QStringLiteral("Invalid Date: '") + m_txtSentDate->text() + QLatin1Char('\''),
                                    Prompt::Icon::Exclamation);
            m_txtSentDate->setFocus();
            m_txtSentDate->selectAll();
            return;
        }
        m_last->setLastCountySentDate(parseShortDate(text, m_session.commonValues().shortDateFormat));
        // The row is read before the change is made, so the cell to update does not depend on what
        // the change does to the selection.
        const int row = m_last->SelectedRow();
        m_last->AddChangeSentDate();
        // A cell that was empty has no item of its own yet, or one the row's highlight made.
        if (row >= 1 && row <= m_msgBook->rowCount()) {
            QTableWidgetItem* item = m_msgBook->item(row - 1, 3);
            if (!item) {
                item = newBookItem(3, QString());
                m_msgBook->setItem(row - 1, 3, item);
            }
            alignBookItem(item, 3);
            // The text comes from the view's grid after the change and not from the input, so the
            // cell shows the date in the form in which it is kept there.
            item->setText(m_view.Grid().text(row, 3));
        }
        done();
        ShowFrames(false, false, true, true, true, false);
        break;
    }
    case 1: {
        const int row = m_last->SelectedRow();
        m_last->DeleteSentDate();
        // item() gives a null pointer for a row outside the table or a cell that was never filled,
        // so there is nothing to clear then.
        if (QTableWidgetItem* item = m_msgBook->item(row - 1, 3))
            item->setText(QString());
        done();
        ShowFrames(false, false, true, true, true, false);
        break;
    }
    case 3:
        done();
        ShowFrames(true, true, true, true, true, false);
        break;
    default:
        break;
    }
}

// Makes Delete work as the Delete Entry button and F5 show or hide the two key columns; other keys
// go on to the base class. Keys that a focused child uses itself, such as Delete in a text box, do
// not arrive here.
void frmViewEditBook::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete) {
        // The key works only while the button itself could be clicked, so it cannot delete an
        // entry that no row click has offered. It is accepted in either case.
        if (m_cmdButtons[12]->isVisibleTo(this) && m_fraFunction->isVisible())
            guarded([this] { cmdButtons_Click(12); });
        event->accept();
        return;
    }
    if (event->key() == Qt::Key_F5) {
        m_keyColumnsShown = !m_keyColumnsShown;
        const int px = KeyColumnTwips / TwipsPerPixel;
        for (int c : {int(BookGrid::ColQsoId), int(BookGrid::ColCountyId)}) {
            // Before the first book is shown the table has no columns. The flag is changed all the
            // same, and paintBookGrid applies it later.
            if (c >= m_msgBook->columnCount())
                continue;
            m_msgBook->setColumnHidden(c, !m_keyColumnsShown);
            if (m_keyColumnsShown)
                m_msgBook->setColumnWidth(c, px);
        }
        // The grid's greatest width is the sum of its shown columns, so it has to be worked out
        // again after two of them appear or vanish.
        sizeBookGrid();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

// Sees the events of the state box, the buttons and the sent-date box before they do. Returning
// true keeps an event from its widget, which happens just for an Enter that has shown a book; the
// rest passes through.
bool frmViewEditBook::eventFilter(QObject* watched, QEvent* event)
{
    // A state typed into the box shows its book on Enter, and on Tab when no book is shown yet,
    // as choosing it from the list does.
    if (watched == m_cmbStates && !m_session.eventsSuppressed()) {
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // While the drop-down list is open, Enter belongs to the list, which reports the
            // choice through activated.
            if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_cmbStates->view()->isVisible()) {
                bool shownNow = false;
                guarded([this, &shownNow] { shownNow = showTypedState(); });
                // A text that matches no state, or a read that failed, leaves shownNow false, and
                // the box then handles Enter itself.
                if (shownNow)
                    return true;
            }
        } else if (event->type() == QEvent::FocusOut) {
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Leaving the box by mouse shows nothing, and a book already in view is not read again
            // just because the user tabs on.
            if ((reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) && !m_fraBook->isVisible())
                guarded([this] { showTypedState(); });
        }
    }
    if (event->type() == QEvent::FocusIn) {
        // The button with the focus is the default one.
        if (auto* b = qobject_cast<QPushButton*>(watched))
            MarkDefaultButton(this, b->text(), m_session.userSettings());
        // The filter runs before the box has handled the focus itself, so selecting at once could
        // be undone by that handling; the queued call comes after it.
        if (watched == m_txtSentDate)
            QMetaObject::invokeMethod(m_txtSentDate, &QLineEdit::selectAll, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

// Marks the screen as closed before it asks for the menu, because opening another screen sets off
// window activation, whose handler checks this mark so that a closed screen is not activated
// again.
void frmViewEditBook::closeEvent(QCloseEvent* event)
{
    setProperty("Unloaded", true);
    if (m_services.showScreen)
        m_services.showScreen(ViewEditMenu);
    event->accept();
}
