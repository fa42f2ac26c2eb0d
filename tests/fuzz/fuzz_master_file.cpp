// A downloaded master: any bytes in the file are checked before the file takes the master's
// place (SQLite's integrity check, the version table and row). Never written to.
#include "FuzzSession.h"
#include "shell/Downloads.h"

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
    static const QString path =
        QDir(FuzzSession::temporaryRoot()).filePath(QStringLiteral("vurida-fuzz-master-%1.x").arg(QCoreApplication::applicationPid()));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            std::abort();
        file.write(reinterpret_cast<const char*>(data), qint64(size));
    }
    Downloads::MasterProblem(path);
    // The check only reads: the file holds the input still.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.readAll() != QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)))
        std::abort();
    file.close();
    QFile::remove(path);
    return 0;
}
