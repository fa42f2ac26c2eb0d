// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/PickLists.h"
#include "directory/ClubScreenRules.h"
#include "directory/CountyHunterScreen.h"

#include <QHash>
#include <QWidget>
#include <functional>
#include <memory>

class ColorApplier;
class ComboAutoComplete;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class Session;
class UrlOpener;

// "View/Edit ZELOR": who holds the club's offices and who directs the user's district, each
// with the station's directory data, previous calls and awards and a button to write to them;
// e-mail to the program's users or, for a district director, to his district's members; and
// the Last County award application, sent by e-mail to the awards secretary.
class frmViewEditZelor : public QWidget, public CountyHunterScreen
{
    Q_OBJECT

public:
    static constexpr const char* FormName = "frmViewEditZelor";

    struct Services
    {
        std::function<void(const QString& formName)> showScreen;
        std::function<void(const QString& caption)> setHelpCaption;
        // The desktop's mail program.
        std::shared_ptr<UrlOpener> urlOpener;
        // The loaded modes, sub-modes and the user's books (kept above the directory).
        std::function<QList<ModeListItem>()> modes;
        std::function<QList<SubModeListItem>()> subModes;
        std::function<QList<BookListItem>()> books;
    };

    frmViewEditZelor(Session& session, Services services, QWidget* parent = nullptr);
    ~frmViewEditZelor() override;

    void Form_Load();
    void Form_Activate();
    void cmdButtons_Click(int index);
    // The application's fields as they stand, and the Email button's rule.
    ClubScreenRules::Application application() const;
    void CheckApplicationFields();
    // The contact date is checked on leaving it; false when it was refused.
    bool txtContactDate_Validate();

    // The shared directory routines' view of the screen.
    QString text(Field field) const override;
    void setText(Field field, const QString& text) override;
    void setVisible(Field field, bool visible) override;
    void setChecked(Field field, bool checked) override;
    void setBackColour(Field field, quint32 colour) override;
    void setTag(Field field, const QString& tag) override;
    void fillStates(const QString& selected) override;
    void fillCounties(const QString& state, const QString& selected) override;
    void setWaitingForWeb(bool) override {}
    using QWidget::setVisible;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildScreen();
    QWidget* buildCallInfo(QWidget* parent);
    QWidget* buildApplication(QWidget* parent);
    QPushButton* addButton(QWidget* frame, int index, const QString& caption);
    QWidget* control(Field field) const;
    void setHelpCaption();
    void showStation(const QString& caption, const std::optional<QString>& call, const QString& vacantName);
    void ShowClubCall();
    void LoadPreviousCalls(qint64 callId);
    void ShowCallAwards(qint64 callId);
    void ClearLastCountyApplication();
    void SendLastCountyApplication();
    void showApplication();
    void fillCountiesOfState();
    void loadSubModes();
    void showEngraving();

    Session& m_session;
    Services m_services;
    ColorApplier* m_colours;
    ComboAutoComplete* m_autoComplete;
    // The call information's controls by lower-cased name (the display routine names them
    // without regard to case).
    QHash<QString, QWidget*> m_fields;

    QGroupBox* m_fraFunction = nullptr;
    QGroupBox* m_fraReturn = nullptr;
    QGroupBox* m_fraCallInfo = nullptr;
    QGroupBox* m_fraPreviousCalls = nullptr;
    QGroupBox* m_fraAwards = nullptr;
    QGroupBox* m_frxApplication = nullptr;
    QListWidget* m_lstPreviousCalls = nullptr;
    QTableWidget* m_awards = nullptr;
    QComboBox* m_cmbState = nullptr;
    QComboBox* m_cmbHomeCounty = nullptr;

    QLineEdit* m_txtAwardNumber = nullptr;
    QLineEdit* m_txtNumberOfAwards = nullptr;
    QLineEdit* m_txtToCall = nullptr;
    QLineEdit* m_txtContactDate = nullptr;
    QComboBox* m_cmbLastCountyState = nullptr;
    QComboBox* m_cmbLastCounty = nullptr;
    QComboBox* m_cmbAwardFor = nullptr;
    QComboBox* m_cmbMyOperation = nullptr;
    QComboBox* m_cmbHisOperation = nullptr;
    QComboBox* m_cmbBand = nullptr;
    QComboBox* m_cmbMode = nullptr;
    QComboBox* m_cmbSubMode = nullptr;
    QComboBox* m_cmbBandModeEndorsement = nullptr;
    QComboBox* m_cmbAwardType = nullptr;
    QLineEdit* m_txtLC2Engraving = nullptr;
    QLabel* m_lblLC2Engraving = nullptr;
    QPlainTextEdit* m_txtNote = nullptr;
    bool m_loading = false;
};
