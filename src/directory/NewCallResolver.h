// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <functional>

class Session;

// What the new-call screen shows and stores, apart from the screen: the calls like a typed
// call, the calls the user added without a name with their QSO counts, the recent calls of the
// log, and saving, replacing and deleting such calls. Questions and notices go through the
// session's prompt.
class NewCallResolver
{
public:
    // The fields of a station as the screen shows them.
    struct CallFields
    {
        QString firstName;
        QString middleInitial;
        QString lastName;
        QString address;
        QString city;
        QString state;
        QString zipCode;
        QString country;
        QString homeCounty;
        bool bigRig = false;
        bool yl = false;

        // Texts compared without regard to case (and to blanks around them), the boxes by value.
        bool sameAs(const CallFields& other) const;
    };

    // A row of the similar-calls list.
    struct SimilarCall
    {
        QString call;
        QString firstName;
        QString state;
        QString homeCounty;
    };

    // A row of the recent-calls list: a QSO of the log, newest first within its call.
    struct RecentCall
    {
        QString call;
        QString firstName;
        QString state;
        QString county;
        QString date; // as shown
        QString time;
        QString sortDate; // "yyyy/MM/dd"
    };

    // A call the user added without a first name, with its QSOs in the user's log.
    struct NewCall
    {
        QString call;
        qint64 callId = -1;
        int qsoCount = 0;
        // The count as the list shows it: "0002".
        QString countText() const;
    };

    // What the field check finds, comparing the fields with the values last loaded.
    enum class FieldCheck { Unchanged, ChangedWithFirstName, ChangedWithoutFirstName };
    static FieldCheck CheckFields(const CallFields& shown, const CallFields& loaded);

    // The QSOs of the last days of the user's log; the QSO store answers it.
    using RecentCallsSource = std::function<QList<RecentCall>(int days)>;

    explicit NewCallResolver(Session& session, RecentCallsSource recentCalls = {});

    // The Call ID of the call's directory entry; -1 when the directory does not hold the call.
    qint64 CallIdOf(const QString& call) const;
    // The fields of the call's directory entry; empty fields for a call the directory lacks.
    CallFields FieldsOf(const QString& call) const;
    // The first name of the call's directory entry ("New Call" for one the directory lacks).
    QString FirstNameOf(const QString& call) const;

    // The stations that sound like the call, whose call differs from it in one character, or
    // whose earlier call does; each call once, never the call itself, sorted by call.
    QList<SimilarCall> SimilarCalls(const QString& call) const;
    // The calls added (Call ID 100000 and above) without a first name, by call.
    QList<NewCall> NewCalls() const;
    // The QSOs of the last days; none without a source.
    QList<RecentCall> RecentCalls(int days = 30) const;

    // Stores the fields for the call: a call of the directory (callId above -1) gets its names,
    // address, state, ZIP, country, home county, YL and big rig changed (its phones and e-mail
    // stay) and its problem rows of the log go, in one transaction; another call is added with
    // the next Call ID from 100000. Without a first name, or when the directory refuses the
    // data, the user is told and nothing is stored. Returns the Call ID stored, -1 when none.
    qint64 Save(const QString& call, qint64 callId, const CallFields& fields);

    // Moves every QSO of the new call to the replacement call and drops the new call. The user
    // is told when a call is not (or no longer) in the directory. True when it was replaced.
    bool Replace(const QString& newCall, const QString& replacement);

    // Deletes an added call that no log of the data folder holds a QSO of and no other shared
    // row names (a previous call, a team, ...), once the user agrees; the question names a YL or
    // Big Rig mark, which goes with it. Otherwise, or for a call of the master list, the
    // signed-in user's or the team mate's call, the call of a log of the folder, or when a log
    // cannot be read, the user is told why not. True when it was deleted.
    bool DeleteCall(const QString& call, qint64 callId);

private:
    Session& m_session;
    RecentCallsSource m_recentCalls;
};
