#include "uiviews/text_layout_cache.hpp"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>

namespace uilib {

namespace {

constexpr std::size_t kMaxFonts = 8;

}  // namespace

void TextLayoutCache::BeginFrame(const QPainter& p) {
  frameDevice_ = nullptr;
  Resolution(p.device(), frameDpiX_, frameDpiY_);
  frameDevice_ = p.device();
}

void TextLayoutCache::Resolution(const QPaintDevice* device, int& dpiX, int& dpiY) const {
  if (device != nullptr && device == frameDevice_) {
    dpiX = frameDpiX_;
    dpiY = frameDpiY_;
  } else {
    dpiX = device ? device->logicalDpiX() : 0;
    dpiY = device ? device->logicalDpiY() : 0;
  }
}

void TextLayoutCache::Clear() {
  fonts_.clear();
  last_ = 0;
  count_ = 0;
}

TextLayoutCache::Font& TextLayoutCache::FontOf(const QFont& font, const QPaintDevice* device) {
  int dx = 0, dy = 0;
  Resolution(device, dx, dy);
  const auto same = [&](const Font& f) { return f.dpiX == dx && f.dpiY == dy && f.font == font; };
  if (last_ < fonts_.size() && same(*fonts_[last_])) return *fonts_[last_];
  for (std::size_t i = 0; i < fonts_.size(); ++i)
    if (same(*fonts_[i])) return *fonts_[last_ = i];
  if (fonts_.size() >= kMaxFonts) Clear();
  auto f = std::make_unique<Font>();
  f->font = font;
  f->dpiX = dx;
  f->dpiY = dy;
  const QFontMetrics m(font, device);
  f->metrics = {m.ascent(), m.descent(), m.height(), m.leading()};
  f->ascent = QFontMetricsF(font, device).ascent();
  fonts_.push_back(std::move(f));
  last_ = fonts_.size() - 1;
  return *fonts_.back();
}

const TextLayoutCache::Metrics& TextLayoutCache::FontMetrics(const QPainter& p) {
  return FontOf(p.font(), p.device()).metrics;
}

const TextLayoutCache::Layout& TextLayoutCache::Get(const QPainter& p, const QString& text) {
  return Get(p.font(), p.device(), text);
}

const TextLayoutCache::Layout& TextLayoutCache::Get(const QFont& font, const QPaintDevice* device,
                                                    const QString& text) {
  Font* f = &FontOf(font, device);
  if (auto it = f->texts.constFind(text); it != f->texts.constEnd()) return *it;
  if (count_ >= limit_) {
    Clear();
    f = &FontOf(font, device);
  }
  Layout layout;
  layout.advance = QFontMetrics(f->font, device).horizontalAdvance(text);
  layout.text.setText(text);
  layout.text.setTextFormat(Qt::PlainText);
  layout.text.prepare(QTransform(), f->font);
  ++count_;
  return *f->texts.insert(text, std::move(layout));
}

qreal TextLayoutCache::ExactAdvance(const QFont& font, const QPaintDevice* device, const QString& text) {
  const Layout& layout = Get(font, device, text);
  if (layout.exactAdvance < 0.0) layout.exactAdvance = QFontMetricsF(font, device).horizontalAdvance(text);
  return layout.exactAdvance;
}

void TextLayoutCache::DrawText(QPainter& p, int x, int y, const QString& text) {
  DrawText(p, p.device(), QPointF(x, y), text);
}

void TextLayoutCache::DrawText(QPainter& p, const QPaintDevice* device, QPointF baseline, const QString& text) {
  // Get leaves the text's font the last one asked. (A static text drawn in another font than its
  // own would be laid out again.)
  const Layout& layout = Get(p.font(), device, text);
  p.drawStaticText(QPointF(baseline.x(), baseline.y() - fonts_[last_]->ascent), layout.text);
}

}  // namespace uilib
