// Bitmap files (.bmp) of a view rendered into an image: a 14-byte file header, a 40-byte
// information header, the colour table, then the pixel rows bottom-up, each padded to a whole
// number of 4-byte words. 24-bit colour has no colour table; 1-bit ("Monochrome bitmap") has
// two entries, black and white: pixels of the picture's background colour become white and all
// others black, so the picture reads as a line drawing on paper.
#pragma once
#include <QImage>
#include <cstdint>
#include <string>
#include <vector>

namespace uilib {

inline constexpr int kBitmapFileHeaderBytes = 14;
inline constexpr int kBitmapInfoHeaderBytes = 40;

// Bytes of one pixel row: the bits padded to 32-bit units.
std::int64_t BitmapRowBytes(int width, int bits);
// Offset of the pixels in the file: 54 for 24-bit, 62 for 1-bit.
int BitmapPixelOffset(int bits);
std::int64_t BitmapFileBytes(int width, int height, int bits);

// The file's bytes. `background` (0xAARRGGBB, alpha ignored) is only used for 1-bit.
std::vector<char> EncodeBitmapFile(const QImage& image, bool monochrome, QRgb background);
// Writes the file whole or not at all (an old file of that name stays when writing fails).
// False with the reason in *error when the file cannot be created or written.
bool WriteBitmapFile(const std::string& path, const QImage& image, bool monochrome, QRgb background,
                     std::string* error = nullptr);
// WriteBitmapFile; a failure is shown in a message box that names the file.
bool SaveBitmapFile(const std::string& path, const QImage& image, bool monochrome, QRgb background);

}  // namespace uilib
