// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <optional>

class Session;

// The user's own station as the new-user steps take it when the master does not list the call:
// the names, the state, the home county and whether the operator is a YL. It is filed in the
// directory as a call the user added, so the fixed-station screen knows where home is.
struct NewUserStation
{
    QString firstName;
    QString lastName;
    QString state;
    // One county of the state, or two on a county line written "County/Other County".
    QString homeCounty;
    bool yl = false;

    // Why a typed first or last name cannot be stored, or nullopt. which is "first name" or
    // "last name".
    static std::optional<QString> NameProblem(const QString& name, const QString& which);
    // Why a typed state is not one with counties, or nullopt. The state is taken in upper case.
    static std::optional<QString> StateProblem(Session& session, const QString& state);

    // A typed home county checked against the state's counties: the county as the county list
    // spells it, or two of them on a county line, "Middlesex/Worcester" (the second may be of
    // a neighbouring state). Gives the text to store, or the problem.
    struct HomeCounty
    {
        QString text;
        QString problem;
    };
    static HomeCounty CheckHomeCounty(Session& session, const QString& state, const QString& typed);
};
