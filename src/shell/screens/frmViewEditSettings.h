// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "shell/SettingsScreenRules.h"

#include <QColor>
#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class ColorApplier;
class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class Session;
class UCThinking;

// The View/Edit Settings screen: the colour scheme, the tracked books, the bands and modes
// (log-entry defaults, favourite frequencies, the 5 Band award's bands) and the misc options
// (card size, running-clock defaults, alternate home county, web addresses), one group at a
// time, each with its own row of actions and a Save shown once something has changed.
class frmViewEditSettings : public QWidget
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditSettings";
    static constexpr const char* SaveQuestion = "Did you want to save your changes ?";

    enum class Group { None, ColorScheme, BandsAndModes, TrackedBooks, Misc };

    struct Services
    {
        // Shows another screen by its form name (the menus).
        std::function<void(const QString& formName)> showScreen;
        std::function<void(const QString& caption)> setHelpCaption;
        // The card size was chosen: the card printing's paper prompt.
        std::function<void(const QString& prompt)> cardPromptChanged;
        // The colour dialog; nullopt when cancelled. QColorDialog without one.
        std::function<std::optional<QColor>(const QColor& initial, QWidget* parent)> chooseColor;
    };

    frmViewEditSettings(Session& session, Services services, QWidget* parent = nullptr);
    ~frmViewEditSettings() override;

    void Form_Load();
    void Form_Activate();
    void cmdButtons_Click(int index);
    // A click on an option of the 5 Band frames (1 to 45).
    void opt5Band_Click(int option);
    void optMRC_Click(int index);
    void optControlItem_Click(int index);

    Group currentGroup() const { return m_group; }
    bool saveShown() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    QGroupBox* buildColorScheme();
    QGroupBox* buildBandsAndModes();
    QGroupBox* buildTrackedBooks();
    QGroupBox* buildMisc();
    QPushButton* makeButton(QWidget* parent, int index, const QString& caption);

    void openGroup(Group group);
    void setMiddleRow(Group group);
    void middleAction(int index);
    // Saves the group shown; false when it refused (the group stays as it is).
    bool saveGroup();
    void showSave(bool shown);
    void showChrome(bool shown);

    // Bands and modes.
    void putStoredValues();
    void putBandsAndModes(const SettingsScreenRules::BandsAndModes& values);
    void putStoredFiveBands();
    void syncFiveBandButtons();
    SettingsScreenRules::BandsAndModes bandsAndModesShown() const;
    void setDefaultFrequencies();
    void bandsChanged();
    // The frequency check of a favourite: a valid text takes its tidy form; false when refused.
    bool validateFavourite(QLineEdit* edit);
    bool saveBandsAndModes();

    // Colour scheme.
    void paintColorPreview();
    void chooseColor();
    void setColorDefaults();

    // Tracked books.
    void fillTrackedBooks();
    void selectAllTracked(bool selected);
    void saveTrackedBooks();

    // Misc.
    void putStoredMisc();
    void fillCounties(const QString& county);
    SettingsScreenRules::Misc miscShown() const;
    void writeHomeCountyLabel();

    Session& m_session;
    Services m_services;
    SettingsScreenRules m_rules;
    ColorApplier* m_colours;
    FiveBandChoice m_fiveBand;
    SettingsScreenRules::ColorItems m_colorItems{};
    Group m_group = Group::None;

    bool m_loading = false;
    bool m_defaultsChanged = false;
    bool m_recalculation = false;
    int m_selectedItem = 0;
    QColor m_lastColor;
    int m_cardIndex = 1;
    // Closing through Main Menu or View/Edit Menu, which leave without asking.
    bool m_leaving = false;
    QString m_returnTo = QStringLiteral("frmViewEditMenu");

    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QGroupBox* m_fraMiddle = nullptr;
    QGroupBox* m_fraSelection = nullptr;
    QGroupBox* m_fraColorScheme = nullptr;
    QGroupBox* m_fraTrackedBooks = nullptr;
    QGroupBox* m_fraBandsAndModes = nullptr;
    QGroupBox* m_fraMisc = nullptr;
    QList<QPushButton*> m_middle; // 20 to 24
    QList<QRadioButton*> m_optControlItem;
    QListWidget* m_lstTrackedBooks = nullptr;
    QListWidget* m_lblLoadingNeedStatus = nullptr;
    UCThinking* m_ucRecalculateBooks = nullptr;

    QComboBox* m_cmbDefaultBand = nullptr;
    QLineEdit* m_txtDefaultFrequency = nullptr;
    QComboBox* m_cmbDefaultMode = nullptr;
    // By grid row and column (CW, Digital, SSB); nullptr for 30 m SSB.
    QList<QList<QLineEdit*>> m_favourites;
    QList<QRadioButton*> m_opt5Band; // options 1 to 45 at 0 to 44

    QList<QRadioButton*> m_optMRC;
    QCheckBox* m_ckbRCMFixed = nullptr;
    QCheckBox* m_ckbRCMMobile = nullptr;
    QCheckBox* m_ckbOtherHomeCounty = nullptr;
    QComboBox* m_cmbState = nullptr;
    QComboBox* m_cmbCounty = nullptr;
    QLabel* m_txtDatabaseHomeCounty = nullptr;
    QList<QLineEdit*> m_txtWeb;
};
