// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/LogFolder.h"
#include "core/CallSignCheck.h"
#include "core/UnpostedStore.h"
#include "platform/DurableFile.h"
#include "platform/SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <algorithm>
#include <exception>

namespace {
// Recognises log databases by file name and brings a log and the contacts kept beside it under one
// canonical spelling. callOfFileName() is the test the listing functions rest on: prefix and
// suffix match in any case, while the call comes back as spelled. ensureCanonicalLogName() finds a
// log whose name differs only in the case of prefix or suffix, has renameDatabase() move it, and
// then runs adoptKeptContacts(). That order matters, because kept contacts are left alone while a
// log still bears their spelling.
const QString Prefix = QStringLiteral("County Hunter - ");
const QString Suffix = QStringLiteral(".mdb");
const QString KeptEnding = QStringLiteral(" - Not Posted.json");
// SQLite keeps these beside a database; they must follow it when it is renamed.
const char* const CompanionSuffixes[] = {"-journal", "-wal", "-shm"};
} // namespace

QString LogFolder::callOfFileName(const QString& fileName)
{
    const QString name = fileName.trimmed();
    if (!name.startsWith(Prefix, Qt::CaseInsensitive) || !name.endsWith(Suffix, Qt::CaseInsensitive))
        return {};
    // "County Hunter - K1ABC.mdb" has 25 characters; less 16 for the prefix and 4 for the suffix,
    // 5 remain for the call.
    const QString call = name.mid(Prefix.size(), name.size() - Prefix.size() - Suffix.size());
    if (call.size() < MinCallLength || call.size() > MaxCallLength)
        return {};
    // A blank inside would give a call that names another file.
    for (const QChar c : call) {
        if (c.isSpace())
            return {};
    }
    return call;
}

bool LogFolder::isUsableFolder(const QString& folder)
{
    // The text "None" counts as no folder, even if a folder of that name exists.
    if (folder.trimmed().isEmpty() || folder.compare(QLatin1String("None"), Qt::CaseInsensitive) == 0)
        return false;
    return QFileInfo(folder).isDir();
}

QStringList LogFolder::logFileNames(const QString& folder)
{
    if (!isUsableFolder(folder))
        return {};
    QStringList names;
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
        if (!callOfFileName(entry).isEmpty())
            names << entry;
    }
    // Names that differ only in case compare equal here and keep the order the directory listing
    // gave them.
    std::stable_sort(names.begin(), names.end(),
                     [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QStringList LogFolder::logNamedFolders(const QString& folder)
{
    if (!isUsableFolder(folder))
        return {};
    QStringList names;
    const QStringList entries = QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& entry : entries) {
        if (!callOfFileName(entry).isEmpty())
            names << entry;
    }
    return names;
}

QStringList LogFolder::calls(const QString& folder)
{
    QStringList result;
    for (const QString& name : logFileNames(folder)) {
        const QString call = callOfFileName(name);
        bool seen = false;
        // Files whose calls differ only in case count as one call, spelled as in the first of the
        // sorted names.
        for (const QString& existing : result)
            seen = seen || existing.compare(call, Qt::CaseInsensitive) == 0;
        if (!seen)
            result << call;
    }
    return result;
}

bool LogFolder::isLogFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && !callOfFileName(info.fileName()).isEmpty();
}

std::optional<QString> LogFolder::newUserCallProblem(const QString& call)
{
    const QString c = call.trimmed();
    if (const auto problem = CallSignCheck::problem(c))
        return problem;
    bool digit = false;
    bool letter = false;
    for (const QChar ch : c) {
        if (!ch.isLetterOrNumber())
            return QStringLiteral("A call of letters and digits is needed");
        digit = digit || ch.isDigit();
        letter = letter || ch.isLetter();
    }
    if (!digit)
        return QStringLiteral("The call '%1' holds no digit").arg(c);
    if (!letter)
        return QStringLiteral("The call '%1' holds no letter").arg(c);
    // The round trip applies the length limits of callOfFileName(), which gives an empty text for
    // a call outside them; a new call is thus accepted only if its log's name will be recognised
    // later.
    if (callOfFileName(canonicalFileName(c)) != c)
        return QStringLiteral("A call of %1 to %2 characters is needed").arg(MinCallLength).arg(MaxCallLength);
    return std::nullopt;
}

QString LogFolder::canonicalFileName(const QString& call)
{
    return Prefix + call + Suffix;
}

bool LogFolder::renameDatabase(const QString& from, const QString& to)
{
    // Refused when the new name is taken, so that one log cannot replace another.
    if (QFileInfo::exists(to) || !QFileInfo::exists(from))
        return false;
    const QString folder = QFileInfo(from).absolutePath();
    bool companions = false;
    for (const char* suffix : CompanionSuffixes)
        companions = companions || QFileInfo::exists(from + QLatin1String(suffix));
    if (companions) {
        // A journal parted from its database would leave the save it holds half-written: it is
        // played back now, and its going reaches the disk before the database moves.
        try {
            SqliteDatabase db(from);
            // SQLite looks for a journal to play back at the first read, not on opening, so a
            // query is needed even though its count is not used.
            db.scalar(QStringLiteral("SELECT COUNT(*) FROM main.sqlite_master"));
        } catch (const std::exception&) {
            return false;
        }
        if (!DurableFile::syncFile(from) || !DurableFile::syncFolder(folder))
            return false;
    }
    // One rename, synced into the folder: the database is under the one name or the other.
    if (!DurableFile::moveInto(from, to, false))
        return false;
    // What is left beside it holds nothing to play back; it follows the database.
    for (const char* suffix : CompanionSuffixes) {
        // The database has already moved by now, so a companion that cannot be renamed does not
        // turn the result into a failure.
        if (QFileInfo::exists(from + QLatin1String(suffix)))
            QFile::rename(from + QLatin1String(suffix), to + QLatin1String(suffix));
    }
    DurableFile::syncFolder(folder);
    return true;
}

bool LogFolder::ensureCanonicalLogName(const QString& folder, const QString& call)
{
    const QDir dir(folder);
    const QString canonical = dir.filePath(canonicalFileName(call));
    if (!QFileInfo::exists(canonical)) {
        QString from;
        for (const QString& name : logFileNames(folder)) {
            // The call must match in case too: for K1ABC, "county hunter - K1ABC.MDB" is taken and
            // "County Hunter - k1abc.mdb" is not.
            if (callOfFileName(name) == call) {
                from = dir.filePath(name);
                break;
            }
        }
        if (from.isEmpty() || !renameDatabase(from, canonical))
            return false;
    }
    adoptKeptContacts(folder, call);
    return true;
}

void LogFolder::adoptKeptContacts(const QString& folder, const QString& call)
{
    // Contacts kept beside the log under another spelling of its name (the log was renamed by
    // a version that left them behind, or just now) follow it, unless that spelling still names
    // a log of its own.
    const QDir dir(folder);
    const QString canonical = dir.filePath(canonicalFileName(call));
    const QString start = Prefix + call + QStringLiteral(" - ");
    QStringList bases;
    for (const QString& name : dir.entryList({QStringLiteral("*") + KeptEnding}, QDir::Files, QDir::Name)) {
        // Passed over are the names of other calls, names already in the canonical spelling, and
        // names whose call differs in case, which belong to another log.
        if (!name.startsWith(start, Qt::CaseInsensitive) || name.startsWith(start)
            || name.mid(Prefix.size(), call.size()) != call)
            continue;
        // Dropping the 3 characters of " - " leaves the log's name without its suffix: for K1ABC,
        // 24 - 3 = 21, as in "COUNTY HUNTER - K1ABC". Several kept files of one log give the same
        // base, which is listed once.
        const QString base = name.left(start.size() - 3);
        if (!bases.contains(base))
            bases << base;
    }
    const QStringList logs = logFileNames(folder);
    for (const QString& base : std::as_const(bases)) {
        // Log names end in the suffix in some case, so the same start and a length of the base
        // plus 4 mean a log of this very spelling, one ending in ".MDB" included.
        const bool ownLog = std::any_of(logs.begin(), logs.end(), [&base](const QString& log) {
            return log.startsWith(base) && log.size() == base.size() + Suffix.size();
        });
        if (!ownLog)
            UnpostedStore::followLog(dir.filePath(base + Suffix), canonical);
    }
}
