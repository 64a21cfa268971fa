// Options of the text and hex views and of new documents, kept in the settings.
#pragma once

#include <QString>

struct TextViewSettings {
    // "TextView"
    bool showChangeBar = true;
    bool showLineNumber = true;
    bool showBookmark = true;
    bool showFold = true;
    bool showIndentGuid = true;
    bool showHyperlink = true;
    bool hilightCurLine = true;
    bool alwaysHilightCurLine = true;
    bool showRightEdge = true;
    bool enableMultiSel = true;
    int rigtEdgeWidth = 120;
    int lineNumberWidth = 30;
    bool useCustSelBgColor = false;
    bool useBlockCaret = false;
    bool bgColorEdgeMode = false;
    int caretWidth = 2;
    int foldStyle = 0;
    int wrapSymPos = 1;
    bool showCallTip = true;
    bool showColorPreview = true;
    QString wordChars = QStringLiteral("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_");
    // "HexView"
    bool decimalOffset = false;
    bool hexSatusInforamtion = true;
    bool lowercaseHex = false;
    int hexColumn = 16;
    // "Search"/"InstanceHighlight"
    bool highlightMatchCase = true;
    bool highlightMatchWord = true;
    bool highlightDoubleClick = true;
    bool highlightRoundBox = true;
    // View toggles of the View menu; never stored.
    bool showSpaces = false;
    bool showLineEnds = false;
    bool spellCheck = false;
};

struct NewDocSettings {
    int newDocLineFeed = 0;     // 0 CRLF, 1 CR, 2 LF
    QString newDocEncoding;     // a character-set name; empty for none
};
