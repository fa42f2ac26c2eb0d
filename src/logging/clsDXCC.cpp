// SPDX-License-Identifier: GPL-3.0-or-later
#include "logging/clsDXCC.h"
#include "core/Session.h"
#include "core/WebAddresses.h"
#include "platform/HttpClient.h"
#include "platform/Prompt.h"
#include "platform/ProgressReporter.h"
#include "platform/RecordSet.h"
#include "platform/SettingsStore.h"
#include "platform/SqliteDatabase.h"
#include "platform/SqliteStatement.h"
#include "platform/Transaction.h"

#include <QSet>
#include <QStringList>

#include <exception>

namespace {

// The widths of the tables' text fields: a longer value is cut to them.
constexpr int PrefixWidth = 25;
constexpr int EntityWidth = 75;
constexpr int ContinentWidth = 25;
constexpr int ZoneWidth = 6;
constexpr int NoteWidth = 250;
// A notes section ends at its first line this short (or shorter); the list leaves a blank or
// nearly blank line after its notes.
constexpr int ShortLine = 8;

bool holds(const QString& line, QLatin1StringView marker)
{
    return line.contains(marker, Qt::CaseInsensitive);
}

// The first line from `from` on that holds the marker, or -1.
qsizetype findLine(const QStringList& lines, qsizetype from, QLatin1StringView marker)
{
    // A negative start counts as the first line, and a start past the end finds nothing.
    for (qsizetype i = qMax<qsizetype>(0, from); i < lines.size(); ++i)
        if (holds(lines.at(i), marker))
            return i;
    return -1;
}

// The list's footnote marks stand beside prefixes and names; they are no part of them.
QString withoutMarks(QString line)
{
    // Each mark becomes a blank instead of being removed, because the entity lines are read by
    // fixed column and a shorter line would shift all that follows.
    for (QChar& c : line)
        if (c == QLatin1Char('#') || c == QLatin1Char('*') || c == QLatin1Char('^'))
            c = QLatin1Char(' ');
    return line;
}

QString column(const QString& line, int first, int width, int limit)
{
    // first counts from 1, so column 78 is index 77. Trimming comes before the cut, so the limit
    // applies to real text only. A line that ends before the column gives an empty text.
    return line.mid(first - 1, width).trimmed().left(limit);
}

// The entity lines from `from` up to (not including) `end`; blank lines are passed over.
void readEntities(const QStringList& lines, qsizetype from, qsizetype end, QList<DxccEntityRecord>& into, int& skipped)
{
    // The set lasts for one call, so a code is unique within its section but may appear among both
    // the current and the deleted entities.
    QSet<int> codes;
    for (qsizetype i = from; i < end; ++i) {
        const QString line = withoutMarks(lines.at(i));
        if (line.trimmed().isEmpty())
            continue;
        DxccEntityRecord record;
        bool ok = false;
        record.code = column(line, 78, 3, 3).toInt(&ok);
        record.prefix = column(line, 1, 24, PrefixWidth);
        record.entity = column(line, 25, 34, EntityWidth);
        // A line needs a positive code, a prefix and a name to count as an entity. Other non-blank
        // lines are added to skipped, which runs on over all sections and ends up in the user's
        // summary.
        if (!ok || record.code <= 0 || record.prefix.isEmpty() || record.entity.isEmpty()) {
            ++skipped;
            continue;
        }
        // A repeat is passed over without adding to skipped.
        if (codes.contains(record.code))
            continue; // a repeated code keeps its first line
        codes.insert(record.code);
        record.continent = column(line, 60, 5, ContinentWidth);
        record.ituZone = column(line, 66, 5, ZoneWidth);
        record.cqZone = column(line, 72, 5, ZoneWidth);
        into << record;
    }
}

// The note lines from `from` on, up to the first short line, a line with "^" (the list's closing
// mark of the notes) or a section header line; returns the line after the last one read.
qsizetype readNotes(const QStringList& lines, qsizetype from, QList<DxccNoteRecord>& into, int& skipped)
{
    QSet<int> numbers;
    qsizetype i = from;
    for (; i < lines.size(); ++i) {
        const QString& raw = lines.at(i);
        // The tests look at the raw line, since withoutMarks would blank out the "^" that ends the
        // notes. The length test comes first and takes no account of content: "12 Short" has 8
        // characters and ends the section just as a blank line does.
        if (raw.trimmed().size() <= ShortLine || raw.contains(QLatin1Char('^')) || holds(raw, QLatin1StringView("___"))
            || holds(raw, QLatin1StringView("Deleted Entities")))
            break;
        const QString line = withoutMarks(raw).trimmed();
        qsizetype digits = 0;
        // isDigit also accepts digits of other scripts, so the code point test limits this to
        // ASCII. Five digits at most always fit an int.
        while (digits < line.size() && digits < 5 && line.at(digits).isDigit() && line.at(digits).unicode() < 128)
            ++digits;
        bool ok = false;
        const int number = line.left(digits).toInt(&ok);
        // A further digit after the five means the number was cut short, so "123456 text" is
        // refused rather than stored as note 12345.
        if (!ok || digits == 0 || number <= 0 || (digits < line.size() && line.at(digits).isDigit())) {
            ++skipped;
            continue;
        }
        if (numbers.contains(number))
            continue;
        numbers.insert(number);
        // The text after the number is the note: "36 Some text" becomes number 36 with "Some
        // text". Blanks are trimmed before the cut to the field width.
        into << DxccNoteRecord{number, line.mid(digits).trimmed().left(NoteWidth)};
    }
    // This is the line that ended the notes, not the one after it, so a "Deleted Entities" heading
    // that stopped the loop is still found by the search that goes on from here.
    return i;
}

qsizetype skipBlank(const QStringList& lines, qsizetype from)
{
    // Needed before readNotes, which takes a blank line as the end of the notes: one directly
    // under the heading would leave the section empty.
    while (from < lines.size() && lines.at(from).trimmed().isEmpty())
        ++from;
    return from;
}

} // namespace

clsDXCC::clsDXCC(Session& session)
    : m_session(session)
{
}

QString clsDXCC::ListUrl(SettingsStore& settings)
{
    // Read again on each call, so that an address changed since the last one is used.
    settings.reread();
    const QString host = TidyWebAddress(settings.value(QString::fromLatin1(Session::AppName), HostSection, HostKey));
    // An empty result means that no host is set; DownloadCountries tests for it before anything is
    // sent.
    return host.isEmpty() ? QString() : host + ListPath;
}

std::optional<DxccList> clsDXCC::ParseList(const QString& text, QString* problem)
{
    // problem may be null. The reasons are worded to follow the colon in DownloadCountries'
    // message: "is not the DXCC list: it has no ...".
    auto fail = [problem](const QString& why) -> std::optional<DxccList> {
        if (problem)
            *problem = why;
        return std::nullopt;
    };
    QStringList lines = text.split(QLatin1Char('\n'));
    // A trailing carriage return is taken off, so lists with LF and with CRLF line ends are read
    // alike.
    for (QString& line : lines)
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);

    DxccList list;
    // Current entities: the lines under the first column rule ("___") down to the notes.
    const qsizetype rule = findLine(lines, 0, QLatin1StringView("___"));
    if (rule < 0)
        return fail(QStringLiteral("it has no column rule (\"___\") above the current entities"));
    // The search starts below the rule, so a mention of notes in the text above the table is not
    // taken for the heading.
    const qsizetype notes = findLine(lines, rule + 1, QLatin1StringView("NOTES"));
    if (notes < 0)
        return fail(QStringLiteral("it has no \"NOTES\" after the current entities"));
    readEntities(lines, rule + 1, notes, list.entities, list.skipped);
    // An empty section refuses the whole text, because StoreList would otherwise delete the stored
    // entities and put nothing in their place.
    if (list.entities.isEmpty())
        return fail(QStringLiteral("its current entities section holds no entity"));
    const qsizetype afterNotes = readNotes(lines, skipBlank(lines, notes + 1), list.notes, list.skipped);

    // Deleted entities: under the rule that follows "Deleted Entities", down to their notes.
    const qsizetype deleted = findLine(lines, afterNotes, QLatin1StringView("Deleted Entities"));
    if (deleted < 0)
        return fail(QStringLiteral("it has no \"Deleted Entities\" section"));
    // The rule is looked for below the heading, so the one over the current entities cannot be
    // found again.
    const qsizetype deletedRule = findLine(lines, deleted + 1, QLatin1StringView("___"));
    if (deletedRule < 0)
        return fail(QStringLiteral("it has no column rule (\"___\") above the deleted entities"));
    const qsizetype deletedNotes = findLine(lines, deletedRule + 1, QLatin1StringView("NOTES"));
    if (deletedNotes < 0)
        return fail(QStringLiteral("it has no \"NOTES\" after the deleted entities"));
    // Unlike the current entities, this section may turn out empty without the list being refused;
    // so may both sets of notes.
    readEntities(lines, deletedRule + 1, deletedNotes, list.deletedEntities, list.skipped);
    readNotes(lines, skipBlank(lines, deletedNotes + 1), list.deletedNotes, list.skipped);
    return list;
}

void clsDXCC::StoreList(const DxccList& list, ProgressReporter* progress)
{
    SqliteDatabase& db = m_session.logDb();
    // Emptying and refilling the four tables form one transaction that is committed in the last
    // line, so an exception on the way never reaches the commit.
    Transaction tx(db);
    for (const char* table : {"DXCC - Entities", "DXCC - Entities - Notes", "DXCC - Deleted Entities", "DXCC - Deleted Entities - Notes"})
        db.exec(QStringLiteral("DELETE FROM [%1]").arg(QLatin1String(table)));

    auto storeEntities = [&](const QString& table, const QList<DxccEntityRecord>& rows, bool numericZones, const QString& caption) {
        if (progress) {
            progress->setTaskCaption(caption);
            progress->setCountCaption(QStringLiteral("Country Count:"));
            progress->setProgressMin(0);
            progress->setProgressMax(rows.size());
        }
        // The table name is put into the text because SQL cannot bind names; the values are bound,
        // and one prepared statement serves all rows of the table.
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO [%1] ([Country ID], [Entity Code], [Prefix], [Entity], [Continent], "
                                                           "[ITU Zone], [CQ Zone]) VALUES (?, ?, ?, ?, ?, ?, ?)")
                                                .arg(table));
        // Current entities keep their zones as text. For deleted ones only a plain number is
        // stored and anything else becomes null: "14" gives 14, "14,15" gives null.
        auto zone = [numericZones](const QString& text) -> QVariant {
            if (!numericZones)
                return text;
            bool ok = false;
            const int value = text.toInt(&ok);
            return ok ? QVariant(value) : QVariant();
        };
        int n = 0;
        for (const DxccEntityRecord& row : rows) {
            // The Country ID is derived from the entity code, so code 291 is always 6291. Contacts
            // and card records refer to entities by this ID; since it does not depend on row
            // order, their links still hold after the tables are refilled.
            insert.execute({6000 + row.code, row.code, row.prefix, row.entity, row.continent, zone(row.ituZone), zone(row.cqZone)});
            if (progress) {
                progress->setProgressValue(++n);
                progress->setCount(QString::number(n));
                progress->setTask(row.entity);
                progress->yieldIfDue();
            }
        }
    };
    auto storeNotes = [&](const QString& table, const QList<DxccNoteRecord>& rows, const QString& caption) {
        if (progress) {
            progress->setTaskCaption(caption);
            progress->setCountCaption(QStringLiteral("Note Number:"));
            progress->setProgressMin(0);
            progress->setProgressMax(rows.size());
        }
        SqliteStatement insert = db.prepare(QStringLiteral("INSERT INTO [%1] ([Number], [Note]) VALUES (?, ?)").arg(table));
        int n = 0;
        for (const DxccNoteRecord& row : rows) {
            insert.execute({row.number, row.note});
            if (progress) {
                // The bar counts rows while the count text shows the note's own number, as the
                // numbers may have gaps.
                progress->setProgressValue(++n);
                progress->setCount(QString::number(row.number));
                progress->setTask(QStringLiteral("Note: ") + QString::number(row.number));
                progress->yieldIfDue();
            }
        }
    };
    storeEntities(QStringLiteral("DXCC - Entities"), list.entities, false, QStringLiteral("Downloading Counties:"));
    storeNotes(QStringLiteral("DXCC - Entities - Notes"), list.notes, QStringLiteral("Downloading Notes:"));
    // true selects numeric zones for the deleted entities.
    storeEntities(QStringLiteral("DXCC - Deleted Entities"), list.deletedEntities, true, QStringLiteral("Deleted Counties:"));
    storeNotes(QStringLiteral("DXCC - Deleted Entities - Notes"), list.deletedNotes, QStringLiteral("Deleted  Notes:"));
    tx.commit();
}

// Fetches the text, parses all of it and only then writes, so a failure before StoreList has not
// touched the tables. Each failure handled here tells the user the reason and returns false; true
// means that the new list is stored.
bool clsDXCC::DownloadCountries(HttpClient& http, ProgressReporter& progress)
{
    Prompt& prompt = m_session.prompt();
    const QString url = ListUrl(m_session.settings());
    if (url.isEmpty()) {
        prompt.tell(MessageTitle,
                    QStringLiteral("No address is set for the DXCC list server (\"%1\" in the section \"%2\" of the settings), so nothing "
                                   "was sent. The stored list was kept.")
                        .arg(HostKey, HostSection),
                    Prompt::Icon::Exclamation);
        return false;
    }

    progress.setThinkingCaption(QStringLiteral("Downloading DXCC Countries"));
    progress.setTaskCaption(QStringLiteral("Downloading Counties:"));
    progress.setTask({});
    progress.setCount(QStringLiteral("0"));
    progress.setProgressValue(0);
    progress.StartTimer();
    // The destructor stops the timer and reports the end on every way out from here on, exceptions
    // included. It is declared after StartTimer, so the return for a missing address, where no
    // timer runs, does not trigger it.
    struct Finish
    {
        ProgressReporter& p;
        ~Finish()
        {
            p.StopTimer();
            p.reportFinished();
        }
    } finish{progress};

    QString text;
    try {
        text = http.OpenURL(url);
    } catch (const HttpError& e) {
        prompt.tell(MessageTitle,
                    QStringLiteral("The DXCC list could not be read from %1:\n%2\n\nThe stored list was kept.").arg(url, e.description()),
                    Prompt::Icon::Exclamation);
        return false;
    }

    QString problem;
    const std::optional<DxccList> list = ParseList(text, &problem);
    if (!list) {
        prompt.tell(MessageTitle,
                    QStringLiteral("The text read from %1 is not the DXCC list: %2.\n\nThe stored list was kept.").arg(url, problem),
                    Prompt::Icon::Exclamation);
        return false;
    }
    try {
        StoreList(*list, &progress);
    } catch (const std::exception& e) {
        prompt.tell(MessageTitle,
                    QStringLiteral("The DXCC list could not be stored:\n%1\n\nThe stored list was kept.").arg(QString::fromUtf8(e.what())),
                    Prompt::Icon::Exclamation);
        return false;
    }
    QString summary = QStringLiteral("The DXCC list was updated: %1 entities with %2 notes, %3 deleted entities with %4 notes.")
                          .arg(list->entities.size())
                          .arg(list->notes.size())
                          .arg(list->deletedEntities.size())
                          .arg(list->deletedNotes.size());
    // Covers entity and note lines of both sections. Repeated codes and numbers are not included,
    // so the figures need not add up to the lines of the text.
    if (list->skipped > 0)
        summary += QStringLiteral("\n%1 line(s) without an entity code or note number were left out.").arg(list->skipped);
    prompt.tell(MessageTitle, summary, Prompt::Icon::Information);
    return true;
}

int clsDXCC::count(const QString& sql)
{
    return int(m_session.logDb().scalar(sql).toLongLong());
}

int clsDXCC::GetTotalEntities()
{
    return count(QStringLiteral("SELECT Count([Country ID]) FROM [DXCC - Entities]"));
}

int clsDXCC::GetTotalNeeds()
{
    // Counts the entities without a single logged contact. NOT EXISTS keeps this to one per
    // entity, however many contacts the others have.
    return count(QStringLiteral("SELECT Count(*) FROM [DXCC - Entities] AS e "
                                "WHERE NOT EXISTS (SELECT 1 FROM [QSO - Master - DXCC] AS q WHERE q.[Entity ID] = e.[Country ID])"));
}

// A card date counts only when it holds something; an emptied field is no date.
#define DXCC_DATE_SET(field) "NULLIF(trim(" field "), '') IS NOT NULL"
// Null, empty text and blanks alone all count as unset, so a field always meets exactly one of the
// two conditions. They are macros because QStringLiteral needs literals that are joined at compile
// time.
#define DXCC_DATE_UNSET(field) "NULLIF(trim(" field "), '') IS NULL"

int clsDXCC::GetTotalConfirmed()
{
    // DISTINCT counts an entity once even when several of its cards came back. Contacts are not
    // joined here, unlike in the two counts below.
    return count(QStringLiteral("SELECT Count(DISTINCT e.[Country ID]) FROM [DXCC - Entities] AS e "
                                "JOIN [DXCC - QSL Status] AS s ON s.[Entity ID] = e.[Country ID] "
                                "WHERE " DXCC_DATE_SET("s.[Date Returned]")));
}

int clsDXCC::GetNotReturned()
{
    // The joins pair each contact of an entity with each of its card records; DISTINCT folds these
    // pairs again. What is counted is the combination of entity and dates, so an entity with cards
    // sent on two different dates counts twice.
    return count(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT e.[Entity], s.[Date Sent], s.[Date Returned] "
                                "FROM [DXCC - Entities] AS e JOIN [QSO - Master - DXCC] AS q ON q.[Entity ID] = e.[Country ID] "
                                "JOIN [DXCC - QSL Status] AS s ON s.[Entity ID] = q.[Entity ID] "
                                "WHERE " DXCC_DATE_SET("s.[Date Sent]") " AND " DXCC_DATE_UNSET("s.[Date Returned]") ")"));
}

int clsDXCC::GetNotSent()
{
    // Both dates have to be unset. A card with a return date but no sent date is therefore in
    // neither this count nor GetNotReturned.
    return count(QStringLiteral("SELECT Count(*) FROM (SELECT DISTINCT e.[Entity], s.[Date Sent], s.[Date Returned] "
                                "FROM [DXCC - Entities] AS e JOIN [QSO - Master - DXCC] AS q ON q.[Entity ID] = e.[Country ID] "
                                "JOIN [DXCC - QSL Status] AS s ON s.[Entity ID] = q.[Entity ID] "
                                "WHERE " DXCC_DATE_UNSET("s.[Date Sent]") " AND " DXCC_DATE_UNSET("s.[Date Returned]") ")"));
}

#undef DXCC_DATE_SET
#undef DXCC_DATE_UNSET

QList<DxccListItem> clsDXCC::items(const QString& where, const QVariantList& params)
{
    // where becomes part of the SQL, so values from the user belong in params. The order by entity
    // code matters to GetByPrefix, which takes the first hit in some cases.
    RecordSet rs = m_session.logDb().query(
        QStringLiteral("SELECT [Country ID], [Prefix], [Entity] FROM [DXCC - Entities] WHERE %1 ORDER BY [Entity Code]").arg(where), params);
    QList<DxccListItem> found;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        found << DxccListItem{rs.number(QStringLiteral("Country ID")), rs.text(QStringLiteral("Prefix")), rs.text(QStringLiteral("Entity"))};
    return found;
}

QList<DxccListItem> clsDXCC::GetCountry(const QString& call)
{
    // The whole call is compared with the first two characters of the prefix, so a call of three
    // or more characters never matches.
    return items(QStringLiteral("substr([Prefix], 1, 2) = ? COLLATE NOCASE"), {call});
}

QList<DxccListItem> clsDXCC::GetByPrefix(const QString& call, const QList<DxccListItem>& shown)
{
    const qsizetype n = call.size();
    // Empty text, or more than six characters, leaves the shown list as it is.
    if (n == 0 || n > 6)
        return shown;
    QList<DxccListItem> list = shown;

    if (n == 1) {
        // A whole one-letter prefix is that entity alone, even when several share it.
        const QList<DxccListItem> whole = items(QStringLiteral("[Prefix] = ? COLLATE NOCASE"), {call});
        if (!whole.isEmpty())
            return {whole.first()};
        // No whole prefix matches, so the list starts empty and only the comma search at the end
        // can fill it.
        list.clear();
    } else {
        QList<DxccListItem> found;
        if (n == 2) {
            // Two characters build the list anew. With more, the query only tests whether the text
            // still fits a prefix, and the list shown so far is kept.
            list = GetCountry(call);
            found = list;
        } else if (n == 5) {
            // Five characters must equal the whole prefix, whereas three, four or six only have to
            // start one.
            found = items(QStringLiteral("[Prefix] = ? COLLATE NOCASE"), {call});
        } else {
            found = items(QStringLiteral("substr([Prefix], 1, ?) = ? COLLATE NOCASE"), {int(n), call});
        }
        if (!found.isEmpty())
            return list; // the call still starts a prefix: the list stays as it is

        // Reached with two or three characters, of which only the first two are compared. If no
        // range fits, the list remains what it was: empty for two characters, the shown one for
        // three.
        if (n <= 3) {
            // A range such as "AA-AK" holds every prefix between its two ends.
            const QChar first = call.at(0).toUpper();
            const QChar second = call.at(1).toUpper();
            // A rough selection: the letter may stand anywhere in the prefix. The loop below
            // checks the real ends of each range.
            const QList<DxccListItem> ranges =
                items(QStringLiteral("instr([Prefix], '-') > 0 AND instr(upper([Prefix]), ?) > 0"), {QString(first)});
            bool matched = false;
            for (const DxccListItem& item : ranges) {
                // A prefix can hold several pieces separated by commas; those without a dash are
                // no range.
                for (const QString& piece : item.prefix.split(QLatin1Char(','))) {
                    const qsizetype dash = piece.indexOf(QLatin1Char('-'));
                    if (dash < 0)
                        continue;
                    const QString low = piece.left(dash).trimmed().toUpper();
                    const QString high = piece.mid(dash + 1).trimmed().toUpper();
                    // Both ends need two characters and the call's first letter, so a range that
                    // runs across first letters is never matched.
                    if (low.size() < 2 || high.size() < 2 || low.at(0) != first || high.at(0) != first)
                        continue;
                    // For "AA-AK" the call "AC" fits, as C lies between A and K, while "AL" does
                    // not.
                    if (low.at(1) <= second && second <= high.at(1)) {
                        list = {item};
                        matched = true;
                        break;
                    }
                }
                // The break above leaves only the loop over the pieces; the flag ends the outer
                // one too, so the first fitting entity by code wins.
                if (matched)
                    break;
            }
        }
    }

    // A prefix that only follows a comma in the prefix column ("K,W,N").
    const QList<DxccListItem> listed = items(QStringLiteral("instr(upper([Prefix]), upper(?)) > 0"), {QLatin1Char(',') + call});
    // These hits replace whatever was found above. The call "W" is searched as ",W", which finds
    // "K,W,N" but also a prefix with ",WA" in it; the first entry of such a list has no comma
    // before it and is not found this way.
    if (!listed.isEmpty())
        list = listed;
    return list;
}

bool clsDXCC::HasDXCCContacts(const QString& call)
{
    // Fewer than four characters are answered without asking the database.
    if (call.size() < 4)
        return false;
    return m_session.logDb()
        .scalar(QStringLiteral("SELECT EXISTS (SELECT 1 FROM [QSO - Master - DXCC] WHERE [Call] = ? COLLATE NOCASE)"), {call})
        .toBool();
}

std::optional<int> clsDXCC::NoteNumberOf(const QString& itemText)
{
    const qsizetype open = itemText.indexOf(QLatin1Char('('));
    // The bracket has to open within the first 11 characters; one further along, as in a long
    // entity name, is not taken for a note number. "XX (12) Name" gives 12, and a bracket around
    // anything but a number gives nothing.
    if (open < 0 || open >= 11)
        return std::nullopt;
    const qsizetype close = itemText.indexOf(QLatin1Char(')'), open + 1);
    if (close < 0)
        return std::nullopt;
    bool ok = false;
    const int number = itemText.mid(open + 1, close - open - 1).trimmed().toInt(&ok);
    return ok ? std::optional<int>(number) : std::nullopt;
}

QString clsDXCC::GetNote(int number)
{
    return m_session.logDb().scalar(QStringLiteral("SELECT [Note] FROM [DXCC - Entities - Notes] WHERE [Number] = ?"), {number}).toString();
}

RecordSet clsDXCC::ContactsOf(const QString& call)
{
    // Contacts whose entity is not in the current table drop out through the inner join. The time
    // is cut to five characters, so "14:30:15" reads "14:30". The column aliases are the names
    // under which callers read the fields.
    return m_session.logDb().query(
        QStringLiteral("SELECT q.[Entity ID], e.[Entity] AS [Country], q.[Call], q.[Date] AS [Log Date], substr(q.[Time], 1, 5) AS [Log Time], "
                       "q.[Mode], q.[Band], q.[Frequency], q.[RST - Mine], q.[RST - His], q.[QSO ID] "
                       "FROM [QSO - Master - DXCC] AS q JOIN [DXCC - Entities] AS e ON q.[Entity ID] = e.[Country ID] "
                       "WHERE q.[Call] = ? COLLATE NOCASE ORDER BY q.[QSO ID]"),
        {call});
}

RecordSet clsDXCC::CardStatusOf(qint64 qsoId)
{
    // The card record is matched by QSO ID, not by entity as in the counts, so it belongs to this
    // one contact. The result is empty when the contact has no card record or its entity is not in
    // the current table.
    return m_session.logDb().query(
        QStringLiteral("SELECT s.[Entity ID], s.[QSO ID], s.[Date Sent], s.[Date Returned], s.[Note], e.[Entity] "
                       "FROM [DXCC - QSL Status] AS s JOIN [QSO - Master - DXCC] AS q ON s.[QSO ID] = q.[QSO ID] "
                       "JOIN [DXCC - Entities] AS e ON q.[Entity ID] = e.[Country ID] WHERE s.[QSO ID] = ?"),
        {qsoId});
}
