// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "spots/ClusterLines.h"
#include "spots/ClusterStream.h"
#include "spots/SpotLineSender.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QTcpSocket;
class QTimer;

// The telnet-style session with a DX cluster over TCP: it logs on with the user's call, name and
// a line width of 110, asks for the last 20 spots, reads the live "DX de" lines, lists the users
// and sends spot lines. Lines are read whole, up to 1,024 bytes; a prompt without a line end
// ("Login: ", "K1ABC de CCC >") counts as a line. The history is the answer to "sh/dx", gathered over
// any number of pieces up to the prompt after it: prompts that answer the greeting and the log-on
// commands before it do not end it. The connection must be made within 10 s.
class ClusterClient : public QObject, public SpotLineSender
{
    Q_OBJECT

public:
    explicit ClusterClient(QObject* parent = nullptr);
    ~ClusterClient() override;

    static constexpr int ConnectMilliseconds = 10000;
    static constexpr int HistoryCount = 20;
    // The most lines of a users list kept: a list that never ends is given as far as this.
    static constexpr int MaxUserListLines = 1000;
    // A cluster that sends without pause is read in turns of at most this many lines or
    // milliseconds, the event loop running between them, so the screen never freezes.
    static constexpr int LinesPerTurn = 100;
    static constexpr int TurnMilliseconds = 50;
    // The most bytes waiting in the socket: past it the cluster is held back by TCP itself.
    static constexpr qint64 ReadBufferBytes = 64 * 1024;

    // call: the user's call; firstName: the name the cluster is given.
    void connectTo(const QString& host, quint16 port, const QString& call, const QString& firstName);
    // Ends the session (no message).
    void disconnectFromCluster();
    // Set once the log-on has been answered, until the session ends.
    bool loggedOn() const { return m_loggedOn; }
    bool connected() const;
    QString serverName() const { return m_host + QLatin1Char(':') + QString::number(m_port); }

    // Sends the spot line and waits for its echo to confirm it; false when not logged on.
    bool sendSpot(const ClusterSpotPost& post);
    // "show/users": the answer comes as usersListed.
    bool askUsers();
    // A spot line made elsewhere (the net-control screen's), CR LF added when it has none.
    bool SendSpotLine(const QByteArray& line) override;
    QString lastSpotLine() const { return m_lastSpotLine; }
    // Today's UTC date for live spots (the session's clock).
    void setToday(std::function<QDate()> today) { m_today = std::move(today); }

signals:
    void loggedOnChanged(bool on);
    // history: the block of the last spots, newest first; else one live spot.
    void spotsReceived(const QList<ClusterSpot>& spots, bool history);
    void usersListed(const QStringList& calls);
    // "Spot Posted: <calls> on <county part> by <call>".
    void spotConfirmed(const QString& message);
    // The session ended; the message says why (empty when the user ended it).
    void sessionEnded(const QString& message);
    // Every line received and sent, for the Test Mode cluster log.
    void traced(const QString& text);

private:
    void readLines();
    // One more turn of readLines once the event loop has run.
    void readLater();
    // The cluster closed the session: the lines it sent before are read first.
    void closedByCluster(const QString& message);
    void takeLine(const QString& line);
    // Sends the lines and then the history command, whose answer is gathered up to the prompt
    // after its lines (or, when it holds none, the prompt that answers it).
    void sendWithHistory(const QStringList& lines);
    void sendLine(const QString& line);
    void end(const QString& message);
    void setLoggedOn(bool on);

    QTcpSocket* m_socket = nullptr;
    QTimer* m_connectTimer = nullptr;
    QString m_host;
    quint16 m_port = 0;
    QString m_call;
    QString m_firstName;
    ClusterStream m_stream;
    bool m_loggedOn = false;
    bool m_ending = false;
    bool m_reading = false;
    bool m_readQueued = false;
    // Set when the cluster closed with lines still unread: the end told once they are read.
    std::optional<QString> m_closedMessage;
    bool m_gatheringHistory = false;
    QList<ClusterSpot> m_history;
    int m_historyPrompt = 0;
    int m_promptsSinceHistoryAsked = 0;
    bool m_gatheringUsers = false;
    QStringList m_userLines;
    QString m_lastSpotLine;
    QString m_postedCalls;
    QString m_postedCounty;
    QString m_postedFrequency;
    std::function<QDate()> m_today;
};
