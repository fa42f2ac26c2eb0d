#include "directory/UpdateFromMaster.h"
#include "core/Session.h"

UpdateFromMaster::UpdateFromMaster(Session& session, ProgressReporter& progress) : m_session(session), m_progress(progress) {}
QList<MasterTableEntry> UpdateFromMaster::TablesToOffer(Session&) { return {}; }
UpdateFromMaster::Result UpdateFromMaster::run(QList<MasterTableEntry>&) { return {}; }
QDate MasterVersion::GetMasterVersion(Session&) { return {}; }
void MasterVersion::CopyMasterVersion(Session&) {}
void FixKnownTempCallID(Session&) {}
