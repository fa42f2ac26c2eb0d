// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include "platform/DurableFile.h"

#include <QByteArray>
#include <QHash>
#include <QMap>
#include <QString>
#include <functional>

// The durable-write steps of the program over one folder, on a machine whose power can fail, as
// the SQLite layer models it: a file's bytes reach the disk when the file is synced (until then
// a power cut tears them), and a file's name appearing, changing or going reaches it when the
// folder is synced (until then a power cut puts the names back as they were, each on the file it
// named). What the folder would hold after a power cut can be asked at any moment, and a
// listener is told before and after each step, so a check can cut the power at every one.
class PowerLossDisk : public DurableFile::Disk
{
public:
    // Takes the folder as it stands as being on the disk, and puts itself in the program's way.
    explicit PowerLossDisk(const QString& folder);
    ~PowerLossDisk() override;
    PowerLossDisk(const PowerLossDisk&) = delete;
    PowerLossDisk& operator=(const PowerLossDisk&) = delete;

    void setStepListener(std::function<void(const QString& step)> listener) { m_listener = std::move(listener); }

    // The files the folder would hold if the power failed now, by name.
    QMap<QString, QByteArray> afterPowerCut() const;

    bool syncFile(const QString& path) override;
    bool syncFolder(const QString& folder) override;
    bool rename(const QString& work, const QString& target, bool replace) override;

private:
    void step(const QString& what) const;
    QMap<QString, quint64> entries() const;

    QString m_folder;
    QHash<quint64, QByteArray> m_synced; // by inode
    QMap<QString, quint64> m_names;      // as the folder was last synced
    std::function<void(const QString&)> m_listener;
};
