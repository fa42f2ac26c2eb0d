// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SettingsScreenRules.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "books/BookRebuild.h"
#include "books/clsBook.h"
#include "core/Session.h"
#include "core/WebAddresses.h"
#include "core/clsCheckValue.h"
#include "core/clsSettings.h"
#include "directory/DirectoryScreenHelpers.h"
#include "directory/clsCountyHunter.h"
#include "needs/NeedBank.h"
#include "needs/NeedsEngine.h"
#include "needs/NeedsState.h"
#include "platform/ProgressReporter.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/SettingsStore.h"
#include "platform/Transaction.h"
#include "reports/cards/CardsState.h"
#include "shell/ClubServer.h"
#include "spots/SpotSites.h"

#include <exception>

// ---- The 5 Band choice

namespace {

// Built once, on first use. A band's index in this list serves as its rank in Click, so the order
// of the list decides which bands count as higher.
const QStringList& bandList()
{
    static const QStringList bands = BandPreferences::FiveBandChoices();
    return bands;
}

// Takes its text by value and strips the copy, so a stored band padded with blanks, such as " 20",
// compares equal to "20".
QString withoutBlanks(QString text)
{
    return text.remove(QLatin1Char(' '));
}

} // namespace

// Options are numbered from 1 straight through the frames, OptionsPerFrame to each. Taking 1 off
// before the division keeps the last option of a frame in it: option OptionsPerFrame gives frame
// 1, the next one frame 2. 0 stands for no such option, and the other methods test for it before
// they index an array.
int FiveBandChoice::FrameOf(int option)
{
    if (option < 1 || option > OptionCount)
        return 0;
    return (option - 1) / OptionsPerFrame + 1;
}

QString FiveBandChoice::BandOf(int option)
{
    const int frame = FrameOf(option);
    if (frame == 0)
        return {};
    // j is the place within the frame, counted from 1. Each frame starts one band further along
    // the list than the one before: frame 1 with j = 1 reads index 0, frame 2 with j = 1 reads
    // index 1, and frame 2 with j = 3 reads index 3. An index past the end gives an empty band.
    const int j = (option - 1) % OptionsPerFrame + 1;
    return bandList().value(frame + j - 2);
}

QString FiveBandChoice::CaptionOf(int option)
{
    const QString band = BandOf(option);
    // The band is padded on the left to four characters, so a two-character band gets two blanks
    // in front and the captions line up.
    return band.isEmpty() ? QString() : band.rightJustified(4) + QStringLiteral(" Meters");
}

// The frame has to be given because the frames overlap: one band can appear in several of them
// under different option numbers. 0 means that this frame does not offer the band.
int FiveBandChoice::OptionFor(int frame, const QString& band)
{
    if (frame < 1 || frame > FrameCount)
        return 0;
    for (int option = (frame - 1) * OptionsPerFrame + 1; option <= frame * OptionsPerFrame; ++option) {
        if (BandOf(option).compare(withoutBlanks(band), Qt::CaseInsensitive) == 0)
            return option;
    }
    return 0;
}

FiveBandChoice::FiveBandChoice()
{
    m_enabled.fill(true);
}

void FiveBandChoice::Click(int option)
{
    const int frame = FrameOf(option);
    if (frame == 0)
        return;
    m_selected[frame - 1] = option;
    // The last frame has no following frame to narrow, and going on would index past the arrays.
    if (frame == FrameCount)
        return;
    // The next frame keeps open only the bands above the one chosen here.
    const int chosen = int(bandList().indexOf(BandOf(option)));
    // If the band at index 2 is chosen, the next frame keeps index 3 and up open and closes 2 and
    // below, so the same band cannot stay open there. m_selected[frame] is the next frame's slot,
    // since frames count from 1 and the array from 0. Frames beyond the next one are not touched.
    for (int next = frame * OptionsPerFrame + 1; next <= (frame + 1) * OptionsPerFrame; ++next) {
        const bool higher = bandList().indexOf(BandOf(next)) > chosen;
        m_enabled[next - 1] = higher;
        if (!higher && m_selected[frame] == next)
            m_selected[frame] = 0;
    }
}

// Clears everything first, because Click changes only its own frame and the one after it. Going up
// through the options matters: a click may clear the next frame's choice, so each frame must be
// set after the one before it.
void FiveBandChoice::Load(const QStringList& bands)
{
    m_selected.fill(0);
    m_enabled.fill(true);
    for (int option = 1; option <= OptionCount; ++option) {
        const QString stored = bands.value(FrameOf(option) - 1);
        // The test for blank keeps an empty slot from matching an option that has no band.
        if (!stored.trimmed().isEmpty() && BandOf(option).compare(withoutBlanks(stored), Qt::CaseInsensitive) == 0)
            Click(option);
    }
}

// Needs no reset beforehand: each click replaces the frame's old choice and then narrows the next
// frame, which gets its own click later in the same loop.
void FiveBandChoice::SetDefaults()
{
    const QStringList defaults = BandPreferences::DefaultFiveBands();
    for (int option = 1; option <= OptionCount; ++option) {
        if (BandOf(option) == defaults.value(FrameOf(option) - 1))
            Click(option);
    }
}

bool FiveBandChoice::IsSelected(int option) const
{
    const int frame = FrameOf(option);
    return frame != 0 && m_selected[frame - 1] == option;
}

bool FiveBandChoice::IsEnabled(int option) const
{
    return FrameOf(option) != 0 && m_enabled[option - 1];
}

int FiveBandChoice::SelectedOption(int frame) const
{
    return frame >= 1 && frame <= FrameCount ? m_selected[frame - 1] : 0;
}

// A frame without a choice gives an empty entry (BandOf(0)), so the position in the list still
// tells the frame. SaveBandsAndModes refuses a list with such a gap.
QStringList FiveBandChoice::Bands() const
{
    QStringList bands;
    for (int frame = 1; frame <= FrameCount; ++frame)
        bands << BandOf(m_selected[frame - 1]);
    return bands;
}

bool FiveBandChoice::Complete() const
{
    for (int selected : m_selected) {
        if (selected == 0)
            return false;
    }
    return true;
}

// ---- The favourite-frequency grid

namespace FavouriteGrid {

QString RowLabel(int row)
{
    switch (BandOfRow(row)) {
    case BandPreferences::Band70CM: return QStringLiteral("70 CM:");
    case BandPreferences::Band125Meters: return QStringLiteral("1.25 Meters:");
    default: return BandPreferences::KeyBandName(BandOfRow(row)) + QLatin1Char(':');
    }
}

QString ColumnTitle(int column)
{
    switch (column) {
    case 0: return QStringLiteral("CW");
    case 1: return QStringLiteral("Digital");
    default: return QStringLiteral("SSB/FM");
    }
}

bool HasCell(int row, int column)
{
    // The ranges are tested first, so that only a valid row and column are turned into a band and
    // a mode.
    return row >= 0 && row < RowCount && column >= 0 && column < ColumnCount && BandPreferences::HasFavourite(BandOfRow(row), ModeOfColumn(column));
}

BandPreferences::Band BandOfRow(int row)
{
    // The row number is the enum value itself: the order of BandPreferences::Band is the order of
    // the rows, and changing one moves the other.
    return BandPreferences::Band(row);
}

BandPreferences::Mode ModeOfColumn(int column)
{
    return BandPreferences::Mode(column);
}

std::optional<QString> Checked(Session& session, const QString& text)
{
    // The check gets a copy. The caller's text stays as typed, and the copy as the check leaves it
    // is returned.
    QString value = text;
    if (!clsCheckValue(session).Frequency(value, false))
        return std::nullopt;
    return value;
}

} // namespace FavouriteGrid

// ---- The screen's rules

SettingsScreenRules::SettingsScreenRules(Session& session)
    : m_session(session)
{
}

// The order of the eight items is fixed by this list, and SaveColors reads them back by the same
// index: 0 and 1 screen, 2 and 3 option box, 4 locked input, 5 and 6 input box, 7 default button.
// A change here must be made there too.
SettingsScreenRules::ColorItems SettingsScreenRules::CurrentColors() const
{
    const clsSettings& s = m_session.userSettings();
    return {s.ScreenBackColor(),         s.ScreenTextColor(),   s.OptionBoxBackColor(), s.OptionBoxTextColor(),
            s.InputBoxLockedBackColor(), s.InputBoxBackColor(), s.InputBoxTextColor(),  s.DefaultButtonBackColor()};
}

void SettingsScreenRules::SaveColors(const ColorItems& items)
{
    clsSettings& s = m_session.userSettings();
    s.setScreenTextColor(items[1]);
    // Labels have no items of their own: they follow the screen's text (1) and background (0), so
    // they blend with the screen.
    s.setLabelTextColor(items[1]);
    s.setLabelBackColor(items[0]);
    s.setInputBoxTextColor(items[6]);
    s.setInputBoxBackColor(items[5]);
    s.setInputBoxLockedBackColor(items[4]);
    s.setOptionBoxTextColor(items[3]);
    s.setOptionBoxBackColor(items[2]);
    s.setScreenBackColor(items[0]);
    s.setDefaultButtonBackColor(items[7]);
    s.SaveColor();
}

SettingsScreenRules::BandsAndModes SettingsScreenRules::StoredBandsAndModes() const
{
    const clsSettings& s = m_session.userSettings();
    BandsAndModes values;
    values.defaultBand = s.PreferenceBand();
    values.defaultMode = s.PreferenceMode();
    values.defaultFrequency = s.PreferenceFrequency();
    for (int row = 0; row < FavouriteGrid::RowCount; ++row) {
        for (int column = 0; column < FavouriteGrid::ColumnCount; ++column) {
            // Cells without a favourite keep their empty value; SaveBandsAndModes skips the same
            // cells.
            if (FavouriteGrid::HasCell(row, column))
                values.favourites[row][column] = s.PreferenceFrequencyOf(FavouriteGrid::BandOfRow(row), FavouriteGrid::ModeOfColumn(column));
        }
    }
    for (int n = 1; n <= FiveBandChoice::FrameCount; ++n)
        values.fiveBands << s.PreferenceBandN(n);
    return values;
}

SettingsScreenRules::BandsAndModes SettingsScreenRules::DefaultBandsAndModes() const
{
    // Starting from the stored values keeps the 5 Band bands as they are; only the default band,
    // mode, frequency and the grid are overwritten below.
    BandsAndModes values = StoredBandsAndModes();
    values.defaultBand = clsSettings::DefaultBand();
    values.defaultMode = clsSettings::DefaultMode();
    values.defaultFrequency = clsSettings::DefaultFrequency();
    for (int row = 0; row < FavouriteGrid::RowCount; ++row) {
        for (int column = 0; column < FavouriteGrid::ColumnCount; ++column)
            values.favourites[row][column] = BandPreferences::FrequencyDefault(FavouriteGrid::BandOfRow(row), FavouriteGrid::ModeOfColumn(column));
    }
    return values;
}

SettingsScreenRules::SaveResult SettingsScreenRules::SaveBandsAndModes(const BandsAndModes& values, ProgressReporter* progress)
{
    // A click in one frame can clear the next one: an empty band would empty a 5 Band slot.
    QStringList bands;
    // value(n) gives an empty text beyond the end, so a list that is too short is refused just
    // like one with a blank band. This happens before any setter runs, so a refusal leaves the
    // settings untouched.
    for (int n = 0; n < FiveBandChoice::FrameCount; ++n)
        bands << values.fiveBands.value(n).trimmed();
    if (bands.contains(QString())) {
        m_session.prompt().tell(m_session.appTitle(), QLatin1String(FiveBandsMissingMessage), Prompt::Icon::Exclamation);
        return SaveResult::Refused;
    }

    clsSettings& s = m_session.userSettings();
    s.setPreferenceBand(values.defaultBand);
    s.setPreferenceMode(values.defaultMode);
    s.setPreferenceFrequency(values.defaultFrequency);
    for (int row = 0; row < FavouriteGrid::RowCount; ++row) {
        for (int column = 0; column < FavouriteGrid::ColumnCount; ++column) {
            if (FavouriteGrid::HasCell(row, column))
                s.setPreferenceFrequencyOf(FavouriteGrid::BandOfRow(row), FavouriteGrid::ModeOfColumn(column), values.favourites[row][column]);
        }
    }

    QStringList stored;
    // The setters above did not touch the 5 Band bands, so these are still the old ones and can be
    // compared with the new choice.
    for (int n = 1; n <= FiveBandChoice::FrameCount; ++n)
        stored << s.PreferenceBandN(n).trimmed();
    bool same = true;
    for (int n = 0; n < FiveBandChoice::FrameCount; ++n)
        same = same && stored[n].compare(bands[n], Qt::CaseInsensitive) == 0;
    // Rebuilding the book is needed only when a band really differs; a difference in case or outer
    // blanks does not count.
    if (same) {
        s.SavePreferences();
        return SaveResult::Saved;
    }

    // The rebuild writes the preferences, once, with the bands the book is left with.

    if (!RebuildFiveBand(bands, progress)) {
        // Only the 5 Band bands fall back here. RebuildFiveBand restores them and then saves, and
        // that save also carries the band, mode, frequency and favourites set above.
        m_session.prompt().tell(m_session.appTitle(), QLatin1String(FiveBandKeptMessage), Prompt::Icon::Exclamation);
        return SaveResult::RebuildFailed;
    }
    return SaveResult::Rebuilt;
}

// Expects one band for each frame, as bands[n - 1] is read without a range check;
// SaveBandsAndModes has made sure of that. True means that the book was rebuilt, even if loading
// its needs failed afterwards.
bool SettingsScreenRules::RebuildFiveBand(const QStringList& bands, ProgressReporter* progress)
{
    clsSettings& s = m_session.userSettings();
    // Kept for both ways out on failure, the exception and the false result, so that the settings
    // never go on naming bands the book was not rebuilt with.
    QStringList old;
    for (int n = 1; n <= FiveBandChoice::FrameCount; ++n)
        old << s.PreferenceBandN(n);
    // The rebuild reads the bands from the settings: the new ones are set for it, and stored
    // only once the book holds them.
    for (int n = 1; n <= FiveBandChoice::FrameCount; ++n)
        s.setPreferenceBandN(n, bands[n - 1]);

    bool rebuilt = false;
    {
        // The inner block ends the rebuild object before the needs are loaded further down.
        BookRebuild rebuild(m_session);
        rebuild.setUserControl(progress);
        rebuild.setNeeds(&NeedsState::of(m_session).engine());
        ProgressReporter& panel = rebuild.UserControl();
        panel.setThinkingCaption(QStringLiteral("Recalculating 5 Band"));
        panel.setCountCaption(QStringLiteral("Counties"));
        panel.setTaskCaption(QStringLiteral("Download Progress:"));
        panel.setProgressMin(0);
        panel.setProgressValue(0);
        panel.StartTimer();
        try {
            rebuilt = rebuild.RecreateBook(QLatin1String(FiveBandBook));
        } catch (...) {
            // An exception must not leave the panel's timer running or the new bands in the
            // settings. Both are put right before the exception goes on to the caller.
            panel.StopTimer();
            panel.reportFinished();
            for (int n = 1; n <= FiveBandChoice::FrameCount; ++n)
                s.setPreferenceBandN(n, old[n - 1]);
            s.SavePreferences();
            throw;
        }
        panel.StopTimer();
        panel.reportFinished();
    }
    // The rebuild can also fail without an exception; the old bands come back in the same way, but
    // the caller gets false.
    if (!rebuilt) {
        for (int n = 1; n <= FiveBandChoice::FrameCount; ++n)
            s.setPreferenceBandN(n, old[n - 1]);
        s.SavePreferences();
        return false;
    }
    s.SavePreferences();

    // The 5 Band needs follow the new bands.
    NeedsEngine& engine = NeedsState::of(m_session).engine();
    const QString call = m_session.currentCall();
    // The engine may not have been given the user's call yet; it is set only when empty, so a call
    // already there is kept.
    if (engine.MyCall().isEmpty())
        engine.setMyCall(call);
    NeedBank& bank = engine.bankOf(call);
    // Asked before the load, so that the flag handed over tells whether the 5 Band book was
    // missing from the bank's needed books until now.
    const bool listed = bank.neededBooks().holds(QLatin1String(FiveBandBook));
    try {
        engine.LoadBookNeeds(QLatin1String(FiveBandBook), call, !listed);
    } catch (const std::exception& error) {
        m_session.prompt().tell(m_session.appTitle(),
                                QStringLiteral("The needs of the '5 Band' book could not be loaded:\n") + QString::fromUtf8(error.what()),
                                Prompt::Icon::Exclamation);
    }
    return true;
}

QList<SettingsScreenRules::TrackedEntry> SettingsScreenRules::TrackedBookEntries() const
{
    QList<TrackedEntry> entries;
    const std::shared_ptr<colBooks> books = BookLists::GetAllBooks(m_session);
    for (int i = 0; i < books->Count(); ++i) {
        const BookItem& item = books->Item(i);
        const QString name = item.BookName.trimmed();
        bool listed = true;
        // These three books are left off the tracking list. The name is compared trimmed and
        // without regard to case, while the entry keeps it as stored.
        for (const char* left : {"Xmitted Counties", "DX Mobile", "Net Control Time"})
            listed = listed && name.compare(QLatin1String(left), Qt::CaseInsensitive) != 0;
        if (listed)
            entries << TrackedEntry{item.BookName, item.isTracked()};
    }
    return entries;
}

void SettingsScreenRules::SaveTrackedBooks(const QList<TrackedEntry>& entries, NeedsLoadStatus* status)
{
    SqliteDatabase& log = m_session.logDb();
    {
        // All the marks are written in one transaction: if one update throws, none of them is
        // kept.
        Transaction tx(log);
        // Both sides are trimmed, so padding in the stored name or in the entry does not matter.
        SqliteStatement update = log.prepare(QStringLiteral("UPDATE [Book List] SET [Tracking] = ? WHERE trim([Book Name]) = ? COLLATE NOCASE"));
        for (const TrackedEntry& entry : entries) {
            // A statement that has run must be reset before new values can be bound to it.
            update.reset();
            update.bindAll({entry.tracked ? 1 : 0, entry.book.trimmed()});
            // An UPDATE returns no rows, so stepping until false simply runs it to its end.
            while (update.step()) {
            }
        }
        tx.commit();
    }

    NeedsState& needs = NeedsState::of(m_session);
    needs.setReloadNeeds(true);
    // The books are fetched again only after the commit, so the award books and the needs loaded
    // below work with the new marks.
    AwardBookState::of(m_session).setUserBooks(BookLists::GetAllBooks(m_session));
    NeedsEngine& engine = needs.engine();
    if (engine.MyCall().isEmpty())
        engine.setMyCall(m_session.currentCall());
    engine.LoadAllBooksNeeds(m_session.currentCall(), status);
}

int SettingsScreenRules::StoredCardIndex() const
{
    // Whatever is not "MRC3x5", an empty setting included, counts as index 1, the 4x6 card.
    return m_session.userSettings().PreferenceMRCSize().compare(QLatin1String("MRC3x5"), Qt::CaseInsensitive) == 0 ? 0 : 1;
}

QString SettingsScreenRules::CardPrompt(int index)
{
    const QString spaces(15, QLatin1Char(' '));
    return QStringLiteral("Select 'Landscape'") + spaces + QStringLiteral("And") + spaces + QStringLiteral("Paper Size ")
           + (index == 0 ? QStringLiteral("3x5") : QStringLiteral("4x6")) + QStringLiteral(" Index card");
}

int SettingsScreenRules::QsosPerCard(int index)
{
    // 10 contacts fit the 3x5 card and 15 the 4x6; as in CardPrompt and ChooseCardSize, each index
    // other than 0 means 4x6.
    return index == 0 ? 10 : 15;
}

// Sets the lines per card for the running program and stores the size at once, so the two agree
// without waiting for SaveMisc. The returned prompt is for the caller to show.
QString SettingsScreenRules::ChooseCardSize(int index)
{
    CardsState::of(m_session).setCardLinesPerCard(QsosPerCard(index));
    clsSettings& s = m_session.userSettings();
    s.setPreferenceMRCSize(index == 0 ? QStringLiteral("MRC3x5") : QStringLiteral("MRC4x6"));
    s.SavePreferences();
    return CardPrompt(index);
}

// Switches are kept as the texts "1" and "0"; StoredMisc takes only "1" as on. This one is saved
// right away, apart from the other values of the page.
void SettingsScreenRules::SetOtherHomeCountyOn(bool on)
{
    clsSettings& s = m_session.userSettings();
    s.setOtherHomeCountyOn(on ? QStringLiteral("1") : QStringLiteral("0"));
    s.SaveMisc();
}

QString SettingsScreenRules::HomeCountyLabel(const clsCountyHunter& own)
{
    // The record keeps apostrophes doubled for SQL text; the label shows the name.
    const QString county = own.HomeCounty().trimmed().replace(QStringLiteral("''"), QStringLiteral("'"));
    if (county.isEmpty())
        return QStringLiteral("Default Home County: None, DX");
    return QStringLiteral("Default Home County: ") + county + QStringLiteral(", ") + own.State().trimmed();
}

// The order is part of the contract: StoredMisc fills its addresses in this order and SaveMisc
// matches them to the keys by position.
QList<SettingsScreenRules::WebAddress> SettingsScreenRules::WebAddresses()
{
    return {
        {ClubServer::Key, QStringLiteral("Club Server:")},
        {SpotSites::TallowinKey, QStringLiteral("TALLOWIN Spots:")},
        {SpotSites::OrsemayKey, QStringLiteral("ORSEMAY Spots:")},
        {SpotSites::DxClusterKey, QStringLiteral("DX Cluster:")},
        {CountyHunters::CallLookUpKey, QStringLiteral("Call Look-up:")},
    };
}

QString SettingsScreenRules::StoredWebAddress(const QString& key) const
{
    // Read again before each look-up, so the value comes from the settings as they are now and not
    // from an earlier reading.
    m_session.settings().reread();
    return TidyWebAddress(m_session.settings().value(QString::fromLatin1(Session::AppName), ClubServer::Section, key));
}

SettingsScreenRules::Misc SettingsScreenRules::StoredMisc() const
{
    const clsSettings& s = m_session.userSettings();
    Misc values;
    values.cardIndex = StoredCardIndex();
    values.otherHomeCountyOn = s.OtherHomeCountyOn() == QLatin1String("1");
    values.otherHomeCountyState = s.OtherHomeCountyState();
    values.otherHomeCounty = s.OtherHomeCounty();
    values.rcmFixedOn = s.RCMFixedOn() == QLatin1String("1");
    values.rcmMobileOn = s.RCMMobileOn() == QLatin1String("1");
    for (const WebAddress& web : WebAddresses())
        values.webAddresses << StoredWebAddress(web.key);
    return values;
}

void SettingsScreenRules::SaveMisc(const Misc& values)
{
    clsSettings& s = m_session.userSettings();
    s.setMRC(values.cardIndex);
    s.setOtherHomeCountyOn(values.otherHomeCountyOn ? QStringLiteral("1") : QStringLiteral("0"));
    s.setOtherHomeCountyState(values.otherHomeCountyState);
    s.setOtherHomeCounty(values.otherHomeCounty);
    s.setRCMFixedOn(values.rcmFixedOn ? QStringLiteral("1") : QStringLiteral("0"));
    s.setRCMMobileOn(values.rcmMobileOn ? QStringLiteral("1") : QStringLiteral("0"));
    const QList<WebAddress> web = WebAddresses();
    // Addresses are tidied on the way in as well as on the way out. A list shorter than the keys
    // gives an empty text for the rest, which replaces what was stored.
    for (int i = 0; i < web.size(); ++i)
        m_session.settings().setValue(QString::fromLatin1(Session::AppName), ClubServer::Section, web[i].key, TidyWebAddress(values.webAddresses.value(i)));
    s.SaveMisc();
    // Comes last, after the addresses and SaveMisc, so that nothing set here is still waiting
    // behind it.
    m_session.settings().syncOrTell(m_session.prompt(), m_session.appTitle());
}
