// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "core/PickLists.h"

#include <QList>
#include <QString>
#include <QStringView>
#include <functional>
#include <memory>
#include <optional>

class HttpClient;
class QEventLoop;
class Session;
class clsSpot;
class colSpots;
struct ClusterSpot;

// Reads the chosen spotting page (SpotsState::intSpotSite) and parses it into the web spot list:
// a bad download (empty, or "404 Not Found") is fetched again up to five times, three seconds
// apart, and every failure is reported through the session's error reporter. The pages are
// read as plain text by their fixed markers; searches ignore case.
class SpotPages
{
public:
    // Waits ms milliseconds; tests put in one that records the pause and returns at once.
    using Pause = std::function<void(int ms)>;

    static constexpr int PageTimeoutSeconds = 10;
    static constexpr int Retries = 5;
    static constexpr int RetryPauseMs = 3000;

    SpotPages(Session& session, HttpClient& http);
    ~SpotPages();

    void setPause(Pause pause) { m_pause = std::move(pause); }

    // True when the page was read and parsed and the web spot list holds its spots; false after
    // the failure was reported (or, without a message, when Cancel stopped it).
    bool GetSpotsZelor();
    // The page's text. An unreachable server gives "" (retried as an empty list); an HTTP 404
    // gives "" and marks the page not found; a page not whole within the time-out gives "" and
    // marks it timed out (told at once, with the error icon, not retried); so does a page larger
    // than the client reads, marked too large. Any other failure is
    // reported and gives "  " with the page marked failed.
    QString GetHTMLFromURL(const QString& address);
    // Parse a page into a new web spot list; false after a reported parse failure.
    bool ParseSpotsTALLOWIN(const QString& text);
    bool ParseSpotsORSEMAY(const QString& text);

    // Stops a read or a pause under way; GetSpotsZelor then returns false without a message.
    void Cancel();

    // The next table cell's text, and text cut to what follows its "</td>". A cell that is not
    // there ("<td>" missing or after the next "</td>") gives nullopt and leaves text as it was.
    static std::optional<QString> GetTableCell(QString& text);
    // One field of a second-site row by its marker ("Spotter=", "fqmax=", "Call=", "County",
    // "Time", "Date"); nullopt when the row does not hold it.
    static std::optional<QString> GetORSEMAYField(QString& text, const QString& marker);
    // A cell's text with its character references read: "&amp;" becomes "&", "&#x27;" and
    // "&#39;" an apostrophe, "&nbsp;" a blank. An "&" that starts no known reference stays.
    static QString DecodeEntities(QStringView text);
    // The one rule for a spot of a page or of the cluster: the frequency to kHz ("7.188" and
    // "7188.0" become "7188."), no sub-mode, and the mode the spot names, else the band plan's.
    // The mode named is the cluster's mode word (modeWord, its bracket or a bare CW or SSB) or a
    // known mode in parentheses in the county text.
    static void SetSpotModeFromFrequency(clsSpot& spot, const QList<ModeListItem>& modes, const QString& modeWord = {});
    // The cluster's spots (newest first) as a spot list for the grid, numbered as they came (the
    // oldest 1), each read by SetSpotModeFromFrequency as a page's spot is.
    static std::shared_ptr<colSpots> ClusterSpotList(const QList<ClusterSpot>& spots, const QList<ModeListItem>& modes);
    static QString GetSpotModeParsed(clsSpot& spot, const QList<ModeListItem>& modes);
    // The band-plan mode of a frequency in kHz: "SSB", "CW" or "".
    static QString BandPlanMode(double kHz);
    // A frequency text that reads as a number (a trailing "." allowed).
    static bool IsNumericFrequency(const QString& text);

    // The texts of the failures, with the site's name and the other site's put in.
    static QString EmptyListText(const QString& site);
    static QString NotFoundText(const QString& site);
    static QString TimeoutText(const QString& site, int seconds);
    static QString TooLargeText(const QString& site, qint64 limitBytes);
    static QString ParseText(const QString& site, const QString& otherSite);
    static QString GeneralText();

private:
    struct ParseFailure
    {
        QString description;
    };
    // The second site's fields, in the order a row holds them.
    enum class OrsemayField { Spotter, Frequency, Call, County, Time, Date };
    // The readers behind GetTableCell and GetORSEMAYField on the whole page from pos, which they
    // move past what they read. A field is a view of the page, or of a text put in kept where
    // links' closing tags had to be taken out of its middle; a time field is as the page has it.
    static std::optional<QStringView> tableCellViewAt(QStringView page, qsizetype& pos);
    static std::optional<QStringView> orsemayFieldAt(QStringView page, qsizetype& pos, OrsemayField field, QList<QString>& kept);
    void reportParseFailure(const QString& module, const ParseFailure& failure, bool fixAttempted, int site);
    void pause(int ms);

    Session& m_session;
    HttpClient& m_http;
    Pause m_pause;
    QEventLoop* m_pauseLoop = nullptr;
    bool m_cancelled = false;
    bool m_pageSuccess = false;
    bool m_notFound = false;
    bool m_timedOut = false;
    bool m_tooLarge = false;
};
