// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QList>
#include <QString>
#include <QStringList>

// The DXCC list as its publisher lays it out: a title, the current entities in fixed columns
// under a rule of underscores, their notes, then the deleted entities and their notes.
namespace DxccListFixture {

// One row of the list, held as the text to be printed. All fields are strings so that a row can
// carry what a number could not: a zone range such as "6-8", a code with leading zeros such as
// "050", or an empty code for a line the reader must leave out.
struct Entity
{
    // May hold several prefixes separated by commas, a range such as "AA-AK", and footnote marks
    // such as "#", "*" or "(9)", just as the printed column does.
    QString prefix;
    QString entity;
    QString continent;
    QString itu;
    QString cq;
    QString code;
};

// One entity line: prefix in columns 1-24, entity 25-58, continent 60-64, ITU zone 66-70,
// CQ zone 72-76, entity code 78-80.
inline QString line(const Entity& e)
{
    // Padding never cuts: a prefix longer than 24 characters or a name longer than 34 would push
    // every later column to the right. The widths add up as 24 + 34 = 58, a space in column 59,
    // then the continent from column 60. An empty code leaves the line ending after column 77.
    return e.prefix.leftJustified(24) + e.entity.leftJustified(34) + QLatin1Char(' ') + e.continent.leftJustified(5)
           + QLatin1Char(' ') + e.itu.leftJustified(5) + QLatin1Char(' ') + e.cq.leftJustified(5) + QLatin1Char(' ') + e.code;
}

// The number is right-aligned in two places, so the text starts in column 9 for both lengths: 9
// gives "   9    " and 12 gives "  12    ".
inline QString noteLine(int number, const QString& text)
{
    return QStringLiteral("  %1    ").arg(number, 2) + text;
}

// Builds the whole page from the four lists, so a test can replace one part and keep the rest of
// the layout. Notes are inserted as given, which lets a test pass a malformed note line.
inline QString text(const QList<Entity>& entities, const QStringList& notes, const QList<Entity>& deleted,
                    const QStringList& deletedNotes)
{
    QStringList lines;
    lines << QStringLiteral("                    DXCC CURRENT AND DELETED ENTITIES LIST") << QString()
          << QStringLiteral("                           Current Entities") << QString()
          << QStringLiteral("Prefix                  Entity                             Cont  ITU   CQ    Code")
          << QStringLiteral("______                  ______                             ____  ___   __    ____");
    for (const Entity& e : entities)
        lines << line(e);
    lines << QString() << QStringLiteral("NOTES:");
    lines << notes;
    // This line stands among the notes but has no number. The tests expect it neither as a stored
    // note nor in the count of lines left out.
    lines << QStringLiteral("^ Entity that may be worked again after a change of its status") << QString()
          << QStringLiteral("                           Deleted Entities") << QString()
          << QStringLiteral("Prefix                  Entity                             Cont  ITU   CQ    Code")
          << QStringLiteral("______                  ______                             ____  ___   __    ____");
    for (const Entity& e : deleted)
        lines << line(e);
    // Here a blank line follows the heading, while the first "NOTES:" is followed directly by its
    // notes, so a reader has to cope with both forms.
    lines << QString() << QStringLiteral("NOTES:") << QString();
    lines << deletedNotes;
    // The empty last entry makes the joined text end in a line break.
    lines << QString();
    return lines.join(QStringLiteral("\r\n"));
}

// The list the look-up tests use.
inline QList<Entity> entities()
{
    // The tests rely on these rows by count (14), code and prefix, so an added row changes their
    // expected numbers. France and Corsica share the prefix "F", Mexico has "W" only after a
    // comma, and code "001" checks that leading zeros are dropped.
    return {
        {QStringLiteral("1A0 #"), QStringLiteral("Sov Mil Order of Malta"), QStringLiteral("EU"), QStringLiteral("28"), QStringLiteral("15"), QStringLiteral("246")},
        {QStringLiteral("3D2/C"), QStringLiteral("Conway Reef"), QStringLiteral("OC"), QStringLiteral("56"), QStringLiteral("32"), QStringLiteral("489")},
        {QStringLiteral("3D2/RO"), QStringLiteral("Rotuma I."), QStringLiteral("OC"), QStringLiteral("56"), QStringLiteral("32"), QStringLiteral("460")},
        {QStringLiteral("FW,3D2/R"), QStringLiteral("Wallis & Futuna Is."), QStringLiteral("OC"), QStringLiteral("62"), QStringLiteral("32"), QStringLiteral("298")},
        {QStringLiteral("F"), QStringLiteral("France"), QStringLiteral("EU"), QStringLiteral("27"), QStringLiteral("14"), QStringLiteral("227")},
        {QStringLiteral("F"), QStringLiteral("Corsica"), QStringLiteral("EU"), QStringLiteral("28"), QStringLiteral("15"), QStringLiteral("214")},
        {QStringLiteral("K,W,N,AA-AK"), QStringLiteral("United States of America"), QStringLiteral("NA"), QStringLiteral("6-8"), QStringLiteral("3-5"), QStringLiteral("291")},
        {QStringLiteral("KH0"), QStringLiteral("Mariana Is."), QStringLiteral("OC"), QStringLiteral("64"), QStringLiteral("27"), QStringLiteral("166")},
        {QStringLiteral("KH6*"), QStringLiteral("Hawaii"), QStringLiteral("OC"), QStringLiteral("61"), QStringLiteral("31"), QStringLiteral("110")},
        {QStringLiteral("XE,W"), QStringLiteral("Mexico"), QStringLiteral("NA"), QStringLiteral("10"), QStringLiteral("6"), QStringLiteral("050")},
        {QStringLiteral("TU"), QStringLiteral("Cote d'Ivoire"), QStringLiteral("AF"), QStringLiteral("46"), QStringLiteral("35"), QStringLiteral("428")},
        {QStringLiteral("VK0(9)"), QStringLiteral("Heard I."), QStringLiteral("AF"), QStringLiteral("68"), QStringLiteral("39"), QStringLiteral("111")},
        {QStringLiteral("VP8,LU,CE9,(9)"), QStringLiteral("South Shetland Is."), QStringLiteral("SA"), QStringLiteral("73"), QStringLiteral("13"), QStringLiteral("241")},
        {QStringLiteral("T3"), QStringLiteral("Test Entity One"), QStringLiteral("OC"), QStringLiteral("65"), QStringLiteral("31"), QStringLiteral("001")},
    };
}

inline QStringList notes()
{
    // Number 9 is the one the mark in "VK0(9)" points to, and 12 covers a two-digit number. Number
    // 5 has to stay unused, because a test asks for it as a missing note.
    return {noteLine(1, QStringLiteral("Officially the Sovereign Military Order of Malta.")),
            noteLine(9, QStringLiteral("Counts only for the island's own stations.")),
            noteLine(12, QStringLiteral("Includes the Chesterfield Is."))};
}

inline QList<Entity> deleted()
{
    // Codes 502 and 155 do not occur among the current entities.
    return {
        {QStringLiteral("2M0,GM0"), QStringLiteral("Blenheim Reef"), QStringLiteral("AF"), QStringLiteral("41"), QStringLiteral("39"), QStringLiteral("502")},
        {QStringLiteral("VS2,9M2"), QStringLiteral("Malaya"), QStringLiteral("AS"), QStringLiteral("54"), QStringLiteral("28"), QStringLiteral("155")},
    };
}

// Number 1 is also used in notes(); the two sets go to separate tables, so the numbers may
// overlap.
inline QStringList deletedNotes()
{
    return {noteLine(1, QStringLiteral("Deleted when it joined its neighbour.")), noteLine(2, QStringLiteral("Counts for contacts made before 1963."))};
}

// The complete page: 14 entities with 3 notes, then 2 deleted entities with 2 notes.
inline QString standard()
{
    return text(entities(), notes(), deleted(), deletedNotes());
}

} // namespace DxccListFixture
