// SPDX-License-Identifier: GPL-3.0-or-later
// The needs text files: the needs file (four entries per line under a heading per state), the
// chat-format file (one county per line) and the 5 Star needs file, in the data folder.
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "qso/clsQSO.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "reports/books/clsReport.h"

#include <QDate>
#include <QDir>

namespace {

bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

QString shortDate(const QVariant& stored, const QString& format)
{
    if (stored.isNull())
        return {};
    const QDate date = clsQSO::StoredDay(stored);
    return date.isValid() ? ShortDateText(date, format) : stored.toString();
}

} // namespace

QString clsReport::NeedsTextFileName(const QString& call, const QString& bookName, const QString& suffix)
{
    QString book = bookName;
    book.replace(QLatin1Char(':'), QLatin1Char(' '));
    const QString tail = suffix.isEmpty() ? QString() : QStringLiteral(" - ") + suffix;
    // "/", "\\" and control characters become "-" there, so the name stays one file name.
    return BookTextFileName(call, QStringLiteral("Needs - ") + (book + tail).trimmed());
}

void clsReport::OpenNeedsTextFile(const QString& suffix)
{
    m_text = TextFileState{};
    m_text.fileName = NeedsTextFileName(m_session.currentCall(), m_bookAsGiven, suffix);
    m_text.file.centred(m_session.currentCall() + QStringLiteral(" ") + m_bookAsGiven.trimmed() + QStringLiteral(" Needs"));
}

void clsReport::WriteNeedsRows()
{
    BookTextFile& f = m_text.file;
    const RecordSet rs = m_session.logDb().query(QStringLiteral("SELECT * FROM [Temp - Needs] ORDER BY rowid"));
    const int stateId = rs.fieldIndex(QStringLiteral("State ID"));
    const int state = rs.fieldIndex(QStringLiteral("State"));
    const int count = rs.fieldIndex(QStringLiteral("Count"));
    const int countyCount = rs.fieldIndex(QStringLiteral("County Count"));
    const int first = rs.fieldIndex(QStringLiteral("County 1"));
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        const QString id = row.at(stateId).toString();
        if (m_text.firstState || id.compare(m_text.previousState, Qt::CaseInsensitive) != 0) {
            m_text.totalWorked += m_text.workedInState;
            WriteStateBreak(QStringLiteral("Needed"), StateRow{row.at(state).toString(), row.at(countyCount).toLongLong()});
        }
        m_text.workedInState += row.at(count).toLongLong();
        static const int columns[] = {1, 18, 36, 54};
        for (int i = 0; i < 4; ++i) {
            const QString entry = row.at(first + i).toString();
            if (!entry.isEmpty())
                f.tab(columns[i]).put(entry);
        }
        f.endLine();
        m_text.previousState = id;
    }
}

void clsReport::WriteNeedsChatRows()
{
    const RecordSet rs = m_session.logDb().query(QStringLiteral("SELECT [County 1] FROM [Temp - Needs] ORDER BY rowid"));
    for (int r = 0; r < rs.recordCount(); ++r)
        m_text.file.line(rs.row(r).at(0).toString());
}

void clsReport::Write5StarNeedsRows()
{
    BookTextFile& f = m_text.file;
    const QString format = m_session.commonValues().shortDateFormat;
    const RecordSet rs = m_session.logDb().query(QStringLiteral("SELECT * FROM [Temp - 5 Star] ORDER BY rowid"));
    static const int columns[] = {18, 30, 42, 54};
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QVector<QVariant>& row = rs.row(r);
        const auto value = [&](const QString& field) { return row.at(rs.fieldIndex(field)); };
        const QString id = value(QStringLiteral("State ID")).toString();
        if (m_text.firstState || id.compare(m_text.previousState, Qt::CaseInsensitive) != 0) {
            m_text.totalWorked += m_text.workedInState;
            WriteStateBreak(QStringLiteral("Needed"),
                            StateRow{value(QStringLiteral("State")).toString(), value(QStringLiteral("County Count")).toLongLong()});
        }
        m_text.workedInState += value(QStringLiteral("5 Star Count")).toLongLong();
        f.put(value(QStringLiteral("County")).toString());
        for (int i = 0; i < 4; ++i) {
            const QString call = value(QStringLiteral("Call Star %1").arg(i + 1)).toString();
            if (!call.isEmpty())
                f.tab(columns[i]).put(call);
        }
        f.endLine();
        for (int i = 0; i < 4; ++i) {
            const QString date = shortDate(value(QStringLiteral("Date Star %1").arg(i + 1)), format);
            if (!date.isEmpty())
                f.tab(columns[i]).put(date);
        }
        f.endLine();
        f.line();
        m_text.previousState = id;
    }
}

bool clsReport::closeNeedsTextFile(bool withTotals)
{
    BookTextFile& f = m_text.file;
    if (withTotals) {
        WriteUnderline();
        f.centred(m_text.previousState + QStringLiteral(" Needed Count = ") + QString::number(m_text.workedInState));
        WriteUnderline();
        f.line(QStringLiteral("Total Needs: ") + QString::number(m_text.totalWorked + m_text.workedInState));
    }
    const QString folder = m_session.dataFolder();
    QString error;
    const bool saved = !folder.isEmpty() && f.save(QDir(folder).filePath(m_text.fileName), &error);
    if (!saved) {
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("File:\n'") + m_text.fileName +
                                    QStringLiteral("'\ncould not be written to your data folder.\n") + error,
                                Prompt::Icon::Critical);
        return false;
    }
    m_session.prompt().tell(m_session.appTitle(), m_text.fileName + QStringLiteral("\n\n Created In \n\n") + folder);
    return true;
}

bool clsReport::WriteNeedsFile()
{
    const bool chat = sameText(m_outputMode, QStringLiteral("Write To File MIRC Format"));
    try {
        OpenNeedsTextFile(chat ? QStringLiteral("ZELOR Format") : QString());
        if (chat)
            WriteNeedsChatRows();
        else
            WriteNeedsRows();
    } catch (const SqliteError&) {
        tellBookError();
        return false;
    }
    return closeNeedsTextFile(!chat);
}

bool clsReport::Write5StarNeedsFile()
{
    try {
        OpenNeedsTextFile({});
        Write5StarNeedsRows();
    } catch (const SqliteError&) {
        tellBookError();
        return false;
    }
    return closeNeedsTextFile(true);
}
