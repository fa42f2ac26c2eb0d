// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

class Session;

// Walks through the staged calls that hold a "/" and replaces each, in every staging row, by
// the part the user picks. The fixer dialog is a thin face on this.
class SlashCallFixer
{
public:
    explicit SlashCallFixer(Session& session);

    // The corrections the buttons offer.
    static QString AutoSelect(const QString& call);
    static QString SelectLeft(const QString& call);
    static QString SelectRight(const QString& call);
    static QString DeleteSlash(const QString& call);

    // Loads the first staged call with a "/" (by call); false when none is left.
    bool GetNextSlashCall();
    // Writes the corrected call into every staging row of the current call, then moves on.
    bool ReplaceSlashCall();

    QString currentCall() const { return m_current; }
    QString correctedCall() const { return m_corrected; }
    void setCorrectedCall(const QString& call) { m_corrected = call; }
    QString note() const { return m_note; }
    void setNote(const QString& note) { m_note = note; }
    // Staged rows whose call holds a "/".
    int totalRecords() const { return m_total; }

private:
    Session& m_session;
    QString m_current;
    QString m_corrected;
    QString m_note = QStringLiteral("Note");
    int m_total = 0;
};
