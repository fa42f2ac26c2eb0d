// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QString>
#include <optional>

// One station of the county hunter directory: who holds a call, where the holder lives, how to
// reach the holder, club membership, star level, and YL, big-rig, silent-key and team status.
// Texts are kept exactly as entered; statements bind them, so nothing here is escaped for SQL.
class clsCountyHunter
{
public:
    // A station that was never reassigned holds its call from this date.
    static QDate NeverReassigned() { return QDate(1900, 1, 1); }
    // The stored silent-key date that means "date not known".
    static QDate UnknownSilentKeyDate() { return QDate(2000, 1, 1); }

    qint64 CallID() const { return m_callId; }
    void setCallID(qint64 id) { m_callId = id; }
    // As stored; the earlier holder of a reassigned call ends in "*".
    const QString& CurrentCall() const { return m_currentCall; }
    void setCurrentCall(const QString& call) { m_currentCall = call; }
    // The directory key this entry is filed under.
    const QString& CallKey() const { return m_callKey; }
    void setCallKey(const QString& key) { m_callKey = key; }
    // "1x2", "2x1", "1x3", "2x2", "2x3" or "None".
    const QString& ComboType() const { return m_comboType; }
    void setComboType(const QString& type) { m_comboType = type; }

    const QString& FirstName() const { return m_firstName; }
    void setFirstName(const QString& v) { m_firstName = v; }
    const QString& MiddleInitial() const { return m_middleInitial; }
    void setMiddleInitial(const QString& v) { m_middleInitial = v; }
    const QString& LastName() const { return m_lastName; }
    void setLastName(const QString& v) { m_lastName = v; }
    const QString& Address() const { return m_address; }
    void setAddress(const QString& v) { m_address = v; }
    // The country of a station outside the United States; empty for a United States station.
    const QString& AddressDX() const { return m_addressDx; }
    void setAddressDX(const QString& v) { m_addressDx = v; }
    const QString& City() const { return m_city; }
    void setCity(const QString& v) { m_city = v; }
    // Two-letter state code; "DX" outside the United States.
    const QString& State() const { return m_state; }
    void setState(const QString& v) { m_state = v; }
    const QString& District() const { return m_district; }
    void setDistrict(const QString& v) { m_district = v; }
    const QString& ZipCode() const { return m_zipCode; }
    void setZipCode(const QString& v) { m_zipCode = v; }
    const QString& HomeCounty() const { return m_homeCounty; }
    void setHomeCounty(const QString& v) { m_homeCounty = v; }

    // Phones: the empty text is kept as "0", and a stored 0 reads as the empty text. After a
    // database look-up they read "Private" or "000-000-0000"; a directory load keeps the digits.
    QString PhoneNumber() const { return phoneText(m_phone); }
    void setPhoneNumber(const QString& v) { m_phone = phoneStored(v); }
    QString PhoneNumberCell() const { return phoneText(m_phoneCell); }
    void setPhoneNumberCell(const QString& v) { m_phoneCell = phoneStored(v); }
    QString PhoneNumberWork() const { return phoneText(m_phoneWork); }
    void setPhoneNumberWork(const QString& v) { m_phoneWork = phoneStored(v); }
    // The phone as kept ("0" for none): its number is PhoneNumber's, read without a copy.
    const QString& StoredPhoneNumber() const { return m_phone; }

    // "Private" when the member keeps it private.
    const QString& EmailAddress() const { return m_email; }
    void setEmailAddress(const QString& v) { m_email = v; }
    QDate DateOfLastUpdate() const { return m_dateOfLastUpdate; }
    void setDateOfLastUpdate(const QDate& d) { m_dateOfLastUpdate = d; }
    const QString& SoundsLikeAlias() const { return m_soundsLikeAlias; }
    void setSoundsLikeAlias(const QString& v) { m_soundsLikeAlias = v; }
    // Club member number as "prefix-number"; empty when the station is no member.
    const QString& ZELORNumber() const { return m_zelorNumber; }
    void setZELORNumber(const QString& v) { m_zelorNumber = v; }
    const QString& ZELORPrefix() const { return m_zelorPrefix; }
    void setZELORPrefix(const QString& v) { m_zelorPrefix = v; }
    QDate ZELORExpirationDate() const { return m_zelorExpirationDate; }
    void setZELORExpirationDate(const QDate& d) { m_zelorExpirationDate = d; }
    // The star level as digits, "0" without a star award; empty after ClearCallData.
    const QString& Stars() const { return m_stars; }
    void setStars(const QString& v) { m_stars = v; }

    bool IsYl() const { return m_isYl; }
    void setIsYl(bool on) { m_isYl = on; }
    bool IsBigRig() const { return m_isBigRig; }
    void setIsBigRig(bool on) { m_isBigRig = on; }
    // A big rig still on the road; always false for a station that is no big rig.
    bool BigRigActive() const { return m_isBigRig && m_bigRigActive; }
    void setBigRigActive(bool on) { m_bigRigActive = on; }

    const QString& TeamMateCall() const { return m_teamMateCall; }
    void setTeamMateCall(const QString& v) { m_teamMateCall = v; }
    // 0 when none.
    qint64 TeamMateID() const { return m_teamMateId; }
    void setTeamMateID(qint64 id) { m_teamMateId = id; }

    // The date from which the present holder holds a reassigned call.
    QDate StartingDate() const { return m_startingDate; }
    void setStartingDate(const QDate& d) { m_startingDate = d; }

    // "Unknown" for the stored 1/1/2000, empty when the station is no silent key, else the
    // date as YYYY-MM-DD. Setting "Unknown" stores 1/1/2000.
    QString SilentKeyDate() const { return SilentKeyDateText(m_silentKeyDate); }
    // What SilentKeyDate shows for a stored date, without a record.
    static QString SilentKeyDateText(const QDate& date);
    void setSilentKeyDate(const QString& text);
    QDate SilentKeyDateValue() const { return m_silentKeyDate; }
    void setSilentKeyDateValue(const QDate& d) { m_silentKeyDate = d; }

    // The caption of a looked-up call: the first name, "Blank" without one, "No Call" after a
    // failed quick look-up.
    const QString& CallCaption() const { return m_callCaption; }
    void setCallCaption(const QString& v) { m_callCaption = v; }

    // Where the "/" stood in the call text shown last (0 when none); stops a team mate's call
    // from being completed twice.
    int SlashPosition() const { return m_slashPosition; }
    void setSlashPosition(int p) { m_slashPosition = p; }

    // Blanks the record: Call ID -1, every text empty, flags false.
    void ClearCallData();
    // Sets ComboType from the call.
    void GetComboType(const QString& call);
    static QString ComboTypeOf(const QString& call);
    static QString GetSoundsLikeAlias(const QString& call);

    // The number of a phone text for storing: 0 for the empty text; the separators of the
    // display form ("000-000-0000", blanks, brackets, dots) are dropped. nullopt when the text
    // holds anything else ("Private" included: callers leave a private number as stored).
    static std::optional<qint64> PhoneDigits(const QString& text);
    // The display form "000-000-0000" of a stored number (zero-padded to ten digits).
    static QString FormatPhone(qint64 number);

private:
    static QString phoneText(const QString& stored) { return stored == QLatin1String("0") ? QString() : stored; }
    static QString phoneStored(const QString& v) { return v.isEmpty() ? QStringLiteral("0") : v; }

    qint64 m_callId = -1;
    QString m_currentCall;
    QString m_callKey;
    QString m_comboType;
    QString m_firstName;
    QString m_middleInitial;
    QString m_lastName;
    QString m_address;
    QString m_addressDx;
    QString m_city;
    QString m_state;
    QString m_district;
    QString m_zipCode;
    QString m_homeCounty;
    QString m_phone;
    QString m_phoneCell;
    QString m_phoneWork;
    QString m_email;
    QDate m_dateOfLastUpdate;
    QString m_soundsLikeAlias;
    QString m_zelorNumber;
    QString m_zelorPrefix;
    QDate m_zelorExpirationDate;
    QString m_stars;
    bool m_isYl = false;
    bool m_isBigRig = false;
    bool m_bigRigActive = false;
    QString m_teamMateCall;
    qint64 m_teamMateId = 0;
    QDate m_startingDate = NeverReassigned();
    QDate m_silentKeyDate;
    QString m_callCaption;
    int m_slashPosition = 0;
};
