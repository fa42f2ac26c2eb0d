// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

class Session;

// What the import problems screen shows, without widgets: the counts of the ten problem types,
// the problem data of a type grouped without regard to case, the QSOs of one group, the QSOs or
// directory entries to compare with, and the checks and suggestions of the change panel. Every
// statement runs on the current log with bound values.
class ImportProblems
{
public:
    enum Type { NewCall, BadDate, BadTime, BadMyCounty, BadHisCounty, BadMyRst, BadHisRst, BadFrequency, BadBand, BadMode, TypeCount };

    // One problem type as the screen shows and changes it.
    struct TypeInfo
    {
        const char* typeText;     // [Problem Type]
        const char* caption;      // after the count on its option button
        int helpContext;
        const char* listHeader;   // the problem list's data column
        int listWidth;            // twips
        const char* changeFrame;  // the change-buttons frame
        const char* panelCaption; // the change panel
        const char* panelLabel;   // the panel's input label; empty for the county types
    };
    static const TypeInfo& info(int type);
    static bool isCountyType(int type) { return type == BadMyCounty || type == BadHisCounty; }
    // "Added Call" rows are counted and listed with the new calls, but no QSO or fix takes them.
    static constexpr const char* AddedCall = "Added Call";

    // One group of the problem list: how many rows carry the data (without regard to case).
    struct Group
    {
        int count = 0;
        QString data;
        QString countText() const { return QString::number(count).rightJustified(5, QLatin1Char('0')); }
    };

    // The QSO chosen in the Log Problems grid.
    struct SelectedQso
    {
        qint64 qsoId = 0;
        QString call;
        QString state;  // the worked county's state code
        QString county; // and its name
        QDate date;
    };

    // The columns of the Log Problems grid.
    enum ProblemColumn { PCall, PHisCounty, PMyCounty, PTime, PDate, PBand, PFrequency, PMyOper, PHisOper, PMode, PMyRst, PHisRst, PSource,
                         PQsoId, PSortDate, ProblemColumnCount };
    // A grid layout: titles and widths in twips (0 hides a column).
    struct Layout
    {
        QStringList headers;
        QList<int> widths;
    };
    static Layout ProblemQsoLayout(int type);

    // The Other Logged Data grid: six columns of QSOs or three of directory entries.
    enum class Kind { Call, Date, County, State };
    static Layout OtherQsoLayout(int type);
    static Layout SoundsLikeLayout();
    // The hidden year-first date column that a click on the QSO layout's "Date" header sorts by.
    static int OtherQsoSortDateColumn(int type);

    explicit ImportProblems(Session& session);

    // The rows of each type (New Call with "Added Call"), in type order; other types are ignored.
    std::array<int, TypeCount> Counts();
    static QString CountCaption(int type, int count);

    // Every distinct problem data of the type, largest group first (New Call also takes the
    // "Added Call" rows). A group shows the data of its last row in data order.
    QList<Group> ProblemList(int type);

    // The Log Problems rows of the type's group of that data: one row per problem row, cells in
    // ProblemColumn order.
    QList<QStringList> ProblemQsos(int type, const QString& data);
    // The selected QSO from a Log Problems row.
    SelectedQso SelectionOf(const QStringList& row) const;

    // The QSOs that share the selected QSO's call, date, worked county or state, by time; for
    // Bad My County the county is the QSO's own (my county), else the worked one. QSOs whose
    // county is not in the county list do not appear.
    QList<QStringList> OtherLoggedData(int type, Kind kind, const SelectedQso& qso);
    // The directory entries that sound like the call, the call itself left out.
    QList<QStringList> SoundsLikeCalls(const QString& call);

    // The change panel's checks.
    static bool IsValidRst(const QString& text);
    static bool IsValidFrequency(const QString& text);
    bool IsKnownCall(const QString& call);
    // The panel value a click on an Other Logged Data row gives: the call, the date, the county or
    // the fourth cell by type; nullopt when the row opens nothing (a frequency of 0 under Bad
    // Frequency, Bad Band and Bad Mode).
    static std::optional<QString> PanelValueOf(int type, const QStringList& row);
    // What the Bad Time panel's box starts with: the hour of "HH:MM" and ":00", empty without one.
    static QString TimePanelText(const QString& value);

    // The call with its first letter O made the digit zero, when the call holds an O and no
    // digit; and the question that offers it.
    static std::optional<QString> DigitZeroSuggestion(const QString& call);
    static QString DigitZeroQuestion(const QString& call);

    // "Do you want to change all n" ... "In every QSO Record??"
    static QString GroupQuestion(int count, const QString& oldValue, const QString& newValue);

private:
    QString shortDate(const QDate& date) const;
    // ProblemList by the grouping statement, for data that are not all texts.
    QList<Group> problemListByStatement(const QStringList& texts);

    Session& m_session;
};
