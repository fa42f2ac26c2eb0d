// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/screens/DesktopSoundPlayer.h"
#include "platform/WavHeader.h"

#include <QAudioDevice>
#include <QAudioFormat>
#include <QAudioSink>
#include <QBuffer>
#include <QFile>
#include <QMediaDevices>
#include <QTimer>

namespace {

// A sound whose header cannot be read is stopped after this long.
constexpr int UnknownLengthMs = 5000;
// A sound is a short alert: no more of a file than this is read, whatever its header says.
constexpr qint64 MaxSoundBytes = 32 * 1024 * 1024;

// How the samples of a WAV file are played; none for a kind the output cannot take.
QAudioFormat::SampleFormat sampleFormat(const WavHeader::Layout& layout)
{
    constexpr quint16 IntegerPcm = 1;
    constexpr quint16 FloatingPoint = 3;
    if (layout.format == IntegerPcm) {
        switch (layout.bits) {
        case 8:
            return QAudioFormat::UInt8;
        case 16:
            return QAudioFormat::Int16;
        case 32:
            return QAudioFormat::Int32;
        default:
            break;
        }
    }
    if (layout.format == FloatingPoint && layout.bits == 32)
        return QAudioFormat::Float;
    return QAudioFormat::Unknown;
}

} // namespace

DesktopSoundPlayer::DesktopSoundPlayer()
    : m_limit(std::make_unique<QTimer>())
{
    m_limit->setSingleShot(true);
    QObject::connect(m_limit.get(), &QTimer::timeout, m_limit.get(), [this] { stop(); });
}

DesktopSoundPlayer::~DesktopSoundPlayer()
{
    stop();
}

int DesktopSoundPlayer::wavLengthMs(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    return WavHeader::lengthMs(file);
}

void DesktopSoundPlayer::play(const QString& path)
{
    stop(); // the sound before
    int length = 0;
    QFile file(path);
    if (file.open(QIODevice::ReadOnly)) {
        if (const std::optional<WavHeader::Layout> layout = WavHeader::layout(file)) {
            length = layout->lengthMs();
            start(file, *layout);
        }
    }
    m_limit->start((length > 0 ? length : UnknownLengthMs) + 1000);
}

void DesktopSoundPlayer::start(QFile& file, const WavHeader::Layout& layout)
{
    QAudioFormat format;
    format.setSampleFormat(sampleFormat(layout));
    format.setChannelCount(layout.channels);
    format.setSampleRate(int(qMin<quint32>(layout.sampleRate, INT_MAX)));
    if (!format.isValid() || format.bytesPerFrame() <= 0)
        return;
    const QAudioDevice output = QMediaDevices::defaultAudioOutput();
    if (output.isNull())
        return;
    // Whole frames of at most the time a sound is counted for.
    qint64 bytes = qMin<qint64>(layout.dataBytes, qint64(layout.byteRate()) * WavHeader::MaxLengthMs / 1000);
    bytes = qMin(bytes, MaxSoundBytes);
    bytes -= bytes % format.bytesPerFrame();
    if (bytes <= 0 || !file.seek(layout.dataStart))
        return;
    m_sound = std::make_unique<QBuffer>();
    m_sound->setData(file.read(bytes));
    m_sound->open(QIODevice::ReadOnly);
    m_sink = std::make_unique<QAudioSink>(output, format);
    m_sink->start(m_sound.get());
}

void DesktopSoundPlayer::stop()
{
    m_limit->stop();
    if (m_sink)
        m_sink->stop();
    m_sink.reset();
    m_sound.reset();
}

bool DesktopSoundPlayer::playing() const
{
    return m_limit->isActive();
}
