// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "logging/DxSpotRow.h"
#include "logging/clsDXCC.h"
#include "logging/screens/BandModeFields.h"
#include "logging/screens/StationFields.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <utility>

class ColorApplier;
class HttpClient;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableWidget;
class QTimer;
class Session;
class UCThinking;

// The entry screen for contacts with DX stations, on the fixed-station screen's station, band,
// mode, frequency, date and time fields: the call's possible DXCC entities by prefix, the chosen
// entity's footnote, the earlier DXCC contacts of the call with their card status, the user's
// DXCC counts and the DX spots page. Its DXCC part works for the maintainer's call alone.
class frmLogEntryDXCC : public QWidget
{
    Q_OBJECT
public:
    static constexpr const char* FormName = "frmLogEntryDXCC";

    struct Services
    {
        // Shows another screen by its form name.
        std::function<void(const QString& formName)> showScreen;
        // Reads the DX spots page with the client given; nothing after a failure it has told.
        // Without it the user is told the feature is not there yet.
        std::function<std::optional<QList<DxSpotRow>>(HttpClient& http)> viewCluster;
    };

    frmLogEntryDXCC(Session& session, Services services, QWidget* parent = nullptr);
    ~frmLogEntryDXCC() override;

    void Form_Load();
    void Form_Activate();

    void cmdButtons_Click(int index);
    void CheckForData();
    void ClearFields();
    void RefreshDXCCCounts();
    void ShowContacts();
    void ShowEntityNote();
    bool txtFrequency_Validate();
    void ckbRealTimeClock_Click();
    void tmrRealTimeClock_Timer();

    HttpClient& http() { return *m_http; }
    // The Country ID of the chosen entity, 0 when none is chosen.
    qint64 selectedCountryId() const { return m_selectedCountryId; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildLayout();
    void wireFields();
    QGroupBox* buttonRow(const char* name, const QString& title, std::initializer_list<std::pair<int, QString>> captions);
    void fillModes(const QString& select);
    void fillMyCounties(const QString& select = {});
    void SetDefaultRST();
    void SetDefaultFrequency();
    void SetMyStationByOperation();
    void txtCalls_Change(const QString& text);
    void showPossibleCountries();
    void lstPossibleCountries_Click();
    void cmbCountries_Click();
    void UpdateDXCCList();
    void ViewCluster();
    void PostToLog();
    bool validateLeaving(QWidget* field);
    void fieldLeft(QWidget* field);
    void paintLocked(QWidget* control, bool locked);
    void fillGrid(QTableWidget* grid, const QStringList& titles, const QList<QStringList>& rows);
    bool maintainer() const;
    bool realTime() const;

    Session& m_session;
    Services m_services;
    clsDXCC m_dxcc;
    std::unique_ptr<HttpClient> m_http;
    StationFields m_mine;
    BandModeFields m_bandMode;
    ColorApplier* m_colours = nullptr;

    QWidget* fraDisplay = nullptr;
    QGroupBox* fraFKeys = nullptr;
    QGroupBox* fraMine = nullptr;
    QCheckBox* ckbRealTimeClock = nullptr;
    QGroupBox* fraPostLogging = nullptr;
    QLineEdit* txtDate = nullptr;
    QLineEdit* txtTime = nullptr;
    QLabel* lblQRPStatus = nullptr;
    QLabel* lblSubModes = nullptr;
    QGroupBox* fraQSOEntry = nullptr;
    QLineEdit* txtCalls = nullptr;
    UCThinking* UCProcess = nullptr;
    QGroupBox* fraHisCountry = nullptr;
    QComboBox* cmbCountries = nullptr;
    QListWidget* lstPossibleCountries = nullptr;
    QLabel* lbxNote = nullptr;
    QLabel* lblSelectedCountry = nullptr;
    QLineEdit* txtSelectedCountry = nullptr;
    QLineEdit* txtMyRST = nullptr;
    QLineEdit* txtHisRST = nullptr;
    QGroupBox* fraDXCCStatus = nullptr;
    QHash<QString, QLabel*> m_counts;
    QTableWidget* MSHFlexGridQSOs = nullptr;
    QTableWidget* MSHFlexGridQSOStatus = nullptr;
    QGroupBox* fraCluster = nullptr;
    QTableWidget* MSHFlexGridCuster = nullptr;
    QLabel* lblGridInfo = nullptr;
    QGroupBox* fraFunction = nullptr;
    QGroupBox* fraMiddle = nullptr;
    QGroupBox* fraReturn = nullptr;
    QHash<int, QPushButton*> cmdButtons;
    QTimer* tmrCheckForData = nullptr;
    QTimer* tmrRealTimeClock = nullptr;
    QTimer* tmrGetCallInfoAndCheckNeeds = nullptr;

    QList<DxccListItem> m_possible;
    qint64 m_selectedCountryId = 0;
    QString strLastBand;
    QString strLastMode;
    QString strLastFrequency;
    bool blnClearing = false;
    bool blnFilling = false;
    bool blnMyRSTChanged = false;
    bool blnWantCallInfo = false;
    bool blnMyStateChanged = false;
};
