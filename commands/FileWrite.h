// SPDX-License-Identifier: GPL-3.0-or-later
// The one way a file the user named is written: whole, or not at all.
#pragma once

#include <QByteArray>
#include <QString>

// The one way the program writes a file the user named (results text, CSV tables, the details
// and chart in every form, a report printed to a PDF file). The bytes are made in memory first;
// then they go to a temporary file in the same folder, which is flushed and synced to disk and
// renamed over the file only when complete. Whatever stood at the name before is untouched by a
// failure, and no temporary file is left.
namespace FileWrite {

// Writes bytes to path. A link is followed to the file it names; anything but a regular file
// standing at the name is refused. The system's reason for a failure ("No space left on
// device"), or an empty text.
QString writeWhole(const QString& path, const QByteArray& bytes);

// The message for a failure: "The results could not be saved to "a.txt": No space left on
// device." what is the subject of the sentence.
QString failureMessage(const QString& what, const QString& path, const QString& reason);

// Writes bytes to path and reports a failure in a message box. True when written.
bool saveWhole(const QString& path, const QByteArray& bytes, const QString& what);

} // namespace FileWrite
