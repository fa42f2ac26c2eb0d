// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "runs/LogEditFields.h"
#include "runs/LogQsoEditor.h"

#include <QGroupBox>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;
class Session;

// The log screen's "Edit QSO" frame: the fields of one or several selected QSOs, each with its
// own behaviour while typed in or left. It shows and gives back values; the screen decides what
// is written.
class LogQsoEditFrame : public QGroupBox
{
    Q_OBJECT

public:
    explicit LogQsoEditFrame(Session& session, QWidget* parent = nullptr);

    // Fills the fields (lists included) and shows only the fields given.
    void load(const LogEditFields::Values& values, qint64 hisCountyId, qint64 myCountyId, const LogEditFields::Shown& shown,
              bool oneQso, qint64 qsoId);
    LogEditFields::Values values() const;
    LogEditFields::Shown shown() const { return m_shown; }
    // The shown fields the user changed (those that differ from the snapshot) as an edit.
    LogQsoEdit edit(const LogEditFields::Values& snapshot) const;
    void setFieldsEnabled(bool on);

    QLineEdit* txtCall() const { return m_txtCall; }
    QLineEdit* txtDate() const { return m_txtDate; }
    QLineEdit* txtHisRST() const { return m_txtHisRST; }
    QLineEdit* txtFrequency() const { return m_txtFrequency; }
    QComboBox* cmbHisState() const { return m_cmbHisState; }
    QComboBox* cmbMode() const { return m_cmbMode; }
    QLineEdit* txtMyRST() const { return m_txtMyRST; }
    QComboBox* cmbBand() const { return m_cmbBand; }
    QComboBox* cmbHisCounty() const { return m_cmbHisCounty; }
    QComboBox* cmbOperationHis() const { return m_cmbOperationHis; }
    QCheckBox* ckbBigRig() const { return m_ckbBigRig; }
    QSpinBox* updQSOId() const { return m_updQSOId; }

    // Leaving the call: a call the directory does not know may be added to it. False when the
    // focus is to stay.
    bool txtCall_Validate();
    bool txtDate_Validate();
    bool txtTime_Validate();
    // Leaving the frequency: a frequency the checker accepts, inside the chosen band for the
    // chosen mode; the band then follows the frequency.
    bool txtFrequency_Validate();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    // A field changed by the user.
    void fieldChanged();
    // The up-down control asks for the row after (+1) or before (-1) the current one.
    void stepRequested(int direction);
    // "No" to adding a new call: the screen cancels the edit.
    void cancelRequested();

private:
    QLineEdit* lineEdit(const QString& name);
    QComboBox* combo(const QString& name, bool editable);
    void fillCounties(QComboBox* counties, const QString& state, qint64 countyId);
    void fillSubModes(const QString& subMode);
    void setBigRigTicked(bool ticked);
    // Looks the call up: its Call ID, and whether its station is a big rig, active or not.
    void lookUpCall(const QString& call);
    bool bigRigInTabOrder() const;
    // Focus taken into the Big Rig box of an inactive big rig: the notice, and on to My RST.
    void ckbBigRig_Entered();

    Session& m_session;
    bool m_loading = false;
    bool m_settingBand = false;
    bool m_hisStateChanged = false;
    bool m_myStateChanged = false;
    LogEditFields::Shown m_shown;
    QLineEdit *m_txtDate, *m_txtCall, *m_txtTime, *m_txtHisRST, *m_txtMyRST, *m_txtFrequency;
    QLabel *m_txtCallID, *m_txtQSOID, *m_lblMultiEdit;
    QComboBox *m_cmbHisState, *m_cmbHisCounty, *m_cmbMyState, *m_cmbMyCounty, *m_cmbBand, *m_cmbMode, *m_cmbSubMode,
        *m_cmbOperationHis, *m_cmbOperationMine;
    QCheckBox *m_ckbQRP, *m_ckbBigRig;
    QWidget* m_fraQSOID;
    QSpinBox* m_updQSOId;
    QList<QPair<QWidget*, QWidget*>> m_rows; // label and field, for hiding a field with its label
};
