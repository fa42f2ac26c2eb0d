#include "platform/screens/DesktopSoundPlayer.h"

#include <QEventLoop>
#include <QFile>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>
#include <QtEndian>

namespace {

// A sound whose header cannot be read gets this long before the wait gives up.
constexpr int UnknownLengthMs = 5000;

} // namespace

int DesktopSoundPlayer::wavLengthMs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray head = file.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return 0;
    quint32 byteRate = 0;
    // Chunks follow one another: "fmt " gives the byte rate, "data" the length of the sound.
    while (!file.atEnd()) {
        const QByteArray chunk = file.read(8);
        if (chunk.size() < 8)
            return 0;
        const quint32 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        if (chunk.startsWith("fmt ")) {
            const QByteArray fmt = file.read(size);
            if (fmt.size() < 12)
                return 0;
            byteRate = qFromLittleEndian<quint32>(fmt.constData() + 8);
            if (size % 2)
                file.read(1);
        } else if (chunk.startsWith("data")) {
            if (byteRate == 0)
                return 0;
            return int(qint64(size) * 1000 / byteRate);
        } else if (!file.seek(file.pos() + size + (size % 2))) {
            return 0;
        }
    }
    return 0;
}

void DesktopSoundPlayer::playAndWait(const QString& path)
{
    const int length = wavLengthMs(path);
    QSoundEffect effect;
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(&effect, &QSoundEffect::playingChanged, &loop, [&] {
        if (!effect.isPlaying())
            loop.quit();
    });
    QObject::connect(&effect, &QSoundEffect::statusChanged, &loop, [&] {
        if (effect.status() == QSoundEffect::Error)
            loop.quit();
        else if (effect.status() == QSoundEffect::Ready && !effect.isPlaying())
            effect.play();
    });
    effect.setSource(QUrl::fromLocalFile(path));
    if (effect.status() == QSoundEffect::Ready)
        effect.play();
    limit.start((length > 0 ? length : UnknownLengthMs) + 1000);
    // The user cannot start anything while the alert plays; timers and audio go on.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    effect.stop();
}
