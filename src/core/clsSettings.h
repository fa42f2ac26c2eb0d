// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/BandPreferences.h"

#include <QString>
#include <QVariant>
#include <array>

// Keeps one user's preferences in memory and moves them between there and the settings store in
// whole sections. Callers read and change values through small inline accessors over private
// fields and fixed-size arrays, while the Get and Save operations do the bulk transfer. The
// section names depend on the call held by the shared Session, so the object's contents and the
// current call have to be kept in step: load after a sign-in, save before changing the call. The
// user's own home county and state go in before GetPreferences, because they supply defaults for
// that read. Book filters and book window IDs have no field here and are passed through their own
// read and save operations.
class Session;

// The user's preferences as properties. Setting a property changes memory only; the Save*
// operations write to the settings store, per-call sections following the current call at the
// moment of the read or write. Colours are 0x00BBGGRR numbers (red in the low byte).
class clsSettings
{
public:
    // The constructor is explicit so that a Session passed where settings are expected does not
    // silently build a second, empty set of preferences.
    explicit clsSettings(Session& session);

    // A plain character constant can be used at compile time, which a QString cannot; a QString is
    // made from it at the point of use.
    static constexpr const char* AppName = "ZELOR Vurida";
    static constexpr const char* MapAppName = "ZELOR Vurida Map";
    // The Linux form of the default data folder.
    static QString DefaultDataFolder();
    // The Linux form of the map program's default folder.
    static QString DefaultMapProgramFolder();

    // ---- Section "Last User" (per machine) and the map program's version.
    QString LastUser() const { return m_lastUser; }
    // Changes the name alone. The folder is a separate property, so a caller that switches user
    // has to set both, or the pair will describe two different users when it is saved.
    void setLastUser(const QString& call) { m_lastUser = call; }
    // QString is implicitly shared, so returning it by value is cheap, and the caller's copy stays
    // as it was when a setter runs later.
    QString LastUserFolder() const { return m_lastUserFolder; }
    void setLastUserFolder(const QString& folder) { m_lastUserFolder = folder; }
    QString VersionNumberLoggerHelp() const { return m_versionHelp; }
    // The help and manual versions can be set from outside. The map version and the map program's
    // folder have getters alone, so their values can come only from this class's own operations.
    void setVersionNumberLoggerHelp(const QString& v) { m_versionHelp = v; }
    QString VersionNumberLoggerManual() const { return m_versionManual; }
    void setVersionNumberLoggerManual(const QString& v) { m_versionManual = v; }
    QString VersionNumberLoggerMap() const { return m_versionMap; }
    // The map program's folder, read by GetPreferences.
    QString MapProgramFolder() const { return m_mapProgramFolder; }

    // Gives no return value, so a caller cannot tell from the call itself whether a last user was
    // found and has to look at the properties afterwards.
    void GetLastUser();
    void SaveLastUser();
    void SaveVersions();

    // ---- Section "Misc - " + call.
    QString OptionsTeamLogging() const { return m_optionsTeamLogging; }
    // Stored as text exactly as given, with no check of its content. Code that tests the option
    // has to compare with the same text the writer used, since no conversion to a Boolean happens
    // here.
    void setOptionsTeamLogging(const QString& v) { m_optionsTeamLogging = v; }
    // The digit in these names is the array index itself, 0 to 3. This differs from the award
    // bands further down, where PreferenceBand1 is index 0.
    bool SoundsOnOff0() const { return m_sounds[0]; }
    void setSoundsOnOff0(bool on) { m_sounds[0] = on; }
    bool SoundsOnOff1() const { return m_sounds[1]; }
    void setSoundsOnOff1(bool on) { m_sounds[1] = on; }
    bool SoundsOnOff2() const { return m_sounds[2]; }
    void setSoundsOnOff2(bool on) { m_sounds[2] = on; }
    bool SoundsOnOff3() const { return m_sounds[3]; }
    void setSoundsOnOff3(bool on) { m_sounds[3] = on; }
    // On and Off are two independent flags, not two views of one value. Setting one leaves the
    // other alone, and both start false, so a caller that wants them to be opposites has to set
    // both.
    bool NeedsAtAGlanceOn() const { return m_needsAtAGlanceOn; }
    void setNeedsAtAGlanceOn(bool on) { m_needsAtAGlanceOn = on; }
    bool NeedsAtAGlanceOff() const { return m_needsAtAGlanceOff; }
    void setNeedsAtAGlanceOff(bool on) { m_needsAtAGlanceOff = on; }
    QString SpotFilter() const { return m_spotFilter; }
    void setSpotFilter(const QString& v) { m_spotFilter = v; }
    bool SpotHighLight() const { return m_spotHighLight; }
    void setSpotHighLight(bool on) { m_spotHighLight = on; }
    // Independent of SpotHighLight: turning the general highlight off does not clear this flag, so
    // a reader that wants both conditions has to test both.
    bool SpotHighLightTeammate() const { return m_spotHighLightTeammate; }
    void setSpotHighLightTeammate(bool on) { m_spotHighLightTeammate = on; }
    qint32 SpotRefreshTime() const { return m_spotRefreshTime; }
    // There is no range check: zero and negative values are kept as given. The field also starts
    // at 0, so code that feeds this to a timer has to decide what 0 means to it.
    void setSpotRefreshTime(qint32 seconds) { m_spotRefreshTime = seconds; }
    // The revision of the program that last saved this call's misc section (0 until read).
    // Read from the store until GetPreferences has run: the schema upgrade asks for it before
    // the preferences are read, and must not take every sign-in for one after an old version.
    qint32 RevisionNumberPrevious() const;
    // The running program's revision (major * 10,000,000 + minor * 10,000 + revision).
    qint32 RevisionNumberNew();
    QString OtherHomeCountyOn() const { return m_otherHomeCountyOn; }
    // The switch, the county and the state are three separate texts. Turning the switch off does
    // not empty the other two, so the county is still there when it is turned on again.
    void setOtherHomeCountyOn(const QString& v) { m_otherHomeCountyOn = v; }
    QString OtherHomeCounty() const { return m_otherHomeCounty; }
    void setOtherHomeCounty(const QString& v) { m_otherHomeCounty = v; }
    QString OtherHomeCountyState() const { return m_otherHomeCountyState; }
    void setOtherHomeCountyState(const QString& v) { m_otherHomeCountyState = v; }
    QString RCMMobileOn() const { return m_rcmMobileOn; }
    // The mobile and fixed switches are held as text, like OtherHomeCountyOn and unlike the bool
    // flags above, so a non-empty string is not by itself a sign that the option is on.
    void setRCMMobileOn(const QString& v) { m_rcmMobileOn = v; }
    QString RCMFixedOn() const { return m_rcmFixedOn; }
    void setRCMFixedOn(const QString& v) { m_rcmFixedOn = v; }
    QString MyOperation() const { return m_myOperation; }
    void setMyOperation(const QString& v) { m_myOperation = v; }

    // Spot band and mode filter flags: the stored text as read, or the Boolean last set. Readers
    // convert with toBool(): "True" is on; "False", empty and "0" are off.
    QVariant SpotBandFlag(BandPreferences::SpotBand band) const { return m_spotBands[band]; }
    // The band is used directly as an array index with no bounds check. Pass a real band value;
    // SpotBandCount is the array's size, one past the last slot, and using it as an index is
    // undefined behaviour.
    void setSpotBandFlag(BandPreferences::SpotBand band, const QVariant& v) { m_spotBands[band] = v; }
    // The named accessors share their slots with SpotBandFlag, so Band2Meters() and
    // SpotBandFlag(Spot2Meters) give the same value. Do not compare flags as text: a flag set with
    // true becomes "true" through toString(), while the stored form is "True". A flag that has not
    // been set is an invalid QVariant, which toBool() turns into false.
    QVariant Band2Meters() const { return m_spotBands[BandPreferences::Spot2Meters]; }
    void setBand2Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot2Meters] = v; }
    QVariant Band10Meters() const { return m_spotBands[BandPreferences::Spot10Meters]; }
    void setBand10Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot10Meters] = v; }
    QVariant Band12Meters() const { return m_spotBands[BandPreferences::Spot12Meters]; }
    void setBand12Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot12Meters] = v; }
    QVariant Band15Meters() const { return m_spotBands[BandPreferences::Spot15Meters]; }
    void setBand15Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot15Meters] = v; }
    QVariant Band17Meters() const { return m_spotBands[BandPreferences::Spot17Meters]; }
    void setBand17Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot17Meters] = v; }
    QVariant Band20Meters() const { return m_spotBands[BandPreferences::Spot20Meters]; }
    void setBand20Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot20Meters] = v; }
    QVariant Band30Meters() const { return m_spotBands[BandPreferences::Spot30Meters]; }
    void setBand30Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot30Meters] = v; }
    QVariant Band40Meters() const { return m_spotBands[BandPreferences::Spot40Meters]; }
    void setBand40Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot40Meters] = v; }
    QVariant Band60Meters() const { return m_spotBands[BandPreferences::Spot60Meters]; }
    void setBand60Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot60Meters] = v; }
    QVariant Band80Meters() const { return m_spotBands[BandPreferences::Spot80Meters]; }
    void setBand80Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot80Meters] = v; }
    QVariant Band160Meters() const { return m_spotBands[BandPreferences::Spot160Meters]; }
    void setBand160Meters(const QVariant& v) { m_spotBands[BandPreferences::Spot160Meters] = v; }
    // The three mode slots are fixed here by literal numbers: 0 for SSB, 1 for CW, 2 for Digital.
    // They do not go through BandPreferences::Mode, so do not index this array with that enum
    // without checking that its values agree.
    QVariant ModeSSB() const { return m_spotModes[0]; }
    void setModeSSB(const QVariant& v) { m_spotModes[0] = v; }
    QVariant ModeCW() const { return m_spotModes[1]; }
    void setModeCW(const QVariant& v) { m_spotModes[1] = v; }
    QVariant ModeDigital() const { return m_spotModes[2]; }
    void setModeDigital(const QVariant& v) { m_spotModes[2] = v; }

    // Defaults that come from the user's own county hunter record (home county as shown, state);
    // set once the record is loaded, before GetPreferences.
    void setOwnRecordHome(const QString& homeCounty, const QString& state)
    {
        // County and state are set in one call so that they come from the same record. Nothing is
        // copied into the OtherHomeCounty properties here, so calling this after GetPreferences
        // leaves the values already read as they are.
        m_ownHomeCounty = homeCounty;
        m_ownHomeState = state;
    }

    // ---- Section "Preferences - " + call.
    QString PreferenceMRCSize() const { return m_mrcSize; }
    // The size is free text and does not select between the two sets of margins below. Both sets
    // stay in memory whichever size is chosen, so switching size loses no margin.
    void setPreferenceMRCSize(const QString& v) { m_mrcSize = v; }
    float PreferenceMRCLeftMargin3x5() const { return m_margins[0]; }
    // The six margins share one array: left, top and bottom for 3x5 at 0 to 2, then the same order
    // for 4x6 at 3 to 5. The 4x6 top margin, for example, is 3 + 1 = 4. A margin added in the
    // middle would shift the ones after it, so the accessors would have to change together.
    void setPreferenceMRCLeftMargin3x5(float v) { m_margins[0] = v; }
    float PreferenceMRCTopMargin3x5() const { return m_margins[1]; }
    void setPreferenceMRCTopMargin3x5(float v) { m_margins[1] = v; }
    float PreferenceMRCBottomMargin3x5() const { return m_margins[2]; }
    void setPreferenceMRCBottomMargin3x5(float v) { m_margins[2] = v; }
    float PreferenceMRCLeftMargin4x6() const { return m_margins[3]; }
    void setPreferenceMRCLeftMargin4x6(float v) { m_margins[3] = v; }
    float PreferenceMRCTopMargin4x6() const { return m_margins[4]; }
    void setPreferenceMRCTopMargin4x6(float v) { m_margins[4] = v; }
    float PreferenceMRCBottomMargin4x6() const { return m_margins[5]; }
    void setPreferenceMRCBottomMargin4x6(float v) { m_margins[5] = v; }
    QString PreferenceFrequency() const { return m_preferenceFrequency; }
    // This is one single frequency, apart from the table of favourites by band and mode. Setting
    // it does not change a favourite, and setting a favourite does not change it. It is not
    // checked against PreferenceBand or PreferenceMode either, so a caller that changes the band
    // has to update the frequency itself.
    void setPreferenceFrequency(const QString& v) { m_preferenceFrequency = v; }
    QString PreferenceMode() const { return m_preferenceMode; }
    void setPreferenceMode(const QString& v) { m_preferenceMode = v; }
    QString PreferenceBand() const { return m_preferenceBand; }
    void setPreferenceBand(const QString& v) { m_preferenceBand = v; }
    qint16 PreferenceCountyAbbrevation() const { return m_countyAbbrevation; }
    // The field is 16 bits wide, from -32768 to 32767. A larger int passed in is narrowed before
    // it reaches the body, so check the range at the call if the number comes from outside.
    void setPreferenceCountyAbbrevation(qint16 v) { m_countyAbbrevation = v; }

    // The 5 Band award bands (band in metres as text), index 1 to 5. The TM set is the team
    // mate's own, read from his preferences section and never written here.
    QString PreferenceBandN(int n) const { return inFive(n) ? m_fiveBands[n - 1] : QString(); }
    // A number outside 1 to 5 is ignored without any signal, so a loop that runs from 0 to 4 would
    // lose its first value and leave the fifth band as it was.
    void setPreferenceBandN(int n, const QString& v)
    {
        // The test has to come before the subtraction. With n = 0 the index would be -1, which
        // becomes a huge unsigned number in std::array; with n = 5 it is 4, the last slot.
        if (inFive(n))
            m_fiveBands[n - 1] = v;
    }
    // Out of range gives an empty string, the same answer as an empty slot, so the result cannot
    // be used to find out whether n was valid.
    QString PreferenceBandNTM(int n) const { return inFive(n) ? m_fiveBandsTM[n - 1] : QString(); }
    // The numbered accessors use fixed indexes and need no range test. They reach the same slots
    // as the indexed form: PreferenceBand3() and PreferenceBandN(3) both read index 2. Duplicates
    // are not prevented, so two slots may hold the same band.
    QString PreferenceBand1() const { return m_fiveBands[0]; }
    void setPreferenceBand1(const QString& v) { m_fiveBands[0] = v; }
    QString PreferenceBand2() const { return m_fiveBands[1]; }
    void setPreferenceBand2(const QString& v) { m_fiveBands[1] = v; }
    QString PreferenceBand3() const { return m_fiveBands[2]; }
    void setPreferenceBand3(const QString& v) { m_fiveBands[2] = v; }
    QString PreferenceBand4() const { return m_fiveBands[3]; }
    void setPreferenceBand4(const QString& v) { m_fiveBands[3] = v; }
    QString PreferenceBand5() const { return m_fiveBands[4]; }
    void setPreferenceBand5(const QString& v) { m_fiveBands[4] = v; }
    // There is no setter for this set, which keeps the team mate's bands from being changed
    // through the properties.
    QString PreferenceBand1TM() const { return m_fiveBandsTM[0]; }
    QString PreferenceBand2TM() const { return m_fiveBandsTM[1]; }
    QString PreferenceBand3TM() const { return m_fiveBandsTM[2]; }
    QString PreferenceBand4TM() const { return m_fiveBandsTM[3]; }
    QString PreferenceBand5TM() const { return m_fiveBandsTM[4]; }

    // Favourite frequencies (MHz as text), by band and mode; empty for 30 m SSB, which has none.
    QString PreferenceFrequencyOf(BandPreferences::Band band, BandPreferences::Mode mode) const;
    // The named setters below forward to this one, so a rule about what may be stored belongs here
    // and not in the wrappers. The value stays text, so "14.250" keeps its final zero as long as
    // no caller turns it into a number on the way.
    void setPreferenceFrequencyOf(BandPreferences::Band band, BandPreferences::Mode mode, const QString& v);
    // These wrappers hold no state; each one fixes a band and a mode and calls the general
    // accessor. Screens that walk through bands can call PreferenceFrequencyOf directly and will
    // see the same values. Note that this table takes BandPreferences::Band, while the spot flags
    // take BandPreferences::SpotBand: the two enums are separate and their values must not be
    // mixed.
    QString PreferenceFrequencyCW70CM() const { return PreferenceFrequencyOf(BandPreferences::Band70CM, BandPreferences::CW); }
    void setPreferenceFrequencyCW70CM(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band70CM, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital70CM() const { return PreferenceFrequencyOf(BandPreferences::Band70CM, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital70CM(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band70CM, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB70CM() const { return PreferenceFrequencyOf(BandPreferences::Band70CM, BandPreferences::SSB); }
    void setPreferenceFrequencySSB70CM(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band70CM, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW125Meters() const { return PreferenceFrequencyOf(BandPreferences::Band125Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW125Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band125Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital125Meters() const { return PreferenceFrequencyOf(BandPreferences::Band125Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital125Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band125Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB125Meters() const { return PreferenceFrequencyOf(BandPreferences::Band125Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB125Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band125Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW2Meters() const { return PreferenceFrequencyOf(BandPreferences::Band2Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW2Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band2Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital2Meters() const { return PreferenceFrequencyOf(BandPreferences::Band2Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital2Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band2Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB2Meters() const { return PreferenceFrequencyOf(BandPreferences::Band2Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB2Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band2Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW6Meters() const { return PreferenceFrequencyOf(BandPreferences::Band6Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW6Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band6Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital6Meters() const { return PreferenceFrequencyOf(BandPreferences::Band6Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital6Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band6Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB6Meters() const { return PreferenceFrequencyOf(BandPreferences::Band6Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB6Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band6Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW10Meters() const { return PreferenceFrequencyOf(BandPreferences::Band10Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW10Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band10Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital10Meters() const { return PreferenceFrequencyOf(BandPreferences::Band10Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital10Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band10Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB10Meters() const { return PreferenceFrequencyOf(BandPreferences::Band10Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB10Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band10Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW12Meters() const { return PreferenceFrequencyOf(BandPreferences::Band12Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW12Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band12Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital12Meters() const { return PreferenceFrequencyOf(BandPreferences::Band12Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital12Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band12Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB12Meters() const { return PreferenceFrequencyOf(BandPreferences::Band12Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB12Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band12Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW15Meters() const { return PreferenceFrequencyOf(BandPreferences::Band15Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW15Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band15Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital15Meters() const { return PreferenceFrequencyOf(BandPreferences::Band15Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital15Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band15Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB15Meters() const { return PreferenceFrequencyOf(BandPreferences::Band15Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB15Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band15Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW17Meters() const { return PreferenceFrequencyOf(BandPreferences::Band17Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW17Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band17Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital17Meters() const { return PreferenceFrequencyOf(BandPreferences::Band17Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital17Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band17Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB17Meters() const { return PreferenceFrequencyOf(BandPreferences::Band17Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB17Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band17Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW20Meters() const { return PreferenceFrequencyOf(BandPreferences::Band20Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW20Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band20Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital20Meters() const { return PreferenceFrequencyOf(BandPreferences::Band20Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital20Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band20Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB20Meters() const { return PreferenceFrequencyOf(BandPreferences::Band20Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB20Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band20Meters, BandPreferences::SSB, v); }
    // The 30 m band has two pairs here, where the other bands have three. Code that loops over
    // bands and modes through PreferenceFrequencyOf still meets the SSB combination and has to
    // cope with the empty text.
    QString PreferenceFrequencyCW30Meters() const { return PreferenceFrequencyOf(BandPreferences::Band30Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW30Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band30Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital30Meters() const { return PreferenceFrequencyOf(BandPreferences::Band30Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital30Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band30Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencyCW40Meters() const { return PreferenceFrequencyOf(BandPreferences::Band40Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW40Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band40Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital40Meters() const { return PreferenceFrequencyOf(BandPreferences::Band40Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital40Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band40Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB40Meters() const { return PreferenceFrequencyOf(BandPreferences::Band40Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB40Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band40Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW60Meters() const { return PreferenceFrequencyOf(BandPreferences::Band60Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW60Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band60Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital60Meters() const { return PreferenceFrequencyOf(BandPreferences::Band60Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital60Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band60Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB60Meters() const { return PreferenceFrequencyOf(BandPreferences::Band60Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB60Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band60Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW80Meters() const { return PreferenceFrequencyOf(BandPreferences::Band80Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW80Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band80Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital80Meters() const { return PreferenceFrequencyOf(BandPreferences::Band80Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital80Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band80Meters, BandPreferences::Digital, v); }
    // The matching built-in value is FrequencyDefaultSSB75, which carries a different number in
    // its name but refers to the same 80 m band entry.
    QString PreferenceFrequencySSB80Meters() const { return PreferenceFrequencyOf(BandPreferences::Band80Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB80Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band80Meters, BandPreferences::SSB, v); }
    QString PreferenceFrequencyCW160Meters() const { return PreferenceFrequencyOf(BandPreferences::Band160Meters, BandPreferences::CW); }
    void setPreferenceFrequencyCW160Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band160Meters, BandPreferences::CW, v); }
    QString PreferenceFrequencyDigital160Meters() const { return PreferenceFrequencyOf(BandPreferences::Band160Meters, BandPreferences::Digital); }
    void setPreferenceFrequencyDigital160Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band160Meters, BandPreferences::Digital, v); }
    QString PreferenceFrequencySSB160Meters() const { return PreferenceFrequencyOf(BandPreferences::Band160Meters, BandPreferences::SSB); }
    void setPreferenceFrequencySSB160Meters(const QString& v) { setPreferenceFrequencyOf(BandPreferences::Band160Meters, BandPreferences::SSB, v); }
    // ---- Section "Color - " + call.
    quint32 ScreenTextColor() const { return m_colors[0]; }
    // Slots 0 to 5 alternate text and background for the screen, option box and input box; 6 and 7
    // are backgrounds without a text colour of their own. The setters store the number as given.
    // Qt's QRgb has red and blue the other way round, so convert before building a QColor:
    // 0x0000FFFF is yellow here, but read as RRGGBB it would be cyan.
    void setScreenTextColor(quint32 c) { m_colors[0] = c; }
    quint32 ScreenBackColor() const { return m_colors[1]; }
    void setScreenBackColor(quint32 c) { m_colors[1] = c; }
    quint32 OptionBoxTextColor() const { return m_colors[2]; }
    void setOptionBoxTextColor(quint32 c) { m_colors[2] = c; }
    quint32 OptionBoxBackColor() const { return m_colors[3]; }
    void setOptionBoxBackColor(quint32 c) { m_colors[3] = c; }
    quint32 InputBoxTextColor() const { return m_colors[4]; }
    void setInputBoxTextColor(quint32 c) { m_colors[4] = c; }
    quint32 InputBoxBackColor() const { return m_colors[5]; }
    void setInputBoxBackColor(quint32 c) { m_colors[5] = c; }
    // A locked input box has its own background but no text colour of its own, so a new
    // InputBoxTextColor has to be readable on both backgrounds.
    quint32 InputBoxLockedBackColor() const { return m_colors[6]; }
    void setInputBoxLockedBackColor(quint32 c) { m_colors[6] = c; }
    quint32 DefaultButtonBackColor() const { return m_colors[7]; }
    void setDefaultButtonBackColor(quint32 c) { m_colors[7] = c; }

    // The built-in scheme and the focus colour (not configurable).
    static constexpr quint32 DefaultScreenTextColor = 0xFFFF;
    // Blue 0x80, green 0x80, red 0: a teal. Together with the text colour 0xFFFF, which is full
    // red and full green, the scheme shows yellow on teal.
    static constexpr quint32 DefaultScreenBackColor = 0x808000;
    static constexpr quint32 DefaultOptionBoxTextColor = 0;
    static constexpr quint32 DefaultOptionBoxBackColor = 0xFFFF;
    static constexpr quint32 DefaultInputBoxTextColor = 0;
    static constexpr quint32 DefaultInputBoxBackColor = 0xFFFF;
    // Blue and green full, red zero, so cyan. Reading the number as RRGGBB would give yellow, the
    // colour of the unlocked box, and the two states could no longer be told apart.
    static constexpr quint32 DefaultInputBoxLockedBackColor = 0xFFFF00;
    // The first "Default" marks the built-in value, as in the lines above; the rest is the
    // property name DefaultButtonBackColor. The value is pure green, which looks the same in
    // either byte order.
    static constexpr quint32 DefaultDefaultButtonBackColor = 0xFF00;
    // White, and a constant without a property, so SetColorDefaults and the per-call colours do
    // not affect it.
    static constexpr quint32 FocusColor = 0xFFFFFF;

    // Reads the eight colours of the current call into the properties (ApplyColor's first step).
    void GetColor();
    // Sets the eight colour properties to the built-in scheme; writes nothing.
    void SetColorDefaults();

    // ---- Memory only.
    quint32 LabelTextColor() const { return m_labelTextColor; }
    // The label colours are kept outside the array of eight, so they are not part of the
    // configurable scheme. Both start at 0, which is black, so text and background are the same
    // until a caller sets them.
    void setLabelTextColor(quint32 c) { m_labelTextColor = c; }
    quint32 LabelBackColor() const { return m_labelBackColor; }
    void setLabelBackColor(quint32 c) { m_labelBackColor = c; }
    int MRC() const { return m_mrc; }
    // The index is not checked, and it starts at 0, so a first entry that was chosen and a value
    // that was never set look alike.
    void setMRC(int index) { m_mrc = index; }

    // ---- Constants.
    static QString DefaultBand() { return QStringLiteral("20"); }
    // The general defaults belong together: 14.336 MHz lies in the 20 m band. If one of band, mode
    // and frequency changes, check the other two. They are functions because a QString cannot be a
    // constexpr member, and QStringLiteral builds the string data at compile time.
    static QString DefaultMode() { return QStringLiteral("SSB"); }
    static QString DefaultFrequency() { return QStringLiteral("14.336"); }
    // The five defaults are distinct and use the same form as the stored bands, metres as plain
    // text without a unit. A unit added here would no longer match values such as "20" elsewhere.
    static QString DefaultBand1() { return QStringLiteral("10"); }
    static QString DefaultBand2() { return QStringLiteral("15"); }
    static QString DefaultBand3() { return QStringLiteral("20"); }
    static QString DefaultBand4() { return QStringLiteral("40"); }
    static QString DefaultBand5() { return QStringLiteral("80"); }
    // The f suffix matters when comparing: 0.2f is not equal to the double 0.2, so test a margin
    // against this constant and not against a bare 0.2.
    static constexpr float DefaultMRCLeftMargin3x5 = 0.2f;
    static constexpr float DefaultMRCTopMargin3x5 = 0.2f;
    // The bottom value is not a small distance like the other two, and it falls as the size grows:
    // 8.5 for 3x5 and 7.5 for 4x6. The two sizes therefore cannot share one constant.
    static constexpr float DefaultMRCBottomMargin3x5 = 8.5f;
    static constexpr float DefaultMRCLeftMargin4x6 = 0.2f;
    static constexpr float DefaultMRCTopMargin4x6 = 0.2f;
    static constexpr float DefaultMRCBottomMargin4x6 = 7.5f;
    // These defaults are looked up in BandPreferences and do not depend on the session or on what
    // the user has set, so they can be called without a settings object. Change a default in that
    // table, not here. The names leave out "Meters": FrequencyDefaultCW20 belongs to
    // PreferenceFrequencyCW20Meters.
    static QString FrequencyDefaultCW70CM() { return BandPreferences::FrequencyDefault(BandPreferences::Band70CM, BandPreferences::CW); }
    static QString FrequencyDefaultDigital70CM() { return BandPreferences::FrequencyDefault(BandPreferences::Band70CM, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB70CM() { return BandPreferences::FrequencyDefault(BandPreferences::Band70CM, BandPreferences::SSB); }
    static QString FrequencyDefaultCW125() { return BandPreferences::FrequencyDefault(BandPreferences::Band125Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital125() { return BandPreferences::FrequencyDefault(BandPreferences::Band125Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB125() { return BandPreferences::FrequencyDefault(BandPreferences::Band125Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW2() { return BandPreferences::FrequencyDefault(BandPreferences::Band2Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital2() { return BandPreferences::FrequencyDefault(BandPreferences::Band2Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB2() { return BandPreferences::FrequencyDefault(BandPreferences::Band2Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW6() { return BandPreferences::FrequencyDefault(BandPreferences::Band6Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital6() { return BandPreferences::FrequencyDefault(BandPreferences::Band6Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB6() { return BandPreferences::FrequencyDefault(BandPreferences::Band6Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW10() { return BandPreferences::FrequencyDefault(BandPreferences::Band10Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital10() { return BandPreferences::FrequencyDefault(BandPreferences::Band10Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB10() { return BandPreferences::FrequencyDefault(BandPreferences::Band10Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW12() { return BandPreferences::FrequencyDefault(BandPreferences::Band12Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital12() { return BandPreferences::FrequencyDefault(BandPreferences::Band12Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB12() { return BandPreferences::FrequencyDefault(BandPreferences::Band12Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW15() { return BandPreferences::FrequencyDefault(BandPreferences::Band15Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital15() { return BandPreferences::FrequencyDefault(BandPreferences::Band15Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB15() { return BandPreferences::FrequencyDefault(BandPreferences::Band15Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW17() { return BandPreferences::FrequencyDefault(BandPreferences::Band17Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital17() { return BandPreferences::FrequencyDefault(BandPreferences::Band17Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB17() { return BandPreferences::FrequencyDefault(BandPreferences::Band17Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW20() { return BandPreferences::FrequencyDefault(BandPreferences::Band20Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital20() { return BandPreferences::FrequencyDefault(BandPreferences::Band20Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB20() { return BandPreferences::FrequencyDefault(BandPreferences::Band20Meters, BandPreferences::SSB); }
    // As with the favourites, 30 m has a CW and a digital default and no SSB one.
    static QString FrequencyDefaultCW30() { return BandPreferences::FrequencyDefault(BandPreferences::Band30Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital30() { return BandPreferences::FrequencyDefault(BandPreferences::Band30Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultCW40() { return BandPreferences::FrequencyDefault(BandPreferences::Band40Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital40() { return BandPreferences::FrequencyDefault(BandPreferences::Band40Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB40() { return BandPreferences::FrequencyDefault(BandPreferences::Band40Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW60() { return BandPreferences::FrequencyDefault(BandPreferences::Band60Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital60() { return BandPreferences::FrequencyDefault(BandPreferences::Band60Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB60() { return BandPreferences::FrequencyDefault(BandPreferences::Band60Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW80() { return BandPreferences::FrequencyDefault(BandPreferences::Band80Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital80() { return BandPreferences::FrequencyDefault(BandPreferences::Band80Meters, BandPreferences::Digital); }
    // Named for 75, but it asks for the Band80Meters entry, so it is the default for
    // PreferenceFrequencySSB80Meters. A search for "SSB80" will not find it.
    static QString FrequencyDefaultSSB75() { return BandPreferences::FrequencyDefault(BandPreferences::Band80Meters, BandPreferences::SSB); }
    static QString FrequencyDefaultCW160() { return BandPreferences::FrequencyDefault(BandPreferences::Band160Meters, BandPreferences::CW); }
    static QString FrequencyDefaultDigital160() { return BandPreferences::FrequencyDefault(BandPreferences::Band160Meters, BandPreferences::Digital); }
    static QString FrequencyDefaultSSB160() { return BandPreferences::FrequencyDefault(BandPreferences::Band160Meters, BandPreferences::SSB); }
    // ---- Bulk reads and writes of the per-call sections.
    void GetPreferences();
    // The properties do not change by themselves when the current call changes. Saving after a
    // switch, without reading first, would write the former user's values under the new call, so
    // save before the switch and read again after it.
    void SavePreferences();
    void SaveMisc();
    void SaveColor();

    // ---- Per-book values written by the book filters and the rebuild window choice.
    enum class FilterKind { Band, Mode };
    // Section "Filter - " + call, key book name + " Band Filter" or " Mode Filter".
    QString BookFilter(const QString& call, const QString& book, FilterKind kind, const QString& defaultValue = {}) const;
    // Takes the call as an argument, unlike the window operations below, so a filter can be
    // written for a call other than the current one. For call "N0CALL", book "Main" and kind Band,
    // the section is "Filter - N0CALL" and the key "Main Band Filter". No property holds the
    // value, so there is no bulk save to wait for.
    void SaveBookFilter(const QString& call, const QString& book, FilterKind kind, const QString& value);
    // Selects the key for one end of the range. For book " Main " and current call "N0CALL" the
    // section is "Main - N0CALL", since the spaces round the book name are trimmed.
    enum class WindowEnd { First, Last };
    // Section trimmed book name + " - " + current call, keys "First" and "Last": a QSO ID, 0 when unset.
    qint64 BookWindowQSO(const QString& book, WindowEnd end) const;
    // Each end is written by its own call, so between the two the store can hold a new First
    // beside an old Last. Write both before the range is read. Saving 0 reads back the same as an
    // end that is not set.
    void SaveBookWindowQSO(const QString& book, WindowEnd end, qint64 qsoId);

private:
    // Both ends are included. This is the one guard for the indexed band accessors, and its 5 has
    // to match the size of both five-band arrays.
    static bool inFive(int n) { return n >= 1 && n <= 5; }
    // The three section names are built on request and not kept in a field, so there is no stored
    // name to refresh when the call changes. For "N0CALL" this one would be "Misc - N0CALL".
    QString miscSection() const;
    QString preferencesSection() const;
    QString colorSection() const;

    // A reference and not a copy, so the current call is seen as it changes. The Session has to
    // outlive this object, and because a reference cannot be rebound, settings objects cannot be
    // assigned to one another.
    Session& m_session;

    QString m_lastUser;
    QString m_lastUserFolder;
    QString m_versionHelp;
    QString m_versionManual;
    // Has no setter, so outside code can read it but not change it; the same goes for the map
    // program's folder below.
    QString m_versionMap;
    QString m_mapProgramFolder;

    QString m_optionsTeamLogging;
    // The braces set all four flags to false. Without them a std::array of bool would start with
    // indeterminate values.
    std::array<bool, 4> m_sounds{};
    bool m_needsAtAGlanceOn = false;
    bool m_needsAtAGlanceOff = false;
    QString m_spotFilter;
    bool m_spotHighLight = false;
    bool m_spotHighLightTeammate = false;
    qint32 m_spotRefreshTime = 0;
    // A plain 0 here can mean that nothing has been read yet or that no earlier revision was
    // stored; m_preferencesRead tells the two apart.
    qint32 m_revisionPrevious = 0;
    // Becomes relevant to RevisionNumberPrevious: while it is false, the field above is not yet a
    // valid answer and the store has to be asked.
    bool m_preferencesRead = false;
    // By the formula given above, version 2.3 revision 45 is 20,000,000 + 30,000 + 45 =
    // 20,030,045. Numbers compare in version order while the minor part stays below 1,000 and the
    // revision below 10,000. The type holds up to 2,147,483,647, so a major version of 215 would
    // overflow.
    qint32 m_revisionNew = 0;
    QString m_otherHomeCountyOn;
    QString m_otherHomeCounty;
    QString m_otherHomeCountyState;
    QString m_rcmMobileOn;
    QString m_rcmFixedOn;
    QString m_myOperation;
    // No braces are needed, since a QVariant starts out invalid and then reads as off. The size
    // follows SpotBandCount, so a band added to the enum gets its slot here, but a named accessor
    // has to be added by hand.
    std::array<QVariant, BandPreferences::SpotBandCount> m_spotBands;
    std::array<QVariant, 3> m_spotModes;
    // The user's own county and state, kept apart from the OtherHomeCounty fields so that a
    // default can be told from a value the user entered. They have no getter and serve this class
    // alone.
    QString m_ownHomeCounty;
    QString m_ownHomeState;

    QString m_mrcSize;
    // Starts as zeros, not as the DefaultMRC values, so margins read before GetPreferences are 0
    // and not 0.2 or 8.5.
    std::array<float, 6> m_margins{};
    QString m_preferenceFrequency;
    QString m_preferenceMode;
    QString m_preferenceBand;
    qint16 m_countyAbbrevation = 0;
    std::array<QString, 5> m_fiveBands;
    // Kept apart from the user's own bands so that saving those cannot write a team mate's choice
    // into the user's section.
    std::array<QString, 5> m_fiveBandsTM;
    // The band comes first and the mode second. Both sizes come from BandPreferences, so the table
    // has a slot for each combination, including the 30 m SSB one that has no named accessor. The
    // strings start empty, not at the built-in frequencies.
    std::array<std::array<QString, BandPreferences::ModeCount>, BandPreferences::BandCount> m_favourites;

    // Starts as zeros, which makes text and background black alike. Call GetColor or
    // SetColorDefaults before a window is painted from these values.
    std::array<quint32, 8> m_colors{};
    quint32 m_labelTextColor = 0;
    quint32 m_labelBackColor = 0;
    int m_mrc = 0;

};
