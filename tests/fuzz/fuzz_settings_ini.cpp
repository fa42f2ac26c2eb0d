// SPDX-License-Identifier: GPL-3.0-or-later
// The settings file: any bytes under its name are read, and a value written into it reads back
// the same after the file is written and read again.
#include "FuzzSession.h"
#include "platform/SettingsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static const QString path = QDir(FuzzSession::temporaryRoot()).filePath(QStringLiteral("vurida-fuzz-settings-%1.ini").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    const QString app = QStringLiteral("ZELOR Vurida");
    const QString section = QStringLiteral("Last User");
    const QString key = QStringLiteral("Last user Folder");
    // A value of the input's own text, with its line breaks and quotes.
    const QString value = FuzzSession::text(data, qMin<size_t>(size, 200));
    {
        SettingsStore store(path);
        if (!store.keptCopy().isEmpty())
            QFile::remove(store.keptCopy());
        for (const QString& k : store.keys(app, section))
            store.value(app, section, k);
        store.value(QStringLiteral("Vurida"), QStringLiteral("Web"), QStringLiteral("Club Server"));
        store.setValue(app, section, key, value);
        store.sync();
    }
    SettingsStore again(path);
    if (again.value(app, section, key) != value)
        std::abort();
    QFile::remove(path);
    return 0;
}
