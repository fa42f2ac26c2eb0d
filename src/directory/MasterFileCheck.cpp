#include "directory/MasterFileCheck.h"
#include "core/Session.h"

QString MasterFileCheckState::dateText(const QDateTime& date, const QString&) { return date.isValid() ? date.toString() : QStringLiteral("N/A"); }
bool PromptMasterRenameNotice::confirm(const MasterFileCheckState&) { return true; }
bool CheckMasterFiles(Session&, MasterRenameNotice&, MasterFileCheckState*) { return false; }
QString MasterFileCheck::masterFileProblem(Session&, const QStringList&) { return {}; }
