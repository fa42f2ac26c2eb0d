// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/BandPreferences.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class NeedsLoadStatus;
class ProgressReporter;
class Session;
class clsCountyHunter;

// The 5 Band award's choice on the settings screen: five frames of nine options; option j of
// frame k (options numbered 1 to 45 across the frames) stands for entry k+j-1 of the band list
// 1.25 m ... 160 m. Choosing a band in a frame leaves only the higher bands open in the next one,
// so the five stay in rising order.
class FiveBandChoice
{
public:
    static constexpr int FrameCount = 5;
    static constexpr int OptionsPerFrame = 9;
    static constexpr int OptionCount = FrameCount * OptionsPerFrame;

    // 1 to 5 for options 1 to 45, 0 for any other.
    static int FrameOf(int option);
    // The band the option stands for ("1.25", "2", ... "160"); empty outside 1 to 45.
    static QString BandOf(int option);
    // The band with " Meters", padded in front so the captions line up (" 12 Meters", "160 Meters").
    static QString CaptionOf(int option);
    // The option of the frame that stands for the band (compared without regard to case and
    // blanks); 0 when the frame does not offer it.
    static int OptionFor(int frame, const QString& band);

    FiveBandChoice();

    // The option is chosen: it becomes the frame's selection, and in the next frame (for frames 1
    // to 4) every option of a higher band is enabled while every other one is cleared and disabled.
    void Click(int option);
    // Every option enabled and none chosen, then each stored band chosen through Click in option
    // order, as the screen puts the stored selection in.
    void Load(const QStringList& bands);
    // The built-in bands 10, 15, 20, 40 and 80 m, chosen through Click.
    void SetDefaults();

    bool IsSelected(int option) const;
    bool IsEnabled(int option) const;
    // The option chosen in the frame, 0 for none.
    int SelectedOption(int frame) const;
    // The five bands chosen, frame by frame; empty for a frame without a choice.
    QStringList Bands() const;
    // Every frame has a band.
    bool Complete() const;

private:
    std::array<int, FrameCount> m_selected{};
    std::array<bool, OptionCount> m_enabled{};
};

// The favourite-frequency grid of the settings screen: row 0 is 70 cm ... row 13 is 160 m (the
// bands' own order), columns CW, Digital and SSB/FM; 30 m has no SSB cell.
namespace FavouriteGrid {

inline constexpr int RowCount = BandPreferences::BandCount;
inline constexpr int ColumnCount = BandPreferences::ModeCount;

// The row's label ("70 CM:", "1.25 Meters:", "2 Meters:" ...).
QString RowLabel(int row);
// "CW", "Digital", "SSB/FM".
QString ColumnTitle(int column);
bool HasCell(int row, int column);
BandPreferences::Band BandOfRow(int row);
BandPreferences::Mode ModeOfColumn(int column);

// The frequency check of a favourite, without its message: the normalised text ("7188" becomes
// "7188.0") when it lies in an amateur band, nullopt when it is refused.
std::optional<QString> Checked(Session& session, const QString& text);

} // namespace FavouriteGrid

// The rules of the View/Edit Settings screen that need no widgets: what each group stores, the
// card size, the alternate county, the 5 Band rebuild and the tracked books' reload.
class SettingsScreenRules
{
public:
    static constexpr const char* FiveBandBook = "5 Band";
    static constexpr const char* FiveBandsMissingMessage = "Choose a band in each of Band 1 to Band 5.";
    static constexpr const char* FiveBandKeptMessage =
        "The '5 Band' book was not recalculated.\nIt keeps its entries, and the 5 Band bands stay as they were.";

    explicit SettingsScreenRules(Session& session);

    // ---- Colour scheme: the eight items of the colour group, in the order of the item list
    // (0 screen background, 1 label text, 2 option background, 3 option text, 4 locked input
    // background, 5 input background, 6 input text, 7 default button).
    using ColorItems = std::array<quint32, 8>;
    // The items as the settings' colour properties hold them now.
    ColorItems CurrentColors() const;
    // Takes the items into the settings' colour properties (labels: item 1 on item 0) and saves them.
    void SaveColors(const ColorItems& items);

    // ---- Bands and modes.
    struct BandsAndModes
    {
        QString defaultBand;
        QString defaultMode;
        QString defaultFrequency;
        // By grid row and column; the 30 m SSB cell is ignored.
        std::array<std::array<QString, FavouriteGrid::ColumnCount>, FavouriteGrid::RowCount> favourites;
        QStringList fiveBands;
    };
    // What the screen shows from the stored preferences.
    BandsAndModes StoredBandsAndModes() const;
    // The built-in favourites, mode, frequency and band (the 5 Band choice as stored).
    BandsAndModes DefaultBandsAndModes() const;

    enum class SaveResult { Saved, Refused, Rebuilt, RebuildFailed };
    // Saves the group. Refused (with the message, nothing stored) unless each of the five bands
    // is chosen. Five bands other than the stored ones are stored only once the 5 Band book has
    // been rebuilt with them (progress on the panel given); on a Cancel or failure the old bands
    // stay, the user is told, and the old book keeps its entries. After a rebuild the 5 Band
    // needs are loaded again.
    SaveResult SaveBandsAndModes(const BandsAndModes& values, ProgressReporter* progress);

    // ---- Tracked books.
    struct TrackedEntry
    {
        QString book;
        bool tracked = false;
    };
    // The books the group lists: every book of the current call's list but "Xmitted Counties",
    // "DX Mobile" and "Net Control Time", each with its tracking flag.
    QList<TrackedEntry> TrackedBookEntries() const;
    // Stores every entry's flag in one transaction (a failure stores none and is thrown), marks
    // the needs for reloading, reads the session's book list again and loads the needs of the
    // tracked books, naming each on the status list.
    void SaveTrackedBooks(const QList<TrackedEntry>& entries, NeedsLoadStatus* status);

    // ---- Settings - Misc.
    // The card size option: 0 for 3x5 cards, 1 for 4x6 cards (an empty size reads as 4x6).
    int StoredCardIndex() const;
    // Chooses the card size: the card prompt (returned), the QSOs per card (10 or 15), the
    // preference, which is saved at once.
    QString ChooseCardSize(int index);
    static QString CardPrompt(int index);
    static int QsosPerCard(int index);

    // The alternate-county box: stored at once with the misc section.
    void SetOtherHomeCountyOn(bool on);

    // "Default Home County: " + the user's home county + ", " + state; "None, DX" without one.
    static QString HomeCountyLabel(const clsCountyHunter& own);

    // The addresses of the web section, in the order the group shows them.
    struct WebAddress
    {
        QString key;
        QString caption;
    };
    static QList<WebAddress> WebAddresses();
    // The stored address of the key, tidied.
    QString StoredWebAddress(const QString& key) const;

    struct Misc
    {
        int cardIndex = 1;
        bool otherHomeCountyOn = false;
        QString otherHomeCountyState;
        QString otherHomeCounty;
        bool rcmFixedOn = false;
        bool rcmMobileOn = false;
        // By WebAddresses() order; an empty one keeps its feature off.
        QStringList webAddresses;
    };
    Misc StoredMisc() const;
    // Saves the group: the misc section and the web addresses, each tidied.
    void SaveMisc(const Misc& values);

private:
    bool RebuildFiveBand(const QStringList& bands, ProgressReporter* progress);

    Session& m_session;
};
