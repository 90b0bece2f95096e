#include "vormviews/rep_button.hpp"

#include <QMouseEvent>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <chrono>

namespace vormviews {

CRepButton::CRepButton(QWidget* parent) : QPushButton(parent) {
  timer_.setInterval(kTickMs);
  connect(&timer_, &QTimer::timeout, this, &CRepButton::Tick);
}

void CRepButton::SetBitmaps(const QPixmap& up, const QPixmap& down, const QPixmap& focused,
                            const QPixmap& disabled) {
  up_ = up;
  down_ = down;
  focused_ = focused;
  disabled_ = disabled;
  update();
}

void CRepButton::SetClock(Clock clock) {
  clock_ = std::move(clock);
  if (clock_) timer_.stop();
}

std::int64_t CRepButton::Now() const {
  if (clock_) return clock_();
  using namespace std::chrono;
  return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void CRepButton::mousePressEvent(QMouseEvent* e) {
  QPushButton::mousePressEvent(e);
  if (e->button() != Qt::LeftButton) return;
  held_ = true;
  press_time_ = Now();
  ticking_ = true;
  if (!clock_) timer_.start();
}

void CRepButton::mouseReleaseEvent(QMouseEvent* e) {
  QPushButton::mouseReleaseEvent(e);
  if (e->button() != Qt::LeftButton) return;
  held_ = false;
  ticking_ = false;
  timer_.stop();
}

void CRepButton::Tick() {
  if (held_ && Now() - press_time_ > repeat_delay_) emit commandRepeated(control_id_);
}

void CRepButton::paintEvent(QPaintEvent* e) {
  const QPixmap* face = &up_;
  if (!isEnabled() && !disabled_.isNull()) {
    face = &disabled_;
  } else if (isDown() && !down_.isNull()) {
    face = &down_;
  } else if (hasFocus() && !focused_.isNull()) {
    face = &focused_;
  }
  if (face->isNull()) {
    QPushButton::paintEvent(e);
    return;
  }
  QStylePainter p(this);
  p.drawPixmap((width() - face->width()) / 2, (height() - face->height()) / 2, *face);
}

}  // namespace vormviews
