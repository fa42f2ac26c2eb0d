// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// A banded report design held as data: the command its rows come from, the page geometry and
// the sections with their controls. Positions and sizes are in twips (1440 to the inch).
namespace Report {

// How thick a rule prints, in twips (about a point), drawn centred on its place: text near a rule
// keeps clear of its half.
inline constexpr double RuleWidth = 15;

enum class SectionKind { ReportHeader, PageHeader, GroupHeader, Detail, GroupFooter, PageFooter, ReportFooter };
enum class ControlKind { Label, TextBox, Function, Line };
enum class Aggregate { Sum, RowCount, ValueCount };
enum class Align { Left, Center, Right };

// The designs name the classic faces; painting maps them onto the installed ones.
struct Font
{
    QString face = QStringLiteral("Arial");
    double size = 8.25;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const Font&) const = default;
};

struct Control
{
    QString name;
    ControlKind kind = ControlKind::Label;
    QString caption;    // labels; may hold "%d", "%p" and "%P"
    QString field;      // text boxes and functions: the column they read
    QString format;     // text boxes: a date format makes an ISO date show in the short date form
    Aggregate aggregate = Aggregate::Sum;
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;     // a line with a height is a vertical rule
    Align align = Align::Left;
    Font font;
    bool visible = true;
    bool canGrow = false; // a text box that grows downwards to fit its text
    bool expandsMarks = true; // the caption's "%d", "%p" and "%P" are filled; off once set at run time
};

struct Section
{
    QString name;
    SectionKind kind = SectionKind::Detail;
    int height = 0;
    bool visible = true;
    QList<Control> controls;
    // A group header that starts every group on a page of its own (one card to a page).
    bool newPage = false;

    Control* control(const QString& controlName);
    const Control* control(const QString& controlName) const;
};

// The rows of a design: a SELECT over a report table, and the columns whose distinct values
// make the groups (none for a flat command). Groups follow the first appearance of their values
// and keep the rows in the order of the SELECT.
struct Command
{
    QString name;
    QString select;
    QStringList groupBy;
    QString childName;
};

struct Design
{
    QString name;
    QString title; // the preview window's title
    Command command;
    int width = 0;       // the report's width
    int leftMargin = 1440;
    int rightMargin = 1440;
    int topMargin = 1440;
    int bottomMargin = 1440;
    QList<Section> sections;
    // The formats the preview may save in, by key; the showing procedures remove some.
    QStringList exportFormats = {QStringLiteral("key_def_HTML"), QStringLiteral("key_def_UnicodeHTML_UTF8"),
                                 QStringLiteral("key_def_Text"), QStringLiteral("key_def_UnicodeText")};

    void removeExportFormat(const QString& key) { exportFormats.removeAll(key); }
    bool offersExportFormat(const QString& key) const { return exportFormats.contains(key); }

    Section* section(const QString& sectionName);
    const Section* section(const QString& sectionName) const;
    const Section* sectionOfKind(SectionKind kind) const;
    // The control by section and control name; nullptr when either is missing.
    Control* control(const QString& sectionName, const QString& controlName);
    const Control* control(const QString& sectionName, const QString& controlName) const;

    // Throw std::out_of_range naming a missing section or control: a showing procedure that
    // addresses a control the design lacks is a programming fault, not bad input. A caption set
    // here comes from the run (often the user's data), so it prints as it stands.
    void setCaption(const QString& sectionName, const QString& controlName, const QString& caption);
    void setVisible(const QString& sectionName, const QString& controlName, bool visible);
    void setTop(const QString& sectionName, const QString& controlName, int top);
    void setSectionHeight(const QString& sectionName, int height);
    Control& require(const QString& sectionName, const QString& controlName);
    Section& requireSection(const QString& sectionName);
};

} // namespace Report
