// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/HttpError.h"

// Joins number and description into the what() text, "35756: ..." for a time-out; statusCode stays
// out of it.
HttpError::HttpError(int number, const QString& description, int statusCode)
    : std::runtime_error(QStringLiteral("%1: %2").arg(number).arg(description).toStdString())
    , m_number(number)
    , m_description(description)
    , m_statusCode(statusCode)
{
}
