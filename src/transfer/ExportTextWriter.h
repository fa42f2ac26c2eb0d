// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QByteArrayView>
#include <QIODevice>
#include <QLatin1StringView>
#include <QString>
#include <QStringView>

#include <algorithm>
#include <cstring>
#include <utility>
#include <stdexcept>
#include <vector>

// Collects an export file in memory and hands it to the save file in large blocks; every line
// ends with CR LF and the text is UTF-8. A write that fails throws std::runtime_error.
class ExportTextWriter
{
public:
    explicit ExportTextWriter(QIODevice& file)
        : m_file(file)
    {
        m_block.resize(BlockSize + 4096);
    }

    // A line of text; line breaks inside it become CR LF too.
    void text(const QString& line)
    {
        appendConverted(line);
        endLine();
    }
    void endLine()
    {
        append(QByteArrayView("\r\n", 2));
        m_lineHasText = false;
        if (m_used >= BlockSize)
            flush();
    }
    // Whether something was written since the last line ended.
    bool lineHasText() const { return m_lineHasText; }

    // A part of a line: the value, then blanks up to width characters as the value's own
    // length counts them (a longer value is written whole). Line breaks become CR LF as in text().
    void padded(QStringView value, qsizetype width = 0)
    {
        const qsizetype n = value.size();
        if (!appendAscii(value))
            appendConverted(value);
        if (width > n)
            blanks(width - n);
    }
    // Text of the program's own, ASCII without line breaks.
    void ascii(QLatin1StringView text) { append(QByteArrayView(text.data(), text.size())); }
    void blanks(qsizetype count)
    {
        std::memset(room(count), ' ', size_t(count));
        taken(count);
    }

    // Where the next byte goes, and the bytes collected from such a place on: what a caller
    // wrote in between, while no line has ended.
    qsizetype mark() const { return m_used; }
    QByteArrayView since(qsizetype mark) const { return QByteArrayView(m_block.constData() + mark, m_used - mark); }
    // Bytes made before, as they are.
    void bytes(QByteArrayView made)
    {
        append(made);
        if (!made.isEmpty())
            m_lineHasText = true;
    }

    void flush()
    {
        if (m_used == 0)
            return;
        if (m_file.write(m_block.constData(), m_used) != m_used)
            throw std::runtime_error(m_file.errorString().toStdString());
        m_used = 0;
    }

protected:
    static constexpr qsizetype BlockSize = 1 << 20;

    // Room for count more bytes at the end of what is collected; the caller counts those it
    // wrote with taken().
    char* room(qsizetype count)
    {
        if (m_used + count > m_block.size())
            m_block.resize(std::max(m_used + count, 2 * m_block.size()));
        return m_block.data() + m_used;
    }
    void taken(qsizetype count) { m_used += count; }
    void append(QByteArrayView bytes)
    {
        std::memcpy(room(bytes.size()), bytes.data(), size_t(bytes.size()));
        m_used += bytes.size();
    }
    // The value copied straight when it is ASCII without a line break, as nearly every value
    // is; false, with nothing written, otherwise.
    bool appendAscii(QStringView value)
    {
        const qsizetype n = value.size();
        char* out = room(n);
        const char16_t* in = value.utf16();
        for (qsizetype i = 0; i < n; ++i) {
            const char16_t c = in[i];
            if (c >= 0x80 || c == u'\r' || c == u'\n')
                return false;
            out[i] = char(c);
        }
        taken(n);
        return true;
    }
    // UTF-8, each line break (CR LF, CR or LF) made CR LF.
    void appendConverted(QStringView value)
    {
        QString t = value.toString();
        t.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
        append(t.toUtf8());
    }

    bool m_lineHasText = false;

private:
    QIODevice& m_file;
    QByteArray m_block; // m_used bytes collected at its start
    qsizetype m_used = 0;
};

// What a writer made of a value, kept by a number (a text's number in a QSO list) and copied
// when the number comes again: a whole log repeats few texts many times over. The fragments
// lie side by side in one block, so copying them reads little memory.
class KeptFragments
{
public:
    explicit KeptFragments(size_t numbers = 0) : m_slots(numbers) {}

    // Writes the fragment of number n: the first time by write (which writes it to out and
    // ends no line), then as kept.
    template <typename Write>
    void put(ExportTextWriter& out, size_t n, Write write)
    {
        Slot& slot = m_slots[n];
        if (slot.at != None) {
            out.bytes(QByteArrayView(m_kept.constData() + slot.at, slot.size));
            return;
        }
        const qsizetype at = out.mark();
        write();
        keep(slot, out.since(at));
    }

protected:
    static constexpr quint32 None = ~quint32(0);
    struct Slot
    {
        quint32 at = None;
        quint32 size = 0;
    };
    void keep(Slot& slot, QByteArrayView made)
    {
        // A block too large to number stays unkept; the fragment is then written anew each time.
        if (m_kept.size() + made.size() >= qsizetype(None))
            return;
        slot.at = quint32(m_kept.size());
        slot.size = quint32(made.size());
        m_kept.append(made);
    }
    bool kept(const Slot& slot) const { return slot.at != None; }
    QByteArrayView bytesOf(const Slot& slot) const { return QByteArrayView(m_kept.constData() + slot.at, slot.size); }

    std::vector<Slot> m_slots;
    QByteArray m_kept;
};

// The same for a pair of numbers, kept by the second: a pair whose first number is not the
// one kept with its second is written anew each time.
class KeptPairFragments : private KeptFragments
{
public:
    explicit KeptPairFragments(size_t numbers = 0) : KeptFragments(numbers), m_firsts(numbers) {}

    template <typename Write>
    void put(ExportTextWriter& out, size_t first, size_t second, Write write)
    {
        Slot& slot = m_slots[second];
        if (kept(slot) && m_firsts[second] == first) {
            out.bytes(bytesOf(slot));
            return;
        }
        const qsizetype at = out.mark();
        write();
        if (!kept(slot)) {
            m_firsts[second] = first;
            keep(slot, out.since(at));
        }
    }

private:
    std::vector<size_t> m_firsts;
};
