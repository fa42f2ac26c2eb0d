// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/ComboTypeAhead.h"

#include <QHash>
#include <QObject>

class QComboBox;
class Session;

// Type-ahead in combo boxes: each letter narrows to the first entry that begins with the letters
// typed so far and selects the rest of its text; a key that matches nothing is refused (with a
// notice when asked), punctuation is swallowed. Attach it to a screen's combos.
class ComboAutoComplete : public QObject
{
    Q_OBJECT
public:
    explicit ComboAutoComplete(Session& session, QObject* parent = nullptr);

    void attach(QComboBox* combo, bool showInvalid = true);

    // One key press; key is the character code, set to 0 when the key has been dealt with.
    // True when an entry was selected.
    bool HandleKey(QComboBox* combo, int& key, bool showInvalid);

signals:
    // A typed key chose an entry of the combo (the combo's own change signals stay quiet).
    void entryMatched(QComboBox* combo);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Session& m_session;
    ComboTypeAhead m_typeAhead;
    QHash<QObject*, bool> m_showInvalid;
};
