// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ToolTipTexts.h"

#include <QHash>

namespace ToolTipTexts {

namespace {

// Finds the hint for a control by its object name. ForControl strips an array suffix with
// ArrayName and lowercases the rest, settles the button array first, then looks in the text-box
// table if the control is a text box, and last in this general table. A tip found in either table
// passes through withDateFormat on its way out. Both tables are built on first use and do not
// change afterwards, so the references they hand out stay good for the rest of the run.
const QHash<QString, QString>& textsByName()
{
    static const QHash<QString, QString> texts = [] {
        const QString operation = QStringLiteral("F = Fixed, ") + QStringLiteral("M = Mobile, ") + QStringLiteral("P = Portable");
        QHash<QString, QString> t;
        // Keys go in lowercased because ForControl looks them up that way; a key kept in mixed
        // case would never be found. Insert replaces, so adding a name twice, even in different
        // case, leaves just the later text.
        const auto add = [&t](const char* name, const QString& text) { t.insert(QString::fromLatin1(name).toLower(), text); };
        add("mvMonthView", QStringLiteral("Click on the Date to Select the Date of the Month, ")
                               + QStringLiteral("Click on the '<' or the '>' to Select the 'Previous' or Next Month, ")
                               + QStringLiteral("Click on the Month to Select Another Month, ")
                               + QStringLiteral("Click on 'Yesr; and then the 'Up' or 'Down' Arrow for the 'Previous' or 'Next' Year "));
        add("ckbTeamMateSpot", QStringLiteral("Check if you want to include your teamamte for this spot"));
        add("cmbStateSQL", QStringLiteral("Type or Select a State"));
        add("cmbMyState", QStringLiteral("Type or Select Your State Name "));
        add("cmbHisState", QStringLiteral("Type or Select His State Name - ") + QStringLiteral("If unknown, select 'XX'"));
        add("cmbCountySQL", QStringLiteral("Type or Select a County Name"));
        add("cmbMyCounty", QStringLiteral("Type or Select Your County Name"));
        add("cmbMyCountyLine", QStringLiteral("Type or Select Your County Line Name"));
        add("cmbHisCounty", QStringLiteral("Type or Select His County Name"));
        add("cmbHisCountyLine", QStringLiteral("Type or Select His County Line Name"));
        add("cmbStateView", QStringLiteral("Type or Select 'State' of Desired Lookup"));
        add("cmbCountyView", QStringLiteral("Type or Select 'County' of Desired Lookup"));
        add("cmbMyOperation", QStringLiteral("Type or Select Your Operation: ") + operation);
        add("cmbOperationMine", QStringLiteral("Type or Select Your Operation: ") + operation);
        add("cmbHisOperation", QStringLiteral("Type or Select His Operation: ") + operation);
        add("cmbOperationHis", QStringLiteral("Type or Select His Operation: ") + operation);
        // The quoted 'mm/dd/yy' is also a placeholder: withDateFormat searches for exactly this
        // text, quotes and lower case included, so a date tip spelled otherwise would not follow
        // the format in use.
        add("txtFromDateView", QStringLiteral("Type 'From' Date of Desired Lookup - 'mm/dd/yy'"));
        add("txtToDateView", QStringLiteral("Type 'To' Date of Desired Lookup - 'mm/dd/yy'"));
        add("txtDateView", QStringLiteral("Type 'Date' of Desired Lookup - 'mm/dd/yy'"));
        add("txtStopDate", QStringLiteral("Type Stop Date of Mobile Run - 'mm/dd/yy'"));
        add("txtTime", QStringLiteral("Type Time of Contact - 'hh:mm'"));
        add("txtStartTime", QStringLiteral("Type Start Time of Mobile Run - 'hh:mm'"));
        add("txtStopTime", QStringLiteral("Type Stop Time of Mobile Run or Use Default of 10 Minutes - 'hh:mm'"));
        add("txtFrequency", QStringLiteral("Type Frequency"));
        add("cmbMode", QStringLiteral("Type or Select Mode"));
        add("cmbBand", QStringLiteral("Type or Select Band"));
        add("txtMyRST", QStringLiteral("Type RST You Received"));
        add("txtHisRST", QStringLiteral("Type RST You Gave"));
        add("txtFirstName", QStringLiteral("Type or Parse First Name"));
        add("txtMiddleInitial", QStringLiteral("Type or Parse Middle Initial"));
        add("txtLastName", QStringLiteral("Type or Parse Last Name"));
        add("txtAddress", QStringLiteral("Type or Parse Address'"));
        add("txtCity", QStringLiteral("Type or Parse City"));
        add("cmbState", QStringLiteral("Select or Parse State"));
        add("txtZipCode", QStringLiteral("Type or Parse Zip Code"));
        add("cmbHomeCounty", QStringLiteral("Type or Parse Home County"));
        add("txtCountry", QStringLiteral("Type or Parse Country"));
        add("txtEmailAddress", QStringLiteral("Email Address"));
        add("txtPhoneNumber", QStringLiteral("Phone Number"));
        add("txtZELORNumber", QStringLiteral("ZELOR Number"));
        add("txtStars", QStringLiteral("Stars"));
        add("txtCall", QStringLiteral("Type Call of Contact - 'AMBREVO'"));
        add("txtCalls", QStringLiteral("Type Call(s) of Contact - 'AMBREVO or AMBREVO/DELVORAN'"));
        add("txtQRZ", QStringLiteral("Info from Web Site"));
        add("ckbRunningClock", QStringLiteral("Check for Real Time QSO"));
        add("ckbBigRig", QStringLiteral("Check if Contact is Operating as a 'Big Rig'"));
        add("ckbYL", QStringLiteral("Check if Call is a 'YL'"));
        add("ckbTeamMate", QStringLiteral("Check to Post to Your Teammate's Log"));
        add("msgSpotGrid", QStringLiteral("Click on a Row to Parse and display QSO and county and/or County Line Needs"));
        return t;
    }();
    return texts;
}

// Tips that only text boxes of that name take.
const QHash<QString, QString>& textBoxTexts()
{
    // These keys must be typed in lower case by hand, since nothing here lowercases them as add
    // does for the general table.
    static const QHash<QString, QString> texts = {
        {QStringLiteral("txtdate"), QStringLiteral("Type Date of Contact - 'mm/dd/yy'")},
        {QStringLiteral("txtstartdate"), QStringLiteral("Type Start Date of Mobile Run - 'mm/dd/yy'")},
    };
    return texts;
}

} // namespace

// Splits at the last underscore, so 'a_b_2' gives 'a_b' and 2. The whole name comes back with
// index -1 when the tail is not a non-negative int ('cmb_x', 'cmb_'), or when the underscore comes
// first ('_5'), which would leave an empty array name. index may be null when the caller wants
// only the name.
QString ArrayName(const QString& objectName, int* index)
{
    const qsizetype underscore = objectName.lastIndexOf(QLatin1Char('_'));
    bool isNumber = false;
    const int number = underscore > 0 ? objectName.mid(underscore + 1).toInt(&isNumber) : -1;
    if (underscore > 0 && isNumber && number >= 0) {
        if (index)
            *index = number;
        return objectName.left(underscore);
    }
    if (index)
        *index = -1;
    return objectName;
}

namespace {

// The date tips are written for the month-first format; they name the format in use.
QString withDateFormat(QString tip, const QString& shortDateFormat)
{
    // With 'DD/MM/YY' the tip shows 'dd/mm/yy'. An empty format leaves the month-first wording,
    // and tips without the placeholder pass through unchanged.
    if (!shortDateFormat.isEmpty())
        tip.replace(QStringLiteral("'mm/dd/yy'"), QLatin1Char('\'') + shortDateFormat.toLower() + QLatin1Char('\''));
    return tip;
}

} // namespace

std::optional<QString> ForControl(const QString& objectName, bool isTextBox, const QString& caption, const QString& shortDateFormat)
{
    int index = -1;
    // The elements of an array share one tip: 'cmbState_2' is looked up as 'cmbstate'.
    const QString name = ArrayName(objectName, &index).toLower();

    // The button array is settled here and never reaches the tables: 'cmdButtons_1' with the
    // caption 'Main' gives "Press to return to the 'Main' screen", while index 3 and up, or a
    // plain 'cmdButtons' with index -1, gets nothing.
    if (name == QLatin1String("cmdbuttons")) {
        if (index >= 0 && index <= 2)
            return QStringLiteral("Press to return to the '") + caption + QStringLiteral("' screen");
        return std::nullopt;
    }
    // A control named txtDate that is not a text box falls through to the general table, which has
    // no such key, and so gets no tip.
    if (isTextBox) {
        const auto boxIt = textBoxTexts().constFind(name);
        if (boxIt != textBoxTexts().constEnd())
            return withDateFormat(*boxIt, shortDateFormat);
    }
    const auto it = textsByName().constFind(name);
    if (it != textsByName().constEnd())
        return withDateFormat(*it, shortDateFormat);
    return std::nullopt;
}

} // namespace ToolTipTexts
