// SPDX-License-Identifier: GPL-3.0-or-later
#include "needs/NeedRules.h"
#include "books/BookCatalogue.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/colCountyHunters.h"

#include <QStringList>

namespace NeedRules {

QString bookNameOf(const QString& bookText)
{
    const int bracket = int(bookText.indexOf(QLatin1Char('(')));
    return (bracket < 0 ? bookText : bookText.left(bracket)).trimmed();
}

QString bandKey(QString band)
{
    // The unit goes before the blanks and the case, so "20 Meters" and "20" both become "20", and
    // "70 cm" becomes "70CM".
    band.remove(QStringLiteral("Meters"), Qt::CaseInsensitive);
    band.remove(QLatin1Char(' '));
    return band.toUpper();
}

bool bandFits(const QString& bookText, const QString& band)
{
    const BookCatalogue::Book* book = BookCatalogue::find(bookNameOf(bookText));
    // A name the catalogue does not hold, or a blank band, fits nothing.
    if (!book || band.trimmed().isEmpty())
        return false;
    // A book with a band of its own is decided here alone; brackets in its text are not looked at.
    if (!book->band.isEmpty())
        return bandKey(book->band) == bandKey(band);
    if (!book->traits().preferenceBandSlots)
        return false;
    const int open = int(bookText.indexOf(QLatin1Char('(')));
    if (open < 0)
        return false;
    const int close = int(bookText.indexOf(QLatin1Char(')'), open + 1));
    // Without a closing bracket the rest of the text counts as inside. "(40 15)" gives "40 15",
    // split below into whole bands, so "4" matches neither; an empty "()" gives no entries and so
    // no fit.
    const QString inside = bookText.mid(open + 1, (close < 0 ? bookText.size() : close) - open - 1);
    for (const QString& missing : inside.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (bandKey(missing) == bandKey(band))
            return true;
    }
    return false;
}

bool listHolds(const QString& list, const QString& item)
{
    for (const QString& entry : list.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        // Both sides are trimmed, so the blank after each comma does not matter.
        if (entry.trimmed().compare(item.trimmed(), Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

Station stationOf(Session& session, const QString& key)
{
    Station station;
    const colCountyHunters& directory = CountyHunterDirectory::of(session).directory();
    // A blank key is never looked up; like an unknown one it falls through to the placeholder's
    // record.
    colCountyHunters::Record record = key.trimmed().isEmpty() ? nullptr : directory.find(key.trimmed());
    if (!record)
        record = directory.find(QLatin1String(colCountyHunters::PlaceholderKey));
    // Without even a placeholder record the caller gets the struct's defaults, Call ID -1 among
    // them.
    if (!record)
        return station;
    station.callId = record->CallID();
    station.currentCall = record->CurrentCall();
    station.isYl = record->IsYl();
    station.isBigRig = record->IsBigRig();
    station.bigRigActive = record->BigRigActive();
    station.comboType = record->ComboType();
    return station;
}

} // namespace NeedRules
