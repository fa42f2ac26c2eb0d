#pragma once
#include <QFileDevice>
#include <QString>

// Puts a file in place so that a power cut at any moment leaves the old file or the new one,
// whole, never neither nor half of one: the new bytes go to a work file beside the target,
// reach the disk, are renamed over the target in one step, and the folder's entry reaches the
// disk too.
namespace DurableFile {

// Writes the file's bytes (or the folder's entries) through to the disk; false when it cannot.
bool syncFile(const QString& path);
bool syncFolder(const QString& folder);

// Renames work over target in one step (replacing a target that exists, when replace is set;
// else refusing one) and syncs the folder. The work file must have been synced first.
bool moveInto(const QString& work, const QString& target, bool replace);

// Copies from over to through the work file workPath (in to's folder), with the permissions
// given. Empty when done, else why not; the work file does not outlive a failure, and to is
// then as it was.
QString copyOver(const QString& from, const QString& to, const QString& workPath, QFileDevice::Permissions permissions);

} // namespace DurableFile
