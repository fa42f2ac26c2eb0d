// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QByteArray>
#include <QString>

class Session;

// What the fuzz targets share: a Qt application object, and for the readers that look things up
// in the databases one signed-in session on a temporary installation built from the shipped
// reference data. Both are made once per process, on first use; prompts are answered at once
// and counted, so an error message costs nothing.
namespace FuzzSession {

// Called from LLVMFuzzerInitialize of every target; the session is built there when asked for,
// so its time counts against no input.
enum Needs { WithoutSession, WithSession };
void initialize(int* argc, char*** argv, Needs needs = WithoutSession);

// The session signed in as "K1FUZ" (its log attached to the shared database).
Session& session();

// The number of messages told so far.
long messagesTold();

// A folder for scratch files: in memory when the machine has /dev/shm.
QString temporaryRoot();

// The input as the page reader hands it on: UTF-8 text.
QString text(const unsigned char* data, size_t size);

} // namespace FuzzSession
