// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

// KwikLog files for the tests, built field by field at the offsets of their record layouts.
namespace KwikLogFiles {

// Writes text into the record at the offset, padded with blanks or cut to the width.
inline void put(QByteArray& record, int offset, int width, const QByteArray& text)
{
    for (int i = 0; i < width; ++i)
        record[offset + i] = i < text.size() ? text[i] : ' ';
}

inline QByteArray blanks(int size) { return QByteArray(size, ' '); }

// A QSO-file record (128 bytes).
struct Qso {
    QByteArray call = "W2DEF";
    QByteArray frequency = "14.250";
    QByteArray mode = "SSB";
    QByteArray band = "20";
    QByteArray date = "180315";
    QByteArray time = "1200";
    QByteArray hisRst = "59";
    QByteArray myRst = "57";
    QByteArray myState = "IA";
    QByteArray myCounty = "O'BRIEN";
    QByteArray hisState = "MD";
    QByteArray hisCounty = "MONTGOMERY";
    QByteArray theyMobile = "Y";
    QByteArray youMobile = "N";
    QByteArray bigRig = " ";

    QByteArray bytes() const
    {
        QByteArray r = blanks(128);
        put(r, 0, 6, call);
        put(r, 6, 12, "NOT READ....");
        put(r, 19, 6, frequency);
        put(r, 25, 3, mode);
        put(r, 28, 2, band);
        put(r, 30, 6, date);
        put(r, 36, 4, time);
        put(r, 40, 3, hisRst);
        put(r, 43, 3, myRst);
        put(r, 46, 2, myState);
        put(r, 48, 15, myCounty);
        put(r, 66, 2, hisState);
        put(r, 68, 15, hisCounty);
        put(r, 99, 1, theyMobile);
        put(r, 100, 1, youMobile);
        put(r, 126, 1, bigRig);
        return r;
    }
};

// The slots of the newer state-file layouts: offset of each in the 397, 479 and 584-byte records.
struct NewerSlot {
    const char* award;
    int at397, at479, at584;
};
inline const QList<NewerSlot>& newerSlots()
{
    static const QList<NewerSlot> all = {
        {"Star 1", 40, 40, 40},          {"Star 2", 54, 54, 54},         {"Star 3", 68, 68, 68},
        {"Star 4", 82, 82, 82},          {"Star 5", 96, 96, 96},         {"BINGO", 111, 111, 111},
        {"10 Meters", 131, 131, 131},    {"15 Meters", 151, 157, 157},   {"20 Meters", 171, 177, 177},
        {"40 Meters", 191, 197, 197},    {"80 Meters", 211, 217, 217},   {"YL", 231, 237, 237},
        {"Special", 251, 257, 257},      {"USA - CW", 271, 277, 277},    {"SSB", 291, 297, 297},
        {"Big Rig", 311, 317, 317},      {"TC", 331, 337, 337},          {"Master Gold", 351, 357, 357},
        {"Team", 371, 377, 377},         {"USA-PA - A", 0, 403, 403},    {"USA-PA - K", 0, 422, 422},
        {"USA-PA - N", 0, 441, 441},     {"USA-PA - W", 0, 460, 460},    {"Master Platinum", 0, 0, 479},
    };
    return all;
}
inline int offsetIn(const NewerSlot& s, int layout) { return layout == 397 ? s.at397 : layout == 479 ? s.at479 : layout == 584 ? s.at584 : 0; }

// A record of a newer layout with only its county name.
inline QByteArray newerRecord(int layout, const QByteArray& county)
{
    QByteArray r = blanks(layout);
    put(r, 0, 15, county);
    return r;
}
// The main block's USA - CA slot.
inline void putMain(QByteArray& r, const QByteArray& call, const QByteArray& date = "19950612", const QByteArray& band = "20",
                    const QByteArray& mode = "ssb", const QByteArray& mobile = "Y", const QByteArray& confirmed = "Y",
                    const QByteArray& card = "0123")
{
    put(r, 15, 6, call);
    put(r, 21, 8, date);
    put(r, 29, 2, band);
    put(r, 31, 3, mode);
    put(r, 34, 1, mobile);
    put(r, 35, 1, confirmed);
    put(r, 36, 4, card);
}
// A short slot (Star 1 to 5): call and date.
inline void putShort(QByteArray& r, int at, const QByteArray& call, const QByteArray& date = "20010203")
{
    put(r, at, 6, call);
    put(r, at + 6, 8, date);
}
// A long slot: call, date, band, mode, mobile flag.
inline void putLong(QByteArray& r, int at, const QByteArray& call, const QByteArray& date = "20010203", const QByteArray& band = "40",
                    const QByteArray& mode = "cw", const QByteArray& mobile = "y")
{
    put(r, at, 6, call);
    put(r, at + 6, 8, date);
    put(r, at + 14, 2, band);
    put(r, at + 16, 3, mode);
    put(r, at + 19, 1, mobile);
}
// A prefix slot: call, date, mode, band.
inline void putPrefix(QByteArray& r, int at, const QByteArray& call, const QByteArray& date = "20010203", const QByteArray& mode = "ssb",
                      const QByteArray& band = "15")
{
    put(r, at, 6, call);
    put(r, at + 6, 8, date);
    put(r, at + 14, 3, mode);
    put(r, at + 17, 2, band);
}
// A team slot: call 1, date, call 2, band, mode, mobile flag.
inline void putTeam(QByteArray& r, int at, const QByteArray& call1, const QByteArray& call2, const QByteArray& date = "20010203",
                    const QByteArray& band = "10", const QByteArray& mode = "ssb", const QByteArray& mobile = "Y")
{
    put(r, at, 6, call1);
    put(r, at + 6, 8, date);
    put(r, at + 14, 6, call2);
    put(r, at + 20, 2, band);
    put(r, at + 22, 3, mode);
    put(r, at + 25, 1, mobile);
}

// A 328-byte record with only its county name.
inline QByteArray oldestRecord(const QByteArray& county)
{
    QByteArray r = blanks(328);
    put(r, 0, 15, county);
    return r;
}
// A band slot of the 328-byte layout: call, date (yymmdd), band code, mode code, mobile flag.
inline void putBandSlot(QByteArray& r, int at, const QByteArray& call, const QByteArray& date, char band, char mode, char mobile)
{
    put(r, at, 6, call);
    put(r, at + 6, 6, date);
    r[at + 12] = band;
    r[at + 13] = mode;
    r[at + 14] = mobile;
}
// A coded slot of the 328-byte layout: date (yymmdd), call, band code, mode code.
inline void putCodedSlot(QByteArray& r, int at, const QByteArray& date, const QByteArray& call, char band, char mode)
{
    put(r, at, 6, date);
    put(r, at + 6, 6, call);
    r[at + 12] = band;
    r[at + 13] = mode;
}

inline void write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(bytes);
}

} // namespace KwikLogFiles
