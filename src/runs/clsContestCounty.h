// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class Session;
class clsLogGrid;
class colContestCounties;

// The club county contest's standing for the contest screen: the counties of each of the 50
// states with a worked mark, the contest contacts of the contest year (Contacts), the distinct
// counties among them (Counties) and the score Points = Contacts x Counties. The same class is
// the county item of a state's list (colContestCounties), of which only the item fields count.
class clsContestCounty
{
public:
    // One entry of the screen's county list: the name as the county-name option spells it (16
    // letters at most), its County ID and whether it shows selected (worked).
    struct ListItem
    {
        QString text;
        qint64 countyId = 0;
        bool selected = false;
        bool operator==(const ListItem&) const = default;
    };

    static constexpr int ListColumns = 10;
    static constexpr int ListNameLength = 16;

    clsContestCounty();
    ~clsContestCounty();
    clsContestCounty(const clsContestCounty& other);
    clsContestCounty& operator=(const clsContestCounty& other);
    // Moved as the lists grow, without copying the texts.
    clsContestCounty(clsContestCounty&& other) noexcept;
    clsContestCounty& operator=(clsContestCounty&& other) noexcept;

    // The 50 states that have a list; any other State ID (DC, DX, XX, ...) is passed over.
    static const QStringList& ContestStates();
    static bool IsContestState(const QString& stateId);

    // Item fields.
    bool Worked() const { return m_worked; }
    void setWorked(bool v) { m_worked = v; }
    qint64 CountyID() const { return m_countyId; }
    void setCountyID(qint64 v) { m_countyId = v; }
    QString County() const { return m_county; }
    void setCounty(const QString& v) { m_county = v; }
    QString County3Character() const { return m_county3; }
    void setCounty3Character(const QString& v) { m_county3 = v; }
    QString County4Character() const { return m_county4; }
    void setCounty4Character(const QString& v) { m_county4 = v; }
    QString County5Character() const { return m_county5; }
    void setCounty5Character(const QString& v) { m_county5 = v; }
    QString StateID() const { return m_stateId; }
    void setStateID(const QString& v) { m_stateId = v; }

    // The contest.
    clsLogGrid* LogGrid() const { return m_logGrid; }
    void setLogGrid(clsLogGrid* grid) { m_logGrid = grid; }
    qint64 Counties() const { return m_counties; }
    void setCounties(qint64 v);
    qint64 Contacts() const { return m_contacts; }
    void setContacts(qint64 v) { m_contacts = v; }
    qint64 Points() const { return m_contacts * m_counties; }

    // Builds the 50 state lists from the counties of the shared database, every county not worked.
    void LoadCounties(Session& session);
    // Counts the year's contest contacts of the current log again, newest first, each also added
    // at the end of LogGrid when one is set. A contact outside the 50 states, or in a county its
    // state's list lacks, is shown and not counted.
    void LoadContacts(Session& session, int contestYear);
    // One more contest contact: its county is marked worked, Contacts grows by one and Counties
    // when the county was not counted before. False, and nothing counted, for a contact outside
    // the 50 states or in a county its state's list lacks.
    bool CountContestContact(const QString& stateId, qint64 countyId);
    // Sets or clears the worked mark of one county; false when the state or the county has no list
    // entry (then nothing changes).
    bool SetClearWorkedCounty(const QString& stateId, qint64 countyId, bool setOrClear);

    // The state's counties for the county list, or none for a state outside the 50 (the list is
    // then left as it is). countyNameLength: 3, 4 or 5 for the abbreviations, 0 for the full name.
    std::optional<QList<ListItem>> PopulateListBox(const QString& stateId, int countyNameLength) const;
    // The list's rows of ten for a state of count counties, and its height in twips (210 a row
    // and 30 more).
    static int ListRows(int count);
    static int ListHeightTwips(int count);

    // The list of a state; null outside the 50 or before LoadCounties.
    const colContestCounties* StateCounties(const QString& stateId) const;

private:
    struct Contest;
    colContestCounties* stateList(const QString& stateId) const;
    // The list's county of that state and County ID, or null.
    clsContestCounty* listedCounty(const QString& stateId, qint64 countyId) const;
    // Counts one contact in the county (none: nothing counted, false).
    bool count(clsContestCounty* county, qint64 countyId);

    bool m_worked = false;
    qint64 m_countyId = 0;
    QString m_county;
    QString m_county3;
    QString m_county4;
    QString m_county5;
    QString m_stateId;

    clsLogGrid* m_logGrid = nullptr;
    qint64 m_counties = 0;
    qint64 m_contacts = 0;
    std::unique_ptr<Contest> m_contest;
};
