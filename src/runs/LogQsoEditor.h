// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "qso/QsoBookPosting.h"
#include "qso/clsQSO.h"
#include <QDate>
#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class NeedsLoadStatus;
class ProgressReporter;
class QsoBookEntries;
class RecentQsoGrid;
class Session;

// The fields of the log screen's edit frame that are shown: each one given is written into every
// selected QSO, each one left out keeps every QSO's own value.
struct LogQsoEdit
{
    std::optional<QString> call;
    std::optional<QDate> date;
    std::optional<qint64> countyIdHis;
    std::optional<qint64> countyIdMine;
    std::optional<QString> time;
    std::optional<QString> rstHis;
    std::optional<QString> rstMine;
    std::optional<QString> frequency;
    std::optional<QString> band;
    std::optional<QString> mode;
    // Given only when the user altered it: the QSOs of a multiple edit keep their own otherwise.
    std::optional<QString> subMode;
    std::optional<QString> operationHis;
    std::optional<QString> operationMine;
    std::optional<bool> qrp;
    std::optional<bool> bigRig;
};

// Changes and deletes of logged QSOs from the log screen, without widgets. A delete is one
// transaction per QSO with everything it touches. A change writes the QSOs' rows, then makes the
// books of all of them again at once. A failure rolls the failing QSO back, stops the run and
// names it, keeping those already done (when the books fail, the QSOs are changed again one at
// a time to find which).
class LogQsoEditor
{
public:
    struct Outcome
    {
        int done = 0;          // QSOs changed or deleted
        qint64 failedQsoId = 0; // the QSO the run stopped at, 0 when none did
        QString message;       // why it stopped, for the user
        bool ok() const { return message.isEmpty(); }
    };

    explicit LogQsoEditor(Session& session);
    ~LogQsoEditor();

    // The fixed-station screen's recent rows, kept in step when that screen is open.
    void setRecentRows(RecentQsoGrid* recent) { m_recent = recent; }
    void setProgress(ProgressReporter* progress) { m_progress = progress; }
    // Called before each QSO with its number (1 up) and the number of QSOs of the run.
    void setStepListener(std::function<void(int, int)> listener) { m_step = std::move(listener); }
    // Called after each QSO is done, with its QSO ID.
    void setDoneListener(std::function<void(qint64)> listener) { m_done = std::move(listener); }
    // Called once after a delete, just before the deleted QSOs leave the session's QSO list:
    // whatever shares the list's rows (the shown grid) lets go of them there, else taking them
    // out copies the whole list.
    void setBeforeListChange(std::function<void()> listener) { m_beforeListChange = std::move(listener); }

    // Writes the edit into each QSO in the order given, takes it out of its books and makes the
    // rows of its counties and station, as they were and as they are, again from every QSO that
    // touches them, in date order. A call given must be in the directory; else nothing is
    // written. After a failure the needs are loaded again, as the rolled-back posting may have
    // taken some out.
    Outcome ChangeQSOs(const QList<qint64>& qsoIds, const LogQsoEdit& edit);
    // Deletes the QSOs in the order given (the screen gives them from the highest row down),
    // then takes those deleted out of the session's QSO list at once; then, when the book engine
    // marked the needs stale, brings the user's needs into line (the counties the deletes wrote
    // made again, or every book loaded again), each book listed in the status, and clears the
    // mark.
    Outcome DeleteSelectedQSOs(const QList<qint64>& qsoIds, NeedsLoadStatus* status = nullptr);
    // The two steps of it: the deletes, and the needs reload when the mark is set.
    Outcome DeleteQSOs(const QList<qint64>& qsoIds);
    void ReloadNeedsIfMarked(NeedsLoadStatus* status = nullptr);

    // The progress maximum of a delete: one less than the number of logged QSOs in the county of
    // each of the QSOs, summed; 0 when that is not above 1.
    qint64 DeleteProgressMax(const QList<qint64>& qsoIds);

    // "Call: '" call "' is a new call - not in your database"
    static QString NewCallMessage(const QString& call);

private:
    // The QSOs' rows, then their books at once; false (nothing kept) when the books failed.
    bool changeTogether(const QList<qint64>& qsoIds, const LogQsoEdit& edit, qint64 callId, Outcome& outcome, QList<qint64>& done);
    // Each QSO with its books in a transaction of its own, up to the first that fails.
    void changeOneByOne(const QList<qint64>& qsoIds, const LogQsoEdit& edit, qint64 callId, Outcome& outcome, QList<qint64>& done);
    // What the caller read of a QSO before any change, to spare changeOne reading it again.
    struct ReadBefore
    {
        const QsoBookPosting::Entries* entries = nullptr; // where its book entries are
        const clsQSO::Stored* row = nullptr;              // its stored row
        const QsoBookPosting::QsoState* state = nullptr;  // its posting state
    };
    // Writes one QSO's row; what it was and is, for the books' repost.
    QsoBookPosting::ChangedQso changeOne(qint64 qsoId, const LogQsoEdit& edit, qint64 callId, const ReadBefore& read);
    static int fieldsOf(const LogQsoEdit& edit);
    QsoBookEntries& entries();

    Session& m_session;
    RecentQsoGrid* m_recent = nullptr;
    ProgressReporter* m_progress = nullptr;
    std::function<void(int, int)> m_step;
    std::function<void(qint64)> m_done;
    std::function<void()> m_beforeListChange;
    std::unique_ptr<QsoBookEntries> m_entries;
};
