// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QString>
#include <QStringList>

class Session;

// What one check of the two master files found, shown by the rename notice and read by the
// Tools screen afterwards.
struct MasterFileCheckState
{
    bool proceed = true;
    bool downloadExists = false;
    bool masterExists = false;
    QString downloadExistsText = QStringLiteral("NO");
    QString masterExistsText = QStringLiteral("NO");
    QDateTime downloadDate; // invalid when the file was not found
    QDateTime masterDate;
    // The notice's heading lines and action lines; empty when no notice is due.
    QStringList noticeHeading;
    QStringList noticeAction;

    // "N/A" for a file that was not found, else its date and time in the short form.
    static QString dateText(const QDateTime& date, const QString& shortDateFormat);
};

// The modal notice that tells the user what the check will do with the two files. The Tools
// screen gives its dialog; PromptMasterRenameNotice asks through the prompt interface.
class MasterRenameNotice
{
public:
    virtual ~MasterRenameNotice() = default;
    // True for OK, false for Cancel.
    virtual bool confirm(const MasterFileCheckState& state) = 0;
};

class PromptMasterRenameNotice : public MasterRenameNotice
{
public:
    explicit PromptMasterRenameNotice(Session& session) : m_session(session) {}
    bool confirm(const MasterFileCheckState& state) override;

private:
    Session& m_session;
};

// Settles which of "CountyHuntersMaster.x" (the download) and "CountyHuntersMaster.mdb" is
// current: with both or only the download it shows the notice and, after OK, deletes the older
// download or puts the newer one in place. Returns true when the master file exists after the
// check; the state (with its proceed flag) is written to *state when given. Neither file: a
// message and false. A file error is told as "An Unexpected Error Has Occurred" and thrown on.
bool CheckMasterFiles(Session& session, MasterRenameNotice& notice, MasterFileCheckState* state = nullptr);

namespace MasterFileCheck {
// The address given at the end of the missing-files message.
inline constexpr const char* WebPage = "https://www.zelor.org/vurida";

// Empty when the master file may feed an update of the given tables, else the reason: it must
// pass PRAGMA integrity_check, hold the version row "ZELOR Vurida - Master" and every table the
// run reads (the tables named plus the withdrawn-station list and the table definitions).
QString masterFileProblem(Session& session, const QStringList& tables);
} // namespace MasterFileCheck
