// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <memory>

class colSubModes;
class Session;

// A sub-mode of the shared sub-mode list, and the loader of that list: the session's one
// instance loads [Modes - Sub] into its own list at sign-in.
class clsSubModes
{
public:
    clsSubModes() = default;
    clsSubModes(qint64 modeId, const QString& subMode);

    // Replaces the list with the named sub-modes of [Modes - Sub] by Mode ID and sort code.
    // On a failure the list stays as it was and the error goes to the caller.
    void LoadSubModes(Session& session);

    // The list this instance loads; an empty one is made on first use.
    ::colSubModes& colSubModes() const;
    void setColSubModes(std::shared_ptr<::colSubModes> list) { m_colSubModes = std::move(list); }

    qint64 ModeID() const { return m_modeId; }
    void setModeID(qint64 id) { m_modeId = id; }
    QString SubMode() const { return m_subMode; }
    void setSubMode(const QString& subMode) { m_subMode = subMode; }

private:
    mutable std::shared_ptr<::colSubModes> m_colSubModes;
    qint64 m_modeId = 0;
    QString m_subMode;
};
