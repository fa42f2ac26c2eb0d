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
#include <functional>
#include <numeric>
#include <string>

namespace {

// Lists stations for display, measures and orders their cells, and saves or deletes call records.
// A listed station has either a made record or a row of the shared load, and small helpers read
// from whichever is there. allCalls walks the directory once, while AllCallsListing measures cells
// and collects keys in that same pass and sorts afterwards. cellSize predicts the length of what
// CellText would build, so a change to one needs the same change in the other. Save fills the
// session's shared working record and then passes it to AddNew or Change.
constexpr qsizetype PlaceholderSize = std::char_traits<char>::length(colCountyHunters::PlaceholderKey);

// A stored mail address that reads "Private" is shown as kept private. View: a QStringView, or
// the QLatin1StringView of a text read from the load.
template <typename View>
bool isPrivate(View text)
{
    // Seven is the length of "Private", so shorter texts are ruled out before any trimming.
    return text.size() >= 7 && text.trimmed().compare(QLatin1String("Private"), Qt::CaseInsensitive) == 0;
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
    // Every column not named above ends here, including the state, so callers must handle ColState
    // before they ask.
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
    // The state has its own accessor in the load; sent through fieldOf it would come back as the
    // e-mail address.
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

// The length of storedText; sizes, where given, are the lengths of the station's texts in the
// load, read at once.
qsizetype storedSize(const Station& s, int column, const DirectoryStations::TextSizes* sizes)
{
    if (s.entry)
        return storedText(s, column).size();
    if (column == CountyHunterEditor::ColState)
        return s.stations->state(s.row).size();
    // The lengths are indexed by the numeric value of Field, so the array and the enumeration must
    // keep the same order.
    return sizes ? (*sizes)[size_t(fieldOf(column))] : s.stations->textSize(s.row, fieldOf(column));
}

QDate silentKeyOf(const Station& s)
{
    return s.entry ? s.entry->SilentKeyDateValue() : s.stations->silentKeyDate(s.row);
}

QString silentKeyText(const Station& s)
{
    return clsCountyHunter::SilentKeyDateText(silentKeyOf(s));
}

// The number of a phone as QString::toLongLong reads it; the plain digits a directory keeps are
// read here without converting the text.
qint64 phoneNumberOf(const QString& text)
{
    const qsizetype size = text.size();
    // Eighteen digits always fit into a qint64, whose limit is a little above 9.2 * 10^18, so the
    // loop cannot overflow. Longer texts go to toLongLong, which checks the range.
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
    // A text that is no number gives 0, which cellSize treats as no phone.
    return text.toLongLong();
}

bool allDigits(const QString& text)
{
    // isDigit also accepts the digits of other scripts; the limit of 127 leaves only 0 to 9. An
    // empty text passes, so callers that care must test for it.
    for (const QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return false;
    return true;
}

// The digits of a number that is not negative, counted without dividing.
qsizetype digitsOf(qint64 number)
{
    qsizetype digits = 1;
    // For 4321 the powers 10, 100 and 1000 are reached and 10000 is not, which gives 4. Zero
    // counts as one digit.
    for (qint64 power = 10; digits < 19 && number >= power; power *= 10)
        ++digits;
    return digits;
}

// CellSize; sizes, where given, are the lengths of the texts in the load of a station read from it.
qsizetype cellSize(const Station& station, int column, const DirectoryStations::TextSizes* sizes)
{
    using E = CountyHunterEditor;
    switch (column) {
    case E::ColCallId: {
        const qint64 id = callIdOf(station);
        // digitsOf does not count a minus sign, so a negative ID leaves the switch and is measured
        // from its real text.
        if (id < 0)
            break;
        // CellText pads the ID with zeros to six places: 42 shows as "000042" and measures 6.
        return std::max<qsizetype>(6, digitsOf(id));
    }
    case E::ColCallKey: return E::KeyOf(station).size();
    case E::ColCall: {
        // The key less each "_1" in it, counted in place: a search for the pair costs more than
        // a call's few characters.
        const QStringView key = E::KeyOf(station);
        qsizetype size = key.size();
        for (qsizetype i = 0; i + 1 < key.size(); ++i) {
            if (key[i] == u'_' && key[i + 1] == u'1') {
                // Both characters of a pair are skipped so that pairs do not overlap. "AB_1" has
                // four characters and measures 2.
                size -= 2;
                ++i;
            }
        }
        return size;
    }
    case E::ColLastName:
    case E::ColFirstName:
    case E::ColAddress:
    case E::ColCity:
    case E::ColState:
    case E::ColZipCode:
    case E::ColHomeCounty: return storedSize(station, column, sizes);
    case E::ColEmail: return station.privateEmail ? qsizetype(7) : storedSize(station, column, sizes);
    case E::ColPhone: {
        if (station.privatePhone)
            return 7;
        // "000-000-0000": at least ten digits and two dashes.
        const qint64 phone = station.entry ? phoneNumberOf(station.entry->StoredPhoneNumber()) : station.stations->phoneNumber(station.row);
        if (phone <= 0)
            return 0;
        // Short numbers count as ten digits, so 5551234 measures 12, while one of eleven digits
        // measures 13.
        return std::max<qsizetype>(10, digitsOf(phone)) + 2;
    }
    case E::ColSkDate: return silentKeyText(station).size();
    default: break;
    }
    // Columns without a shortcut, such as ColSkDateSorted, are measured by building the text.
    return E::CellText(station, column).size();
}

// The first longest cell of each column asked for, station by station as they are listed.
class LongestCellFinder
{
public:
    // Sizes start at -1, below the length of an empty cell, so the first station taken always
    // becomes the first answer. An index of -1 in the result means that no station was taken.
    explicit LongestCellFinder(const std::vector<int>& columns)
        : m_columns(columns)
        , m_longest(columns.size(), -1)
        , m_sizes(columns.size(), -1)
    {
    }
    // The station listed at index.
    void take(const Station& station, int index)
    {
        // Without columns there is nothing to compare, and the reading of the text lengths is
        // saved.
        if (m_columns.empty())
            return;
        // A station read from the load has the lengths of all its texts read in one pass.
        std::optional<DirectoryStations::TextSizes> texts;
        if (!station.entry && station.stations)
            texts = station.stations->textSizes(station.row);
        for (size_t c = 0; c < m_columns.size(); ++c) {
            const qsizetype size = cellSize(station, m_columns[c], texts ? &*texts : nullptr);
            // Only a strictly longer cell replaces the one held, so among equals the station
            // listed first stays.
            if (size > m_sizes[c]) {
                m_sizes[c] = size;
                m_longest[c] = index;
            }
        }
    }
    // The indexes are moved out, so this is called once, after the last station.
    std::vector<int> result() { return std::move(m_longest); }

private:
    std::vector<int> m_columns;
    std::vector<int> m_longest;
    std::vector<qsizetype> m_sizes;
};

} // namespace

CountyHunterEditor::CountyHunterEditor(Session& session)
    : m_session(session)
{
}

std::optional<QString> CountyHunterEditor::NewCallRefusal(const QString& call) const
{
    const QString typed = call.trimmed().toUpper();
    const colCountyHunters& dir = CountyHunterDirectory::of(m_session).directory();
    // An entry counts as taken only with a positive Call ID. The call itself is tried first, then
    // its "_1" key, under which a previous call is filed; the second message names the station
    // that now holds it.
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
    // "555-123.4567" becomes "5551234567". Other signs, such as brackets or a plus, stay in the
    // text and make PhoneRefusal reject it.
    text.remove(QLatin1Char('-'));
    text.remove(QLatin1Char('.'));
    text.remove(QLatin1Char(' '));
    return text;
}

std::optional<QString> CountyHunterEditor::PhoneRefusal(const Fields& fields)
{
    const struct {
        // The text is held by reference, so the refusal can quote what was typed; the array does
        // not outlive this call.
        const QString& typed;
        bool privateAllowed;
    } phones[] = {{fields.phone, true}, {fields.phoneCell, false}, {fields.phoneWork, false}};
    for (const auto& p : phones) {
        const QString digits = PhoneText(p.typed);
        // An empty phone is allowed for each of the three, but the word "Private" only for the
        // first.
        if (digits.isEmpty() || allDigits(digits) || (p.privateAllowed && isPrivate(digits)))
            continue;
        return QStringLiteral("Invalid Phone Number: ") + p.typed;
    }
    return std::nullopt;
}

bool CountyHunterEditor::Save(bool adding, qint64 callId, const Fields& fields)
{
    Prompt& prompt = m_session.prompt();
    // The phones are checked before the working record is touched, so a refusal leaves that record
    // as it was.
    if (const std::optional<QString> refusal = PhoneRefusal(fields)) {
        prompt.tell(m_session.appTitle(), *refusal);
        return false;
    }
    clsCountyHunter& record = CountyHunterDirectory::of(m_session).working();
    // Look-ups and edits share this record, so values of the station worked on before must be
    // cleared before the new ones go in.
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
    // Only a country other than the USA is written; a blank one or "usa" in any case leaves the
    // field as the clearing left it.
    if (!country.isEmpty() && country.compare(QLatin1String("USA"), Qt::CaseInsensitive) != 0)
        record.setAddressDX(country);
    record.setHomeCounty(fields.homeCounty.trimmed());
    const QString phone = PhoneText(fields.phone);
    // Any spelling by case, such as "PRIVATE", is stored in the one form "Private".
    record.setPhoneNumber(isPrivate(phone) ? QStringLiteral("Private") : phone);
    record.setPhoneNumberCell(PhoneText(fields.phoneCell));
    record.setPhoneNumberWork(PhoneText(fields.phoneWork));
    record.setEmailAddress(fields.email.trimmed());

    // A failure while adding or changing is thrown as an exception. It is shown to the user and
    // reported as false, so the success messages appear only after the call has returned normally.
    try {
        if (adding) {
            const QString call = fields.call.trimmed().toUpper();
            record.setCurrentCall(call);
            qint64 id = callId;
            CountyHunters::AddNew(m_session, record, id, fields.yl, fields.bigRig);
            prompt.tell(m_session.appTitle(), QStringLiteral("Call: ") + call + QStringLiteral(" has been added!"), Prompt::Icon::Information);
            return true;
        }
        // Change receives no ID of its own, so the record must carry it; AddNew gets its ID as an
        // argument instead.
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
    // Only stations with at least one flag set are read, and a null flag counts as not set. A
    // station missing from the hash gets false for both through value().
    const RecordSet rs = m_session.logDb().query(
        QStringLiteral("SELECT [Call ID], COALESCE([Private Phone], 0) <> 0, COALESCE([Private Email], 0) <> 0 FROM [County Hunters] "
                       "WHERE COALESCE([Private Phone], 0) <> 0 OR COALESCE([Private Email], 0) <> 0"));
    for (int r = 0; r < rs.recordCount(); ++r)
        flags.insert(rs.row(r).at(0).toLongLong(), {rs.row(r).at(1).toBool(), rs.row(r).at(2).toBool()});
    return flags;
}


// Stations are returned in the directory's order without the placeholders. The callback, if given,
// runs once for each station right after it is added, so it sees the same sequence as the result.
std::vector<CountyHunterEditor::ListedStation> CountyHunterEditor::allCalls(const std::function<void(const ListedStation&)>& listed) const
{
    const auto flags = privacy();
    std::vector<ListedStation> stations;
    const colCountyHunters& dir = CountyHunterDirectory::of(m_session).directory();
    // Each station listed from the load keeps a share of this pointer, so its row stays readable
    // even after the directory has been replaced.
    const std::shared_ptr<const DirectoryStations> load = dir.sharedStations();
    stations.reserve(size_t(dir.Count()));
    // Entries whose records are not made are listed from the load, so listing the whole
    // directory makes no record.
    // The directory files stations in the order of their keys, not the load's: each station's
    // values are fetched ahead, some stations before they are read.
    constexpr int Ahead = 8;
    const auto fetchAhead = [&](int position, bool texts) {
        // Positions past the end are ignored, which lets the loops below run ahead without checks.
        // A negative row means that the entry already has its record.
        if (position < dir.Count())
            if (const int row = dir.UnmadeRowAt(position); row >= 0)
                load->prefetch(row, texts);
    };
    // The main loop asks for position + 16 and so starts at 16; this loop covers the first
    // sixteen, 0 to 15.
    for (int position = 0; position < 2 * Ahead; ++position)
        fetchAhead(position, false);
    auto entry = dir.begin();
    // Position and iterator must advance together, as the key and row are read by position and the
    // record by iterator. The continue statements below still run both increments.
    for (int position = 0; position < dir.Count(); ++position, ++entry) {
        fetchAhead(position + 2 * Ahead, false);
        fetchAhead(position + Ahead, true);
        if (const int row = dir.UnmadeRowAt(position); row >= 0) {
            const QStringView call = load->call(row);
            if (isPlaceholderCall(call))
                continue;
            // With no private station at all, the hash is not searched for each row.
            const auto [privatePhone, privateEmail] = flags.isEmpty() ? std::pair<bool, bool>() : flags.value(load->callId(row));
            bool hiddenEmail = privateEmail;
            if (!hiddenEmail) {
                // A text that is not plain ASCII gives no view here and is read as a QString
                // instead.
                const std::optional<QLatin1StringView> email = load->asciiText(row, Field::Email);
                hiddenEmail = email ? isPrivate(*email) : isPrivate(QStringView(load->text(row, Field::Email)));
            }
            // A station filed under its own call is listed under the load's text of it (KeyOf).
            const QStringView key = dir.KeyAt(position);
            // The null key, not merely an empty one, is the sign for KeyOf to read the call from
            // the load. This saves a copy of the text for each station filed under its own call.
            stations.push_back({nullptr, key == call ? QString() : key.toString(), privatePhone, hiddenEmail, load, row});
        } else {
            const auto& record = *entry;
            if (isPlaceholderCall(record->CurrentCall()))
                continue;
            const auto [privatePhone, privateEmail] = flags.value(record->CallID());
            stations.push_back({record, record->CallKey(), privatePhone, privateEmail || isPrivate(QStringView(record->EmailAddress()))});
        }
        // The reference is meant for the duration of the callback; what is kept longer must not
        // depend on the element's place in the vector.
        if (listed)
            listed(stations.back());
    }
    return stations;
}

std::vector<CountyHunterEditor::ListedStation> CountyHunterEditor::AllCallsList() const
{
    return allCalls({});
}

CountyHunterEditor::Listing CountyHunterEditor::AllCallsListing(const std::vector<int>& columns) const
{
    Listing listing;
    LongestCellFinder longest(columns);
    std::vector<QStringView> keys;
    keys.reserve(size_t(CountyHunterDirectory::of(m_session).directory().Count()));
    // Each station is measured and its key kept as it is listed, while its values are at hand:
    // read again afterwards in the directory's order, they would be fetched from memory anew.
    listing.stations = allCalls([&](const ListedStation& station) {
        // The number of keys so far equals the index of this station, because both grow by one per
        // listed station. The key must therefore be added after the measuring.
        longest.take(station, int(keys.size()));
        // The view points into the key's own characters or into the load, not into the vector
        // element, so it stays valid when the list is moved into the listing.
        keys.push_back(KeyOf(station));
    });
    listing.longest = longest.result();
    // The keys are views, so they have to be sorted while the listed stations are still alive.
    listing.order = orderOfKeys(keys);
    return listing;
}

CountyHunterEditor::Listing CountyHunterEditor::ListingOf(std::vector<ListedStation> stations, const std::vector<int>& columns)
{
    Listing listing;
    // Measuring and ordering both read the stations, so they come before the move that empties the
    // parameter.
    listing.longest = LongestCells(stations, columns);
    listing.order = KeyOrder(stations);
    listing.stations = std::move(stations);
    return listing;
}

std::vector<CountyHunterEditor::ListedStation> CountyHunterEditor::SearchList() const
{
    const auto flags = privacy();
    std::vector<ListedStation> stations;
    const auto& found = CountyHunterDirectory::of(m_session).searchList();
    for (const auto& entry : found) {
        const auto [privatePhone, privateEmail] = flags.value(entry->CallID());
        // Search results are listed from their records, with no load or row, and the key is the
        // current call itself.
        stations.push_back({entry, entry->CurrentCall().trimmed(), privatePhone, privateEmail});
    }
    return stations;
}

QStringView CountyHunterEditor::KeyOf(const ListedStation& station)
{
    // A null key sends the look-up to the load only when there is no record. An empty key that is
    // not null is returned as it is.
    if (station.entry || !station.key.isNull() || !station.stations)
        return station.key;
    return station.stations->call(station.row);
}

QString CountyHunterEditor::CellText(const ListedStation& station, int column)
{
    switch (column) {
    case ColCallId: return QStringLiteral("%1").arg(callIdOf(station), 6, 10, QLatin1Char('0'));
    case ColCallKey: return station.key.isNull() ? KeyOf(station).toString() : station.key;
    case ColCall: return KeyOf(station).toString().remove(QStringLiteral("_1"));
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
        // Zero or a text that is no number shows as an empty cell.
        return phone > 0 ? clsCountyHunter::FormatPhone(phone) : QString();
    }
    case ColSkDate: return silentKeyText(station);
    case ColSkDateSorted: {
        const QString silentKey = silentKeyText(station);
        // Year, month and day stand in this order so that sorting the cells as text sorts them by
        // date. "Unknown" is kept as a word.
        return silentKey == QLatin1String("Unknown") ? silentKey : silentKeyOf(station).toString(QStringLiteral("yyyy/MM/dd"));
    }
    default: return {};
    }
}

qsizetype CountyHunterEditor::CellSize(const ListedStation& station, int column)
{
    // A single cell does not justify reading the lengths of all the station's texts, so none are
    // passed.
    return cellSize(station, column, nullptr);
}


std::vector<int> CountyHunterEditor::LongestCells(const std::vector<ListedStation>& stations, const std::vector<int>& columns)
{
    LongestCellFinder longest(columns);
    for (size_t r = 0; r < stations.size(); ++r)
        longest.take(stations[r], int(r));
    return longest.result();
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
        // The first character beyond ASCII in either key hands the whole comparison to Qt, since
        // the simple folding below covers only A to Z.
        if (p >= 0x80 || q >= 0x80)
            return a.compare(b, Qt::CaseInsensitive);
        // Folding goes to lower case, as Qt does it. The direction matters for "_", which sorts
        // before "a" but after "A".
        if (p >= u'A' && p <= u'Z')
            p += u'a' - u'A';
        if (q >= u'A' && q <= u'Z')
            q += u'a' - u'A';
        if (p != q)
            return p < q ? -1 : 1;
    }
    // When one key is the beginning of the other, the shorter comes first: "AB" before "AB_1".
    return a.size() == b.size() ? 0 : a.size() < b.size() ? -1 : 1;
}

} // namespace

std::vector<int> CountyHunterEditor::KeyOrder(const std::vector<ListedStation>& stations)
{
    std::vector<QStringView> keys;
    keys.reserve(stations.size());
    for (const ListedStation& station : stations)
        keys.push_back(KeyOf(station));
    return orderOfKeys(keys);
}

std::vector<int> CountyHunterEditor::orderOfKeys(const std::vector<QStringView>& keys)
{
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    // The comparison is strict, as the standard algorithms require, and equal keys keep their
    // listed order because the sort and the merges are stable.
    const auto before = [&keys](int a, int b) { return compareKeys(keys[size_t(a)], keys[size_t(b)]) < 0; };
    // The directory files its stations in runs of keys in order: merging the runs is enough.
    std::vector<size_t> runs{0};
    // A run starts wherever a key is smaller than the one before it. The keys B, D, A, C give
    // starts 0 and 2; equal neighbours stay in one run.
    for (size_t i = 1; i < order.size(); ++i)
        if (before(order[i], order[i - 1]))
            runs.push_back(i);
    // With many runs a plain stable sort is used, which gives the same order as merging would.
    if (runs.size() > 64) {
        std::stable_sort(order.begin(), order.end(), before);
        return order;
    }
    // The end is added as a last boundary, so from here n boundaries mean n - 1 runs, and two
    // boundaries mean that all is in order. An empty list gives 0 and 0 and skips the loop.
    runs.push_back(order.size());
    while (runs.size() > 2) {
        std::vector<size_t> merged{0};
        // Each pass merges neighbouring pairs. The boundaries 0, 2, 5, 9 first merge into 0, 5, 9
        // with the third run carried over, and the next pass leaves 0, 9.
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
        // Cells are added in column order, so a column's number is also its index in the row.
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
    // No row at all gives nullopt, whereas a station whose old calls all contain "MISC" gives an
    // empty list; callers can tell the two apart.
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
