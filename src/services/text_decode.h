// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Text files of unknown encoding (subtitles, transcripts, books; not JSON or XML, which say
// their own): a byte-order mark decides, then UTF-8 if the bytes are valid UTF-8, then the
// encoding a detector guesses. Never fails; undecodable bytes become U+FFFD.

#include <QByteArray>
#include <QString>

QString decodeText(const QByteArray& bytes);
