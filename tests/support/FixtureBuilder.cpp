// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/FixtureBuilder.h"
#include "core/InstallationBuilder.h"
#include "core/Session.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteError.h"
#include "support/TestSession.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <memory>
#include <stdexcept>

namespace {

using Ids = FixtureBuilder::Ids;

// The files that make up an installation here; copyInstallation replaces all three in the target
// folder, so a test starts from known contents.
const char* const kFiles[] = {InstallationBuilder::TemplateLogFileName, Session::CommonFileName, Session::MasterFileName};

[[noreturn]] void fail(const QString& message)
{
    throw std::runtime_error(message.toStdString());
}

// Folders that live as long as the test program: the built installations and the small CSVs.
QTemporaryDir& programDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The folder's presence is the sign that it is built, so each name is built once per run and later
// calls just get the path; referenceFolder counts only at the first call for a name.
QString buildOnce(const QString& name, const QString& referenceFolder)
{
    const QString folder = programDir().filePath(name);
    if (!QDir(folder).exists()) {
        const QString error = InstallationBuilder(referenceFolder).build(folder);
        if (!error.isEmpty())
            fail(QStringLiteral("The test installation could not be built: ") + error);
    }
    return folder;
}

void writeFile(const QString& path, const QByteArray& text)
{
    QFile file(path);
    // A short write counts as a failure too, for a cut-off CSV would otherwise go into the
    // installation unnoticed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text) != text.size())
        fail(QStringLiteral("Cannot write '%1'").arg(path));
}

} // namespace

FixtureBuilder::FixtureBuilder(TestSession& session)
    : m_session(session)
{
}

// Writes a cut-down set of reference lists once per run. The ids must agree across the files:
// county 2807 is Fairfax in the county list, the county of city 5012 and the line partner of 2785.
QString FixtureBuilder::smallReferenceDataFolder()
{
    const QString folder = programDir().filePath(QStringLiteral("small-reference-data"));
    if (QDir(folder).exists())
        return folder;
    QDir().mkpath(folder);
    const QDir dir(folder);
    writeFile(dir.filePath(QStringLiteral("list-of-counties.csv")),
              "County ID,State ID,County\n"
              "1,AK,First\n"
              "306,FL,Miami-Dade\n"
              "595,IA,O'Brien\n"
              "596,IA,Osceola\n"
              "1180,MD,Montgomery\n"
              "1181,MD,Prince George's\n"
              "2390,SD,Oglala Lakota\n"
              "2785,VA,Arlington\n"
              "2807,VA,Fairfax\n");
    // County Count is not the number of rows above: Florida says 67 and has one county in the
    // small list.
    writeFile(dir.filePath(QStringLiteral("states.csv")),
              "State ID,State,County Count\n"
              "AK,Alaska,4\n"
              "DX,,\n"
              "FL,Florida,67\n"
              "IA,Iowa,99\n"
              "MD,Maryland,24\n"
              "SD,South Dakota,66\n"
              "VA,Virginia,95\n"
              "XX,,\n");
    writeFile(dir.filePath(QStringLiteral("independent-cities.csv")),
              "City ID,City,State ID\n"
              "5001,Washington,DC\n"
              "5012,Fairfax,VA\n");
    // City 5001 belongs to three counties in two states (1180 and 1181 in MD, 2785 in VA), while
    // 5012 has just one.
    writeFile(dir.filePath(QStringLiteral("independent-cities-counties.csv")),
              "City ID,County ID\n"
              "5001,1180\n"
              "5001,1181\n"
              "5001,2785\n"
              "5012,2807\n");
    // Each line is listed from both sides, such as 595 to 596 and 596 to 595.
    writeFile(dir.filePath(QStringLiteral("county-lines.csv")),
              "County ID,County Line ID\n"
              "595,596\n"
              "596,595\n"
              "1180,1181\n"
              "1181,1180\n"
              "2785,2807\n"
              "2807,2785\n");
    // The bands are few: take the shipped list as it is.
    QFile::copy(QDir(InstallationBuilder::defaultReferenceDataFolder()).filePath(QStringLiteral("bands.csv")),
                dir.filePath(QStringLiteral("bands.csv")));
    // No sub modes, and one award name in the master: the tests add the rows they name.
    writeFile(dir.filePath(QStringLiteral("modes-sub.csv")), "Mode ID,Sub Mode,Sort Code\n");
    writeFile(dir.filePath(QStringLiteral("award-names.csv")), "Award ID,Award Name\n69,BINGO - Cinco\n");
    return folder;
}

void FixtureBuilder::copyInstallation(const QString& from, const QString& to)
{
    for (const char* name : kFiles) {
        const QString target = QDir(to).filePath(QLatin1String(name));
        // QFile::copy refuses to overwrite, so an earlier file of that name has to go first.
        QFile::remove(target);
        if (!QFile::copy(QDir(from).filePath(QLatin1String(name)), target))
            fail(QStringLiteral("Cannot copy '%1' into '%2'").arg(QLatin1String(name), to));
        // The copy takes over the source's permissions, which may be read-only; the tests need to
        // write to it.
        QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }
}

void FixtureBuilder::installFull()
{
    // The flag lasts for the whole program, as the built folder does: the names are written into
    // that folder once, and later copies bring them along.
    static bool namesCopied = false;
    const QString folder = buildOnce(QStringLiteral("full"), InstallationBuilder::defaultReferenceDataFolder());
    if (!namesCopied) {
        // The shared database as the first sign-in leaves it: with the master's award names,
        // which name the series books.
        namesCopied = true;
        // This connection closes at the end of the block, before copyInstallation reads the file.
        SqliteDatabase common(QDir(folder).filePath(QLatin1String(Session::CommonFileName)));
        InstallationBuilder().fillMasterAwardNames(common);
    }
    copyInstallation(folder, m_session.folder());
}

// Builds from the small lists, adds four county hunters and their awards to the built folder on
// the first call, then copies the files into the session's folder. Tests work on their own copy,
// so each call starts from the same people.
void FixtureBuilder::installSmall()
{
    static bool directoryAdded = false;
    const QString folder = buildOnce(QStringLiteral("small"), smallReferenceDataFolder());
    if (!directoryAdded) {
        directoryAdded = true;
        // The people and awards go into both databases, so a test finds the same rows in the
        // shared file and in the master.
        for (const char* name : {Session::CommonFileName, Session::MasterFileName}) {
            SqliteDatabase db(QDir(folder).filePath(QLatin1String(name)));
            // The home counties are ones from the small county list, O'Brien being 595 in IA.
            addCountyHunter(db, Ids::AliceCallId, QStringLiteral("K1ABC"), QStringLiteral("Alice"), QStringLiteral("IA"),
                            QStringLiteral("O'Brien"));
            addCountyHunter(db, Ids::BobCallId, QStringLiteral("W2DEF"), QStringLiteral("Bob"), QStringLiteral("SD"),
                            QStringLiteral("Oglala Lakota"));
            addCountyHunter(db, Ids::CarolCallId, QStringLiteral("N3GHI"), QStringLiteral("Carol"), QStringLiteral("VA"),
                            QStringLiteral("Fairfax"));
            addCountyHunter(db, Ids::DaveCallId, QStringLiteral("KD4XYZ"), QStringLiteral("Dave"), QStringLiteral("FL"),
                            QStringLiteral("Miami-Dade"));
            db.exec(QStringLiteral("INSERT INTO [Big Rigs] ([Call ID], [Inactive]) VALUES (?, 0)"), {Ids::BobCallId});
            db.exec(QStringLiteral("INSERT INTO [YLs] ([Call ID]) VALUES (?)"), {Ids::CarolCallId});
            db.execScript(QStringLiteral("INSERT INTO [Award Names] ([Award ID], [Award Name]) VALUES "
                                         "(42, '5 Star'), (50, 'Master Gold'), (53, 'Master Platinum'), (54, 'Mobile Diamond'), "
                                         "(71, 'BINGO'), (72, 'BINGO II'), (1001, 'USA - CA'), (1002, ' 2nd Time'), (1003, ' 3rd Time');"));
            // Order decides the certificate numbers: Alice's 1001 is added before Carol's, so
            // Carol's number is one higher.
            addAward(db, Ids::AliceCallId, 1001, QDate(2010, 6, 1), QStringLiteral("K1ABC"));
            addAward(db, Ids::BobCallId, 71, QDate(2012, 3, 15), QStringLiteral("W2DEF"));
            addAward(db, Ids::BobCallId, 42, QDate(2014, 9, 30), QStringLiteral("W2DEF"));
            addAward(db, Ids::CarolCallId, 1001, QDate(2008, 1, 10), QStringLiteral("N3GHI"));
            addAward(db, Ids::CarolCallId, 1002, QDate(2011, 7, 4), QStringLiteral("N3GHI"));
        }
    }
    copyInstallation(folder, m_session.folder());
}

// Needs an installation in the session's folder, for the template comes from there. A second log
// for the same call fails, as the copy does not overwrite.
QString FixtureBuilder::createLog(const QString& call)
{
    const QString source = m_session.filePath(QLatin1String(InstallationBuilder::TemplateLogFileName));
    const QString target = m_session.session().logPath(call);
    if (!QFile::copy(source, target))
        fail(QStringLiteral("Cannot copy the template log to '%1'").arg(target));
    return target;
}

QString FixtureBuilder::signIn(const QString& call)
{
    const QString path = createLog(call);
    // The log is in place before the session is told whose it is.
    m_session.session().setCurrentCall(call);
    return path;
}

void FixtureBuilder::addCountyHunter(SqliteDatabase& db, int callId, const QString& call, const QString& firstName,
                                     const QString& state, const QString& homeCounty)
{
    db.exec(QStringLiteral("INSERT INTO [County Hunters] ([Call ID], [Current Call], [First Name], [State], [Home County], "
                           "[Date of Last Update]) VALUES (?, ?, ?, ?, ?, ?)"),
            {callId, call, firstName, state, homeCounty, QStringLiteral("2020-01-01")});
}

void FixtureBuilder::addAward(SqliteDatabase& db, int callId, int awardId, const QDate& date, const QString& toCall, int counties)
{
    // Numbers run separately for each award. With no certificate yet MAX is NULL, COALESCE makes
    // it 0 and the first gets 1; after numbers 1 and 2 the next is 3.
    const QVariant next = db.scalar(QStringLiteral("SELECT COALESCE(MAX([Certificate Number]), 0) + 1 FROM [Worked all Counties] "
                                                   "WHERE [Award ID] = ?"),
                                    {awardId});
    db.exec(QStringLiteral("INSERT INTO [Worked all Counties] ([Call ID], [Award ID], [Award Date], [To Call], [Counties], "
                           "[Certificate Number]) VALUES (?, ?, ?, ?, ?, ?)"),
            {callId, awardId, date.toString(Qt::ISODate), toCall, counties, next});
}
