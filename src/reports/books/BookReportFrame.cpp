// SPDX-License-Identifier: GPL-3.0-or-later
// The printed frame of the book reports: DRLog over [Temp - Log], the title and page headings,
// and the applicant block of the report footer.
#include "books/AwardBookState.h"
#include "core/CommonLookups.h"
#include "core/Session.h"
#include "core/clsSettings.h"
#include "directory/CountyHunterDirectory.h"
#include "directory/clsCountyHunter.h"
#include "platform/Clock.h"
#include "platform/Prompt.h"
#include "platform/SqliteDatabase.h"
#include "reports/books/ReportContext.h"
#include "reports/books/clsReport.h"
#include "reports/layouts/BookLayouts.h"
#include "reports/layouts/ReportPresenter.h"

#include <stdexcept>

namespace {

// Prepares a book design and hands it to the presenter. ShowBookReport supplies a layout and a
// callback for what differs by book; presentBookDesign loads the data, runs the callback and then
// sets the header captions, the footer captions and the title. The order matters: the header step
// stores the title suffix and may change the shown book name, and the title is read back from the
// heading it wrote.
bool sameText(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// Captions that only some designs carry are set where the design has them.
void setCaptionIfAny(Report::Design& design, const QString& section, const QString& control, const QString& caption)
{
    // The lookup comes first, so a design without the control is left as it is and one caller can
    // name controls of several layouts.
    if (design.control(section, control))
        design.setCaption(section, control, caption);
}

void setVisibleIfAny(Report::Design& design, const QString& section, const QString& control, bool visible)
{
    // Writes through the pointer the design returns; null means that this design has no such
    // control.
    if (Report::Control* c = design.control(section, control))
        c->visible = visible;
}

const QString Header = QStringLiteral("Header");
const QString PageHeader = QStringLiteral("PageHeader");
const QString Detail = QStringLiteral("Section1");
const QString StateFooter = QStringLiteral("Section7");
const QString Footer = QStringLiteral("Footer");

} // namespace

void clsReport::ShowBookReport()
{
    // The two formats listed here are the ones presentBookDesign takes out of the export choices.
    presentBookDesign(BookLayouts::DRLog(), {QStringLiteral("key_def_HTML"), QStringLiteral("key_def_UnicodeHTML_UTF8")},
                      [this](Report::Design& design) {
                          // The four total controls are set both ways, so other books hide them
                          // whatever the layout starts with.
                          const bool usaCa = isBook(QStringLiteral("USA - CA"));
                          design.setVisible(StateFooter, QStringLiteral("Function3"), usaCa);
                          design.setVisible(StateFooter, QStringLiteral("Label4"), usaCa);
                          design.setVisible(Footer, QStringLiteral("Function4"), usaCa);
                          design.setVisible(Footer, QStringLiteral("Label5"), usaCa);

                          // Only these two books print the etymology. Its text sits at 200, which
                          // lies below the 195 high section of other books, so the section grows
                          // to 500 for it; elsewhere the text is hidden and moved back to 0.
                          const bool named = isBook(QStringLiteral("Native American Counties")) || isBook(QStringLiteral("US Presidents Counties"));
                          design.setSectionHeight(Detail, named ? 500 : 195);
                          design.setVisible(Detail, QStringLiteral("txtEtymology"), named);
                          design.setTop(Detail, QStringLiteral("txtEtymology"), named ? 200 : 0);
                      });
}

void clsReport::presentBookDesign(Report::Design design, const QStringList& removedFormats, const std::function<void(Report::Design&)>& prepare)
{
    try {
        // The size is tested once, before the loop: a design with a single export format keeps it
        // even when removedFormats names it.
        if (design.exportFormats.size() > 1) {
            for (const QString& format : removedFormats)
                design.removeExportFormat(format);
        }
        // The command is read here, so a callback that changed it afterwards would not change the
        // data shown.
        const Report::Data data = Report::Data::load(m_session.logDb(), design.command);
        // An empty callback is skipped, since calling one throws. It runs before the shared
        // caption steps, so where both set the same caption the shared step wins.
        if (prepare)
            prepare(design);
        SetReportHeaderCaptions(design);
        SetReportFooterCaptions(design);
        // Must follow the header step, which writes the heading this one copies.
        TitleFromHeading(design);

        Report::Layout::Context context;
        context.printDate = m_session.clock().nowLocal().date();
        context.shortDateFormat = m_session.commonValues().shortDateFormat;
        m_presenter.present(design, data, context);
    } catch (const std::exception& error) {
        // The method returns nothing, so a caller learns of a failure only through this message.
        // It covers loading, preparing and presenting alike.
        m_session.prompt().tell(QStringLiteral("Error in report"), QString::fromUtf8(error.what()), Prompt::Icon::Critical);
    }
}

void clsReport::SetReportHeaderCaptions(Report::Design& design)
{
    // GetBookTitle gets a copy of the name, so m_bookName keeps its value whatever the call does
    // with its argument. The suffix is made before the rename below and thus from the name as it
    // was stored.
    QString name = m_bookName;
    m_titleSuffix = GetBookTitle(name, AwardBookState::of(m_session).filters());
    // "125 Meters" is shown as "1.25 Meters" from here on.
    if (sameText(m_bookName.trimmed(), QStringLiteral("125 Meters")))
        m_bookName = QStringLiteral("1.25 Meters");

    // The heading with the suffix is the default; the branches for 5 Star, 5 Mode, BINGO - Cinco
    // and Star XX write it again from bookOnly, without the suffix.
    design.setCaption(Header, QStringLiteral("rptHeaderBook"), QStringLiteral("Book: ") + m_bookName + m_titleSuffix);
    design.setCaption(Header, QStringLiteral("rptHeaderCall"), m_session.currentCall());

    const QString bookOnly = QStringLiteral("Book: ") + m_bookName;
    // The first matching book decides and the rest of the chain is skipped, so a book that needs
    // its own columns must have a branch before the final else, which hides the MRC and city
    // columns.
    if (isBook(QStringLiteral("USA - CA"))) {
        for (const char* control : {"lblMRCStatus", "lblCity"})
            setVisibleIfAny(design, PageHeader, QLatin1String(control), true);
        for (const char* control : {"txtMRCInfo", "txtCity"})
            setVisibleIfAny(design, Detail, QLatin1String(control), true);
        setCaptionIfAny(design, PageHeader, QStringLiteral("lblCity"), QStringLiteral("His City"));
        setCaptionIfAny(design, PageHeader, QStringLiteral("lblNote"),
                        QStringLiteral("An '*' in front of His City indicates that he was fixed and his Home County did not match His county"));
        // ShowBookReport's callback has set these totals already; they are set again here for
        // designs that come through presentBookDesign with another callback, and passed over where
        // a design lacks them.
        setVisibleIfAny(design, StateFooter, QStringLiteral("Label4"), true);
        setVisibleIfAny(design, StateFooter, QStringLiteral("Function3"), true);
        setVisibleIfAny(design, Footer, QStringLiteral("Label5"), true);
        setVisibleIfAny(design, Footer, QStringLiteral("Function4"), true);
    } else if (isBook(QStringLiteral("Mobile To Mobile"))) {
        // The MRC column goes, while the city column stays and is headed as the operator's own
        // county.
        setVisibleIfAny(design, PageHeader, QStringLiteral("lblMRCStatus"), false);
        setVisibleIfAny(design, Detail, QStringLiteral("txtMRCInfo"), false);
        setVisibleIfAny(design, Detail, QStringLiteral("txtCity"), true);
        setVisibleIfAny(design, PageHeader, QStringLiteral("lblCity"), true);
        setCaptionIfAny(design, PageHeader, QStringLiteral("lblCity"), QStringLiteral("My County"));
    } else if (isBook(QStringLiteral("5 Band"))) {
        const clsSettings& settings = m_session.userSettings();
        // The same n picks the preferred band and the label: with 20 stored as the third band,
        // lblStar3 reads "Band 20 M".
        for (int n = 1; n <= 5; ++n)
            setCaptionIfAny(design, PageHeader, QStringLiteral("lblStar%1").arg(n),
                            QStringLiteral("Band ") + settings.PreferenceBandN(n) + QStringLiteral(" M"));
    } else if (isBook(QStringLiteral("5 Star"))) {
        design.setCaption(Header, QStringLiteral("rptHeaderBook"), bookOnly);
        // These are the labels that 5 Band fills with bands; here n = 2 gives "Star 2 " in
        // lblStar2.
        for (int n = 1; n <= 5; ++n)
            setCaptionIfAny(design, PageHeader, QStringLiteral("lblStar%1").arg(n), QStringLiteral("Star %1 ").arg(n));
    } else if (isBook(QStringLiteral("5 Mode")) || isBook(QStringLiteral("BINGO - Cinco"))) {
        design.setCaption(Header, QStringLiteral("rptHeaderBook"), bookOnly);
    } else if (isBook(QStringLiteral("Star XX"))) {
        // m_extraTitle takes the place of the suffix for this book.
        design.setCaption(Header, QStringLiteral("rptHeaderBook"), bookOnly + m_extraTitle);
    } else if (isBook(QStringLiteral("County Challenge")) || isBook(QStringLiteral("USA-PA")) || isBook(QStringLiteral("Net Control Time")) ||
               isBook(QStringLiteral("Xmitted Counties - MD"))) {
        // Nothing more.
    } else if (isBook(QStringLiteral("(Wkd 1 Star) - Polaris"))) {
        // The lblNthTime label is shared by this book and the next, each giving it its own
        // wording.
        setCaptionIfAny(design, PageHeader, QStringLiteral("lblNthTime"), QStringLiteral("USA - CA Number"));
    } else if (isBook(QStringLiteral("(Wkd 2 Stars) - Gemini"))) {
        setCaptionIfAny(design, PageHeader, QStringLiteral("lblNthTime"), QStringLiteral("2nd Time Number"));
    } else if (isBook(QStringLiteral("Xmitted Counties - DD"))) {
        for (const char* control : {"Label3", "Label4", "Label5"})
            setCaptionIfAny(design, PageHeader, QLatin1String(control), QStringLiteral("'*'=MD"));
    } else {
        // Any book not named above ends here, so a name spelled differently from its branch loses
        // these columns too.
        setVisibleIfAny(design, PageHeader, QStringLiteral("lblMRCStatus"), false);
        setVisibleIfAny(design, Detail, QStringLiteral("txtMRCInfo"), false);
        setVisibleIfAny(design, Detail, QStringLiteral("txtCity"), false);
        setVisibleIfAny(design, PageHeader, QStringLiteral("lblCity"), false);
        setCaptionIfAny(design, PageHeader, QStringLiteral("lblCity"), {});
    }
}

void clsReport::TitleFromHeading(Report::Design& design)
{
    // Without a heading, or with an empty one, the design keeps the title it came with.
    if (const Report::Control* heading = design.control(Header, QStringLiteral("rptHeaderBook")); heading && !heading->caption.isEmpty())
        design.title = heading->caption;
}

void clsReport::setApplicantAddress(Report::Design& design)
{
    const clsCountyHunter& me = CountyHunterDirectory::of(m_session).own();
    // The blank between the names is added even when one of them is empty.
    design.setCaption(Footer, QStringLiteral("rptFooterName"), me.FirstName() + QStringLiteral(" ") + me.LastName());
    design.setCaption(Footer, QStringLiteral("rptFooterAddress"), me.Address());
    design.setCaption(Footer, QStringLiteral("rptFooterCity"), me.City());
    design.setCaption(Footer, QStringLiteral("rptFooterState"), me.State());
    design.setCaption(Footer, QStringLiteral("rptFooterZipCode"), me.ZipCode());
    design.setCaption(Footer, QStringLiteral("rptFooterPhoneNumber"), me.PhoneNumber());
    design.setCaption(Footer, QStringLiteral("rptFooterEmailAddress"), me.EmailAddress());
}

void clsReport::SetReportFooterCaptions(Report::Design& design)
{
    // Net control prints net days, not QSO dates, and no award's plaque or endorsements.
    if (isBook(QStringLiteral("Net Control Time"))) {
        // The whole footer is left to this call; the return keeps the applicant, award and date
        // captions below from being set as well.
        SetNetControlReportFooterCaptions(design);
        return;
    }
    setApplicantAddress(design);
    // Without a context these five captions keep the layout's own text, while the applicant block
    // and the dates are still filled in.
    if (m_context) {
        design.setCaption(Footer, QStringLiteral("rptFooterPlaque"), m_context->plaqueWanted());
        design.setCaption(Footer, QStringLiteral("rptFooterEndorsement1"), m_context->endorsement1());
        design.setCaption(Footer, QStringLiteral("rptFooterEndorsement2"), m_context->endorsement2());
        design.setCaption(Footer, QStringLiteral("rptFooterBand"), m_context->band());
        design.setCaption(Footer, QStringLiteral("rptFooterMode"), m_context->mode());
    }
    // The same format goes to the presenter for the print date, so the dates of a report look
    // alike.
    const QString format = m_session.commonValues().shortDateFormat;
    design.setCaption(Footer, QStringLiteral("rptFooterStartDate"), ShortDateText(m_startDate, format));
    design.setCaption(Footer, QStringLiteral("rptFooterDateOfLastQSO"), ShortDateText(m_dateOfLastQso, format));
}
