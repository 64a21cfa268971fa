// PNG decoding into RGBA pixels and the pixel size of image files.
#pragma once

#include <QString>

#include <vector>

// Pixels are 8-bit RGBA, four bytes a pixel, rows top to bottom.
struct RgbaImage {
    std::vector<unsigned char> pixels;
    unsigned width = 0;
    unsigned height = 0;
};

// Reads and decodes a PNG file. An empty or unreadable file shows "Failed to load image file:" and a
// decode error "Failed to decode image file:" (also logged); both return false with no pixels.
bool LoadImageFile(const QString& path, RgbaImage& image);

// Decodes the program's PNG resource ":/png/<id>.png"; false without a message when there is none.
bool LoadPngResource(int resourceId, RgbaImage& image);

// Width and height of a JPEG, GIF, BMP or PNG file, changed only on success. Returns 0, or -1 for an
// unknown format or unreadable file, -2 for a PNG without a usable header, -3 for an undecodable JPEG.
int GetImageSize(const QString& path, int& width, int& height);
