// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "runs/clsLogGrid.h"

#include <QJsonObject>
#include <QList>
#include <optional>

// The contest grid's entry rows kept while not yet posted, oldest first, to and from the form
// they are kept in.
struct ContestGridKept
{
    // The screen's name in its kept file's name (the file's own "kind" is another text).
    static constexpr const char* StoreName = "Contest";

    QList<clsLogGrid::Entry> rows;

    QJsonObject toJson() const;
    // Nothing when the object is not a kept contest grid.
    static std::optional<ContestGridKept> fromJson(const QJsonObject& json);
    // "2 contacts of the contest grid" (as the questions name them).
    QString summary() const;
};
