#include "platform/SettingsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSaveFile>
#include <QSettings>
#include <QStandardPaths>

namespace {

// Names compare without regard to case. Earlier versions stored '/' and '\' in a name as '|',
// so those three are one character here too.
QString fold(const QString& name)
{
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

enum class Part { Name, Value };

// A name or value is written as it stands unless that would change what is read back.
bool needsQuotes(const QString& text, Part part, QStringView special = {}, QStringView specialFirst = {})
{
    if (text.isEmpty())
        return part == Part::Name; // an empty name is written ""
    if (text.front().isSpace() || text.back().isSpace() || text.front() == QLatin1Char('"')
        || specialFirst.contains(text.front()))
        return true;
    for (const QChar c : text)
        if (isControl(c) || special.contains(c))
            return true;
    return false;
}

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
            if (isControl(c))
                out += QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'));
            else
                out += c;
        }
    }
    return out + QLatin1Char('"');
}

const QString AppSpecial = QStringLiteral("\"\\/]");
const QString SectionSpecial = QStringLiteral("\"\\]");
const QString KeySpecial = QStringLiteral("\"\\=");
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
        if (c == QLatin1Char('"')) {
            ++pos;
            return out;
        }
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
    QDir().mkpath(QFileInfo(iniPath).absolutePath());
    load();
}

SettingsStore::~SettingsStore()
{
    sync();
}

QString SettingsStore::defaultPath()
{
    QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (base.isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return base + QStringLiteral("/Vurida/Vurida.ini");
}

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

void SettingsStore::apply(const Change& change)
{
    if (change.wholeSection) {
        m_sections.removeIf([&](const Section& s) { return same(s.app, change.app) && same(s.name, change.section); });
        return;
    }
    Section* s = findSection(change.app, change.section);
    if (!change.value) {
        if (s)
            s->entries.removeIf([&](const Entry& e) { return same(e.key, change.key); });
        return;
    }
    if (!s) {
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
    s->entries[at] = Entry{change.key, *change.value};
    // One value per name.
    for (qsizetype i = s->entries.size() - 1; i > at; --i)
        if (same(s->entries[i].key, change.key))
            s->entries.removeAt(i);
}

void SettingsStore::load()
{
    m_sections.clear();
    QFile file(m_path);
    if (file.open(QIODevice::ReadOnly) && !parse(file.readAll())) {
        m_sections.clear();
        importEarlierFormat();
    }
    rememberFileState();
}

bool SettingsStore::parse(const QByteArray& text)
{
    Section* current = nullptr;
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) || line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            const QString inner = line.mid(1, line.size() - 2);
            qsizetype pos = 0;
            const std::optional<QString> app = readName(inner, pos, QLatin1Char('/'));
            skipBlanks(inner, pos);
            // A section without "application/" is one of the earlier format.
            if (!app || pos >= inner.size() || inner.at(pos) != QLatin1Char('/'))
                return false;
            ++pos;
            const std::optional<QString> name = readName(inner, pos, QChar());
            if (!name) {
                current = nullptr;
                continue;
            }
            current = findSection(*app, *name);
            if (!current) {
                m_sections.append(Section{*app, *name, {}});
                current = &m_sections.last();
            }
            continue;
        }
        if (!current)
            continue;
        qsizetype pos = 0;
        const std::optional<QString> key = readName(line, pos, QLatin1Char('='));
        skipBlanks(line, pos);
        if (!key || pos >= line.size() || line.at(pos) != QLatin1Char('='))
            continue; // not a setting line
        ++pos;
        skipBlanks(line, pos);
        std::optional<QString> value = line.mid(pos);
        if (pos < line.size() && line.at(pos) == QLatin1Char('"'))
            value = readQuoted(line, pos);
        if (!value)
            continue;
        bool replaced = false;
        for (Entry& e : current->entries)
            if (same(e.key, *key)) {
                e.value = *value;
                replaced = true;
            }
        if (!replaced)
            current->entries.append(Entry{*key, *value});
    }
    return true;
}

void SettingsStore::importEarlierFormat()
{
    // Earlier versions kept every value under "application/section/key" of a QSettings INI file.
    const QSettings earlier(m_path, QSettings::IniFormat);
    for (const QString& fullKey : earlier.allKeys()) {
        const QStringList parts = fullKey.split(QLatin1Char('/'));
        if (parts.size() != 3)
            continue;
        const QVariant v = earlier.value(fullKey);
        const QString text = v.typeId() == QMetaType::QStringList ? v.toStringList().join(QStringLiteral(", ")) : v.toString();
        apply(Change{parts[0], parts[1], parts[2], text});
    }
}

QByteArray SettingsStore::serialise() const
{
    QString out;
    for (const Section& s : m_sections) {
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
    if (!info.exists())
        return m_fileSize >= 0;
    return info.size() != m_fileSize || info.lastModified() != m_fileModified;
}

void SettingsStore::rememberFileState()
{
    const QFileInfo info(m_path);
    m_fileSize = info.exists() ? info.size() : -1;
    m_fileModified = info.exists() ? info.lastModified() : QDateTime();
}

void SettingsStore::sync()
{
    if (m_changes.isEmpty())
        return;
    // Another program writing the same file waits, and its changes are read before ours go
    // over them.
    QLockFile lock(m_path + QStringLiteral(".lock"));
    lock.setStaleLockTime(10000);
    if (!lock.tryLock(2000))
        return; // another program is writing it: kept for the next try
    if (changedOnDisk()) {
        load();
        for (const Change& change : std::as_const(m_changes))
            apply(change);
    }
    QSaveFile file(m_path);
    // The file holds the remote spot database's passwords: only its owner may read it.
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner)
        || file.write(serialise()) < 0 || !file.commit())
        return; // kept for the next try
    m_changes.clear();
    rememberFileState();
}

void SettingsStore::reread()
{
    if (!changedOnDisk())
        return;
    load();
    for (const Change& change : std::as_const(m_changes))
        apply(change);
}
