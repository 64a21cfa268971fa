// The texts of the status bar's parts and of the window title, worked out from a snapshot of the
// active document and its view.
#pragma once

#include <QString>

#include <array>
#include <optional>

class CDocument;
class CTextEditView;

enum StatusPart : int {
    StatusMessage = 0,
    StatusFileType = 1,
    StatusPosition = 2,
    StatusLineEnding = 3,
    StatusCharset = 4,
    StatusOvertype = 5,
    StatusPartCount = 6,
};

struct StatusSnapshot {
    bool hasDocument = false;
    bool hexMode = false;
    bool previewShown = false;
    bool hasTextView = false;
    QString languageDescription;  // empty without a language
    int eolMode = 0;
    QString charsetName;
    long long line = 0;           // 0-based, in the file (not the lines broken for reading)
    long long column = 0;
    long long position = 0;
    int selectedLines = 0;
    bool overtype = false;
};

// One text per part; nullopt leaves the part as it is.
using StatusTexts = std::array<std::optional<QString>, StatusPartCount>;

// The idle update: in hex mode the hex view keeps the parts; with the preview shown they are emptied.
StatusTexts ComputeStatusTexts(const StatusSnapshot& s);
// The three document parts alone, as a document change or a click sets them.
std::optional<QString> FileTypeText(const StatusSnapshot& s);
std::optional<QString> LineEndingText(const StatusSnapshot& s);
std::optional<QString> CharsetText(const StatusSnapshot& s);
QString OvertypeText(bool overtype);

// The title: the first 228 characters of the path, then " - Quilldex"; "Quilldex" without a document.
QString FrameTitle(const CDocument* activeDocument);

// What the status bar needs of the active document and its text view (either may be null).
StatusSnapshot TakeStatusSnapshot(CDocument* doc, CTextEditView* view, bool previewShown);
