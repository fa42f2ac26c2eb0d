// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "reports/layouts/TextMeasurer.h"
#include "reports/printer/PrinterDevice.h"

#include <QList>
#include <QMap>
#include <QStringList>

// A printer that keeps what is drawn, page by page, with metrics from the point size alone
// (a line of a size may be given its own height).
class RecordingPrinter : public PrinterDevice
{
public:
    struct Item
    {
        bool rule = false;
        int page = 1;
        double x = 0;
        double y = 0;
        double fontSize = 0;
        QString text;
        int penWidth = 0;
    };

    class Measurer : public Report::AverageTextMeasurer
    {
    public:
        QMap<double, double> heights;
        double lineHeight(const Report::Font& font) const override
        {
            return heights.value(font.size, Report::AverageTextMeasurer::lineHeight(font));
        }
    };

    QList<Item> items;
    int documents = 0;
    Measurer metrics;

    void setOrientation(Orientation o) override { m_orientation = o; }
    Orientation orientation() const override { return m_orientation; }
    double pageWidth() const override { return m_orientation == Orientation::Portrait ? 12240 : 15840; }
    double pageHeight() const override { return m_orientation == Orientation::Portrait ? 15840 : 12240; }
    const Report::TextMeasurer& measurer() const override { return metrics; }
    void drawText(const QPointF& at, const Report::Font& font, const QString& text) override
    {
        items.append({false, m_page, at.x(), at.y(), font.size, text, 0});
    }
    void drawLine(const QPointF& from, const QPointF&, int penWidth) override
    {
        items.append({true, m_page, from.x(), from.y(), 0, QString(), penWidth});
    }
    void newPage() override { ++m_page; }
    void endDocument() override
    {
        ++documents;
        m_page = 1;
    }

    // The texts drawn, in order ("-" for a rule when withRules).
    QStringList texts(bool withRules = false) const
    {
        QStringList out;
        for (const Item& i : items) {
            if (!i.rule)
                out << i.text;
            else if (withRules)
                out << QStringLiteral("-");
        }
        return out;
    }
    // The first text item equal to the text; null when there is none.
    const Item* find(const QString& text) const
    {
        for (const Item& i : items) {
            if (!i.rule && i.text == text)
                return &i;
        }
        return nullptr;
    }
    int pages() const { return items.isEmpty() ? 0 : items.last().page; }

private:
    Orientation m_orientation = Orientation::Portrait;
    int m_page = 1;
};
