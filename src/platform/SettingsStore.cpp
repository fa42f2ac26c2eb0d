// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SettingsStore.h"
#include "platform/DurableFile.h"
#include "platform/Prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Names compare without regard to case. Earlier versions stored '/' and '\' in a name as '|',
// so those three are one character here too.
QString fold(const QString& name)
{
    // "DX/Main", "dx\main" and "DX|main" all fold to "dx|main". The result serves comparison only;
    // what is stored keeps its spelling.
    QString f = name.toLower();
    f.replace(QLatin1Char('/'), QLatin1Char('|'));
    f.replace(QLatin1Char('\\'), QLatin1Char('|'));
    return f;
}

bool same(const QString& a, const QString& b)
{
    return fold(a) == fold(b);
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// Names and values differ when empty: a name is then written as "", while a value may simply be
// missing after the equals sign.
enum class Part { Name, Value };

// A name or value is written as it stands unless that would change what is read back.
bool needsQuotes(const QString& text, Part part, QStringView special = {}, QStringView specialFirst = {})
{
    if (text.isEmpty())
        return part == Part::Name; // an empty name is written ""
    // Blanks at either end would be trimmed away on reading, and a leading quote would be taken
    // for the start of a quoted text. specialFirst holds characters that matter only at the front.
    if (text.front().isSpace() || text.back().isSpace() || text.front() == QLatin1Char('"')
        || specialFirst.contains(text.front()))
        return true;
    // A line feed would split the line in two. A backslash counts only where special lists it, so
    // a value such as C:\Logs is written plain; plain text is read back without unescaping.
    for (const QChar c : text)
        if (isControl(c) || special.contains(c))
            return true;
    return false;
}

// Writes the escapes that readQuoted() undoes; the two must change together.
QString quoted(const QString& text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '\\': out += QStringLiteral("\\\\"); break;
        case '"': out += QStringLiteral("\\\""); break;
        case '\n': out += QStringLiteral("\\n"); break;
        case '\r': out += QStringLiteral("\\r"); break;
        case '\t': out += QStringLiteral("\\t"); break;
        default:
            // Other control characters take exactly two hex digits, so character 7 becomes \x07;
            // readQuoted() relies on that width.
            if (isControl(c))
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

// These list what forces quotes in each place. An application name ends at the slash, so a slash
// inside it must be quoted, whereas a section name runs to the end of the header and may hold one
// plainly.
const QString AppSpecial = QStringLiteral("\"\\/]");
const QString SectionSpecial = QStringLiteral("\"\\]");
const QString KeySpecial = QStringLiteral("\"\\=");
// A key starting with one of these could make its line look like a section header or a comment.
const QString KeySpecialFirst = QStringLiteral("[;#");

QString nameText(const QString& name, QStringView special, QStringView specialFirst = {})
{
    return needsQuotes(name, Part::Name, special, specialFirst) ? quoted(name) : name;
}

// Reads a quoted text that starts at pos; pos ends after its closing quote.
std::optional<QString> readQuoted(const QString& line, qsizetype& pos)
{
    QString out;
    for (++pos; pos < line.size(); ++pos) {
        const QChar c = line.at(pos);
        // An escaped quote never gets here, because the escape branch below steps over it together
        // with its backslash.
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
        // A backslash that ends the line has nothing to escape and is taken as it stands; the text
        // then lacks its closing quote and is refused.
        if (c != QLatin1Char('\\') || pos + 1 >= line.size()) {
            out += c;
            continue;
        }
        const QChar e = line.at(++pos);
        switch (e.unicode()) {
        case 'n': out += QLatin1Char('\n'); break;
        case 'r': out += QLatin1Char('\r'); break;
        case 't': out += QLatin1Char('\t'); break;
        case 'x': {
            bool ok = false;
            // pos stands on the x here. For \x07 the two digits are read and pos moves to the 7,
            // from where the loop steps on. Without two valid digits the x itself is kept.
            const ushort code = line.mid(pos + 1, 2).toUShort(&ok, 16);
            if (ok) {
                out += QChar(code);
                pos += 2;
            } else {
                out += e;
            }
            break;
        }
        default: out += e;
        }
    }
    return std::nullopt; // no closing quote
}

void skipBlanks(const QString& line, qsizetype& pos)
{
    while (pos < line.size() && line.at(pos).isSpace())
        ++pos;
}

// A name: quoted, or plain up to the stop character (or the end when stop is null).
std::optional<QString> readName(const QString& line, qsizetype& pos, QChar stop)
{
    skipBlanks(line, pos);
    if (pos < line.size() && line.at(pos) == QLatin1Char('"'))
        return readQuoted(line, pos);
    // With '=' as stop, "Colour = red" gives "Colour" and leaves pos on the equals sign, which the
    // caller still has to check and step over. When the stop is missing the result is nullopt, not
    // the whole rest of the line.
    const qsizetype end = stop.isNull() ? -1 : line.indexOf(stop, pos);
    if (!stop.isNull() && end < 0)
        return std::nullopt;
    const QString name = (end < 0 ? line.mid(pos) : line.mid(pos, end - pos)).trimmed();
    pos = end < 0 ? line.size() : end;
    return name;
}

} // namespace

SettingsStore::SettingsStore(const QString& iniPath)
    : m_path(iniPath)
{
    // The folder has to exist before the first save, which puts both the lock file and the
    // settings file in it.
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    load(true);
}

SettingsStore::~SettingsStore()
{
    // The last chance to save pending changes. The problem text is dropped, so a caller who wants
    // to hear of a failure has to sync beforehand.
    sync();
}

QString SettingsStore::defaultPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vurida/Vurida.ini");
}

// The pointer leads into m_sections and must not be kept across a call that adds or removes
// sections, load() included.
const SettingsStore::Section* SettingsStore::findSection(const QString& app, const QString& section) const
{
    for (const Section& s : m_sections)
        if (same(s.app, app) && same(s.name, section))
            return &s;
    return nullptr;
}

SettingsStore::Section* SettingsStore::findSection(const QString& app, const QString& section)
{
    return const_cast<Section*>(std::as_const(*this).findSection(app, section));
}

// The default is returned only when the key is absent; a key stored with an empty value gives the
// empty text.
QString SettingsStore::value(const QString& app, const QString& section, const QString& key, const QString& defaultValue) const
{
    if (const Section* s = findSection(app, section))
        for (const Entry& e : s->entries)
            if (same(e.key, key))
                return e.value;
    return defaultValue;
}

bool SettingsStore::contains(const QString& app, const QString& section, const QString& key) const
{
    if (const Section* s = findSection(app, section))
        for (const Entry& e : s->entries)
            if (same(e.key, key))
                return true;
    return false;
}

QStringList SettingsStore::keys(const QString& app, const QString& section) const
{
    QStringList names;
    if (const Section* s = findSection(app, section))
        for (const Entry& e : s->entries)
            names << e.key;
    return names;
}

// A call that differs only in the spelling of a name still counts as a change. The change is
// applied to memory at once and also queued, because write() and reread() may have to replay it
// over a newer file.
void SettingsStore::setValue(const QString& app, const QString& section, const QString& key, const QString& value)
{
    // Nothing to write when the value stands already, spelt the same way.
    if (const Section* s = findSection(app, section); s && s->app == app && s->name == section)
        for (const Entry& e : s->entries)
            if (e.key == key && e.value == value)
                return;
    const Change change{app, section, key, value};
    apply(change);
    m_changes << change;
}

void SettingsStore::remove(const QString& app, const QString& section, const QString& key)
{
    if (!contains(app, section, key))
        return;
    // The missing value marks a removal. It is queued like an assignment, so the key also goes
    // from a file that is read again before the save.
    const Change change{app, section, key, std::nullopt};
    apply(change);
    m_changes << change;
}

void SettingsStore::removeSection(const QString& app, const QString& section)
{
    if (!findSection(app, section))
        return;
    const Change change{app, section, QString(), std::nullopt, true};
    apply(change);
    m_changes << change;
}

// Changes memory only and queues nothing. Applying the same change twice gives the same result as
// once, which the replays in write() and reread() depend on.
void SettingsStore::apply(const Change& change)
{
    if (change.wholeSection) {
        m_sections.removeIf([&](const Section& s) { return same(s.app, change.app) && same(s.name, change.section); });
        return;
    }
    Section* s = findSection(change.app, change.section);
    // Removing from an absent section must not create it. A section that loses its last entry
    // stays in memory, and serialise() leaves it out.
    if (!change.value) {
        if (s)
            s->entries.removeIf([&](const Entry& e) { return same(e.key, change.key); });
        return;
    }
    if (!s) {
        // The pointer is taken after the append, which may move the sections already held.
        m_sections.append(Section{change.app, change.section, {}});
        s = &m_sections.last();
    }
    // The names take the spelling they were last written with.
    s->app = change.app;
    s->name = change.section;
    qsizetype at = -1;
    for (qsizetype i = 0; i < s->entries.size(); ++i)
        if (same(s->entries[i].key, change.key)) {
            at = i;
            break;
        }
    if (at < 0) {
        s->entries.append(Entry{change.key, *change.value});
        return;
    }
    // The entry is replaced where it stands, so a changed setting keeps its place among the others
    // in the file.
    s->entries[at] = Entry{change.key, *change.value};
    // One value per name.
    for (qsizetype i = s->entries.size() - 1; i > at; --i)
        if (same(s->entries[i].key, change.key))
            s->entries.removeAt(i);
}

// Replaces everything in memory by what the file holds. Pending changes are not part of that, so
// whoever calls this later must apply m_changes again, as write() and reread() do.
void SettingsStore::load(bool firstRead)
{
    m_sections.clear();
    QFile file(m_path);
    // A file that does not exist yet also ends here: the store starts empty, and the remembered
    // size of -1 lets changedOnDisk() notice when one appears.
    if (!file.open(QIODevice::ReadOnly)) {
        rememberFileState();
        return;
    }
    const QByteArray text = file.readAll();
    file.close();
    QStringList badLines;
    Format format = parse(text, badLines);
    // parse() only recognises the earlier format; the sections themselves come from
    // importEarlierFormat().
    if (format == Format::Earlier) {
        m_sections.clear();
        importEarlierFormat();
        // Sections of neither format and nothing the earlier reader takes: not a settings file.
        if (m_sections.isEmpty())
            format = Format::Unreadable;
    }
    if (format == Format::Unreadable)
        m_sections.clear();
    rememberFileState();
    if (!firstRead)
        return;
    const QString shown = QDir::toNativeSeparators(m_path);
    if (format == Format::Unreadable) {
        keepAside(text, QStringLiteral("The settings file '%1' cannot be read: it is not a settings file of Vurida.").arg(shown));
        m_readProblem += QStringLiteral("\r\n\r\nVurida starts without the settings it held, the last user and the data folder among "
                                        "them: at sign-in, locate the data folder again.");
    } else if (!badLines.isEmpty()) {
        // The message names at most ten lines: with 13 bad ones it shows ten and "(and 3 more)".
        constexpr int Named = 10;
        QString lines = badLines.mid(0, Named).join(QStringLiteral("\r\n"));
        if (badLines.size() > Named)
            lines += QStringLiteral("\r\n(and %1 more)").arg(badLines.size() - Named);
        keepAside(text, QStringLiteral("These lines of the settings file '%1' cannot be read and were passed over; the rest was read as it "
                                       "stands:\r\n%2")
                            .arg(shown, lines));
    }
}

// The file as it was goes beside it under a dated name before anything is written over it, and
// the user is told where.
void SettingsStore::keepAside(const QByteArray& text, const QString& problem)
{
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HHmmss"));
    const QFileInfo info(m_path);
    QString copy;
    // The first pass runs because copy is still empty. If that name is taken, n is 2 and " (2)" is
    // put before the suffix, and so on until a name is free, so an earlier copy is not replaced.
    for (int n = 1; copy.isEmpty() || QFileInfo::exists(copy); ++n)
        copy = info.absoluteDir().filePath(QStringLiteral("%1 - unreadable %2%3.%4")
                                                .arg(info.completeBaseName(), stamp, n > 1 ? QStringLiteral(" (%1)").arg(n) : QString(),
                                                     info.suffix()));
    // It may hold the remote spot database's passwords, as the file itself.
    if (DurableFile::writeOver(text, copy, QFileDevice::ReadOwner | QFileDevice::WriteOwner).isEmpty()) {
        m_keptCopy = copy;
        m_readProblem = problem + QStringLiteral("\r\n\r\nThe file as it was is kept as '%1'.").arg(QDir::toNativeSeparators(copy));
    } else {
        // The file may be the user's only record of what it held: it stays as it is.
        m_keepOriginal = true;
        m_failureTold = true; // with the read problem, at the start
        m_readProblem = problem + QStringLiteral("\r\n\r\nNo copy of it could be kept beside it, so it is not written over: settings "
                                                 "changed while Vurida runs are not saved.");
    }
}

// Goes over the lines twice: first to tell the format, then, for the own format alone, to fill
// m_sections. For the other formats it leaves m_sections and badLines untouched.
SettingsStore::Format SettingsStore::parse(const QByteArray& text, QStringList& badLines)
{
    // Text with NUL bytes is no settings file, whatever lines it happens to hold.
    if (text.contains('\0'))
        return Format::Unreadable;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    // A file of our format has a section of the form "[application/section]"; one without any,
    // but with sections, is of the earlier format, and one with neither is none.
    bool own = false;
    bool otherSections = false;
    bool content = false;
    for (const QString& raw : lines) {
        // Trimming also takes the carriage return of files with Windows line ends.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        content = true;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString inner = line.mid(1, line.size() - 2);
            qsizetype pos = 0;
            const std::optional<QString> app = readName(inner, pos, QLatin1Char('/'));
            skipBlanks(inner, pos);
            // "[Vurida/Main]" counts as our own, "[Main]" as another section. One header of our
            // own is enough; in a mixed file the others are reported as bad lines by the second
            // pass.
            if (app && pos < inner.size() && inner.at(pos) == QLatin1Char('/'))
                own = true;
            else
                otherSections = true;
        }
    }
    // A file with nothing but blank lines and comments is Empty, which is no error. Text without
    // any section header is Unreadable.
    if (!own)
        return otherSections ? Format::Earlier : content ? Format::Unreadable : Format::Empty;

    Section* current = nullptr;
    const auto bad = [&](qsizetype index, const QString& line) {
        // Lines are counted from 1 for the user, and a long one is cut to 80 characters.
        badLines << QStringLiteral("line %1: %2").arg(index + 1).arg(line.size() > 80 ? line.left(80) + QStringLiteral("...") : line);
    };
    for (qsizetype index = 0; index < lines.size(); ++index) {
        const QString line = lines.at(index).trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString inner = line.mid(1, line.size() - 2);
            qsizetype pos = 0;
            const std::optional<QString> app = readName(inner, pos, QLatin1Char('/'));
            skipBlanks(inner, pos);
            std::optional<QString> name;
            if (app && pos < inner.size() && inner.at(pos) == QLatin1Char('/')) {
                ++pos;
                // The null stop character lets the name run to the end of the header, further
                // slashes included: "[A/B/C]" is section "B/C" of application "A".
                name = readName(inner, pos, QChar());
            }
            // A stray section line is passed over: the lines after it stay where they were.
            if (!name) {
                bad(index, line);
                continue;
            }
            // A header met a second time, in whatever case, continues the section it named first.
            // The pointer is fetched anew at each header, since an append may have moved the
            // sections.
            current = findSection(*app, *name);
            if (!current) {
                m_sections.append(Section{*app, *name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        // A setting before the first valid header belongs to no section and is passed over.
        if (!current) {
            bad(index, line);
            continue;
        }
        qsizetype pos = 0;
        const std::optional<QString> key = readName(line, pos, QLatin1Char('='));
        skipBlanks(line, pos);
        // After a plain key pos is already on the equals sign. After a quoted key anything else
        // may follow, so the sign is checked here for both.
        if (!key || pos >= line.size() || line.at(pos) != QLatin1Char('=')) {
            bad(index, line); // not a setting line
            continue;
        }
        ++pos;
        skipBlanks(line, pos);
        // A plain value is the rest of the line, further equals signs and backslashes included.
        // After a quoted one, anything behind the closing quote is ignored.
        std::optional<QString> value = line.mid(pos);
        if (pos < line.size() && line.at(pos) == QLatin1Char('"'))
            value = readQuoted(line, pos);
        if (!value) {
            bad(index, line);
            continue;
        }
        // When a key is repeated within a section the last value wins, under the spelling and in
        // the place of the first.
        bool replaced = false;
        for (Entry& e : current->entries)
            if (same(e.key, *key)) {
                e.value = *value;
                replaced = true;
            }
        if (!replaced)
            current->entries.append(Entry{*key, *value});
    }
    return Format::Own;
}

void SettingsStore::importEarlierFormat()
{
    // Earlier versions kept every value under "application/section/key" of a QSettings INI file.
    const QSettings earlier(m_path, QSettings::IniFormat);
    for (const QString& fullKey : earlier.allKeys()) {
        const QStringList parts = fullKey.split(QLatin1Char('/'));
        // Only keys of exactly three parts can be placed; others are left out. For example,
        // "Vurida/Main/Colour" becomes Colour in section Main of application Vurida.
        if (parts.size() != 3)
            continue;
        const QVariant v = earlier.value(fullKey);
        // QSettings reads an INI value with unquoted commas as a list, so the pieces are joined
        // into one text again.
        const QString text = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", ")) : v.toString();
        // Applied without queueing, so importing alone does not rewrite the file. The first save
        // of a real change writes all of it in the new format.
        apply(Change{parts[0], parts[1], parts[2], text});
    }
}

// The text must come back from parse() with the same names and values; nameText() and
// needsQuotes() add quotes where that would otherwise fail. Comments and bad lines of the file are
// not held in memory and so are not written again.
QByteArray SettingsStore::serialise() const
{
    QString out;
    for (const Section& s : m_sections) {
        // Removals can leave a section empty, and such a section gets no header.
        if (s.entries.isEmpty())
            continue;
        if (!out.isEmpty())
            out += QLatin1Char('\n');
        out += QLatin1Char('[') + nameText(s.app, AppSpecial) + QLatin1Char('/') + nameText(s.name, SectionSpecial)
               + QStringLiteral("]\n");
        for (const Entry& e : s.entries) {
            out += nameText(e.key, KeySpecial, KeySpecialFirst) + QLatin1Char('=');
            out += needsQuotes(e.value, Part::Value) ? quoted(e.value) : e.value;
            out += QLatin1Char('\n');
        }
    }
    return out.toUtf8();
}

bool SettingsStore::changedOnDisk() const
{
    const QFileInfo info(m_path);
    // A size of -1 stands for no file, so a file that has vanished counts as a change only if
    // there was one before.
    if (!info.exists())
        return m_fileSize >= 0;
    return info.size() != m_fileSize || info.lastModified() != m_fileModified;
}

// Has to follow each read and each completed save; otherwise changedOnDisk() would take our own
// writing for another program's.
void SettingsStore::rememberFileState()
{
    const QFileInfo info(m_path);
    m_fileSize = info.exists() ? info.size() : -1;
    m_fileModified = info.exists() ? info.lastModified() : QDateTime();
}

QString SettingsStore::keptOriginalProblem() const
{
    return QStringLiteral("The settings file '%1' could not be read, and no copy of it could be kept: it is not written over, and "
                          "the settings changed since Vurida started are not saved.")
        .arg(QDir::toNativeSeparators(m_path));
}

// Returns an empty text on success, also when there was nothing to save, and else the problem in
// words for the user. On every failure m_changes is kept, so a later call tries again.
QString SettingsStore::write()
{
    if (m_changes.isEmpty())
        return {};
    const QString shown = QDir::toNativeSeparators(m_path);
    if (m_keepOriginal)
        return keptOriginalProblem();
    // Another program writing the same file waits, and its changes are read before ours go
    // over them.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    // Times are in milliseconds: a lock older than ten seconds is taken to be left over, and we
    // wait at most two seconds for a live one. The lock is released when this method returns.
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(2000)) {
        const QString notSaved = QStringLiteral(" The settings changed since Vurida started are not saved yet.");
        const QString folder = QDir::toNativeSeparators(QFileInfo(m_path).absolutePath());
        switch (lock.error()) {
        case QLockFile::PermissionError:
            return QStringLiteral("The settings could not be saved: the settings folder '%1' cannot be written to (it may be read-only).")
                       .arg(folder)
                   + notSaved;
        case QLockFile::LockFailedError:
            return QStringLiteral("The settings could not be saved: the settings file '%1' cannot be locked (another program may be "
                                  "writing it).")
                       .arg(shown)
                   + notSaved;
        default:
            return QStringLiteral("The settings could not be saved: the lock file '%1.lock' cannot be made in the settings folder '%2' "
                                  "(the disk may be full or failing).")
                       .arg(shown, folder)
                   + notSaved;
        }
    }
    // This is tested only once the lock is held, so a save by another program that was just
    // finishing is seen. If it wrote Size=9 while we have Colour=red pending, the file ends up
    // with both; for the same key, ours wins.
    if (changedOnDisk()) {
        load();
        for (const Change& change : std::as_const(m_changes))
            apply(change);
    }
    // The file holds the remote spot database's passwords: only its owner may read it. A power
    // cut leaves the old file or the new one, and once this returns, the new one.
    bool renamed = false;
    if (const QString why = DurableFile::writeOver(serialise(), m_path, QFileDevice::ReadOwner | QFileDevice::WriteOwner, &renamed);
        !why.isEmpty()) {
        // Kept as changes all the same, so the next save makes them last.
        if (renamed)
            return QStringLiteral("The settings are written to '%1', but its folder could not be written to the disk, so they may not "
                                  "survive a power cut.")
                .arg(shown);
        return QStringLiteral("The settings could not be saved in '%1': %2. The settings changed since Vurida started are not saved "
                              "yet.")
            .arg(shown, why);
    }
    // Reached only after a complete save. After a failure the queue and the remembered file state
    // both stay, so the next write() may read our own file back and apply the same changes again,
    // which does no harm.
    m_changes.clear();
    rememberFileState();
    return {};
}

QString SettingsStore::sync()
{
    // m_firstProblem keeps the first failure of an unbroken run of them, since later messages may
    // name only a consequence. A successful write ends the run.
    const QString problem = write();
    if (problem.isEmpty())
        m_firstProblem.clear();
    else if (m_firstProblem.isEmpty())
        m_firstProblem = problem;
    return problem;
}

bool SettingsStore::syncOrTell(Prompt& prompt, const QString& title)
{
    // Has to be read before sync(), which clears it on success and fills it on a first failure;
    // afterwards an older problem could not be told from the new one.
    const QString earlier = m_firstProblem;
    const QString problem = sync();
    if (problem.isEmpty()) {
        // A success ends the silence, so the next failure is told again.
        m_failureTold = false;
        return true;
    }
    // Saves that keep failing are told once, not at every setting changed; a save that failed
    // untold before (while signing in) is named too, since it may be why this one failed.
    if (!m_failureTold) {
        m_failureTold = true;
        QString text = problem;
        // On a first failure earlier is empty, and when the same problem persists the texts are
        // equal; in both cases the message is shown without the addition.
        if (!earlier.isEmpty() && earlier != problem)
            text += QStringLiteral("\r\n\r\nAn earlier save failed first: ") + earlier;
        prompt.tell(title, text, Prompt::Icon::Critical);
    }
    // False is returned also when the message was held back, so callers still learn that nothing
    // was saved.
    return false;
}

// Takes in what another program has written without saving anything itself. Our unsaved changes
// are laid over the fresh contents and stay queued for the next write().
void SettingsStore::reread()
{
    if (!changedOnDisk())
        return;
    load();
    for (const Change& change : std::as_const(m_changes))
        apply(change);
}
