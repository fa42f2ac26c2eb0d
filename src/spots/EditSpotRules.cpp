// SPDX-License-Identifier: GPL-3.0-or-later
#include "spots/EditSpotRules.h"

#include "spots/clsSpot.h"

// Turns the texts and choices of a spot form, or a row of cells, into a filled clsSpot record and
// passes that on as a SpotHandOver::Spot. FillCopySpot() fills the record from the form,
// TakeRemoteSpotRow() from a row whose county text SplitRemoteCountyState() takes apart.
// ForEntryScreen() then copies the record's fields, so it has to run after the filling. The
// remaining functions normalise a text, look for empty fields or word a note. Nothing is kept
// between calls; the caller owns the record.
QString EditSpotRules::NormaliseCalls(const QString& typed)
{
    QString out = typed.toUpper();
    for (QChar& c : out) {
        if (c == QLatin1Char(',') || c == QLatin1Char(' '))
            c = QLatin1Char('/');
    }
    return out;
}

bool EditSpotRules::RequiredFieldsFilled(const FieldTexts& f)
{
    // The county line is not among these, so an empty one does not count as missing even while it
    // is shown. A text of blanks counts as filled.
    for (const QString* text : {&f.calls, &f.state, &f.county, &f.band, &f.mode, &f.frequency, &f.operationHis}) {
        if (text->isEmpty())
            return false;
    }
    return true;
}

EditSpotRules::Field EditSpotRules::FirstEmptyField(const FieldTexts& f)
{
    if (f.calls.isEmpty())
        return Field::Calls;
    if (f.state.isEmpty())
        return Field::State;
    if (f.county.isEmpty())
        return Field::County;
    // While hidden, an empty county line is passed over, so the focus never goes to a field the
    // user cannot see.
    if (f.countyLineShown && f.countyLine.isEmpty())
        return Field::CountyLine;
    if (f.band.isEmpty())
        return Field::Band;
    if (f.frequency.isEmpty())
        return Field::Frequency;
    if (f.mode.isEmpty())
        return Field::Mode;
    if (f.operationHis.isEmpty())
        return Field::OperationHis;
    return Field::None;
}

void EditSpotRules::FillCopySpot(clsSpot& copy, const PanelValues& v)
{
    bool isNumber = false;
    const qint32 spotId = v.spotId.trimmed().toInt(&isNumber);
    copy.setSpotNumber(isNumber ? spotId : 0);
    copy.setCalls(v.calls);
    // The length test guards the cuts below: "Fairfax VA" gives the state "VA" and the county
    // "Fairfax". A shorter text goes the ordinary way, with the state taken from its own field.
    if (v.independentCity && v.countyItem.size() >= 3) {
        // The list names each county around the city with its state: "Fairfax VA".
        copy.setState(v.countyItem.right(2));
        copy.setCounty(v.countyItem.left(v.countyItem.size() - 3));
    } else {
        copy.setState(v.state);
        copy.setCounty(v.countyItem);
    }
    // A county typed rather than chosen has no ID; the entry screen then finds it by name.
    copy.setCountyID(v.countyChosen ? int(v.countyId) : 0);
    copy.setCountyLine(v.countyLine);
    copy.setBand(v.band);
    copy.setMode(v.mode);
    copy.setSubMode(v.subModeShown ? v.subMode : QString());
    copy.setFrequency(v.frequency);
    copy.setOperationHis(v.operationHis);
    copy.setSpotPosted(false);
    copy.setCopySpots(true);
}

EditSpotRules::CountyState EditSpotRules::SplitRemoteCountyState(const QString& countyState)
{
    CountyState out;
    const qsizetype slash = countyState.indexOf(QLatin1Char('/'));
    // Too short to hold " XX" before the "/" (or at all): nothing to split.
    if (slash >= 0) {
        if (slash < 3)
            return out;
        // In "Adams CO/Weld CO" the slash is at 8: the first 5 characters are "Adams", the two
        // from 6 on are "CO", and the county line "Weld CO" keeps its state.
        out.county = countyState.left(slash - 3);
        out.state = countyState.mid(slash - 2, 2);
        out.countyLine = countyState.mid(slash + 1);
    } else {
        if (countyState.size() < 3)
            return out;
        out.county = countyState.left(countyState.size() - 3);
        out.state = countyState.right(2);
    }
    return out;
}

void EditSpotRules::TakeRemoteSpotRow(clsSpot& copy, const QStringList& row)
{
    // A row with too few columns gives empty texts for the missing cells instead of an access past
    // its end.
    const auto cell = [&row](int i) { return i < row.size() ? row.at(i) : QString(); };
    copy.setSpotDate(cell(0));
    copy.setSpotTime(cell(1));
    copy.setCalls(cell(2));
    copy.setCountyState(cell(3));
    // The split reads the county text back from the record, so setCountyState() has to come first.
    const CountyState split = SplitRemoteCountyState(copy.CountyState());
    copy.setCounty(split.county);
    copy.setState(split.state);
    copy.setCountyLine(split.countyLine);
    copy.setFrequency(cell(6));
    copy.setMode(cell(7));
    copy.setSubMode(cell(8));
    copy.setSpotter(cell(9));
    bool isNumber = false;
    const qint32 spotId = cell(10).trimmed().toInt(&isNumber);
    copy.setSpotNumber(isNumber ? spotId : 0);
    copy.setOperationHis(QStringLiteral("M"));
}

SpotHandOver::Spot EditSpotRules::ForEntryScreen(const clsSpot& copy)
{
    // Band, spotter, date and time are not handed over; a field added to the record reaches the
    // entry screen only if it is copied here too.
    SpotHandOver::Spot spot;
    spot.CopySpots = copy.CopySpots();
    spot.Calls = copy.Calls();
    spot.State = copy.State();
    spot.County = copy.County();
    spot.CountyLine = copy.CountyLine();
    spot.Frequency = copy.Frequency();
    spot.Mode = copy.Mode();
    spot.SubMode = copy.SubMode();
    spot.OperationHis = copy.OperationHis();
    spot.SpotID = copy.SpotNumber();
    spot.CountyID = copy.CountyID();
    spot.SpotPosted = copy.SpotPosted();
    return spot;
}

QString EditSpotRules::NoNeedsNote(const QString& county, const QString& state)
{
    return QStringLiteral("No Tracked Needs for: \n") + county + QLatin1Char(' ') + state;
}
