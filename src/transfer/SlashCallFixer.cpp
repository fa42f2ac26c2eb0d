// SPDX-License-Identifier: GPL-3.0-or-later
#include "transfer/SlashCallFixer.h"

#include "core/Session.h"
#include "platform/SqliteDatabase.h"

// Works through the calls with a "/" in [Temp - QSOs], one distinct call at a time.
// GetNextSlashCall() loads the first and proposes a correction, the caller may change it, and
// ReplaceSlashCall() writes it and loads the next. No position is kept: a call leaves the queue
// because its rows no longer hold a slash, so a correction that keeps one stays in the queue.
SlashCallFixer::SlashCallFixer(Session& session) : m_session(session) {}

// The longer outer part wins: "W1AW/4" gives "W1AW" and "VE3/W1AW" gives "W1AW". Parts of equal
// length give the call back unchanged.
QString SlashCallFixer::AutoSelect(const QString& call)
{
    const QString left = call.left(call.indexOf(QLatin1Char('/')));
    const QString right = call.mid(call.lastIndexOf(QLatin1Char('/')) + 1);
    if (left.size() < right.size())
        return right;
    if (left.size() > right.size())
        return left;
    return call;
}

QString SlashCallFixer::SelectLeft(const QString& call)
{
    return call.left(call.indexOf(QLatin1Char('/')));
}

// Cuts at the first slash, so "A/B/C" gives "B/C".
QString SlashCallFixer::SelectRight(const QString& call)
{
    return call.mid(call.indexOf(QLatin1Char('/')) + 1);
}

QString SlashCallFixer::DeleteSlash(const QString& call)
{
    return QString(call).remove(QLatin1Char('/'));
}

bool SlashCallFixer::GetNextSlashCall()
{
    SqliteDatabase& db = m_session.logDb();
    m_total = db.scalar(QStringLiteral("SELECT count(*) FROM [Temp - QSOs] WHERE instr([Call], '/') > 0")).toInt();
    const QVariant first = db.scalar(QStringLiteral("SELECT [Call] FROM [Temp - QSOs] WHERE instr([Call], '/') > 0 ORDER BY [Call] LIMIT 1"));
    if (first.isNull()) {
        m_current.clear();
        m_corrected.clear();
        return false;
    }
    m_current = first.toString();
    m_corrected = AutoSelect(m_current);
    m_note = QStringLiteral("Auto Selected");
    return true;
}

bool SlashCallFixer::ReplaceSlashCall()
{
    // Nothing is loaded before the first GetNextSlashCall() or after the last call; then this only
    // looks for the next one.
    if (!m_current.isEmpty())
        m_session.logDb().exec(QStringLiteral("UPDATE [Temp - QSOs] SET [Call] = ? WHERE [Call] = ?"), {m_corrected, m_current});
    return GetNextSlashCall();
}
