// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/clsSettings.h"
#include "core/AppVersion.h"
#include "core/Session.h"
#include "platform/SettingsStore.h"

#include <QDir>

namespace {
// Moves the program's settings between memory and the session's settings store. Get methods fill
// the members through a SectionReader, which puts a default in place of missing or unusable text;
// Save methods write them through a SectionWriter and then sync the store. The last user, folder
// and versions sit in sections shared by all users, while preferences, misc values and colors sit
// in sections named after the current call. That call must therefore be set before they are read
// or saved, and GetPreferences also needs the home county and team mate.
const QString LastUserSection = QStringLiteral("Last User");
const QString LastUserKey = QStringLiteral("Last User - ");
const QString LastFolderKey = QStringLiteral("Last user Folder");
const QString HelpKey = QStringLiteral("Help");
const QString ManualKey = QStringLiteral("Manual");
const QString MapVersionSection = QStringLiteral("Version Number");
const QString MapVersionKey = QStringLiteral("Version Number");
// The section name ends in a blank; files written before keep it.
const QString MapFolderSection = QStringLiteral("Vurida Map ");
const QString MapFolderKey = QStringLiteral("Vurida Map Location");
const QString Unknown = QStringLiteral("Unknown");

// One key for the team mate's highlight flag, read and written alike, so it survives from one
// sign-in to the next whoever the team mate is.
const QString SpotHighLightKey = QStringLiteral("Spot HighLight");
const QString SpotHighLightTeammateKey = QStringLiteral("Spot HighLight Teammate");
const QString RevisionKey = QStringLiteral("Revision Number");
// Stands in when no usable revision is stored, so RevisionNumberPrevious then reports 8889999.
constexpr qint32 RevisionDefault = 8889999; // stored as "08889999"

// The position in this list is the index into MarginDefaults and m_margins too, so the three must
// keep one order. SavePreferences puts the preference prefix before these names, while SaveMisc
// uses them bare.
const char* const MarginKeys[6] = {"MRC Left Margin 3x5", "MRC Top Margin 3x5", "MRC Bottom Margin 3x5",
                                   "MRC Left Margin 4x6", "MRC Top Margin 4x6", "MRC Bottom Margin 4x6"};
constexpr float MarginDefaults[6] = {clsSettings::DefaultMRCLeftMargin3x5,  clsSettings::DefaultMRCTopMargin3x5,
                                     clsSettings::DefaultMRCBottomMargin3x5, clsSettings::DefaultMRCLeftMargin4x6,
                                     clsSettings::DefaultMRCTopMargin4x6,  clsSettings::DefaultMRCBottomMargin4x6};

// Shares its index with ColorDefaults and m_colors: entry 2 is the option box text color in all
// three. Moving a name alone would load one color into another's place.
const char* const ColorKeys[8] = {"Screen Text Color",     "Screen Back Color",     "Option Box Text Color",
                                  "Option Box Back Color", "Input Box Text Color",  "Input Box Back Color",
                                  "Input Box Locked Back Color", "Default Button Back Color"};
constexpr quint32 ColorDefaults[8] = {clsSettings::DefaultScreenTextColor,     clsSettings::DefaultScreenBackColor,
                                      clsSettings::DefaultOptionBoxTextColor,  clsSettings::DefaultOptionBoxBackColor,
                                      clsSettings::DefaultInputBoxTextColor,   clsSettings::DefaultInputBoxBackColor,
                                      clsSettings::DefaultInputBoxLockedBackColor,
                                      clsSettings::DefaultDefaultButtonBackColor};

QString app() { return QLatin1String(clsSettings::AppName); }
QString mapApp() { return QLatin1String(clsSettings::MapAppName); }
QString preferenceKey(const char* name) { return QStringLiteral("Preference - ") + QLatin1String(name); }
QString fiveBandKey(int n) { return QStringLiteral("Preference - Band %1").arg(n); }

// Tells what a stored but empty text means: Kept returns it as the user's value, Default treats it
// like a missing key.
enum class Empty { Kept, Default };

// Reads typed values from one section; a missing key gives the default, a stored empty text
// too where the key says so. Text that does not convert to the type gives the default.
class SectionReader
{
public:
    // Keeps a reference to the store, which must outlive the reader; the application and section
    // names are its own copies.
    SectionReader(const SettingsStore& store, QString application, QString section)
        : m_store(store), m_app(std::move(application)), m_section(std::move(section)) {}

    QString text(const QString& key, const QString& def, Empty empty = Empty::Kept) const
    {
        // Asks for the key first, so that a missing key can be told from one stored with an empty
        // text.
        if (!m_store.contains(m_app, m_section, key))
            return def;
        const QString v = m_store.value(m_app, m_section, key);
        return (v.isEmpty() && empty == Empty::Default) ? def : v;
    }

    // Accepts "True" and "False" in either case as well as "-1", "1" and "0". Other text, an empty
    // one included, gives the default: "yes" with a default of false reads as false.
    bool flag(const QString& key, bool def) const
    {
        const QString v = text(key, QString()).trimmed();
        if (v.compare(QLatin1String("True"), Qt::CaseInsensitive) == 0 || v == QLatin1String("-1") || v == QLatin1String("1"))
            return true;
        if (v.compare(QLatin1String("False"), Qt::CaseInsensitive) == 0 || v == QLatin1String("0"))
            return false;
        return def;
    }

    // A flag kept as the stored text (an empty text stays empty); missing gives the default.
    QVariant variantFlag(const QString& key, bool def) const
    {
        // The two results differ in type: a missing key gives a bool, a stored one its text.
        // SectionWriter::variantFlag relies on that difference when writing back.
        if (!m_store.contains(m_app, m_section, key))
            return QVariant(def);
        return QVariant(m_store.value(m_app, m_section, key));
    }

    // A number outside min to max gives the default and is not moved to the nearest limit: with
    // limits of 0 and 100 and a default of 60, "150" reads as 60.
    qint64 whole(const QString& key, qint64 def, qint64 min, qint64 max) const
    {
        bool ok = false;
        // Conversion is in base 10, so a leading zero does no harm: "08889999" reads as 8889999.
        // Text that does not convert leaves ok false.
        const qint64 v = text(key, QString()).trimmed().toLongLong(&ok);
        return (ok && v >= min && v <= max) ? v : def;
    }

    float single(const QString& key, float def) const
    {
        bool ok = false;
        // The conversion expects a decimal point whatever the user's locale, so "0,5" fails and
        // gives the default.
        const float v = text(key, QString()).trimmed().toFloat(&ok);
        return ok ? v : def;
    }

private:
    const SettingsStore& m_store;
    QString m_app;
    QString m_section;
};

// The counterpart of SectionReader: it turns typed values into the text forms the reader accepts.
// It does not sync, so a method that uses it must do so after its last write.
class SectionWriter
{
public:
    SectionWriter(SettingsStore& store, QString application, QString section)
        : m_store(store), m_app(std::move(application)), m_section(std::move(section)) {}

    void text(const QString& key, const QString& v) { m_store.setValue(m_app, m_section, key, v); }
    void flag(const QString& key, bool v) { text(key, v ? QStringLiteral("True") : QStringLiteral("False")); }
    // A bool is written as "True" or "False"; a value that came in as text goes back as the same
    // text, so an empty or unusual one survives a load and save.
    void variantFlag(const QString& key, const QVariant& v)
    {
        if (v.typeId() == QMetaType::Bool)
            flag(key, v.toBool());
        else
            text(key, v.toString());
    }
    void whole(const QString& key, qint64 v) { text(key, QString::number(v)); }
    // Seven significant digits hide the noise of widening to double: 0.1f is written as "0.1", not
    // as 0.100000001.
    void single(const QString& key, float v) { text(key, QString::number(double(v), 'g', 7)); }

private:
    SettingsStore& m_store;
    QString m_app;
    QString m_section;
};
} // namespace

// The folder starts at the default, so it is usable before GetLastUser has run.
clsSettings::clsSettings(Session& session)
    : m_session(session)
    , m_lastUserFolder(DefaultDataFolder())
{
}

QString clsSettings::DefaultDataFolder()
{
    return QDir::homePath() + QStringLiteral("/Vurida Data");
}

QString clsSettings::DefaultMapProgramFolder()
{
    return QStringLiteral("/opt/ZELOR Vurida Map");
}

// The three section names are built anew at each call from the session's current call. If that
// call changes between loading and saving, the values in memory go to the new call's sections.
QString clsSettings::miscSection() const { return QStringLiteral("Misc - ") + m_session.currentCall(); }
QString clsSettings::preferencesSection() const { return QStringLiteral("Preferences - ") + m_session.currentCall(); }
QString clsSettings::colorSection() const { return QStringLiteral("Color - ") + m_session.currentCall(); }

// Needs no current call, because these sections are not named after one; it can run before
// sign-in. The map's version comes from the map program's own settings.
void clsSettings::GetLastUser()
{
    const SectionReader last(m_session.settings(), app(), LastUserSection);
    m_lastUser = last.text(LastUserKey, QString());
    m_lastUserFolder = last.text(LastFolderKey, DefaultDataFolder());
    m_versionHelp = last.text(HelpKey, Unknown);
    m_versionManual = last.text(ManualKey, Unknown);
    m_versionMap = SectionReader(m_session.settings(), mapApp(), MapVersionSection).text(MapVersionKey, Unknown);
}

// Writes only the user and folder; the help and manual versions in the same section are left to
// SaveVersions.
void clsSettings::SaveLastUser()
{
    SectionWriter last(m_session.settings(), app(), LastUserSection);
    last.text(LastUserKey, m_lastUser);
    last.text(LastFolderKey, m_lastUserFolder);
    m_session.settings().sync();
}

// The map version read by GetLastUser is not written here.
void clsSettings::SaveVersions()
{
    SectionWriter last(m_session.settings(), app(), LastUserSection);
    last.text(HelpKey, m_versionHelp);
    last.text(ManualKey, m_versionManual);
    m_session.settings().sync();
}

qint32 clsSettings::RevisionNumberPrevious() const
{
    // Once the preferences are read, the remembered value answers. SaveMisc overwrites the stored
    // revision with the running program's, so reading the store again would lose the earlier one.
    if (m_preferencesRead)
        return m_revisionPrevious;
    return qint32(SectionReader(m_session.settings(), app(), miscSection()).whole(RevisionKey, RevisionDefault, 0, INT32_MAX));
}

qint32 clsSettings::RevisionNumberNew()
{
    m_revisionNew = qint32(AppVersion::RevisionNumber);
    return m_revisionNew;
}

// A band and mode pair without a favourite gives an empty text, and the setter below ignores such
// a pair, so its array slot is never used.
QString clsSettings::PreferenceFrequencyOf(BandPreferences::Band band, BandPreferences::Mode mode) const
{
    return BandPreferences::HasFavourite(band, mode) ? m_favourites[band][mode] : QString();
}

void clsSettings::setPreferenceFrequencyOf(BandPreferences::Band band, BandPreferences::Mode mode, const QString& v)
{
    if (BandPreferences::HasFavourite(band, mode))
        m_favourites[band][mode] = v;
}

// Loads the preferences and misc sections of the current call over the values in memory, so
// unsaved changes are lost. The order matters to callers: the home county and state act as
// defaults here, and the team mate's call selects whose bands are read.
void clsSettings::GetPreferences()
{
    const SettingsStore& store = m_session.settings();
    m_mapProgramFolder = SectionReader(store, mapApp(), MapFolderSection).text(MapFolderKey, DefaultMapProgramFolder());

    const SectionReader misc(store, app(), miscSection());
    const SectionReader prefs(store, app(), preferencesSection());

    // An empty text is no valid choice for this option, so it falls back to "Yes" as a missing key
    // does.
    m_optionsTeamLogging = misc.text(QStringLiteral("Option - Team Logging"), QStringLiteral("Yes"), Empty::Default);
    const bool soundDefaults[4] = {false, true, false, false};
    for (int i = 0; i < 4; ++i)
        m_sounds[i] = misc.flag(QStringLiteral("Sounds %1").arg(i), soundDefaults[i]);
    m_needsAtAGlanceOn = misc.flag(QStringLiteral("Needs at a Glance On"), true);
    m_needsAtAGlanceOff = misc.flag(QStringLiteral("Needs at a Glance Off"), true);
    m_spotFilter = misc.text(QStringLiteral("Spot Filter"), QStringLiteral("All Modes"), Empty::Default);
    m_spotHighLight = misc.flag(SpotHighLightKey, true);
    m_spotHighLightTeammate = misc.flag(SpotHighLightTeammateKey, true);
    m_spotRefreshTime = qint32(misc.whole(QStringLiteral("Spot Refresh Time"), 60, INT32_MIN, INT32_MAX));
    m_revisionPrevious = qint32(misc.whole(RevisionKey, RevisionDefault, 0, INT32_MAX));
    // From here on RevisionNumberPrevious answers from memory.
    m_preferencesRead = true;

    m_mrcSize = prefs.text(preferenceKey("MRC Size"), QStringLiteral("MRC4x6"));
    for (int i = 0; i < 6; ++i)
        m_margins[i] = prefs.single(preferenceKey(MarginKeys[i]), MarginDefaults[i]);

    m_otherHomeCountyOn = misc.text(QStringLiteral("Other Home County - On"), QStringLiteral("0"), Empty::Default);
    // The other home county and state fall back to the user's own, taken as they are at this
    // moment; setting the own county later does not change the result.
    m_otherHomeCounty = misc.text(QStringLiteral("Other Home County"), m_ownHomeCounty, Empty::Default);
    m_otherHomeCountyState = misc.text(QStringLiteral("Other Home State"), m_ownHomeState, Empty::Default);
    m_rcmMobileOn = misc.text(QStringLiteral("RCM Mobile - On"), QStringLiteral("0"), Empty::Default);
    m_rcmFixedOn = misc.text(QStringLiteral("RCM Fixed - On"), QStringLiteral("1"), Empty::Default);

    m_preferenceFrequency = prefs.text(preferenceKey("Frequency"), DefaultFrequency());
    m_preferenceMode = prefs.text(preferenceKey("Mode"), DefaultMode());
    m_preferenceBand = prefs.text(preferenceKey("Band"), DefaultBand());
    // The limits given to whole() make the narrowing lossless: a stored 70000 gives 0 instead of
    // wrapping to 4464.
    m_countyAbbrevation = qint16(prefs.whole(preferenceKey("County Abbrevation"), 0, INT16_MIN, INT16_MAX));
    m_mrcSize = prefs.text(preferenceKey("MRC Size"), QStringLiteral("MRC4x6"));
    m_myOperation = misc.text(QStringLiteral("My Operation"), QStringLiteral("Fixed"));
    const QStringList fiveDefaults = BandPreferences::DefaultFiveBands();
    // Keys count from 1 and the array from 0, so "Preference - Band 1" fills m_fiveBands[0].
    for (int n = 1; n <= 5; ++n)
        m_fiveBands[n - 1] = prefs.text(fiveBandKey(n), fiveDefaults[n - 1]);

    // The team mate's own five bands; without a team mate the earlier values stay.
    const QString teamMate = m_session.teamMateCall().trimmed();
    if (!teamMate.isEmpty()) {
        // Reads the section the team mate's own sign-in uses, with the same default bands as for
        // the current user.
        const SectionReader tm(store, app(), QStringLiteral("Preferences - ") + teamMate);
        for (int n = 1; n <= 5; ++n)
            m_fiveBandsTM[n - 1] = tm.text(fiveBandKey(n), fiveDefaults[n - 1]);
    }

    for (int b = 0; b < BandPreferences::BandCount; ++b)
        for (int m = 0; m < BandPreferences::ModeCount; ++m) {
            const auto band = BandPreferences::Band(b);
            const auto mode = BandPreferences::Mode(m);
            // Pairs without a favourite are skipped both here and in SavePreferences, so no key is
            // read or written for them.
            if (BandPreferences::HasFavourite(band, mode))
                m_favourites[b][m] = prefs.text(BandPreferences::FavouriteKey(band, mode),
                                                BandPreferences::FrequencyDefault(band, mode));
        }

    // A band or mode with no stored flag counts as switched on; a stored text is kept as it
    // stands, even when empty.
    for (int b = 0; b < BandPreferences::SpotBandCount; ++b)
        m_spotBands[b] = misc.variantFlag(BandPreferences::SpotBandKey(BandPreferences::SpotBand(b)), true);
    for (int m = 0; m < 3; ++m)
        m_spotModes[m] = misc.variantFlag(BandPreferences::SpotModeKey(m), true);
}

// Writes the section that holds the user's own bands, card settings and favourites. The team
// mate's bands are only read, so they are not saved here. The keys must match those in
// GetPreferences, or a value would return to its default at the next load.
void clsSettings::SavePreferences()
{
    SectionWriter prefs(m_session.settings(), app(), preferencesSection());
    for (int n = 1; n <= 5; ++n)
        prefs.text(fiveBandKey(n), m_fiveBands[n - 1]);
    prefs.text(preferenceKey("Frequency"), m_preferenceFrequency);
    prefs.text(preferenceKey("Mode"), m_preferenceMode);
    prefs.text(preferenceKey("Band"), m_preferenceBand);
    prefs.whole(preferenceKey("County Abbrevation"), m_countyAbbrevation);
    prefs.text(preferenceKey("MRC Size"), m_mrcSize);
    for (int i = 0; i < 6; ++i)
        prefs.single(preferenceKey(MarginKeys[i]), m_margins[i]);
    for (int b = 0; b < BandPreferences::BandCount; ++b)
        for (int m = 0; m < BandPreferences::ModeCount; ++m) {
            const auto band = BandPreferences::Band(b);
            const auto mode = BandPreferences::Mode(m);
            if (BandPreferences::HasFavourite(band, mode))
                prefs.text(BandPreferences::FavouriteKey(band, mode), m_favourites[b][m]);
        }
    m_session.settings().sync();
}

// Saves the other half of what GetPreferences loads, so a full save needs both this and
// SavePreferences.
void clsSettings::SaveMisc()
{
    SectionWriter misc(m_session.settings(), app(), miscSection());
    // Copies of the card settings; nothing reads them back.
    misc.text(QStringLiteral("MRC Size"), m_mrcSize);
    for (int i = 0; i < 6; ++i)
        misc.single(QLatin1String(MarginKeys[i]), m_margins[i]);
    misc.text(QStringLiteral("My Operation"), m_myOperation);
    misc.text(QStringLiteral("Option - Team Logging"), m_optionsTeamLogging);
    // Always the running program's revision, so the next sign-in knows which program saved last.
    misc.whole(RevisionKey, RevisionNumberNew());
    misc.text(QStringLiteral("Other Home County - On"), m_otherHomeCountyOn);
    misc.text(QStringLiteral("Other Home County"), m_otherHomeCounty);
    misc.text(QStringLiteral("Other Home State"), m_otherHomeCountyState);
    misc.text(QStringLiteral("RCM Mobile - On"), m_rcmMobileOn);
    misc.text(QStringLiteral("RCM Fixed - On"), m_rcmFixedOn);
    misc.text(QStringLiteral("Spot Filter"), m_spotFilter);
    misc.flag(SpotHighLightKey, m_spotHighLight);
    misc.flag(SpotHighLightTeammateKey, m_spotHighLightTeammate);
    // Written without a range check; on reading, the limits are those of a 32-bit number, so zero
    // and negative values come back too.
    misc.whole(QStringLiteral("Spot Refresh Time"), m_spotRefreshTime);
    misc.flag(QStringLiteral("Needs at a Glance Off"), m_needsAtAGlanceOff);
    misc.flag(QStringLiteral("Needs at a Glance On"), m_needsAtAGlanceOn);
    for (int b = 0; b < BandPreferences::SpotBandCount; ++b)
        misc.variantFlag(BandPreferences::SpotBandKey(BandPreferences::SpotBand(b)), m_spotBands[b]);
    for (int m = 0; m < 3; ++m)
        misc.variantFlag(BandPreferences::SpotModeKey(m), m_spotModes[m]);
    for (int i = 0; i < 4; ++i)
        misc.flag(QStringLiteral("Sounds %1").arg(i), m_sounds[i]);
    // One sync after the last write covers the whole section.
    m_session.settings().sync();
}

void clsSettings::GetColor()
{
    const SectionReader colors(m_session.settings(), app(), colorSection());
    // Colors are stored as decimal numbers from 0 to 16777215 (0xFFFFFF). A negative, larger or
    // unreadable value gives that entry's default and leaves the other colors alone.
    for (int i = 0; i < 8; ++i)
        m_colors[i] = quint32(colors.whole(QLatin1String(ColorKeys[i]), ColorDefaults[i], 0, 0xFFFFFF));
}

// Changes only the colors in memory; the stored ones stay until SaveColor is called, and GetColor
// brings them back before that.
void clsSettings::SetColorDefaults()
{
    for (int i = 0; i < 8; ++i)
        m_colors[i] = ColorDefaults[i];
}

void clsSettings::SaveColor()
{
    SectionWriter colors(m_session.settings(), app(), colorSection());
    for (int i = 0; i < 8; ++i)
        colors.whole(QLatin1String(ColorKeys[i]), m_colors[i]);
    m_session.settings().sync();
}

// Both filter methods build the key here, so reading and saving agree. The book's name is used
// untrimmed: "Log" with Band gives "Log Band Filter".
static QString filterKey(const QString& book, clsSettings::FilterKind kind)
{
    return book + (kind == clsSettings::FilterKind::Band ? QStringLiteral(" Band Filter") : QStringLiteral(" Mode Filter"));
}

// Works on the call it is given, not the session's current one. A stored empty filter is returned
// as empty; defaultValue is used only when the key is missing.
QString clsSettings::BookFilter(const QString& call, const QString& book, FilterKind kind, const QString& defaultValue) const
{
    return SectionReader(m_session.settings(), app(), QStringLiteral("Filter - ") + call)
        .text(filterKey(book, kind), defaultValue);
}

void clsSettings::SaveBookFilter(const QString& call, const QString& book, FilterKind kind, const QString& value)
{
    SectionWriter(m_session.settings(), app(), QStringLiteral("Filter - ") + call).text(filterKey(book, kind), value);
    m_session.settings().sync();
}

// Trims the book's name, so "Log " and "Log" share one section and a padded name still finds its
// saved window.
static QString windowSection(const QString& book, const QString& call)
{
    return book.trimmed() + QStringLiteral(" - ") + call;
}

static QString windowKey(clsSettings::WindowEnd end)
{
    return end == clsSettings::WindowEnd::First ? QStringLiteral("First") : QStringLiteral("Last");
}

// Gives 0 when nothing usable is stored, which covers a missing key, text that is no number and a
// negative number.
qint64 clsSettings::BookWindowQSO(const QString& book, WindowEnd end) const
{
    return SectionReader(m_session.settings(), app(), windowSection(book, m_session.currentCall()))
        .whole(windowKey(end), 0, 0, INT64_MAX);
}

// Stores one end of the window at a time and syncs at once. The id is not checked here: a negative
// one would be written, then read back as 0.
void clsSettings::SaveBookWindowQSO(const QString& book, WindowEnd end, qint64 qsoId)
{
    SectionWriter(m_session.settings(), app(), windowSection(book, m_session.currentCall())).whole(windowKey(end), qsoId);
    m_session.settings().sync();
}
