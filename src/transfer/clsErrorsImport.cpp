#include "transfer/clsErrorsImport.h"

#include "core/FieldValidation.h"
#include "core/Session.h"
#include "core/clsCheckValue.h"
#include "platform/Clock.h"
#include "platform/SqliteDatabase.h"

#include <QDate>
#include <QTime>

namespace {

bool is(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

const QString kBadDate = QStringLiteral("3000-01-01");

} // namespace

clsErrorsImport::clsErrorsImport(Session& session) : m_session(session) {}

ImportCounters::Box clsErrorsImport::boxOf(const QString& t)
{
    if (is(t, "New Call")) return ImportCounters::NewCalls;
    if (is(t, "Bad His County")) return ImportCounters::HisCounties;
    if (is(t, "Bad My County")) return ImportCounters::MyCounties;
    if (is(t, "Bad Date")) return ImportCounters::Dates;
    if (is(t, "Bad Time")) return ImportCounters::Times;
    if (is(t, "Bad His RST")) return ImportCounters::HisRst;
    if (is(t, "Bad My RST")) return ImportCounters::MyRst;
    if (is(t, "Bad Frequency")) return ImportCounters::Frequencies;
    if (is(t, "Bad Band")) return ImportCounters::Bands;
    if (is(t, "Bad Mode")) return ImportCounters::Modes;
    return ImportCounters::Count;
}

void clsErrorsImport::raise(ImportCounters::Box box)
{
    ++m_counters[box];
    if (m_changed)
        m_changed(m_counters);
}

void clsErrorsImport::AddImportProblem(const QString& type, const QString& data)
{
    m_session.logDb().exec(
        QStringLiteral("INSERT INTO [QSO - Problems] ([QSO ID], [Problem Type], [Problem Data], [Source]) VALUES (?, ?, ?, ?)"),
        {QSOID, type, data.isEmpty() ? QStringLiteral(" ") : data, ProblemSource});
    const ImportCounters::Box box = boxOf(type);
    if (box != ImportCounters::Count)
        raise(box);
}

QVariant clsErrorsImport::checkRst(const QVariant& value, const QString& type, ImportCounters::Box)
{
    QString text = value.toString().trimmed();
    bool number = false;
    text.toDouble(&number);
    if (!text.isEmpty() && !text.contains(QLatin1Char('-')) && number) {
        QString mode;
        QString report = text;
        const long rst = ValidateRST(report, mode);
        if (rst != 0)
            return static_cast<int>(rst);
        AddImportProblem(type, QStringLiteral("0"));
        return 0;
    }
    AddImportProblem(type, text);
    return 0;
}

void clsErrorsImport::ReportModeMismatch(bool his, const QString& mode, const QString& report)
{
    AddImportProblem(his ? QStringLiteral("Bad His RST") : QStringLiteral("Bad My RST"), mode + QLatin1Char(' ') + report);
}

QVariant clsErrorsImport::CheckData(const QVariant& value, const QString& t)
{
    const QString text = value.toString();
    if (is(t, "Time")) {
        QTime time = QTime::fromString(text.trimmed(), QStringLiteral("H:mm"));
        if (!time.isValid())
            time = QTime::fromString(text.trimmed(), QStringLiteral("H:mm:ss"));
        if (time.isValid())
            return time.toString(QStringLiteral("HH:mm"));
        AddImportProblem(QStringLiteral("Bad Time"), text);
        return QStringLiteral("00:00");
    }
    if (is(t, "Date")) {
        const QDate date = QDate::fromString(text.trimmed(), Qt::ISODate);
        const QDate today = m_session.clock().nowUtc().date();
        if (date.isValid() && date >= QDate(1940, 1, 1) && date <= today)
            return date.toString(Qt::ISODate);
        AddImportProblem(QStringLiteral("Bad Date"), text);
        return kBadDate;
    }
    if (is(t, "Call ID")) {
        if (value.toLongLong() >= 100000)
            AddImportProblem(QStringLiteral("New Call"), LogCall);
        return value.toLongLong();
    }
    if (is(t, "His County ID")) {
        if (value.toLongLong() != 9999)
            return value.toLongLong();
        AddImportProblem(QStringLiteral("Bad His County"), HisState + QLatin1Char(' ') + HisCounty);
        return 9999;
    }
    if (is(t, "My County ID")) {
        if (value.toLongLong() != 9999)
            return value.toLongLong();
        AddImportProblem(QStringLiteral("Bad My County"), (MyState + QLatin1Char(' ') + MyCounty).trimmed());
        return 9999;
    }
    if (is(t, "Band")) {
        QString band = text.trimmed();
        if (!band.contains(QLatin1String("CM"), Qt::CaseInsensitive))
            band.remove(QLatin1Char('M'), Qt::CaseInsensitive);
        bool number = false;
        band.toDouble(&number);
        if (is(band, "70CM") || number)
            return band.size() < 3 ? band.leftJustified(3, QLatin1Char(' ')) : band;
        AddImportProblem(QStringLiteral("Bad Band"), band);
        return QStringLiteral("0");
    }
    if (is(t, "Mode")) {
        // An import holds few distinct modes: each is asked of the log once.
        auto it = m_knownModes.constFind(text);
        if (it == m_knownModes.constEnd())
            it = m_knownModes.insert(
                text, !text.isEmpty()
                          && !m_session.logDb().scalar(QStringLiteral("SELECT 1 FROM [Modes] WHERE [Mode] = ? COLLATE NOCASE"), {text}).isNull());
        const bool known = it.value();
        if (!known)
            AddImportProblem(QStringLiteral("Bad Mode"), text);
        return text;
    }
    if (is(t, "Sub Mode"))
        return value;
    if (is(t, "Frequency")) {
        QString frequency = text.trimmed();
        if (!frequency.isEmpty() && clsCheckValue(m_session).Frequency(frequency, false))
            return frequency;
        AddImportProblem(QStringLiteral("Bad Frequency"), frequency);
        return QStringLiteral("0");
    }
    if (is(t, "My RST"))
        return checkRst(value, QStringLiteral("Bad My RST"), ImportCounters::MyRst);
    if (is(t, "His RST"))
        return checkRst(value, QStringLiteral("Bad His RST"), ImportCounters::HisRst);
    if (is(t, "Operation - Mine") || is(t, "Operation - His")) {
        const QString op = text.trimmed();
        if (is(op, "M") || is(op, "Y"))
            return QStringLiteral("M");
        if (is(op, "F"))
            return QStringLiteral("F");
        if (is(op, "P"))
            return QStringLiteral("P");
        return QStringLiteral("U");
    }
    return {};
}

void clsErrorsImport::UndoErrorCount(qint64 qsoId)
{
    SqliteDatabase& db = m_session.logDb();
    RecordSet rs = db.query(QStringLiteral("SELECT [Problem Type] FROM [QSO - Problems] WHERE [QSO ID] = ?"), {qsoId});
    bool changed = false;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const ImportCounters::Box box = boxOf(rs.text(QStringLiteral("Problem Type")));
        if (box != ImportCounters::Count && m_counters[box] > 0) {
            --m_counters[box];
            changed = true;
        }
    }
    db.exec(QStringLiteral("DELETE FROM [QSO - Problems] WHERE [QSO ID] = ?"), {qsoId});
    if (changed && m_changed)
        m_changed(m_counters);
}
