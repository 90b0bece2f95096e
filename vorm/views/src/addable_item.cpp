#include "vormviews/addable_item.hpp"

#include <QFontMetrics>
#include <QMouseEvent>
#include <algorithm>
#include <QPainter>

namespace vormviews {

CAddableItem::CAddableItem(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_Hover);
  setMouseTracking(true);
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CAddableItem::SetTitle(const std::string& title) {
  title_ = title;
  updateGeometry();
  update();
}

void CAddableItem::SetTextLines(const std::vector<std::string>& lines) {
  lines_ = lines;
  updateGeometry();
  update();
}

void CAddableItem::SetCaption(const std::string& text) { SetTextLines({text}); }

void CAddableItem::SetState(bool emphasised) {
  emphasised_ = emphasised;
  updateGeometry();
  update();
}

void CAddableItem::SetCommands(const std::vector<CAddableCommand>& commands) {
  commands_ = commands;
  updateGeometry();
}

QSize CAddableItem::sizeHint() const {
  const QFontMetrics title(TitleFont(true)), line(LineFont()), command(CommandFont());
  int width = 3 + title.horizontalAdvance(QString::fromStdString(title_));
  int height = title.height() * 6 / 5 + 2;
  int last_w = 0, last_h = 0;
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const QString text = QString::fromStdString(lines_[i]);
    last_w = line.horizontalAdvance(text);
    last_h = line.height();
    width = std::max(width, 3 + last_w);
    height += i + 1 < lines_.size() ? last_h * 6 / 5 : last_h;
  }
  if (lines_.empty()) height += command.height();
  int x = lines_.empty() ? 3 : last_w + last_h;
  for (const CAddableCommand& c : commands_) x += command.horizontalAdvance(QString::fromStdString(c.caption)) + command.height();
  return {std::max(width, x) + 4, height + 4};
}

QFont CAddableItem::TitleFont(bool bold) {
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(11);
  f.setBold(bold);
  return f;
}

QFont CAddableItem::LineFont() {
  QFont f(QStringLiteral("Segoe UI"));
  f.setPointSize(9);
  return f;
}

QFont CAddableItem::CommandFont() {
  QFont f = TitleFont(false);
  f.setPointSize(9);
  f.setUnderline(true);
  return f;
}

void CAddableItem::Paint(QPainter& p) {
  const bool enabled = isEnabled();
  p.save();
  const QRect client = rect();
  if (hovered_) {
    p.setPen(QPen(QColor(0, 102, 204), 1));
    p.setBrush(QColor(248, 248, 255));
    p.drawRect(client.adjusted(0, 0, -1, -1));
  } else {
    p.fillRect(client, palette().color(QPalette::Base));
  }
  p.setBackgroundMode(Qt::TransparentMode);

  // Texts are placed by their top-left corner, as the block lays them out.
  auto draw_at = [&p](int x, int y, const QString& s) {
    p.drawText(QPoint(x, y + p.fontMetrics().ascent()), s);
  };
  const QFont title_font = TitleFont(emphasised_ && enabled);
  p.setFont(title_font);
  p.setPen(enabled ? QColor(0, 51, 153) : QColor(82, 82, 82));
  const QString title = QString::fromStdString(title_);
  draw_at(3, 2, title);
  int y = p.fontMetrics().height() * 6 / 5 + 2;
  int row_y = y;  // the row of the commands: the last text line, else the row below the title
  int last_w = 0, last_h = 0;

  p.setFont(LineFont());
  p.setPen(QColor(0, 0, 0));
  for (std::size_t i = 0; i < lines_.size(); ++i) {
    const QString line = QString::fromStdString(lines_[i]);
    draw_at(3, y, line);
    row_y = y;
    last_w = p.fontMetrics().horizontalAdvance(line);
    last_h = p.fontMetrics().height();
    if (i + 1 < lines_.size()) y += last_h * 6 / 5;
  }

  if (!enabled) {
    for (CAddableCommand& c : commands_) c.hitRect = QRect();
  } else {
    p.setFont(CommandFont());
    p.setPen(QColor(0, 102, 204));
    int x = lines_.empty() ? 3 : last_w + last_h;
    for (CAddableCommand& c : commands_) {
      const QString caption = QString::fromStdString(c.caption);
      const int w = p.fontMetrics().horizontalAdvance(caption);
      const int h = p.fontMetrics().height();
      draw_at(x, row_y, caption);
      c.hitRect = QRect(x, row_y, w, h);
      x += w + h;
    }
  }
  p.restore();
}

void CAddableItem::paintEvent(QPaintEvent*) {
  QPainter p(this);
  Paint(p);
}

void CAddableItem::enterEvent(QEnterEvent*) {
  hovered_ = true;
  update();
}

void CAddableItem::leaveEvent(QEvent*) {
  hovered_ = false;
  update();
}

void CAddableItem::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  const QPoint at = e->position().toPoint();
  for (const CAddableCommand& c : commands_) {
    if (c.hitRect.contains(at)) emit commandClicked(control_id_, c.commandId);
  }
}

}  // namespace vormviews
