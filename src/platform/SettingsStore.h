// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class Prompt;

// Text values under (application, section, key), kept in one INI file of our own format:
// a section "[ZELOR Vurida/Last User]" holds lines "Last user Folder=/home/k1abc/Vurida Data".
// Names are kept as they were last written and found without regard to case, as the registry's
// are, so "Spot Highlight" and "Spot HighLight" are one value. A name or value with blanks at
// either end, or with characters that would break a line, is written in double quotes with
// backslash escapes. Files of earlier versions (QSettings INI, names lower-cased and escaped
// as "last%20user") are read, and written in the new form at the next save.
class SettingsStore
{
public:
    explicit SettingsStore(const QString& iniPath);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The user's configuration folder + "/Vurida/Vurida.ini".
    static QString defaultPath();

    QString path() const { return m_path; }
    QString value(const QString& app, const QString& section, const QString& key, const QString& defaultValue = {}) const;
    bool contains(const QString& app, const QString& section, const QString& key) const;
    void setValue(const QString& app, const QString& section, const QString& key, const QString& value);
    void remove(const QString& app, const QString& section, const QString& key);
    void removeSection(const QString& app, const QString& section);
    // The keys of a section as written.
    QStringList keys(const QString& app, const QString& section) const;
    // Writes the changes made since the last write. Changes that another program made to the
    // file in the meantime are kept, unless they are to the same values. Empty when written (or
    // nothing was to be), else why not, for the user: the changes are then kept for the next try.
    QString sync();
    // As sync(), and a failure is told to the user under title: once, until a save succeeds.
    bool syncOrTell(Prompt& prompt, const QString& title);
    // Takes in what another program (or the user's editor) wrote to the file since it was last
    // read; changes of ours not yet written stay over it. Nothing is read when the file is as
    // it was.
    void reread();

    // What was wrong with the file when the store was made, for the user: a file that cannot be
    // read at all, or lines of it that were passed over (the rest is read as it stands). Either
    // way the file as it was is kept aside first, under a dated name, before anything is
    // written over it. Empty when the file was read whole.
    QString readProblem() const { return m_readProblem; }
    // Where that copy is; empty when none was made.
    QString keptCopy() const { return m_keptCopy; }

private:
    struct Entry {
        QString key;
        QString value;
    };
    struct Section {
        QString app;
        QString name;
        QList<Entry> entries;
    };
    // One change of ours, kept until written so it can be laid over a file changed meanwhile.
    struct Change {
        QString app;
        QString section;
        QString key;
        std::optional<QString> value;
        bool wholeSection = false; // the section goes with all its names
    };

    enum class Format { Empty, Own, Earlier, Unreadable };
    void load(bool firstRead = false);
    // Reads a file of our format; lines that are not are passed over and named in badLines.
    Format parse(const QByteArray& text, QStringList& badLines);
    void importEarlierFormat();
    void keepAside(const QByteArray& text, const QString& problem);
    QString keptOriginalProblem() const;
    void apply(const Change& change);
    QByteArray serialise() const;
    Section* findSection(const QString& app, const QString& section);
    const Section* findSection(const QString& app, const QString& section) const;
    bool changedOnDisk() const;
    void rememberFileState();
    // The work of sync().
    QString write();

    QString m_path;
    QList<Section> m_sections;
    QList<Change> m_changes;
    QDateTime m_fileModified;
    qint64 m_fileSize = -1;
    QString m_readProblem;
    QString m_keptCopy;
    // A file that could not be read, and no copy of it kept: it is not written over.
    bool m_keepOriginal = false;
    bool m_failureTold = false;
    // Why the first of the saves failing since the last one that succeeded failed.
    QString m_firstProblem;
};
