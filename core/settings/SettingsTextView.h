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
    int newDocLineFeed = 2;     // 0 CRLF, 1 CR, 2 LF: this system's line end unless the user chose another
    // True once the user picked the line end in the options. A CRLF stored without it is the default of
    // the earlier versions, which shipped CRLF, and reads as LF.
    bool newDocLineFeedChosen = false;
    QString newDocEncoding;     // a character-set name; empty for none

    // Reads a stored CRLF that nobody chose as this system's default.
    void DropFormerDefaultLineEnd();
};
