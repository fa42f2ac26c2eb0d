// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

// The standard output of a poppler tool run on a written PDF; empty when it failed.
inline QString RunTool(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput());
}

// A PDF's text as laid out on its pages.
inline QString PdfText(const QString& pdf) { return RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")}); }

// A word of a PDF with its box, in points from the page's top left corner, as pdftotext -bbox
// reads it, and the size of its page.
struct PdfWord
{
    int page = 0;
    QString text;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
    double pageWidth = 0, pageHeight = 0;
};

// Every word of a PDF; empty when the tool failed.
inline QList<PdfWord> PdfWords(const QString& pdf)
{
    static const QRegularExpression tag(QStringLiteral(
        R"re(<page width="([\d.]+)" height="([\d.]+)">|<word xMin="([\d.-]+)" yMin="([\d.-]+)" xMax="([\d.-]+)" yMax="([\d.-]+)">([^<]*)</word>)re"));
    const QString html = RunTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), pdf, QStringLiteral("-")});
    QList<PdfWord> words;
    int page = 0;
    double width = 0, height = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (!m.captured(1).isEmpty()) {
            ++page;
            width = m.captured(1).toDouble();
            height = m.captured(2).toDouble();
            continue;
        }
        words.append({page, m.captured(7), m.captured(3).toDouble(), m.captured(4).toDouble(), m.captured(5).toDouble(),
                      m.captured(6).toDouble(), width, height});
    }
    return words;
}

// The words of a PDF that lie closer than margin points to an edge of their page, described.
inline QStringList WordsWithinMargin(const QList<PdfWord>& words, double margin)
{
    QStringList out;
    for (const PdfWord& w : words) {
        if (w.xMin < margin || w.yMin < margin || w.xMax > w.pageWidth - margin || w.yMax > w.pageHeight - margin)
            out << QStringLiteral("page %1 \"%2\" at %3,%4 to %5,%6 of %7 x %8")
                       .arg(w.page)
                       .arg(w.text)
                       .arg(w.xMin)
                       .arg(w.yMin)
                       .arg(w.xMax)
                       .arg(w.yMax)
                       .arg(w.pageWidth)
                       .arg(w.pageHeight);
    }
    return out;
}
