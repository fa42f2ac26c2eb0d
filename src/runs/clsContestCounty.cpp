// SPDX-License-Identifier: GPL-3.0-or-later
#include "runs/clsContestCounty.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "qso/QsoListLoader.h"
#include "qso/QsoLookups.h"
#include "qso/clsQSO.h"
#include "qso/colQSO.h"
#include "runs/clsLogGrid.h"
#include "runs/colContestCounties.h"

#include <QHash>
#include <algorithm>
#include <optional>

// The state lists and the counties counted so far. The counted set is kept apart from the worked
// marks: the team mate's contacts mark counties on the list but do not score for the user.
struct clsContestCounty::Contest
{
    QHash<QString, colContestCounties> states; // upper-case State ID
    QSet<qint64> counted;
    // Every county of the county list, of any state, as the QSO lists read it.
    QHash<qint64, ListedCounty> listed;
};

clsContestCounty::clsContestCounty() = default;
clsContestCounty::~clsContestCounty() = default;

clsContestCounty::clsContestCounty(const clsContestCounty& other)
{
    *this = other;
}

clsContestCounty::clsContestCounty(clsContestCounty&& other) noexcept = default;
clsContestCounty& clsContestCounty::operator=(clsContestCounty&& other) noexcept = default;

clsContestCounty& clsContestCounty::operator=(const clsContestCounty& other)
{
    if (this == &other)
        return *this;
    m_worked = other.m_worked;
    m_countyId = other.m_countyId;
    m_county = other.m_county;
    m_county3 = other.m_county3;
    m_county4 = other.m_county4;
    m_county5 = other.m_county5;
    m_stateId = other.m_stateId;
    m_logGrid = other.m_logGrid;
    m_counties = other.m_counties;
    m_contacts = other.m_contacts;
    m_contest = other.m_contest ? std::make_unique<Contest>(*other.m_contest) : nullptr;
    return *this;
}

const QStringList& clsContestCounty::ContestStates()
{
    static const QStringList states = {
        QStringLiteral("AK"), QStringLiteral("AL"), QStringLiteral("AR"), QStringLiteral("AZ"), QStringLiteral("CA"),
        QStringLiteral("CO"), QStringLiteral("CT"), QStringLiteral("DE"), QStringLiteral("FL"), QStringLiteral("GA"),
        QStringLiteral("HI"), QStringLiteral("IA"), QStringLiteral("ID"), QStringLiteral("IL"), QStringLiteral("IN"),
        QStringLiteral("KS"), QStringLiteral("KY"), QStringLiteral("LA"), QStringLiteral("MA"), QStringLiteral("MD"),
        QStringLiteral("ME"), QStringLiteral("MI"), QStringLiteral("MN"), QStringLiteral("MO"), QStringLiteral("MS"),
        QStringLiteral("MT"), QStringLiteral("NC"), QStringLiteral("ND"), QStringLiteral("NE"), QStringLiteral("NH"),
        QStringLiteral("NJ"), QStringLiteral("NM"), QStringLiteral("NV"), QStringLiteral("NY"), QStringLiteral("OH"),
        QStringLiteral("OK"), QStringLiteral("OR"), QStringLiteral("PA"), QStringLiteral("RI"), QStringLiteral("SC"),
        QStringLiteral("SD"), QStringLiteral("TN"), QStringLiteral("TX"), QStringLiteral("UT"), QStringLiteral("VA"),
        QStringLiteral("VT"), QStringLiteral("WA"), QStringLiteral("WI"), QStringLiteral("WV"), QStringLiteral("WY"),
    };
    return states;
}

bool clsContestCounty::IsContestState(const QString& stateId)
{
    return ContestStates().contains(stateId.trimmed(), Qt::CaseInsensitive);
}

void clsContestCounty::setCounties(qint64 v)
{
    m_counties = v;
    // Counting starts again from nothing.
    if (v == 0 && m_contest)
        m_contest->counted.clear();
}

colContestCounties* clsContestCounty::stateList(const QString& stateId) const
{
    if (!m_contest)
        return nullptr;
    const QString trimmed = stateId.trimmed();
    const auto it = m_contest->states.find(trimmed.toUpper());
    if (it == m_contest->states.end())
        return nullptr;
    // The lists are filed under the 50 states' IDs: an ASCII ID found there is one of them; any
    // other is compared as IsContestState compares it.
    const bool ascii = std::all_of(trimmed.begin(), trimmed.end(), [](QChar c) { return c.unicode() < 0x80; });
    return ascii || IsContestState(trimmed) ? &*it : nullptr;
}

const colContestCounties* clsContestCounty::StateCounties(const QString& stateId) const
{
    return stateList(stateId);
}

void clsContestCounty::LoadCounties(Session& session)
{
    m_contest = std::make_unique<Contest>();
    for (const QString& state : ContestStates())
        m_contest->states.insert(state, colContestCounties());
    // One read of the county list in its stored order: each state's counties keep the order a
    // query of that state alone returns.
    SqliteStatement s = session.logDb().prepare(
        QStringLiteral("SELECT [State ID], [County], [Abbreviation - 3 Character], [Abbreviation - 4 Character], "
                       "[Abbreviation - 5 Character], [County ID] FROM [List Of Counties] WHERE [County ID] IS NOT NULL"));
    // A state's counties come together: a run of rows with one stored State ID finds its state's
    // list once.
    std::optional<QString> runState;
    QString state;
    colContestCounties* list = nullptr;
    while (s.step()) {
        const ListedCounty* county = AddListedCounty(m_contest->listed, s, 5, 0, 1);
        if (!county)
            continue;
        if (!runState || *runState != county->state) {
            runState = county->state;
            state = county->state.trimmed().toUpper();
            const auto found = m_contest->states.find(state);
            list = found == m_contest->states.end() ? nullptr : &*found;
        }
        if (!list)
            continue;
        const qint64 id = county->id;
        const QString key = QString::number(id);
        if (list->find(key))
            continue;
        list->Add(state, county->name, s.value(2).toString(), s.value(3).toString(), s.value(4).toString(), id, false, key);
    }
}

void clsContestCounty::LoadContacts(Session& session, int contestYear)
{
    m_contacts = 0;
    setCounties(0);
    QsoListLoader::Selection selection;
    selection.where = QStringLiteral("q.[QSO ID] IN (SELECT [QSO ID] FROM [QSO - Contest]) AND substr(") + clsQSO::DaySql() + QStringLiteral(", 1, 4) = ?");
    selection.params = {QStringLiteral("%1").arg(contestYear, 4, 10, QLatin1Char('0'))};
    // A year's contest QSOs are a small part of a log.
    selection.fewRows = true;
    // The grid shows the big-rig marks alone.
    selection.namesAndMarks = false;
    // The county list was read with the state lists.
    if (m_contest)
        selection.counties = &m_contest->listed;
    colQSO contacts;
    QsoListLoader(session).load(selection, contacts);
    if (m_logGrid)
        m_logGrid->AddLoadedRows(contacts);
    // A loaded row's state is its county's: each county of the year's rows is looked up in the
    // lists once.
    QHash<qint64, clsContestCounty*> counties;
    for (int i = 0; i < contacts.Count(); ++i) {
        const colQSO::Row& row = contacts.row(i);
        auto county = counties.constFind(row.countyIdHis);
        if (county == counties.constEnd())
            county = counties.insert(row.countyIdHis, listedCounty(contacts.text(row, colQSO::State), row.countyIdHis));
        count(*county, row.countyIdHis);
    }
}

clsContestCounty* clsContestCounty::listedCounty(const QString& stateId, qint64 countyId) const
{
    colContestCounties* list = stateList(stateId);
    return list ? list->find(QString::number(countyId)) : nullptr;
}

bool clsContestCounty::count(clsContestCounty* county, qint64 countyId)
{
    if (!county)
        return false;
    county->setWorked(true);
    if (!m_contest->counted.contains(countyId)) {
        m_contest->counted.insert(countyId);
        ++m_counties;
    }
    ++m_contacts;
    return true;
}

bool clsContestCounty::CountContestContact(const QString& stateId, qint64 countyId)
{
    return count(listedCounty(stateId, countyId), countyId);
}

bool clsContestCounty::SetClearWorkedCounty(const QString& stateId, qint64 countyId, bool setOrClear)
{
    clsContestCounty* county = listedCounty(stateId, countyId);
    if (!county)
        return false;
    county->setWorked(setOrClear);
    return true;
}

std::optional<QList<clsContestCounty::ListItem>> clsContestCounty::PopulateListBox(const QString& stateId, int countyNameLength) const
{
    const colContestCounties* list = stateList(stateId);
    if (!list)
        return std::nullopt;
    QList<ListItem> items;
    items.reserve(list->Count());
    for (const clsContestCounty& county : *list) {
        QString name;
        switch (countyNameLength) {
        case 3: name = county.County3Character(); break;
        case 4: name = county.County4Character(); break;
        case 5: name = county.County5Character(); break;
        default: name = county.County(); break;
        }
        items << ListItem{name.trimmed().left(ListNameLength), county.CountyID(), county.Worked()};
    }
    return items;
}

int clsContestCounty::ListRows(int count)
{
    return count / ListColumns + (count % ListColumns ? 1 : 0);
}

int clsContestCounty::ListHeightTwips(int count)
{
    return 210 * ListRows(count) + 30;
}
