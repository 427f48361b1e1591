#pragma once
// Opening a web address or a document with the desktop's default viewer, for
// every window that does so (the help commands, the maker's web page, the
// about box's links). One log records every target asked for.
#include <QString>
#include <QStringList>

namespace brivex::desktop {

// Opens target (an address with a scheme, else a file path) with the
// desktop's default viewer; in dialog test mode it only records what would
// have been opened. False when nothing could open it.
bool open(const QString &target);

// The guide (Anleitung.mht, put into the program folder from the shipped
// copy when the folder lacks it) with the desktop's viewer; a desktop
// without a viewer for web archives gets the same guide as a web page, and
// one without any viewer for it a message that names the file.
void openHelp();

// Test seam: every target open() was asked for, in order.
QStringList &openedUrls();
// Test seam: the desktop has no viewer (in test mode, open() fails).
bool &noViewer();

} // namespace brivex::desktop
