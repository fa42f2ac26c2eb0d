#include "platform/screens/DesktopSoundPlayer.h"
#include "platform/WavHeader.h"

#include <QFile>
#include <QSoundEffect>
#include <QTimer>
#include <QUrl>

namespace {

// A sound whose header cannot be read is stopped after this long.
constexpr int UnknownLengthMs = 5000;

} // namespace

DesktopSoundPlayer::DesktopSoundPlayer()
    : m_limit(std::make_unique<QTimer>())
{
    m_limit->setSingleShot(true);
    QObject::connect(m_limit.get(), &QTimer::timeout, m_limit.get(), [this] {
        if (m_effect)
            m_effect->stop();
    });
}

DesktopSoundPlayer::~DesktopSoundPlayer() = default;

int DesktopSoundPlayer::wavLengthMs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return WavHeader::lengthMs(file);
}

void DesktopSoundPlayer::play(const QString& path)
{
    const int length = wavLengthMs(path);
    m_limit->stop();
    m_effect.reset(); // stops the sound before
    m_effect = std::make_unique<QSoundEffect>();
    QSoundEffect* effect = m_effect.get();
    // The file is loaded in the background: it plays once it is ready.
    QObject::connect(effect, &QSoundEffect::statusChanged, effect, [effect] {
        if (effect->status() == QSoundEffect::Ready && !effect->isPlaying())
            effect->play();
    });
    effect->setSource(QUrl::fromLocalFile(path));
    if (effect->status() == QSoundEffect::Ready)
        effect->play();
    m_limit->start((length > 0 ? length : UnknownLengthMs) + 1000);
}

bool DesktopSoundPlayer::playing() const
{
    return m_limit->isActive();
}
