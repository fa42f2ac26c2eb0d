// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QDate>
#include <QString>
#include <optional>

// The staging table's forms of a time and a date, recognised without parsing a format: the
// imports check every staged QSO, and nearly all of them already hold these forms.

// True for "HH:MM" of an hour below 24 and a minute below 60.
bool IsStagedTime(const QString& text);

// The date a log may hold from a staged date: the day itself as ISO text when the text reads
// as a date (blanks around it aside) from 1 January 1940 up to today; nothing otherwise.
std::optional<QString> GoodStagedDate(const QString& text, const QDate& today);

// The text as UTF-8 in the buffer, which keeps its room from one text to the next: staging a
// file's rows converts every value, and nearly all are plain ASCII.
void ToUtf8Into(const QString& text, QByteArray& out);
