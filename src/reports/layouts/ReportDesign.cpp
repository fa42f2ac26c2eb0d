// SPDX-License-Identifier: GPL-3.0-or-later
#include "reports/layouts/ReportDesign.h"

#include <stdexcept>

namespace Report {

namespace {

// Finds a design's sections and controls by name, ignoring case, and changes single properties of
// them. The plain lookups return nullptr for a name the design lacks, while require and
// requireSection throw, and the setters go through those two. The pointers and references lead
// into the design's own lists, so a change made through them changes the design, and adding or
// removing entries can leave them dangling.
bool sameName(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

} // namespace

Control* Section::control(const QString& controlName)
{
    for (Control& c : controls) {
        if (sameName(c.name, controlName))
            return &c;
    }
    return nullptr;
}

const Control* Section::control(const QString& controlName) const { return const_cast<Section*>(this)->control(controlName); }

Section* Design::section(const QString& sectionName)
{
    for (Section& s : sections) {
        if (sameName(s.name, sectionName))
            return &s;
    }
    return nullptr;
}

const Section* Design::section(const QString& sectionName) const { return const_cast<Design*>(this)->section(sectionName); }

const Section* Design::sectionOfKind(SectionKind kind) const
{
    // The first of its kind wins, and a hidden section is returned too, so the caller has to look
    // at visible itself.
    for (const Section& s : sections) {
        if (s.kind == kind)
            return &s;
    }
    return nullptr;
}

Control* Design::control(const QString& sectionName, const QString& controlName)
{
    Section* s = section(sectionName);
    return s ? s->control(controlName) : nullptr;
}

const Control* Design::control(const QString& sectionName, const QString& controlName) const
{
    return const_cast<Design*>(this)->control(sectionName, controlName);
}

Section& Design::requireSection(const QString& sectionName)
{
    Section* s = section(sectionName);
    if (!s)
        throw std::out_of_range("report " + name.toStdString() + " has no section " + sectionName.toStdString());
    return *s;
}

Control& Design::require(const QString& sectionName, const QString& controlName)
{
    // A missing section throws here first, so the message below names a control only when its
    // section exists.
    Control* c = requireSection(sectionName).control(controlName);
    if (!c)
        throw std::out_of_range("report " + name.toStdString() + " has no control " + controlName.toStdString() + " in section " +
                                sectionName.toStdString());
    return *c;
}

void Design::setCaption(const QString& sectionName, const QString& controlName, const QString& caption)
{
    Control& c = require(sectionName, controlName);
    c.caption = caption;
    // Without this, a caption from the user's data that holds "%d" would have the print date put
    // into it.
    c.expandsMarks = false;
}

void Design::setVisible(const QString& sectionName, const QString& controlName, bool visible)
{
    require(sectionName, controlName).visible = visible;
}

void Design::setTop(const QString& sectionName, const QString& controlName, int top) { require(sectionName, controlName).top = top; }

void Design::setSectionHeight(const QString& sectionName, int height) { requireSection(sectionName).height = height; }

} // namespace Report
