// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFileDevice>
#include <QString>

class QFile;

// Puts a file in place so that a power cut at any moment leaves the old file or the new one,
// whole, never neither nor half of one: the new bytes go to a work file beside the target,
// reach the disk, are renamed over the target in one step, and the folder's entry reaches the
// disk too.
namespace DurableFile {

// The steps that make writes durable. The real disk does them; a test puts in its place one
// that also works out what a power cut would leave at each step.
class Disk
{
public:
    virtual ~Disk() = default;
    virtual bool syncFile(const QString& path) = 0;
    virtual bool syncFolder(const QString& folder) = 0;
    // rename(2), which replaces an existing target in one step, when replace is set; else
    // refuses an existing target.
    virtual bool rename(const QString& work, const QString& target, bool replace) = 0;
    // write(2) of up to size bytes to an open file: the bytes written, or -1 with errno set.
    virtual qint64 write(int fd, const char* data, qint64 size);
};

Disk& realDisk();
// Makes every durable write of this process go through disk; nullptr puts the real one back.
void setDisk(Disk* disk);

// Writes the file's bytes (or the folder's entries) through to the disk; false when it cannot.
bool syncFile(const QString& path);
bool syncFolder(const QString& folder);

// Renames work over target in one step (replacing a target that exists, when replace is set;
// else refusing one) and syncs the folder. The work file must have been synced first. False
// when the rename fails, and also when the folder cannot be synced (the rename then stands, but
// a power cut may still undo it).
bool moveInto(const QString& work, const QString& target, bool replace);
// As moveInto, with why not: empty when done. renamed, when given, tells whether target has the
// new content (also when only the folder could not be synced).
QString moveIntoWhy(const QString& work, const QString& target, bool replace, bool* renamed = nullptr);

// Writes all the bytes to the open file fd; empty when done, else why not, for the user, naming
// the file as shown (the cause alone when shown is empty): a full disk is called so.
QString writeAll(int fd, const char* data, qint64 size, const QString& shown);

// The file path names once every link is followed (a link to a link too), made absolute; path
// itself when it is no link. Empty, with why in error, when the links loop or run too deep.
QString followLinks(const QString& path, QString* error = nullptr);

// Makes and opens for writing a new work file beside target, named target + ".XXXXXX" +
// WorkFileEnding, and holds a lock on it while it is open, so that no one takes it for a work
// file left by a crash. Work files of target left by a crash are removed first. Empty when
// done, else why not.
inline constexpr const char* WorkFileEnding = ".vurida-work";
QString openWorkFile(QFile& work, const QString& target);

// Removes the work files of target left by a crash: only names of our own pattern, only plain
// files of this user not changed for a while, and only when no one holds them open for writing.
void removeStaleWorkFiles(const QString& target);

// Copies from over to through the work file workPath (in to's folder), with the permissions
// given. Empty when done, else why not; the work file does not outlive a failure, and to is
// then as it was.
QString copyOver(const QString& from, const QString& to, const QString& workPath, QFileDevice::Permissions permissions);

// Puts bytes in place of target through a work file of its own beside it, made with the
// permissions given (a link as target stays, the file it names at the end of its links is
// replaced). Empty when done,
// else why not; target is then as it was, unless renamed (given) tells that only its folder
// could not be synced.
QString writeOver(const QByteArray& bytes, const QString& target, QFileDevice::Permissions permissions, bool* renamed = nullptr);

} // namespace DurableFile
