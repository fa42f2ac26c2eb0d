// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>
#include <stdexcept>

// A failed web transfer: an error number the caller can report, its description and, when the
// server answered, the HTTP status. The numbers lie outside the few that the version check
// reports with texts of its own (5, 6, 13), so a transfer failure shows its own description.
class HttpError : public std::runtime_error
{
public:
    enum Number : int {
        None = 0,
        InvalidUrl = 35750,        // not an http or https address
        InvalidRequest = 35751,    // an operation or request header the client does not send
        HostNotFound = 35752,      // the server's name does not resolve
        ConnectFailed = 35753,     // nothing answers at the address (no connection, port closed)
        ConnectionLost = 35754,    // the server closed the connection before the answer was whole
        SecureChannelFailed = 35755,
        Timeout = 35756,           // nothing arrived within the idle time-out, or the deadline passed
        HttpStatus = 35757,        // the server answered with an error status (404, 500, ...)
        Canceled = 35758,          // the request was cancelled before it ended
        TransferFailed = 35759,    // any other failure of the transfer
        BodyTooLarge = 35760,      // the answer is longer than the request allows
        Busy = 35761,              // asked for a new request while this one still waits for the last
        RedirectRefused = 35762,   // the server sent the request on elsewhere than its own host, or too often
    };

    HttpError(int number, const QString& description, int statusCode = 0);

    int number() const { return m_number; }
    QString description() const { return m_description; }
    // The HTTP status of the answer, 0 when no answer came.
    int statusCode() const { return m_statusCode; }

private:
    int m_number;
    QString m_description;
    int m_statusCode;
};
