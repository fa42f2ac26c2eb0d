// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WavHeader.h"

#include <QByteArray>
#include <QIODevice>
#include <QtEndian>

namespace {

// The part of the "fmt " chunk that is read: format, channels, sample rate, byte rate, block
// align and bits per sample.
constexpr qint64 FormatBytes = 16;
// The extensible form adds its size, valid bits, channel mask and a sub format whose first two
// bytes are the format proper.
constexpr qint64 ExtensibleFormatBytes = 26;
constexpr quint16 ExtensibleFormat = 0xFFFE;

} // namespace

quint32 WavHeader::Layout::byteRate() const
{
    return quint32(qMin<quint64>(quint64(sampleRate) * channels * ((bits + 7) / 8), 0xFFFFFFFFu));
}

int WavHeader::Layout::lengthMs() const
{
    const quint32 rate = byteRate();
    if (rate == 0)
        return 0;
    return int(qMin<qint64>(dataBytes * 1000 / rate, MaxLengthMs));
}

std::optional<WavHeader::Layout> WavHeader::layout(QIODevice& device)
{
    const QByteArray head = device.read(12);
    if (head.size() < 12 || !head.startsWith("RIFF") || head.mid(8, 4) != "WAVE")
        return std::nullopt;
    const qint64 fileSize = device.size();
    std::optional<Layout> found;
    // Chunks follow one another: "fmt " says what the samples are, "data" holds them.
    while (!device.atEnd()) {
        const QByteArray chunk = device.read(8);
        if (chunk.size() < 8)
            return std::nullopt;
        const qint64 size = qFromLittleEndian<quint32>(chunk.constData() + 4);
        const qint64 left = fileSize - device.pos();
        if (chunk.startsWith("data")) {
            if (!found)
                return std::nullopt;
            // Writers that stream a sound leave the size at its largest: the file's own bytes count.
            found->dataStart = device.pos();
            found->dataBytes = qMin(size, left);
            return found;
        }
        // Any other chunk must lie within the file.
        if (size > left)
            return std::nullopt;
        if (chunk.startsWith("fmt ")) {
            if (size < FormatBytes)
                return std::nullopt;
            char fmt[ExtensibleFormatBytes] = {};
            const qint64 read = device.read(fmt, qMin(size, ExtensibleFormatBytes));
            if (read < FormatBytes)
                return std::nullopt;
            Layout layout;
            layout.format = qFromLittleEndian<quint16>(fmt);
            if (layout.format == ExtensibleFormat && read >= ExtensibleFormatBytes)
                layout.format = qFromLittleEndian<quint16>(fmt + 24);
            layout.channels = qFromLittleEndian<quint16>(fmt + 2);
            layout.sampleRate = qFromLittleEndian<quint32>(fmt + 4);
            layout.bits = qFromLittleEndian<quint16>(fmt + 14);
            found = layout;
            if (!device.seek(device.pos() + size - read + (size % 2)))
                return std::nullopt;
        } else if (!device.seek(device.pos() + size + (size % 2))) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

int WavHeader::lengthMs(QIODevice& device)
{
    const std::optional<Layout> found = layout(device);
    return found ? found->lengthMs() : 0;
}
