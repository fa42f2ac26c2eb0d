// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <optional>

class Session;

// What the club screen asks of the directory, apart from its window: who holds an office, who
// directs the user's district, whether the user directs one, and the text of the Last County
// award application. Every value is bound.
namespace ClubScreenRules {

// The club's offices of the View frame, by button index: the position as [ZELOR Officers] names
// it and the caption of the call information frame.
struct Office
{
    int index = 0;
    QString position;
    QString caption;
};
const QList<Office>& Offices();
const Office* OfficeOf(int index);

// The calls that see "Pathlark Editor" and "ZELOR Vurida Users" (without regard to case).
bool ShowsEveryViewButton(const QString& call);

// The current call of the holder of a position; nothing when no row names one.
std::optional<QString> OfficeHolderCall(Session& session, const QString& position);
// The current call of the director of the district of the current call's state; nothing when
// the state has none.
std::optional<QString> DistrictDirectorCall(Session& session);
// The user's own station directs a district.
bool IsDistrictDirector(Session& session);
// What the club screen says when no row names the holder ("No President is listed.").
QString VacantText(const QString& caption);

// The application's fields as the screen holds them.
struct Application
{
    QString awardNumber, numberOfAwards, toCall, contactDate, state, county, awardFor, myOperation, hisOperation, band, mode,
        endorsement, awardType, lc2Engraving, note;
};

// The defaults the screen's fields take on load and Clear; the contact date is today's UTC
// date in the short date format.
Application DefaultApplication(Session& session);
// The fields that must all be filled before the application can be sent.
bool IsComplete(const Application& application);
// The application's text: one "label: value" line per field, the labels padded with blanks
// (27 characters, "From Call:" 40), each line ended by CR LF.
QString ApplicationText(Session& session, const Application& application);

// To Call takes letters as capitals, "," and blanks as "/", drops "+", and starts with a
// letter or a digit. The character to put in for a typed one (empty: drop it), given the box's
// text before it.
QString ToCallCharacter(const QString& boxText, QChar typed);

} // namespace ClubScreenRules
