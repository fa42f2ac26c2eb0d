// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// What a screen offers that shows names and stars while a call is typed (GetCallData fills it):
// the call entry txtCalls, the labels lblNames and lblInfo, the big-rig check box ckbBigRig, and
// the public values the screen keeps — the first and second call as typed, their directory keys
// and the big-rig signal its own timer reads. Two calls are joined by "/".
class CallDisplay
{
public:
    // The screens whose display differs: the Tools screen stops after resolving the first call,
    // the spots screen completes the team mate in its post box too, and neither the spots nor
    // the DXCC screen shows the big-rig signal.
    enum class Kind { Entry, Tools, Spots, Dxcc };

    virtual ~CallDisplay() = default;

    virtual Kind displayKind() const { return Kind::Entry; }

    // txtCalls: its text, and a new text with the cursor at selectionStart and the rest selected.
    virtual QString txtCalls() const = 0;
    virtual void setTxtCalls(const QString& text, int selectionStart, int selectionLength) = 0;
    // txtPostCalls of the spots screen.
    virtual void setTxtPostCalls(const QString& text, int selectionStart, int selectionLength)
    {
        Q_UNUSED(text);
        Q_UNUSED(selectionStart);
        Q_UNUSED(selectionLength);
    }

    virtual QString lblNames() const = 0;
    virtual void setLblNames(const QString& text) = 0;
    virtual QString lblInfo() const = 0;
    virtual void setLblInfo(const QString& text) = 0;
    // ckbBigRig; the display only ever hides it (for a first call that is no big rig).
    virtual void setCkbBigRigVisible(bool visible) = 0;

    QString str1stLogCall;
    QString str1stKeyCall;
    QString str2ndLogCall;
    QString str2ndKeyCall;
    // 0 no big rig, 1 flash for an active big rig, 2 a big rig that is not on the road.
    int intFlashBigRig = 0;
};

// A call display without widgets, for look-ups that want only what it leaves (the calls, their
// keys, names and stars): a posting pass, a spot row.
class TextCallDisplay : public CallDisplay
{
public:
    explicit TextCallDisplay(QString calls = {}, Kind kind = Kind::Entry)
        : m_kind(kind), m_calls(std::move(calls))
    {
    }
    Kind displayKind() const override { return m_kind; }
    QString txtCalls() const override { return m_calls; }
    void setTxtCalls(const QString& text, int, int) override { m_calls = text; }
    QString lblNames() const override { return m_names; }
    void setLblNames(const QString& text) override { m_names = text; }
    QString lblInfo() const override { return m_info; }
    void setLblInfo(const QString& text) override { m_info = text; }
    void setCkbBigRigVisible(bool) override {}

private:
    Kind m_kind;
    QString m_calls;
    QString m_names;
    QString m_info;
};
