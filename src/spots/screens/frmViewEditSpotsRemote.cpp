// The spots screen's remote spot database source: reads on a worker thread, the remote grid and
// its need marks.
#include "spots/screens/frmViewEditSpots.h"

#include "core/Session.h"
#include "platform/SoundPlayer.h"
#include "spots/RemoteSpotLink.h"
#include "spots/RemoteSpotPoll.h"
#include "spots/RemoteSpotSettings.h"
#include "spots/SpotOptionMenus.h"
#include "spots/SpotSound.h"
#include "spots/SpotsState.h"
#include "spots/clsSpot.h"
#include "widgets/ScreenSwitching.h"

#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>

namespace {

constexpr int TwipsPerPixel = 15;

struct RemoteColumn
{
    QString title;
    int widthTwips;
};

} // namespace

void frmViewEditSpots::StartRemoteSpotSession()
{
    m_fraFunction->hide();
    m_tmrRefresh->stop();
    SpotsState::of(m_session).setSpotSiteName({});
    m_remotePoll->startSession();
    m_lbxCannotParseCounty->hide();
    m_lbxIndicatesNeed->hide();
    m_lblTimeToNextSpotRefresh->hide();
    m_lblHighlight->clear();
    ReadRemoteSpots();
}

void frmViewEditSpots::showMessage(const QString& text, bool forTwoSeconds)
{
    m_lblMessage->setText(text);
    m_lblMessage->show();
    if (forTwoSeconds)
        m_tmrMessage->start(2000);
    else
        m_tmrMessage->stop();
}

void frmViewEditSpots::tmrMessage_Timer()
{
    m_tmrMessage->stop();
    m_lblMessage->hide();
}

void frmViewEditSpots::ReadRemoteSpots()
{
    // A read still under way: this tick is skipped, the next read comes when it ends.
    if (m_remoteLink->busy())
        return;
    ShowSourceButtons(false, false, true, true);
    const RemoteSpotSettings::ServerAccount account = RemoteSpotSettings::reader(m_session.settings());
    if (!account.usable()) {
        // Nothing is sent without a complete set of settings; the session stays stopped.
        showMessage(RemoteSpotSettings::missingText(account), false);
        ShowSourceButtons(true, false, false, true);
        m_fraFunction->show();
        m_fraReturn->show();
        return;
    }
    m_fraReturn->hide();
    m_fraFunction->hide();
    m_remoteLink->read(account);
}

void frmViewEditSpots::remoteReadFinished(const RemoteSpotDatabase::ReadResult& result)
{
    SpotsState& state = SpotsState::of(m_session);
    if (!result.ok) {
        // The message stays until a read succeeds; polling goes on.
        showMessage(result.error, false);
    } else {
        if (m_lblMessage->text() != QLatin1String("No new spot !"))
            m_lblMessage->hide();
        const bool teamLogging = m_services.teamLogging && m_services.teamLogging();
        const RemoteSpotPoll::Outcome outcome = m_remotePoll->take(m_session, result.rows, teamLogging);
        if (!outcome.newSpot) {
            showMessage(QStringLiteral("No new spot !"), true);
        } else {
            SetupRemoteSpotGrid();
            m_msgSpotGrid->setRowCount(int(outcome.rows.size()));
            clsSpot& spot = state.objRemoteSpot();
            for (int row = 0; row < outcome.rows.size(); ++row) {
                const RemoteSpotPoll::GridRow& g = outcome.rows.at(row);
                for (int col = 0; col < g.cells.size(); ++col) {
                    auto* item = new QTableWidgetItem(g.cells.at(col));
                    item->setTextAlignment(col == 3 || col == 9 ? Qt::AlignLeft | Qt::AlignVCenter : Qt::AlignCenter);
                    m_msgSpotGrid->setItem(row, col, item);
                }
                if (g.userNeeds)
                    highlightCell(row, 4);
                if (g.teamMateNeeds)
                    highlightCell(row, 5);
            }
            if (!outcome.rows.isEmpty()) {
                const RemoteSpotPoll::GridRow& newest = outcome.rows.first();
                spot.setSpotID(QString::number(std::max<qint64>(0, RemoteSpotRows::spotNumber(newest.cells.at(10)))));
                spot.setCountyID(newest.countyId);
                spot.setCountyLineID(newest.countyLineId);
                spot.setBand(newest.band);
            }
            sizeRemoteGrid();
            m_msgSpotGrid->setEnabled(true);
            m_msgSpotGrid->show();
            m_fraDisplay->setTitle(QStringLiteral("Click Any Row To Copy Spot To 'Log Entry - Fixed'"));
            if (outcome.playSound && m_services.soundPlayer)
                SpotSound::PlaySpotSound(m_session, *m_services.soundPlayer, spotMenus(), SpotSound::New, {}, false);
            state.setRemoteSpotSession(true);
        }
    }
    m_fraFunction->show();
    m_fraReturn->show();
    ShowSourceButtons(false, false, true, true);
    m_tmrZELOR->start(15000);
}

void frmViewEditSpots::SetupRemoteSpotGrid()
{
    m_msgSpotGrid->clear();
    m_msgSpotGrid->setRowCount(0);
    const QString teamMate = m_session.teamMateCall();
    const QList<RemoteColumn> columns{
        {QStringLiteral("Date"), 1000},
        {QStringLiteral("Time"), 800},
        {QStringLiteral("Call(s)"), 1400},
        {QStringLiteral("County State"), 3300},
        {m_session.currentCall() + QStringLiteral(" Need"), 900},
        {teamMate.isEmpty() ? QString() : teamMate + QStringLiteral(" Need"), teamMate.isEmpty() ? 0 : 900},
        {QStringLiteral("Frequency"), 1000},
        {QStringLiteral("Mode"), 1000},
        {QStringLiteral("Sub Mode"), 1000},
        {QStringLiteral("Spotter"), 1000},
        {QStringLiteral("Spot ID"), 600},
        {QStringLiteral("IP Address"), m_session.testMode() ? 1100 : 0},
    };
    m_msgSpotGrid->setColumnCount(int(columns.size()));
    QStringList titles;
    for (const RemoteColumn& c : columns)
        titles << c.title;
    m_msgSpotGrid->setHorizontalHeaderLabels(titles);
    for (int i = 0; i < columns.size(); ++i) {
        m_msgSpotGrid->setColumnHidden(i, columns[i].widthTwips == 0);
        m_msgSpotGrid->setProperty(QStringLiteral("twips%1").arg(i).toLatin1(), columns[i].widthTwips);
    }
    sizeRemoteGrid();
    // The grid takes the height there is; 25 rows scroll within it.
    m_msgSpotGrid->setMaximumHeight(QWIDGETSIZE_MAX);
    m_lbxCannotParseCounty->hide();
    m_lbxIndicatesNeed->hide();
    m_fraPostASpot->hide();
}

void frmViewEditSpots::sizeRemoteGrid()
{
    // Each column as wide as its twips ask, or as its title and cells need when that is more.
    QHeaderView* header = m_msgSpotGrid->horizontalHeader();
    int width = 2 * m_msgSpotGrid->frameWidth() + m_msgSpotGrid->verticalScrollBar()->sizeHint().width();
    for (int i = 0; i < m_msgSpotGrid->columnCount(); ++i) {
        if (m_msgSpotGrid->isColumnHidden(i))
            continue;
        const int twips = m_msgSpotGrid->property(QStringLiteral("twips%1").arg(i).toLatin1()).toInt();
        const int wanted = std::max({twips / TwipsPerPixel, header->sectionSizeHint(i),
                                     static_cast<QAbstractItemView*>(m_msgSpotGrid)->sizeHintForColumn(i)});
        m_msgSpotGrid->setColumnWidth(i, wanted);
        width += wanted;
    }
    m_msgSpotGrid->setFixedWidth(width);
}

void frmViewEditSpots::OpenPostPanel()
{
    ShowNotAvailableMessage(m_session);
}
