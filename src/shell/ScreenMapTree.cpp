// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/ScreenMapTree.h"

#include <QStringList>

namespace ScreenMapTree {

namespace {

// One screen or state below a group, given as two literals. The literals live as long as the
// program, so holding bare pointers is enough while addGroup copies them into QStrings.
struct Entry
{
    const char* key;
    const char* text;
};

// Appends the group itself under the main menu and then its children in the order given, so a
// parent is in the list before any node that names it. The children take over the group's image
// and are not expanded, whatever the group's own flag says.
void addGroup(QList<Node>& nodes, const QString& key, const QString& text, Image image, bool expanded,
              std::initializer_list<Entry> children)
{
    nodes.append(Node{QStringLiteral("frmMainMenu"), key, text, image, expanded});
    for (const Entry& child : children)
        nodes.append(Node{key, QLatin1String(child.key), QLatin1String(child.text), image, false});
}

} // namespace

QList<Node> Nodes()
{
    QList<Node> nodes;
    // The root goes in first with an empty parent key, because addGroup names "frmMainMenu" as the
    // parent of each group.
    nodes.append(Node{{}, QStringLiteral("frmMainMenu"), QStringLiteral("Main Menu"), Image::None, true});
    // The keys given here are what ClickOn gets back. A child without a row in its targets table,
    // such as "frmLogNetControl", still shows in the tree but answers with the not-available
    // notice.
    addGroup(nodes, QStringLiteral("frmLogMenu"), QStringLiteral("Log Entry Menu"), Image::Log, true,
             {{"frmLogFixed", "Fixed"}, {"frmLogMobileRun", "Mobile Run"}, {"frmLogNetControl", "Net Control"},
              {"frmLogZelorContest", "ZELOR Contest"}});
    addGroup(nodes, QStringLiteral("frmPrintMenu"), QStringLiteral("Print Menu"), Image::Print, true,
             {{"frmPrintBook", "Book"}, {"frmPrintContest", "Contest"}, {"frmPrintEnvelope", "Envelope"}, {"frmPrintLog", "Log"},
              {"frmPrintMrc", "MRC"}, {"frmPrintNeeds", "Needs"}});
    addGroup(nodes, QStringLiteral("frmViewEditMenu"), QStringLiteral("View/Edit Menu"), Image::ViewEdit, true,
             {{"frmViewEditBook", "Book"},
              {"frmViewEditBookSummary", "Book Summary"},
              {"frmViewEditCountyHunters", "County Hunters"},
              {"frmViewEditCountyHuntersMisc", "County Hunters: Misc"},
              {"frmViewEditImportProblems", "Import Problems"},
              {"frmViewEditLatestNumbers", "Latest Numbers"},
              {"frmViewEditPrintLog", "Log"},
              {"frmViewEditZELOR", "ZELOR"},
              {"frmViewEditMRCs", "MRCs"},
              {"frmViewEditSettings", "Settings"},
              {"frmViewEditSpots", "Spots"}});
    // The states in the order of their names, which is not that of their codes (AK after AL).
    addGroup(nodes, QStringLiteral("frmMapMenu"), QStringLiteral("USA Map"), Image::Map, false,
             {{"AL", "Alabama"},        {"AK", "Alaska"},         {"AZ", "Arizona"},       {"AR", "Arkansas"},
              {"CA", "California"},     {"CO", "Colorado"},       {"CT", "Connecticut"},   {"DE", "Deleware"},
              {"FL", "Florida"},        {"GA", "Georgia"},        {"HI", "Hawaii"},        {"ID", "Idaho"},
              {"IL", "Illinois"},       {"IN", "Indiana"},        {"IA", "Iowa"},          {"KS", "Kansas"},
              {"KY", "Kentucky"},       {"LA", "Louisiana"},      {"ME", "Maine"},         {"MD", "Maryland"},
              {"MA", "Massachusetts"},  {"MI", "Michigan"},       {"MN", "Minnesota"},     {"MS", "Mississippi"},
              {"MO", "Missouri"},       {"MT", "Montana"},        {"NE", "Nebraska"},      {"NV", "Nevada"},
              {"NH", "New Hampshire"},  {"NJ", "New Jersey"},     {"NM", "New Mexico"},    {"NY", "New York"},
              {"NC", "North Carolina"}, {"ND", "North Dakota"},   {"OH", "Ohio"},          {"OK", "Oklahoma"},
              {"OR", "Oregon"},         {"PA", "Pennsylvania"},   {"RI", "Rhode Island"},  {"SC", "South Carolina"},
              {"SD", "South Dakota"},   {"TN", "Tennessee"},      {"TX", "Texas"},         {"UT", "Utah"},
              {"VT", "Vermont"},        {"VA", "Virginia"},       {"WA", "Washington"},    {"WV", "West Virginia"},
              {"WI", "Wisconsin"},      {"WY", "Wyoming"}});
    return nodes;
}

// Looks for the key among the groups first, then in the table of screens; what neither holds falls
// through to the last line. The state "MA" takes that way, as it is a node of the tree but has no
// target.
Click ClickOn(const QString& key)
{
    // Links a node's key to the form it opens. The two often differ ("frmLogFixed" opens
    // "frmLogEntryFixed"), so a new screen needs both names here.
    struct Target
    {
        const char* key;
        const char* formName;
        bool closesMap;
    };
    // A group opens nothing; the main menu is a screen of its own.
    static const char* const groups[] = {"frmLogMenu", "frmPrintMenu", "frmViewEditMenu", "frmMapMenu"};
    // Two nodes may lead to one form: "frmPrintLog" and "frmViewEditPrintLog" both open
    // "frmViewEditPrintLog", but only the second closes the map. The tree's "frmPrintMrc" finds
    // the row "frmPrintMRC" only because the comparison ignores case.
    static const Target targets[] = {
        {"frmMainMenu", "frmMainMenu", false},
        {"frmLogFixed", "frmLogEntryFixed", false},
        {"frmLogMobileRun", "frmLogEntryMobile", false},
        {"frmPrintBook", "frmPrintBook", false},
        {"frmPrintLog", "frmViewEditPrintLog", false},
        {"frmPrintMRC", "frmViewEditPrintMRCs", false},
        {"frmPrintNeeds", "frmPrintNeeds", false},
        {"frmViewEditBook", "frmViewEditBook", false},
        {"frmViewEditBookSummary", "frmViewEditBookSummary", false},
        {"frmViewEditCountyHunters", "frmViewEditCountyHunters", false},
        {"frmViewEditCountyHuntersMisc", "frmViewEditCountyHunterMisc", false},
        {"frmViewEditImportProblems", "frmViewEditImportProblems", false},
        {"frmViewEditLatestNumbers", "frmViewLastNumbers", false},
        {"frmViewEditPrintLog", "frmViewEditPrintLog", true},
        {"frmViewEditZELOR", "frmViewEditZelor", false},
        {"frmViewEditMRCs", "frmViewEditPrintMRCs", false},
        {"frmViewEditSettings", "frmViewEditSettings", false},
        {"frmViewEditSpots", "frmViewEditSpots", false},
    };
    // A default Click has the kind Nothing, so a click on a group gives neither a screen nor a
    // notice.
    for (const char* group : groups)
        if (key.compare(QLatin1String(group), Qt::CaseInsensitive) == 0)
            return {};
    for (const Target& target : targets)
        if (key.compare(QLatin1String(target.key), Qt::CaseInsensitive) == 0)
            return Click{Click::Kind::Open, QLatin1String(target.formName), target.closesMap};
    // Reached by keys that are neither a group nor in the table; the form name stays empty, so the
    // caller must look at the kind first.
    return Click{Click::Kind::NotAvailable, {}, false};
}

} // namespace ScreenMapTree
