// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/Session.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"

// The signed-in user's own directory record as the applicant block shows it: K1ABC, Alice Adams
// of Primghar, IA.
inline void SetApplicant(Session& session)
{
    clsCountyHunter& me = CountyHunterDirectory::of(session).own();
    me.setCurrentCall(QStringLiteral("K1ABC"));
    me.setFirstName(QStringLiteral("Alice"));
    me.setMiddleInitial(QStringLiteral("Q"));
    me.setLastName(QStringLiteral("Adams"));
    me.setAddress(QStringLiteral("12 Elm Street"));
    me.setCity(QStringLiteral("Primghar"));
    me.setState(QStringLiteral("IA"));
    me.setZipCode(QStringLiteral("51245"));
    me.setPhoneNumber(QStringLiteral("7125550123"));
    me.setEmailAddress(QStringLiteral("alice@example.org"));
}
