// SPDX-License-Identifier: GPL-3.0-or-later
#include "books/clsFilter.h"
#include "books/AwardBookState.h"
#include "books/BookLists.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"

namespace {

// Compares without regard to case, so a book name or mode from the settings or the book list meets
// its special rule however it is capitalised.
bool is(const QString& a, const char* b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// Reads the filter of each listed book through the one buffer, which is left holding the last book
// read. Both the book list and the settings follow the session's current call, so the right call
// must be current beforehand.
std::unique_ptr<colFilters> loadCollection(Session& session, clsFilter& buffer)
{
    auto filters = std::make_unique<colFilters>();
    for (const QString& book : BookLists::GetAllBooks(session)->names()) {
        buffer.setBook(book);
        // setBook has trimmed the name, so a blank one is empty here. The check on held names must
        // come before Add, which throws on a duplicate key.
        if (buffer.Book().isEmpty() || filters->contains(buffer.Book()))
            continue; // a name listed twice keeps its first filter
        buffer.GetFilterSettings(session);
        filters->Add(buffer.Mode(), buffer.Band(), buffer.Book());
    }
    return filters;
}

} // namespace

// Book must be set first, since it is the settings key and also picks the default mode.
void clsFilter::GetFilterSettings(Session& session)
{
    using Kind = clsSettings::FilterKind;
    const clsSettings& settings = session.userSettings();
    const QString call = session.currentCall();

    m_band = settings.BookFilter(call, m_book, Kind::Band, QStringLiteral("All"));
    if (is(m_book, "USA - Digital"))
        m_mode = settings.BookFilter(call, m_book, Kind::Mode, QStringLiteral("Data (All)"));
    else if (is(m_book, "30 Meters"))
        m_mode = settings.BookFilter(call, m_book, Kind::Mode, QStringLiteral("30M (All)"));
    else
        m_mode = settings.BookFilter(call, m_book, Kind::Mode, QStringLiteral("All"));
    // Runs after the reads so that a fixed filter wins over a stored one: "40 Meters" stored with
    // band "All" still ends with band "40".
    ApplyFixedFilters();
}

void clsFilter::ApplyFixedFilters()
{
    // The default alone is not enough, because "All" may itself be stored or set for this book.
    if (is(m_book, "30 Meters") && is(m_mode, "All"))
        m_mode = QStringLiteral("30M (All)");
    // These two books take QSOs of every band and mode whatever is stored.
    if (is(m_book, "5 Band") || is(m_book, "5 Star")) {
        m_mode = QStringLiteral("All");
        m_band = QStringLiteral("All");
    }

    // A band book's band is its name.
    const qsizetype meters = m_book.indexOf(QLatin1String("Meters"), 0, Qt::CaseInsensitive);
    // For "40 Meters" the match is at 3, so the first three characters, "40 ", are trimmed to
    // "40". A name without the word gives -1 and keeps its band.
    if (meters >= 0)
        m_band = m_book.left(meters).trimmed();
    if (m_book.contains(QLatin1String("CM"), Qt::CaseInsensitive))
        m_band = QStringLiteral("70 CM");
}

void clsFilter::SaveFilterSettings(Session& session)
{
    using Kind = clsSettings::FilterKind;
    clsSettings& settings = session.userSettings();
    settings.SaveBookFilter(session.currentCall(), m_book, Kind::Band, m_band);
    settings.SaveBookFilter(session.currentCall(), m_book, Kind::Mode, m_mode);

    // Fetched after the settings are written, because a team mate's collection that is not loaded
    // yet is read from them at this point and so already includes the new values.
    colFilters& filters = LogOwnerFilters(session);
    // The pointer leads into the collection itself, so the setters change the filter that later
    // lookups return.
    if (clsFilter* item = filters.find(m_book)) {
        item->setBand(m_band);
        item->setMode(m_mode);
    } else if (!m_book.isEmpty()) {
        filters.Add(m_mode, m_band, m_book);
    }
}

// Uses this object as the reading buffer, so its own Book, Band and Mode are overwritten.
void clsFilter::LoadFilters(Session& session)
{
    AwardBookState& state = AwardBookState::of(session);
    state.replaceFilters(loadCollection(session, *this));

    const clsCountyHunter& own = CountyHunterDirectory::of(session).own();
    if (own.TeamMateCall().trimmed().isEmpty()) {
        // Drops the collection of an earlier team mate; null also means "not loaded" to
        // LogOwnerFilters.
        state.replaceTeamMateFilters(nullptr);
        return;
    }
    // Declared outside the block so that the collection outlives the scope of the call switch.
    std::unique_ptr<colFilters> teamMate;
    {
        // His book list and settings section follow the current call.
        ScopedCallSwitch switched(session, own.TeamMateCall().trimmed(), own.TeamMateID());
        teamMate = loadCollection(session, *this);
    }
    state.replaceTeamMateFilters(std::move(teamMate));
}

SqlCondition clsFilter::GetBookFilterSQL(Session& session, const QString& book)
{
    const clsFilter& filter = LogOwnerFilters(session).Item(book);
    return BookFilterRules::Condition(filter.Band().trimmed(), filter.Mode());
}

// The current call alone decides whose collection is returned. Callers get a reference to shared
// state, which LoadFilters replaces, so it should not be kept across a reload.
colFilters& clsFilter::LogOwnerFilters(Session& session)
{
    AwardBookState& state = AwardBookState::of(session);
    if (!CountyHunterDirectory::of(session).isTeamMateLog(session.currentCall()))
        return state.filters();
    if (!state.teamMateFilters()) {
        // His log is current, so his book list and settings section are the current call's.
        clsFilter buffer;
        state.replaceTeamMateFilters(loadCollection(session, buffer));
    }
    return *state.teamMateFilters();
}

// Returns a copy: changing it does not touch the collection, and a default made for a book that is
// not held is not added either.
clsFilter clsFilter::LogOwnerFilter(Session& session, const QString& book)
{
    clsFilter filter;
    if (const clsFilter* kept = LogOwnerFilters(session).find(book)) {
        filter = *kept;
    } else {
        filter.setBook(book);
        filter.GetFilterSettings(session);
    }
    return filter;
}
