#include "platform/screens/DesktopSoundPlayer.h"
#include "platform/WavHeader.h"

#include <QEventLoop>
#include <QFile>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

// A sound whose header cannot be read gets this long before the wait gives up.
constexpr int UnknownLengthMs = 5000;

} // namespace

int DesktopSoundPlayer::wavLengthMs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return WavHeader::lengthMs(file);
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
