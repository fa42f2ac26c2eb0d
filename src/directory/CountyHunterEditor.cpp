// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/CountyHunterEditor.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryEdits.h"
#include "directory/NewCallResolver.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <exception>

namespace {

bool isPrivate(const QString& text)
{
    return text.trimmed().compare(QLatin1String("Private"), Qt::CaseInsensitive) == 0;
}

bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

} // namespace

CountyHunterEditor::CountyHunterEditor(Session& session)
    : m_session(session)
{
}

std::optional<QString> CountyHunterEditor::NewCallRefusal(const QString& call) const
{
    const QString typed = call.trimmed().toUpper();
    const colCountyHunters& dir = CountyHunterDirectory::of(m_session).directory();
    if (const auto entry = dir.find(typed); entry && entry->CallID() > 0)
        return QStringLiteral("Call: ") + typed + QStringLiteral(" Already exists!");
    if (const auto earlier = dir.find(typed + QStringLiteral("_1")); earlier && earlier->CallID() > 0)
        return QStringLiteral("Call: ") + typed + QStringLiteral(" Already exists as a Previous Call for\r\n") + earlier->CurrentCall().trimmed()
            + QStringLiteral(" ! ");
    return std::nullopt;
}

qint64 CountyHunterEditor::NextCallId() const
{
    return CountyHunters::GetNextCallID(m_session);
}

QString CountyHunterEditor::PhoneText(const QString& typed)
{
    QString text = typed.trimmed();
    text.remove(QLatin1Char('-'));
    text.remove(QLatin1Char('.'));
    text.remove(QLatin1Char(' '));
    return text;
}

std::optional<QString> CountyHunterEditor::PhoneRefusal(const Fields& fields)
{
    const struct {
        const QString& typed;
        bool privateAllowed;
    } phones[] = {{fields.phone, true}, {fields.phoneCell, false}, {fields.phoneWork, false}};
    for (const auto& p : phones) {
        const QString digits = PhoneText(p.typed);
        if (digits.isEmpty() || allDigits(digits) || (p.privateAllowed && isPrivate(digits)))
            continue;
        return QStringLiteral("Invalid Phone Number: ") + p.typed;
    }
    return std::nullopt;
}

bool CountyHunterEditor::Save(bool adding, qint64 callId, const Fields& fields)
{
    Prompt& prompt = m_session.prompt();
    if (const std::optional<QString> refusal = PhoneRefusal(fields)) {
        prompt.tell(m_session.appTitle(), *refusal);
        return false;
    }
    clsCountyHunter& record = CountyHunterDirectory::of(m_session).working();
    record.ClearCallData();
    record.setFirstName(fields.firstName.trimmed());
    record.setMiddleInitial(fields.middleInitial.trimmed().toUpper());
    record.setLastName(fields.lastName.trimmed());
    record.setAddress(fields.address.trimmed());
    record.setCity(fields.city.trimmed());
    record.setState(fields.state.trimmed());
    record.setDistrict(QString());
    record.setZipCode(fields.zipCode.trimmed());
    const QString country = fields.country.trimmed();
    if (!country.isEmpty() && country.compare(QLatin1String("USA"), Qt::CaseInsensitive) != 0)
        record.setAddressDX(country);
    record.setHomeCounty(fields.homeCounty.trimmed());
    const QString phone = PhoneText(fields.phone);
    record.setPhoneNumber(isPrivate(phone) ? QStringLiteral("Private") : phone);
    record.setPhoneNumberCell(PhoneText(fields.phoneCell));
    record.setPhoneNumberWork(PhoneText(fields.phoneWork));
    record.setEmailAddress(fields.email.trimmed());

    try {
        if (adding) {
            const QString call = fields.call.trimmed().toUpper();
            record.setCurrentCall(call);
            qint64 id = callId;
            CountyHunters::AddNew(m_session, record, id, fields.yl, fields.bigRig);
            prompt.tell(m_session.appTitle(), QStringLiteral("Call: ") + call + QStringLiteral(" has been added!"), Prompt::Icon::Information);
            return true;
        }
        record.setCallID(callId);
        CountyHunters::Change(m_session, record, fields.yl, fields.bigRig);
    } catch (const std::exception& e) {
        prompt.tell(m_session.appTitle(), QStringLiteral("Call information not saved:\r\n") + QString::fromUtf8(e.what()),
                    Prompt::Icon::Exclamation);
        return false;
    }
    prompt.tell(m_session.appTitle(), QStringLiteral("County Hunter: ") + record.CurrentCall() + QStringLiteral(" has been updated."),
                Prompt::Icon::Information);
    return true;
}

bool CountyHunterEditor::DeleteCall(const QString& call, qint64 callId)
{
    return NewCallResolver(m_session).DeleteCall(call, callId);
}

QHash<qint64, std::pair<bool, bool>> CountyHunterEditor::privacy() const
{
    QHash<qint64, std::pair<bool, bool>> flags;
    const RecordSet rs = m_session.logDb().query(
        QStringLiteral("SELECT [Call ID], COALESCE([Private Phone], 0) <> 0, COALESCE([Private Email], 0) <> 0 FROM [County Hunters] "
                       "WHERE COALESCE([Private Phone], 0) <> 0 OR COALESCE([Private Email], 0) <> 0"));
    for (int r = 0; r < rs.recordCount(); ++r)
        flags.insert(rs.row(r).at(0).toLongLong(), {rs.row(r).at(1).toBool(), rs.row(r).at(2).toBool()});
    return flags;
}

QStringList CountyHunterEditor::rowOf(const clsCountyHunter& entry, const QString& key, bool privatePhone, bool privateEmail) const
{
    QStringList cells;
    cells.reserve(ColumnCount);
    QString call = key;
    call.remove(QStringLiteral("_1"));
    const qint64 phone = entry.PhoneNumber().toLongLong();
    const QString silentKey = entry.SilentKeyDate();
    const QDate silentKeyDate = entry.SilentKeyDateValue();
    cells << QStringLiteral("%1").arg(entry.CallID(), 6, 10, QLatin1Char('0')) << key << call << entry.LastName() << entry.FirstName()
          << entry.Address() << entry.City() << entry.State() << entry.ZipCode() << entry.HomeCounty()
          << (privateEmail ? QStringLiteral("Private") : entry.EmailAddress())
          << (privatePhone ? QStringLiteral("Private") : phone > 0 ? clsCountyHunter::FormatPhone(phone) : QString()) << silentKey
          << (silentKey == QLatin1String("Unknown") ? silentKey : silentKeyDate.toString(QStringLiteral("yyyy/MM/dd")));
    return cells;
}

QList<QStringList> CountyHunterEditor::AllCallsRows() const
{
    const auto flags = privacy();
    QList<QStringList> rows;
    const colCountyHunters& dir = CountyHunterDirectory::of(m_session).directory();
    rows.reserve(dir.Count());
    for (const auto& entry : dir) {
        if (entry->CurrentCall().trimmed().compare(QLatin1String(colCountyHunters::PlaceholderKey), Qt::CaseInsensitive) == 0)
            continue;
        const auto [privatePhone, privateEmail] = flags.value(entry->CallID());
        rows << rowOf(*entry, entry->CallKey(), privatePhone, privateEmail || isPrivate(entry->EmailAddress()));
    }
    return rows;
}

QList<QStringList> CountyHunterEditor::SearchListRows() const
{
    const auto flags = privacy();
    QList<QStringList> rows;
    for (const auto& entry : CountyHunterDirectory::of(m_session).searchList()) {
        const auto [privatePhone, privateEmail] = flags.value(entry->CallID());
        rows << rowOf(*entry, entry->CurrentCall().trimmed(), privatePhone, privateEmail);
    }
    return rows;
}

std::optional<QStringList> CountyHunterEditor::PreviousCalls(qint64 callId) const
{
    const RecordSet rs =
        m_session.logDb().query(QStringLiteral("SELECT [Old Call] FROM [Calls - Previous] WHERE [Call ID] = ? ORDER BY [Old Call]"), {callId});
    if (rs.recordCount() == 0)
        return std::nullopt;
    QStringList calls;
    for (int r = 0; r < rs.recordCount(); ++r) {
        const QString call = rs.row(r).at(0).toString().trimmed();
        if (!call.contains(QLatin1String("MISC"), Qt::CaseInsensitive))
            calls << call;
    }
    return calls;
}
