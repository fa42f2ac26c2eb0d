// SPDX-License-Identifier: GPL-3.0-or-later
#include "directory/clsCountyHunter.h"
#include "core/CallIds.h"

// The validity test comes first, so a station that is no silent key shows nothing. A real date of
// 1 January 2000 cannot be told from the marker and also shows as "Unknown".
QString clsCountyHunter::SilentKeyDateText(const QDate& date)
{
    if (!date.isValid())
        return {};
    if (date == UnknownSilentKeyDate())
        return QStringLiteral("Unknown");
    return date.toString(Qt::ISODate);
}

// Reads back what SilentKeyDateText writes. Only the first ten characters count, so "2015-03-04
// 00:00" stores 2015-03-04. Empty or unreadable text gives an invalid date, which means no silent
// key.
void clsCountyHunter::setSilentKeyDate(const QString& text)
{
    const QString t = text.trimmed();
    if (t.compare(QLatin1String("Unknown"), Qt::CaseInsensitive) == 0)
        m_silentKeyDate = UnknownSilentKeyDate();
    else
        m_silentKeyDate = QDate::fromString(t.left(10), Qt::ISODate);
}

// The directory key, combo type, club expiration date, starting date and slash position keep their
// values, so code that reuses a record must set those itself. The phones become empty rather than
// "0"; both read as empty through PhoneNumber, but StoredPhoneNumber shows the difference.
void clsCountyHunter::ClearCallData()
{
    m_currentCall.clear();
    m_firstName.clear();
    m_middleInitial.clear();
    m_lastName.clear();
    m_address.clear();
    m_addressDx.clear();
    m_city.clear();
    m_state.clear();
    m_district.clear();
    m_zipCode.clear();
    m_homeCounty.clear();
    m_phone.clear();
    m_phoneCell.clear();
    m_phoneWork.clear();
    m_email.clear();
    m_dateOfLastUpdate = QDate();
    m_soundsLikeAlias.clear();
    m_zelorNumber.clear();
    m_zelorPrefix.clear();
    m_stars.clear();
    m_silentKeyDate = QDate();
    m_teamMateCall.clear();
    m_teamMateId = 0;
    m_callCaption.clear();
    m_callId = -1;
    m_isBigRig = false;
    m_bigRigActive = false;
    m_isYl = false;
}

// Names the form by the characters before and after the first digit. "W1AW*" loses its star, has
// four characters with the digit second, and gives "1x2"; "KA1ABC" gives "2x3". A suffix counts
// towards the length, so "W1AW/4" has six characters with the digit second and gives "None".
QString clsCountyHunter::ComboTypeOf(const QString& call)
{
    QString c = call;
    c.remove(QLatin1Char('*'));
    // Must precede at(0), which needs at least one character; a call of stars alone ends here.
    if (c.isEmpty())
        return QStringLiteral("None");
    const QChar first = c.at(0).toUpper();
    if (first != QLatin1Char('A') && first != QLatin1Char('K') && first != QLatin1Char('N') && first != QLatin1Char('W'))
        return QStringLiteral("None");
    int p = 0; // 1-based position of the first digit, 0 when none
    for (int i = 0; i < c.size(); ++i) {
        const QChar ch = c.at(i);
        if (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) {
            p = i + 1;
            break;
        }
    }
    switch (c.size()) {
    case 4:
        if (p == 2)
            return QStringLiteral("1x2");
        if (p == 3)
            return QStringLiteral("2x1");
        break;
    case 5:
        if (p == 2)
            return QStringLiteral("1x3");
        if (p == 3)
            return QStringLiteral("2x2");
        break;
    case 6:
        if (p == 3)
            return QStringLiteral("2x3");
        break;
    default:
        break;
    }
    return QStringLiteral("None");
}

void clsCountyHunter::GetComboType(const QString& call)
{
    m_comboType = ComboTypeOf(call);
}

QString clsCountyHunter::GetSoundsLikeAlias(const QString& call)
{
    return BuildSoundsLikeAlias(call);
}

// Blank text gives 0, while text of separators alone, such as "--", gives nullopt. "(555)
// 123-4567" gives 5551234567. Callers must keep the two results apart, since 0 is a storable value
// and nullopt is not.
std::optional<qint64> clsCountyHunter::PhoneDigits(const QString& text)
{
    QString digits;
    for (const QChar c : text) {
        // isDigit also accepts digits of other scripts; the limit to ASCII turns those into a
        // refusal.
        if (c.isDigit() && c.unicode() < 128)
            digits += c;
        else if (c != QLatin1Char('-') && c != QLatin1Char(' ') && c != QLatin1Char('(') && c != QLatin1Char(')') && c != QLatin1Char('.'))
            return std::nullopt;
    }
    if (digits.isEmpty())
        return text.trimmed().isEmpty() ? std::optional<qint64>(0) : std::nullopt;
    // A phone number has at most 15 digits; anything longer is no phone and would overflow.
    if (digits.size() > 15)
        return std::nullopt;
    return digits.toLongLong();
}

// The padding guarantees at least ten digits, so the cuts below stay inside the text. 5551234
// becomes "000-555-1234"; an eleven-digit 15551234567 keeps its extra digit in front as
// "1555-123-4567".
QString clsCountyHunter::FormatPhone(qint64 number)
{
    const QString digits = QStringLiteral("%1").arg(number, 10, 10, QLatin1Char('0'));
    // "000-000-0000": the last four digits, three before them, the rest in front.
    return digits.left(digits.size() - 7) + QLatin1Char('-') + digits.mid(digits.size() - 7, 3) + QLatin1Char('-') + digits.right(4);
}
