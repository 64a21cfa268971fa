// Whether a file opens in the hex view or the text view.
#pragma once

#include <QString>
#include <cstdint>

// How an open request asks for the view.
enum OpenMode { OpenAsText = 0, OpenAsHex = 1, OpenDecide = 2 };

struct HexDecision {
    int mode = OpenDecide;
    bool hasLanguage = false;        // a language claims the file
    QString suffix;                  // without the dot; empty when the name has none
    int64_t size = 0;                // bytes
    bool nulInHead = false;          // the first KiB holds a NUL byte
    // The settings.
    bool hexModeForUnknown = true;
    QString hexModeExceptExt = QStringLiteral("txt;log");
    bool hexModeForLarge = true;
    int hexFileSize = 50;            // MiB
};

// Hex for mode 1; for mode 2 hex when a large-file limit is exceeded, or when no language claims the
// file, "hexModeForUnknown" is on and the extension is not excepted. A file without an extension
// counts as unknown only when its head holds a NUL byte: README, LICENSE and most of /etc are text.
bool ShouldOpenInHex(const HexDecision& in);

// Whether the first KiB of the file holds a NUL byte; false when it cannot be read.
bool HeadHoldsNul(const QString& path);
