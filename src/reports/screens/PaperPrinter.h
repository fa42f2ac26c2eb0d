// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/printer/PrinterDevice.h"
#include "reports/printer/PrinterSheet.h"
#include "reports/screens/QtTextMeasurer.h"

#include <QPainter>
#include <QString>

#include <memory>

class QPrinter;
class QWidget;

// The printer of the printer-drawn reports: paints each document on a QPrinter, the report's
// width fitted between the sheet's margins (PrinterSheet; letter by default). When a document begins, the print dialog asks which printer; a
// cancelled dialog drops that document. A PDF printer writes every document to its file
// without asking.
class PaperPrinter : public PrinterDevice
{
public:
    explicit PaperPrinter(QWidget* dialogParent);
    ~PaperPrinter() override;
    static std::unique_ptr<PaperPrinter> toPdf(const QString& path);

    void setOrientation(Orientation orientation) override;
    Orientation orientation() const override { return m_orientation; }
    double pageWidth() const override;
    double pageHeight() const override;
    const Report::TextMeasurer& measurer() const override { return m_reportMeasurer; }
    void drawText(const QPointF& topLeft, const Report::Font& font, const QString& text) override;
    void drawLine(const QPointF& from, const QPointF& to, int penWidth) override;
    void newPage() override;
    void endDocument() override;

    // Whether the last document was sent (false when its dialog was cancelled or the printer
    // could not start).
    bool printed() const { return m_printed; }

private:
    PaperPrinter(QWidget* dialogParent, bool ask);
    // Opens the document on the first item; false while it is dropped.
    bool begin();
    // The sheet as it lies now; sets the measurer's scale to it.
    PrinterSheet sheet() const;

    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QtTextMeasurer m_measurer;
    // Follows the sheet, which the print dialog may turn or change.
    mutable PrinterSheetMeasurer m_reportMeasurer{m_measurer};
    QWidget* m_parent;
    bool m_ask;
    Orientation m_orientation = Orientation::Portrait;
    enum class State { Idle, Painting, Dropped } m_state = State::Idle;
    bool m_printed = false;
};
