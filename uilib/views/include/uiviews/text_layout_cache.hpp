// The texts of a view kept laid out across frames: each text is measured and shaped once per
// font and device resolution, and drawn from its glyphs afterwards (QStaticText), so a frame of
// thousands of names does no text shaping. The cache is bounded: when it holds `limit` texts or
// eight fonts it starts again empty. A view clears it when its document or its font changes.
#pragma once
#include <QFont>
#include <QHash>
#include <QPointF>
#include <QStaticText>
#include <QString>
#include <cstddef>
#include <memory>
#include <vector>

class QPaintDevice;
class QPainter;

namespace uilib {

class TextLayoutCache {
 public:
  // The integer metrics of a font as QFontMetrics gives them for the painter's device.
  struct Metrics {
    int ascent = 0, descent = 0, height = 0, leading = 0;
  };
  struct Layout {
    QStaticText text;
    int advance = 0;  // QFontMetrics::horizontalAdvance of the text
    // QFontMetricsF::horizontalAdvance of the text, measured on first use (ExactAdvance).
    mutable qreal exactAdvance = -1.0;
  };

  static constexpr std::size_t kDefaultLimit = 32768;
  explicit TextLayoutCache(std::size_t limit = kDefaultLimit) : limit_(limit < 1 ? 1 : limit) {}

  // The text in the font at the device's resolution, laid out on first use; valid until the next
  // call. With a painter: its font and its device.
  const Layout& Get(const QFont& font, const QPaintDevice* device, const QString& text);
  const Layout& Get(const QPainter& p, const QString& text);
  const Metrics& FontMetrics(const QPainter& p);
  // The text's advance, as QFontMetrics(font, device) measures it.
  int Advance(const QPainter& p, const QString& text) { return Get(p, text).advance; }
  int Advance(const QFont& font, const QPaintDevice* device, const QString& text) {
    return Get(font, device, text).advance;
  }
  // The text's advance as QFontMetricsF(font, device) measures it (a null device: the screen's).
  qreal ExactAdvance(const QFont& font, const QPaintDevice* device, const QString& text);
  // Draws the text as p.drawText(x, y, text) does: the left end of its baseline at (x, y), in
  // the painter's pen.
  void DrawText(QPainter& p, int x, int y, const QString& text);
  // Draws the text in the painter's font and pen as p.drawText(baseline, text) does, laid out
  // for `device` (a null device: the screen's, as the texts measured without a painter).
  void DrawText(QPainter& p, const QPaintDevice* device, QPointF baseline, const QString& text);

  // A frame drawn onto one device: its resolution is asked once, not at every text.
  void BeginFrame(const QPainter& p);
  void EndFrame() { frameDevice_ = nullptr; }

  void Clear();
  // The texts held, over all fonts.
  std::size_t Size() const { return count_; }

 private:
  struct Font {
    QFont font;
    int dpiX = 0, dpiY = 0;
    Metrics metrics;
    qreal ascent = 0.0;  // the exact ascent: the static text's baseline below its top
    QHash<QString, Layout> texts;
  };
  Font& FontOf(const QFont& font, const QPaintDevice* device);
  void Resolution(const QPaintDevice* device, int& dpiX, int& dpiY) const;

  std::vector<std::unique_ptr<Font>> fonts_;
  std::size_t last_ = 0, count_ = 0, limit_;
  const QPaintDevice* frameDevice_ = nullptr;
  int frameDpiX_ = 0, frameDpiY_ = 0;
};

}  // namespace uilib
