// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <QStringList>
#include <memory>

class colModes;
class Session;

// A mode of the shared mode list, and the loader of that list: the session's one instance
// loads [Modes] into its own list at sign-in, which screens and the book engine then read.
class clsMode
{
public:
    clsMode() = default;
    clsMode(qint64 modeId, const QString& mode, const QString& type);

    // The list this instance loads; an empty one is made on first use.
    ::colModes& colModes() const;
    void setColModes(std::shared_ptr<::colModes> list) { m_colModes = std::move(list); }

    qint64 ModeID() const { return m_modeId; }
    void setModeID(qint64 id) { m_modeId = id; }
    QString Mode() const { return m_mode; }
    void setMode(const QString& mode) { m_mode = mode; }
    // The mode's name, as the mode lists show it; the stored [Type] is kept but not given out.
    QString ModeType() const { return m_mode; }
    void setModeType(const QString& type) { m_type = type; }

    // Replaces the list with the rows of [Modes] by name, then the entry "Invalid" (Mode ID 0,
    // type "XX"). A name stored twice (without regard to case) keeps its row of the lowest Mode
    // ID; the names passed over come back, for the caller to tell. On a failure to read the list
    // stays as it was and the error goes to the caller.
    QStringList LoadModes(Session& session);

private:
    mutable std::shared_ptr<::colModes> m_colModes;
    qint64 m_modeId = 0;
    QString m_mode;
    QString m_type;
};
