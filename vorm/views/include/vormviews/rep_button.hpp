// A picture push button that repeats its command while the left mouse button is held on it:
// after the repeat delay, every 100 ms tick sends the command again (commandRepeated with the
// button's control id); the normal click on release is the button's own clicked signal.
//
// The time comes from a clock that tests can set; a set clock also stops the button's own
// timer, so the test drives the ticks (Tick) and nothing depends on real time.
#pragma once
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <cstdint>
#include <functional>

namespace vormviews {

class CRepButton : public QPushButton {
  Q_OBJECT

 public:
  using Clock = std::function<std::int64_t()>;  // milliseconds
  static constexpr int kTickMs = 100;

  explicit CRepButton(QWidget* parent = nullptr);

  void SetRepeatDelay(int ms) { repeat_delay_ = ms; }
  int RepeatDelay() const { return repeat_delay_; }
  int ControlId() const { return control_id_; }
  void SetControlId(int id) { control_id_ = id; }
  // The four pictures: up, down (pressed), focused, disabled; an empty one falls back to up.
  void SetBitmaps(const QPixmap& up, const QPixmap& down, const QPixmap& focused, const QPixmap& disabled);
  // nullptr: the steady clock and the button's own 100 ms timer.
  void SetClock(Clock clock);

  bool IsHeld() const { return held_; }
  bool IsTimerRunning() const { return timer_.isActive() || (clock_ && ticking_); }
  // One timer tick: the command again when the button has been held longer than the delay.
  void Tick();

 signals:
  void commandRepeated(int control_id);

 protected:
  void mousePressEvent(QMouseEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void paintEvent(QPaintEvent* e) override;

 private:
  std::int64_t Now() const;

  bool held_ = false;
  int repeat_delay_ = 500;
  std::int64_t press_time_ = 0;
  QTimer timer_;
  bool ticking_ = false;
  Clock clock_;
  int control_id_ = 0;
  QPixmap up_, down_, focused_, disabled_;
};

}  // namespace vormviews
