// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "logging/DxSpotRow.h"

#include <QList>
#include <QString>
#include <optional>

class HttpClient;
class Session;

// The DX spots page of the DXCC screen: one posted request for the page of spots by band, its
// block of preformatted spot lines cut out and stripped of the call-sign links, written to
// "html.txt" in the data folder, and its first lines read into rows by their columns.
class clsCluster
{
public:
    static constexpr int MaxRows = 11;
    static inline const QString MessageTitle = QStringLiteral("View Cluster");

    clsCluster(Session& session, HttpClient& http);

    // Reads the page and fills rows(). Every failure is told (no server set: nothing is sent; a
    // failed request; a page without its block of spot lines) and leaves rows() empty.
    bool Logon();
    const QList<DxSpotRow>& rows() const { return m_rows; }

    // The text of the page's block of spot lines (between "<pre>" and "</pre>", a leading
    // "<br>" dropped), nullopt when the page has none.
    static std::optional<QString> SpotBlock(const QString& page);
    // The block with every link replaced by its text; a call-sign look-up link (its address
    // ends in "/db/" and the call) keeps the call of its address too, before the text, so the
    // lines keep the columns of the page as shown.
    static QString StripLinks(const QString& block);
    // The first MaxRows spot lines of the stripped block; blank lines are passed over.
    static QList<DxSpotRow> FillClusterGrid(const QString& text, int year);
    // One spot line: the spotter and the frequency and DX call after it by words, the comment
    // (columns 44-79), time (84-89, "0930" shown "09:30"), day (90-91), month (93-95) and
    // country (96 on) by columns; the date carries the year given.
    static DxSpotRow ParseClusterLine(const QString& line, int year);

private:
    Session& m_session;
    HttpClient& m_http;
    QList<DxSpotRow> m_rows;
};
