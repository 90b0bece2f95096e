#include "uiviews/bitmap_file.hpp"

#include <QSaveFile>

#include "plat/ui_services.hpp"
#include "rt/binio.hpp"

namespace uilib {

std::int64_t BitmapRowBytes(int width, int bits) {
  return ((static_cast<std::int64_t>(bits) * width + 31) & ~std::int64_t{31}) / 8;
}

int BitmapPixelOffset(int bits) {
  const int entries = bits <= 8 ? 1 << bits : 0;
  return kBitmapFileHeaderBytes + kBitmapInfoHeaderBytes + 4 * entries;
}

std::int64_t BitmapFileBytes(int width, int height, int bits) {
  return BitmapPixelOffset(bits) + BitmapRowBytes(width, bits) * height;
}

std::vector<char> EncodeBitmapFile(const QImage& source, bool monochrome, QRgb background) {
  const QImage image = source.convertToFormat(QImage::Format_RGB32);
  const int w = image.width(), h = image.height();
  const int bits = monochrome ? 1 : 24;
  const std::int64_t row = BitmapRowBytes(w, bits);
  const std::int64_t pixels = row * h;
  rt::ByteWriter out;
  const auto i2 = [&out](std::int16_t v) { out.bytes(&v, 2); };
  // File header.
  out.bytes("BM", 2);
  out.i4(static_cast<std::int32_t>(BitmapFileBytes(w, h, bits)));
  i2(0);
  i2(0);
  out.i4(BitmapPixelOffset(bits));
  // Information header: bottom-up rows, uncompressed.
  out.i4(kBitmapInfoHeaderBytes);
  out.i4(w);
  out.i4(h);
  i2(1);
  i2(static_cast<std::int16_t>(bits));
  out.i4(0);
  out.i4(static_cast<std::int32_t>(pixels));
  out.i4(0);
  out.i4(0);
  out.i4(0);
  out.i4(0);
  std::vector<char> bytes = out.buffer();
  if (monochrome) {
    const char table[8] = {0, 0, 0, 0, '\xFF', '\xFF', '\xFF', 0};
    bytes.insert(bytes.end(), table, table + 8);
  }
  const std::size_t start = bytes.size();
  bytes.resize(start + static_cast<std::size_t>(pixels), 0);
  const QRgb paper = background & 0xFFFFFFu;
  for (int y = 0; y < h; ++y) {
    const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(h - 1 - y));
    char* dst = bytes.data() + start + static_cast<std::size_t>(row) * y;
    for (int x = 0; x < w; ++x) {
      const QRgb c = line[x];
      if (monochrome) {
        if ((c & 0xFFFFFFu) == paper) dst[x / 8] = static_cast<char>(dst[x / 8] | (0x80 >> (x % 8)));
      } else {
        dst[3 * x] = static_cast<char>(qBlue(c));
        dst[3 * x + 1] = static_cast<char>(qGreen(c));
        dst[3 * x + 2] = static_cast<char>(qRed(c));
      }
    }
  }
  return bytes;
}

bool WriteBitmapFile(const std::string& path, const QImage& image, bool monochrome, QRgb background,
                     std::string* error) {
  const std::vector<char> bytes = EncodeBitmapFile(image, monochrome, background);
  QSaveFile file(QString::fromStdString(path));
  bool ok = file.open(QIODevice::WriteOnly);
  if (ok) ok = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
  if (ok) ok = file.commit();
  if (!ok) {
    if (error) *error = file.errorString().toStdString();
    file.cancelWriting();
  }
  return ok;
}

bool SaveBitmapFile(const std::string& path, const QImage& image, bool monochrome, QRgb background) {
  std::string reason;
  if (WriteBitmapFile(path, image, monochrome, background, &reason)) return true;
  plat::Ui().MessageBox(nullptr, "Unable to write the bitmap file " + path + "\n" + reason, "Save view as bitmap",
                        plat::MB_OK | plat::MB_ICONERROR);
  return false;
}

}  // namespace uilib
