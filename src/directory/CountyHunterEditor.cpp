// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/CountyHunterEditor.h"
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/DirectoryStations.h"
#include "directory/DirectoryEdits.h"
#include "directory/NewCallResolver.h"
#include "platform/Prompt.h"
#include "platform/RecordSet.h"
#include "platform/SqliteDatabase.h"

#include <algorithm>
#include <exception>
#include <numeric>
#include <string>

namespace {

constexpr qsizetype PlaceholderSize = std::char_traits<char>::length(colCountyHunters::PlaceholderKey);

bool isPrivate(const QString& text)
{
    return text.size() >= 7 && QStringView(text).trimmed().compare(QLatin1String("Private"), Qt::CaseInsensitive) == 0;
}

// A call shorter than the placeholder's key is no placeholder: its text is not read.
bool isPlaceholderCall(QStringView call)
{
    return call.size() >= PlaceholderSize && call.trimmed().compare(QLatin1String(colCountyHunters::PlaceholderKey), Qt::CaseInsensitive) == 0;
}

using Station = CountyHunterEditor::ListedStation;
using Field = DirectoryStations::Field;

// The load's text a column shows.
Field fieldOf(int column)
{
    switch (column) {
    case CountyHunterEditor::ColLastName: return Field::LastName;
    case CountyHunterEditor::ColFirstName: return Field::FirstName;
    case CountyHunterEditor::ColAddress: return Field::Address;
    case CountyHunterEditor::ColCity: return Field::City;
    case CountyHunterEditor::ColZipCode: return Field::ZipCode;
    case CountyHunterEditor::ColHomeCounty: return Field::HomeCounty;
    default: return Field::Email;
    }
}

// A listed station's values: from its record, or while it has none, from the load (the record
// would be made from the same values).
qint64 callIdOf(const Station& s)
{
    return s.entry ? s.entry->CallID() : s.stations->callId(s.row);
}

// The stored text of a name, address, city, state, zip, home county or e-mail column.
QString storedText(const Station& s, int column)
{
    if (!s.entry)
        return column == CountyHunterEditor::ColState ? s.stations->state(s.row) : s.stations->text(s.row, fieldOf(column));
    const clsCountyHunter& e = *s.entry;
    switch (column) {
    case CountyHunterEditor::ColLastName: return e.LastName();
    case CountyHunterEditor::ColFirstName: return e.FirstName();
    case CountyHunterEditor::ColAddress: return e.Address();
    case CountyHunterEditor::ColCity: return e.City();
    case CountyHunterEditor::ColState: return e.State();
    case CountyHunterEditor::ColZipCode: return e.ZipCode();
    case CountyHunterEditor::ColHomeCounty: return e.HomeCounty();
    default: return e.EmailAddress();
    }
}

qsizetype storedSize(const Station& s, int column)
{
    if (s.entry)
        return storedText(s, column).size();
    return column == CountyHunterEditor::ColState ? s.stations->state(s.row).size() : s.stations->textSize(s.row, fieldOf(column));
}

QDate silentKeyOf(const Station& s)
{
    return s.entry ? s.entry->SilentKeyDateValue() : s.stations->silentKeyDate(s.row);
}

QString silentKeyText(const Station& s)
{
    if (s.entry)
        return s.entry->SilentKeyDate();
    clsCountyHunter shown;
    shown.setSilentKeyDateValue(s.stations->silentKeyDate(s.row));
    return shown.SilentKeyDate();
}

// The number of a phone as QString::toLongLong reads it; the plain digits a directory keeps are
// read here without converting the text.
qint64 phoneNumberOf(const QString& text)
{
    const qsizetype size = text.size();
    if (size > 0 && size <= 18) {
        qint64 number = 0;
        bool digits = true;
        for (const QChar c : text) {
            if (c < QLatin1Char('0') || c > QLatin1Char('9')) {
                digits = false;
                break;
            }
            number = number * 10 + (c.unicode() - u'0');
        }
        if (digits)
            return number;
    }
    return text.toLongLong();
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


std::vector<CountyHunterEditor::ListedStation> CountyHunterEditor::AllCallsList() const
{
    const auto flags = privacy();
    std::vector<ListedStation> stations;
    const colCountyHunters& dir = CountyHunterDirectory::of(m_session).directory();
    const std::shared_ptr<const DirectoryStations> load = dir.sharedStations();
    stations.reserve(size_t(dir.Count()));
    // Entries whose records are not made are listed from the load, so listing the whole
    // directory makes no record.
    auto entry = dir.begin();
    for (int position = 0; position < dir.Count(); ++position, ++entry) {
        if (const int row = dir.UnmadeRowAt(position); row >= 0) {
            if (isPlaceholderCall(load->call(row)))
                continue;
            const auto [privatePhone, privateEmail] = flags.value(load->callId(row));
            const bool hiddenEmail = privateEmail || (load->textSize(row, Field::Email) >= 7 && isPrivate(load->text(row, Field::Email)));
            stations.push_back({nullptr, dir.KeyAt(position).toString(), privatePhone, hiddenEmail, load, row});
            continue;
        }
        const auto& record = *entry;
        if (isPlaceholderCall(record->CurrentCall()))
            continue;
        const auto [privatePhone, privateEmail] = flags.value(record->CallID());
        stations.push_back({record, record->CallKey(), privatePhone, privateEmail || isPrivate(record->EmailAddress())});
    }
    return stations;
}

std::vector<CountyHunterEditor::ListedStation> CountyHunterEditor::SearchList() const
{
    const auto flags = privacy();
    std::vector<ListedStation> stations;
    const auto& found = CountyHunterDirectory::of(m_session).searchList();
    for (const auto& entry : found) {
        const auto [privatePhone, privateEmail] = flags.value(entry->CallID());
        stations.push_back({entry, entry->CurrentCall().trimmed(), privatePhone, privateEmail});
    }
    return stations;
}

QString CountyHunterEditor::CellText(const ListedStation& station, int column)
{
    switch (column) {
    case ColCallId: return QStringLiteral("%1").arg(callIdOf(station), 6, 10, QLatin1Char('0'));
    case ColCallKey: return station.key;
    case ColCall: return QString(station.key).remove(QStringLiteral("_1"));
    case ColLastName:
    case ColFirstName:
    case ColAddress:
    case ColCity:
    case ColState:
    case ColZipCode:
    case ColHomeCounty: return storedText(station, column);
    case ColEmail: return station.privateEmail ? QStringLiteral("Private") : storedText(station, column);
    case ColPhone: {
        if (station.privatePhone)
            return QStringLiteral("Private");
        const qint64 phone = station.entry ? station.entry->PhoneNumber().toLongLong() : station.stations->phoneNumber(station.row);
        return phone > 0 ? clsCountyHunter::FormatPhone(phone) : QString();
    }
    case ColSkDate: return silentKeyText(station);
    case ColSkDateSorted: {
        const QString silentKey = silentKeyText(station);
        return silentKey == QLatin1String("Unknown") ? silentKey : silentKeyOf(station).toString(QStringLiteral("yyyy/MM/dd"));
    }
    default: return {};
    }
}

qsizetype CountyHunterEditor::CellSize(const ListedStation& station, int column)
{
    switch (column) {
    case ColCallId: {
        const qint64 id = callIdOf(station);
        if (id < 0)
            break;
        qsizetype digits = 1;
        for (qint64 rest = id / 10; rest > 0; rest /= 10)
            ++digits;
        return std::max<qsizetype>(6, digits);
    }
    case ColCallKey: return station.key.size();
    case ColCall: return station.key.size() - 2 * station.key.count(QStringLiteral("_1"));
    case ColLastName:
    case ColFirstName:
    case ColAddress:
    case ColCity:
    case ColState:
    case ColZipCode:
    case ColHomeCounty: return storedSize(station, column);
    case ColEmail: return station.privateEmail ? qsizetype(7) : storedSize(station, column);
    case ColPhone: {
        if (station.privatePhone)
            return 7;
        // "000-000-0000": at least ten digits and two dashes.
        const qint64 phone = station.entry ? phoneNumberOf(station.entry->StoredPhoneNumber()) : station.stations->phoneNumber(station.row);
        if (phone <= 0)
            return 0;
        qsizetype digits = 1;
        for (qint64 rest = phone / 10; rest > 0; rest /= 10)
            ++digits;
        return std::max<qsizetype>(10, digits) + 2;
    }
    case ColSkDate:
        if (!silentKeyOf(station).isValid())
            return 0;
        break;
    default: break;
    }
    return CellText(station, column).size();
}

std::vector<int> CountyHunterEditor::LongestCells(const std::vector<ListedStation>& stations, const std::vector<int>& columns)
{
    std::vector<int> longest(columns.size(), -1);
    std::vector<qsizetype> longestSize(columns.size(), -1);
    // Station by station, so each entry is read once for all its cells.
    for (size_t r = 0; r < stations.size(); ++r) {
        for (size_t c = 0; c < columns.size(); ++c) {
            const qsizetype size = CellSize(stations[r], columns[c]);
            if (size > longestSize[c]) {
                longestSize[c] = size;
                longest[c] = int(r);
            }
        }
    }
    return longest;
}

namespace {

// QString::compare without regard to case, the same answer, with plain ASCII compared at once.
int compareKeys(QStringView a, QStringView b)
{
    const qsizetype n = std::min(a.size(), b.size());
    const char16_t* x = a.utf16();
    const char16_t* y = b.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        char16_t p = x[i];
        char16_t q = y[i];
        if (p >= 0x80 || q >= 0x80)
            return a.compare(b, Qt::CaseInsensitive);
        if (p >= u'A' && p <= u'Z')
            p += u'a' - u'A';
        if (q >= u'A' && q <= u'Z')
            q += u'a' - u'A';
        if (p != q)
            return p < q ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

std::vector<int> CountyHunterEditor::KeyOrder(const std::vector<ListedStation>& stations)
{
    std::vector<int> order(stations.size());
    std::iota(order.begin(), order.end(), 0);
    const auto before = [&stations](int a, int b) { return compareKeys(stations[size_t(a)].key, stations[size_t(b)].key) < 0; };
    // The directory files its stations in runs of keys in order: merging the runs is enough.
    std::vector<size_t> runs{0};
    for (size_t i = 1; i < order.size(); ++i)
        if (before(order[i], order[i - 1]))
            runs.push_back(i);
    if (runs.size() > 64) {
        std::stable_sort(order.begin(), order.end(), before);
        return order;
    }
    runs.push_back(order.size());
    while (runs.size() > 2) {
        std::vector<size_t> merged{0};
        for (size_t r = 0; r + 2 < runs.size(); r += 2) {
            std::inplace_merge(order.begin() + qsizetype(runs[r]), order.begin() + qsizetype(runs[r + 1]), order.begin() + qsizetype(runs[r + 2]), before);
            merged.push_back(runs[r + 2]);
        }
        if (runs.size() % 2 == 0) // an odd run left over
            merged.push_back(runs.back());
        runs = std::move(merged);
    }
    return order;
}

QList<QStringList> CountyHunterEditor::rowsOf(const std::vector<ListedStation>& stations)
{
    QList<QStringList> rows;
    rows.reserve(qsizetype(stations.size()));
    for (const ListedStation& station : stations) {
        QStringList cells;
        cells.reserve(ColumnCount);
        for (int c = 0; c < ColumnCount; ++c)
            cells << CellText(station, c);
        rows << cells;
    }
    return rows;
}

QList<QStringList> CountyHunterEditor::AllCallsRows() const
{
    return rowsOf(AllCallsList());
}

QList<QStringList> CountyHunterEditor::SearchListRows() const
{
    return rowsOf(SearchList());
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
