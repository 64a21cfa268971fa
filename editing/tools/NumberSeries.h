// A column of numbers written into the pieces of a rectangular selection: an arithmetic series in decimal
// or "0x" hexadecimal, left-aligned and padded with spaces or zero-filled to a common width.
#pragma once

#include <QString>

class CTextEditView;

struct NumberSeriesFormat {
    bool hex = false;
    bool leadingZeros = false;
    int width = 1; // characters, "0x" and a minus sign included
};

// The width that fits the first and the last value of the series (hex digits in pairs).
NumberSeriesFormat MakeNumberSeriesFormat(long long first, long long last, bool hex, bool leadingZeros);
QString FormatSeriesNumber(long long value, const NumberSeriesFormat& format);

// True when the view's selection is rectangular with at least two pieces.
bool HasRectangularPieces(CTextEditView& view);
// Writes initial, initial + step, ... into the pieces in line order, padding lines that the rectangle
// reaches past with spaces first; leaves the caret after the last number. Does not group the undo.
// False (nothing changed) without a rectangular selection of two pieces or more.
bool InsertNumberSeries(CTextEditView& view, long long initial, long long step, bool hex, bool leadingZeros);
