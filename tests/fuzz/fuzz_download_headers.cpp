// SPDX-License-Identifier: GPL-3.0-or-later
// The answer head of a download (status line and headers) as the download checks it before it
// takes a byte: status, Content-Length, Content-Range. Input: the head as a server sends it.
#include "FuzzSession.h"
#include "shell/Downloads.h"

#include <QStringList>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    FuzzSession::initialize(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    const QString head = QString::fromLatin1(reinterpret_cast<const char*>(data), qsizetype(size));
    const QStringList lines = head.split(QStringLiteral("\r\n"));
    const QStringList statusLine = lines.value(0).split(QLatin1Char(' '));
    const int status = statusLine.value(1).toInt();
    const QString reason = statusLine.mid(2).join(QLatin1Char(' '));
    const auto header = [&lines](const char* name) {
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines.at(i).indexOf(QLatin1Char(':'));
            if (colon > 0 && lines.at(i).left(colon).trimmed().compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
                return lines.at(i).mid(colon + 1).trimmed();
        }
        return QString();
    };
    for (const Downloads::Kind kind : {Downloads::Kind::Master, Downloads::Kind::ProgramUpdate}) {
        const Downloads::Answer answer = Downloads::CheckAnswer(Downloads::FileNameOf(kind), status, reason, head,
                                                                header("Content-Length"), header("Content-Range"));
        // A head that is taken names a length the copy can count to; one that is not says why.
        if (answer.problem.isEmpty() ? answer.length < 0 || (status != 200 && status != 206) : answer.length != -1)
            std::abort();
    }
    return 0;
}
