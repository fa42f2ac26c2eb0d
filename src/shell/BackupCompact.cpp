#include "shell/BackupCompact.h"
#include "core/Session.h"

BackupCompact::BackupCompact(Session& session) : m_session(session) {}
void BackupCompact::setTeamMate(const QString& call, qint64 callId) { m_teamMateCall = call; m_teamMateId = callId; }
QStringList BackupCompact::commonBackups() const { return {}; }
QStringList BackupCompact::userBackups() const { return {}; }
QStringList BackupCompact::teamMateBackups() const { return {}; }
QString BackupCompact::userHeading() const { return {}; }
QString BackupCompact::teamMateHeading() const { return {}; }
QString BackupCompact::commonNote() const { return {}; }
QString BackupCompact::userNote() const { return {}; }
QString BackupCompact::teamMateNote() const { return {}; }
QString BackupCompact::lockFilePath() const { return {}; }
QString BackupCompact::lockFileNotice() const { return {}; }
BackupCompact::Names BackupCompact::GetNextBackupNames() const { return {}; }
void BackupCompact::EmptyTempTables() {}
bool BackupCompact::run() { return false; }
void BackupCompact::setCheckpoint(const QString& text) { m_checkpoint = text; }
