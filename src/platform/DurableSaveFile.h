// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QFile>
#include <QIODevice>
#include <QString>

// A file the user keeps and hands on (an export, a printed page as text, a report), written as a
// whole in place of the one of its name: the bytes go to a work file beside it and commit() puts
// that in place as DurableFile does, so a power cut at any moment leaves the old file or the new
// one, whole, and once commit() returns true, the new one. Until then, or after cancelWriting(),
// the file of that name is as it was. A link as the name stays; the file it leads to is replaced.
class DurableSaveFile : public QIODevice
{
public:
    explicit DurableSaveFile(const QString& name);
    ~DurableSaveFile() override;
    DurableSaveFile(const DurableSaveFile&) = delete;
    DurableSaveFile& operator=(const DurableSaveFile&) = delete;

    // The name given, as QSaveFile gives it.
    QString fileName() const { return m_name; }
    // The work file, for a writer that opens the file by its name (a printer): what it writes
    // there is put in place by commit() as what is written here is.
    QString workFileName() const { return m_work.fileName(); }
    // Opens the work file; write only (a text flag is taken and changes nothing here).
    bool open(OpenMode mode) override;
    // Puts the file in place; false, with errorString(), when it could not be, and the file of
    // that name is then as it was, unless inPlace().
    bool commit();
    // Whether the new file has its name: also when commit() failed at its last step, the folder
    // not written to the disk, and the new file may then not survive a power cut.
    bool inPlace() const { return m_inPlace; }
    // Drops what was written; the file of that name stays as it was.
    void cancelWriting();
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    void discard();

    QString m_name;
    QString m_target;
    QFile m_work;
    bool m_failed = false;
    bool m_inPlace = false;
};
