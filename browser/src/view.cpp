#include "view.hpp"

#include <QKeyEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSplitter>
#include <QVBoxLayout>

#include "document.hpp"
#include "printing.hpp"
#include "uilib/text.hpp"

namespace browser {

namespace {

QColor ToQColor(ColorRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The line's text for the screen: the first `column` bytes dropped, line-end and form-feed
// bytes left out, tabs as blanks.
QString ScreenText(const std::string& line, int column) {
  std::string t = column < static_cast<int>(line.size()) ? line.substr(static_cast<std::size_t>(column)) : std::string();
  std::string clean;
  clean.reserve(t.size());
  for (char c : t)
    if (c != '\r' && c != '\n' && c != '\f') clean += (c == '\t' ? ' ' : c);
  const auto w = uilib::Utf8ToWide(clean);
  return QString::fromUtf16(w.data(), static_cast<qsizetype>(w.size()));
}

}  // namespace

CBrowser2View::CBrowser2View(std::shared_ptr<CBrowser2Doc> doc, const BrowserSettings* settings, QWidget* parent)
    : QAbstractScrollArea(parent), doc_(std::move(doc)), settings_(settings) {
  setFocusPolicy(Qt::StrongFocus);
  viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
  LoadColours();
  ComputePrintMetrics();
  connect(verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!syncing_) VScrollRequest(VScroll::Thumb, value);
  });
  connect(horizontalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
    if (!syncing_) HScrollRequest(value, true);
  });
  connect(doc_.get(), &CBrowser2Doc::reloaded, this, [this] {
    const std::int32_t n = doc_->File().LineCount();
    v_.topLine = std::clamp(v_.topLine, 0, std::max(0, n - 1));
    if (v_.foundLine >= n) v_.foundLine = -1;
    v_.pageNumber = CurrentPage(doc_->File().pageStarts, v_.topLine);
    SyncScrollBars();
    Announce();
    viewport()->update();
  });
  UpdateScreenLines();
  SyncScrollBars();
}

CBrowser2View::~CBrowser2View() = default;

void CBrowser2View::LoadColours() { colours_ = browser::LoadColours(settings_->talvMode); }

void CBrowser2View::ComputePrintMetrics() {
  const PrintMetrics m = browser::ComputePrintMetrics(*settings_);
  v_.printCharsPerLine = m.charsPerLine;
  v_.printLinesPerPage = m.linesPerPage;
}

QFont CBrowser2View::DrawFont() const {
  QFont f(QString::fromStdString(settings_->listingFont.faceName));
  f.setStyleHint(QFont::TypeWriter);
  f.setFixedPitch(true);
  f.setWeight(static_cast<QFont::Weight>(std::clamp(settings_->listingFont.weight, 1, 1000)));
  f.setItalic(settings_->listingFont.italic != 0);
  f.setUnderline(settings_->listingFont.underline != 0);
  f.setStrikeOut(settings_->listingFont.strikeOut != 0);
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(8 * logicalDpiY() / 72.0))));
  return f;
}

void CBrowser2View::UpdateScreenLines() {
  const QFontMetrics fm(DrawFont(), this);
  const int h = std::max(1, fm.height() + fm.leading());
  v_.screenLines = std::max(1, viewport()->height() / h);
}

void CBrowser2View::SyncScrollBars() {
  syncing_ = true;
  const std::int32_t n = doc_->File().LineCount();
  QScrollBar* vs = verticalScrollBar();
  vs->setRange(0, std::max(LargestTopLine(n, v_.screenLines), v_.topLine));
  vs->setPageStep(v_.screenLines);
  vs->setValue(v_.topLine);
  QScrollBar* hs = horizontalScrollBar();
  hs->setRange(0, doc_->longestLine);
  hs->setPageStep(5);
  hs->setValue(v_.firstColumn);
  syncing_ = false;
}

std::string CBrowser2View::LineStatus() const { return "Current Line: " + NumberText(std::int64_t{v_.topLine} + 1); }
std::string CBrowser2View::PageStatus() const { return "Current Page: " + NumberText(v_.pageNumber); }

void CBrowser2View::Announce() {
  emit positionChanged(QString::fromStdString(LineStatus()), QString::fromStdString(PageStatus()));
}

void CBrowser2View::VScrollRequest(VScroll req, std::int32_t thumb) {
  VerticalScroll(v_, req, doc_->File().LineCount(), doc_->File().pageStarts, thumb);
  SyncScrollBars();
  Announce();
  viewport()->update();
}

void CBrowser2View::HScrollRequest(int delta, bool absolute) {
  v_.firstColumn = HorizontalScroll(v_.firstColumn, delta, absolute, doc_->longestLine);
  SyncScrollBars();
  viewport()->update();
}

void CBrowser2View::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  const QRect area = viewport()->rect();
  p.fillRect(area, ToQColor(colours_.background));
  const QFont font = DrawFont();
  p.setFont(font);
  const QFontMetrics fm(font, this);
  const int lh = std::max(1, fm.height() + fm.leading());
  const int cw = std::max(1, fm.averageCharWidth());
  const MarginColumn mc = EffectiveMargin(settings_->leftMargin, v_.firstColumn);
  const int x0 = mc.margin * cw;
  const QColor text = ToQColor(settings_->textColor), back = ToQColor(colours_.background);

  ListingFile& file = doc_->File();
  const auto& ps = file.pageStarts;
  const std::int32_t n = file.LineCount();
  const std::int64_t end = std::min<std::int64_t>(n, std::int64_t{v_.topLine} + area.height() / lh);
  int y = 0;
  const auto breakLine = [&](ColorRef c) {
    p.setPen(ToQColor(c));
    p.drawLine(0, y, area.width(), y);
    y += 5;
  };
  for (std::int64_t i = v_.topLine; i < end; ++i) {
    const std::string raw = file.ReadLine(i);
    const QString s = ScreenText(raw, mc.column);
    const int page = DrawPageIndex(ps, v_.pageNumber, static_cast<std::int32_t>(i));
    if (IsSoftBreak(ps, static_cast<std::int32_t>(i), page, v_.printLinesPerPage)) breakLine(colours_.soft);
    if (file.lines[static_cast<std::size_t>(i)].pageStart) breakLine(colours_.hard);
    const std::string cut = mc.column < static_cast<int>(raw.size()) ? raw.substr(static_cast<std::size_t>(mc.column)) : std::string();
    const bool inverted = i == v_.foundLine || IsHighlighted(cut, settings_->highlightTexts);
    if (inverted) {
      p.fillRect(QRect(x0, y, fm.horizontalAdvance(s), lh), text);
      p.setPen(back);
    } else {
      p.setPen(text);
    }
    p.drawText(x0, y + fm.ascent(), s);
    y += lh;
  }
  p.setPen(ToQColor(colours_.left));
  p.drawLine(x0, 0, x0, area.height());
  p.setPen(ToQColor(colours_.right));
  const int xr = (v_.printCharsPerLine - v_.firstColumn) * cw;
  p.drawLine(xr, 0, xr, area.height());
  if (settings_->printEOF != 0 && end >= n && n > 0) {
    const int ye = y + lh + 10;
    p.setPen(text);
    p.drawLine(0, ye, area.width(), ye);
    const QString eof = QStringLiteral("EOF");
    const int xe = area.width() / 2;
    p.fillRect(QRect(xe, ye - 5, fm.horizontalAdvance(eof), lh), text);
    p.setPen(back);
    p.drawText(xe, ye - 5 + fm.ascent(), eof);
  }
}

void CBrowser2View::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScreenLines();
  SyncScrollBars();
}

void CBrowser2View::keyPressEvent(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  switch (e->key()) {
    case Qt::Key_PageUp: VScrollRequest(shift ? VScroll::PrevPage : VScroll::PageUp); break;
    case Qt::Key_PageDown: VScrollRequest(shift ? VScroll::NextPage : VScroll::PageDown); break;
    case Qt::Key_End: VScrollRequest(VScroll::Bottom); break;
    case Qt::Key_Home: VScrollRequest(VScroll::Top); break;
    case Qt::Key_Left: HScrollRequest(-1, false); break;
    case Qt::Key_Right: HScrollRequest(1, false); break;
    case Qt::Key_Up: VScrollRequest(VScroll::LineUp); break;
    case Qt::Key_Down: VScrollRequest(VScroll::LineDown); break;
    default: QAbstractScrollArea::keyPressEvent(e); return;
  }
  e->accept();
}

void CBrowser2View::wheelEvent(QWheelEvent* e) {
  if (e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier)) {
    e->ignore();
    return;
  }
  const int delta = e->angleDelta().y();
  const int notches = std::max(1, std::abs(delta) / 120);
  for (int k = 0; k < 3 * notches; ++k) VScrollRequest(delta <= 0 ? VScroll::LineDown : VScroll::LineUp);
  e->accept();
}

void CBrowser2View::mousePressEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) {
    dragging_ = true;
    dragX_ = static_cast<int>(e->position().x());
    dragY_ = static_cast<int>(e->position().y());
  }
}

void CBrowser2View::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() == Qt::LeftButton) dragging_ = false;
}

void CBrowser2View::mouseMoveEvent(QMouseEvent* e) {
  if (!dragging_) return;
  const int step = std::max(1, settings_->pointSize);
  const int x = static_cast<int>(e->position().x()), y = static_cast<int>(e->position().y());
  const int dy = (y - dragY_) / step, dx = (x - dragX_) / step;
  if (dy != 0) {
    VScrollRequest(dy > 0 ? VScroll::LineUp : VScroll::LineDown);
    dragY_ = y;
  }
  if (dx != 0) {
    HScrollRequest(dx > 0 ? -1 : 1, false);
    dragX_ = x;
  }
}

void CBrowser2View::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  emit focused();
}

void CBrowser2View::Print(bool direct) {
  PrintListing(this, doc_->File(), *settings_, direct);
  ComputePrintMetrics();
  viewport()->update();
}

void CBrowser2View::Preview() {
  PreviewListing(this, doc_->File(), *settings_);
  ComputePrintMetrics();
  viewport()->update();
}

CChildClient::CChildClient(std::function<CBrowser2View*()> make, QWidget* parent)
    : QWidget(parent), make_(std::move(make)), rows_(new QSplitter(Qt::Vertical, this)) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(rows_);
  auto* row = new QSplitter(Qt::Horizontal);
  rows_->addWidget(row);
  active_ = Add(row);
  setFocusProxy(active_);
}

CBrowser2View* CChildClient::Add(QSplitter* row) {
  CBrowser2View* v = make_();
  v->setMinimumSize(10, 10);
  row->addWidget(v);
  connect(v, &CBrowser2View::focused, this, [this, v] { active_ = v; });
  return v;
}

int CChildClient::PaneCount() const { return static_cast<int>(findChildren<CBrowser2View*>().size()); }

bool CChildClient::Split() {
  if (rows_->count() == 1) {
    auto* row = new QSplitter(Qt::Horizontal);
    rows_->addWidget(row);
    Add(row);
    return true;
  }
  auto* first = static_cast<QSplitter*>(rows_->widget(0));
  if (first->count() == 1) {
    for (int r = 0; r < rows_->count(); ++r) Add(static_cast<QSplitter*>(rows_->widget(r)));
    return true;
  }
  return false;
}

CBrowser2View* CChildClient::ActiveView() const { return active_; }

}  // namespace browser
