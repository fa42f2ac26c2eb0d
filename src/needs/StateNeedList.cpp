// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/StateNeedList.h"
#include "needs/NeedCollections.h"
#include "needs/colBookNeeds.h"

StateNeedList::StateNeedList(Session& session, NeedsEngine& engine)
    : m_session(session), m_engine(engine)
{
}

QStringList StateNeedList::PopulateListBox(const QString& bookText, const QString& state, const QString& call)
{
    // The row's text may carry what the book lacks in brackets, so "5 Star (2)" is cut to "5
    // Star". Text without " (" is taken whole.
    const int cut = int(bookText.indexOf(QLatin1String(" (")));
    const QString bookName = cut < 0 ? bookText : bookText.left(cut);
    const NeedCollections::Shown shown = NeedCollections::ofBook(m_session, m_engine, bookName, call);
    QStringList rows;
    if (!shown.needs || shown.needs->Count() <= 1)
        return rows;
    for (const auto& need : *shown.needs) {
        // Entries without a county ID are left out. Only the state asked for is trimmed, not the
        // one stored with the need.
        if (need.CountyID > 0 && need.State.compare(state.trimmed(), Qt::CaseInsensitive) == 0)
            rows << need.County + QLatin1Char(' ') + need.MiscText;
    }
    // Sorting whole rows orders them by county name first and by the appended text after it.
    rows.sort(Qt::CaseInsensitive);
    return rows;
}

QStringList StateNeedList::numbered(const QString& noun, const QString& list)
{
    QStringList rows;
    // size() counts characters, not items, so an empty or one-character list gives no rows.
    if (list.size() <= 1)
        return rows;
    int counter = 0;
    for (const QString& item : list.split(QLatin1Char(','))) {
        ++counter;
        // Numbers are padded to two digits: 1 becomes 01, 12 stays 12. An empty item between two
        // commas still takes a number. The item is filled in last, so a percent sign in it is not
        // taken for a placeholder.
        rows << QStringLiteral("%1 %2 %3").arg(noun).arg(counter, 2, 10, QLatin1Char('0')).arg(item.trimmed());
    }
    return rows;
}

QStringList StateNeedList::PopulateCompleted5ModeModes(qint64 countyId, const QString& call)
{
    const colBookNeeds* needs = NeedCollections::ofRule(m_engine, BookCatalogue::Rule::FiveMode, call);
    // Without a collection for the 5 Mode rule the result is an empty list, the same as for a
    // county with nothing worked.
    return needs ? numbered(QStringLiteral("Mode"), needs->Item(countyId).Modes5Mode) : QStringList();
}

QStringList StateNeedList::PopulateCompletedStarsStarXX(qint64 countyId, const QString& call)
{
    const colBookNeeds* needs = NeedCollections::ofRule(m_engine, BookCatalogue::Rule::StarXX, call);
    return needs ? numbered(QStringLiteral("Star"), needs->Item(countyId).CallsStarXX) : QStringList();
}

QString StateNeedList::StateCaption(const QString& state, const QString& bookText)
{
    return QStringLiteral("State: ") + state + QStringLiteral(" Needed Counties") + QStringLiteral(" - Book: ") + bookText;
}

QString StateNeedList::FiveModeCaption(const QString& call)
{
    return QStringLiteral("5 Mode - Already Worked - ") + call;
}

QString StateNeedList::StarXXCaption(const QString& call)
{
    return QStringLiteral("Stars (Star XX) - Already Worked - ") + call;
}
