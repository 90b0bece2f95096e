/*
 * Draws the entries of a list of combinations as blocks of several lines, with a bold title above
 * rows of text. The content comes from the source callback on each size request and each paint,
 * never from the list item's own text, so a change in the caller's data needs no copy here.
 * Measure sets the line height and tab width that both sizing and painting use.
 */
#include "codedlg/combination_list.hpp"

#include <QFontMetrics>
#include <QListWidget>
#include <QPainter>
#include <algorithm>

namespace codedlg {

// The list is the parent and so deletes the delegate; setItemDelegate alone takes no ownership.
// Uniform sizes are off because entries differ in their number of lines.
CombinationList::CombinationList(QListWidget* list, Source source)
    : QStyledItemDelegate(list), list_(list), source_(std::move(source)) {
  bold_ = QFont("Arial", 9, QFont::Bold);
  bold_italic_ = bold_;
  bold_italic_.setItalic(true);
  list->setItemDelegate(this);
  list->setUniformItemSizes(false);
}

void CombinationList::Measure(const std::vector<vormdoc::CLoadcase>& loadcases) {
  // These values stand when there are no loadcases to measure.
  tab_width_ = 0;
  line_height_ = 20;
  if (loadcases.empty()) return;
  const QFontMetrics fm(bold_);
  int widest = 0;
  for (const auto& lc : loadcases)
    widest = std::max(widest, fm.horizontalAdvance(QString::fromStdString("W:" + lc.name.str() + "  ")));
  tab_width_ = widest + 4;
  line_height_ = fm.height() + 4;
}

int CombinationList::ItemHeight(int index) const { return source_(index).lines * line_height_; }

QSize CombinationList::sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const {
  return {list_->viewport()->width(), ItemHeight(index.row())};
}

void CombinationList::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
  const CombinationItem item = source_(index.row());
  const QRect r = option.rect;
  const bool selected = (option.state & QStyle::State_Selected) != 0;
  painter->save();
  painter->fillRect(r, selected ? QColor(180, 180, 255) : option.palette.color(QPalette::Base));
  painter->setPen(option.palette.color(QPalette::Text));
  painter->drawLine(r.left(), r.bottom(), r.right(), r.bottom());
  const auto text_at = [&](int x, int y, const std::string& text) {
    painter->drawText(QRect(x, y, std::max(0, r.right() - x), line_height_), Qt::AlignLeft | Qt::AlignTop,
                      QString::fromStdString(text));
  };
  painter->setFont(bold_);
  text_at(r.left() + 2, r.top() + 2, item.title);
  if (!item.level.empty()) {
    painter->setFont(bold_italic_);
    text_at(r.left() + 2 * tab_width_ + 2, r.top() + 2, item.level);
  }
  painter->setFont(list_->font());
  for (std::size_t row = 0; row < item.rows.size(); ++row) {
    // The title takes the first line, so rows start one lower: with top 100 and line height 20,
    // row 0 is at 122.
    const int y = r.top() + 2 + static_cast<int>(row + 1) * line_height_;
    const auto& pieces = item.rows[row];
    for (std::size_t k = 0; k < pieces.size(); ++k) {
      const int x = item.tabbed ? r.left() + 2 + static_cast<int>(k) * tab_width_ : r.left();
      text_at(x, y, pieces[k]);
    }
  }
  if (option.state & QStyle::State_HasFocus) {
    painter->setPen(QPen(option.palette.color(QPalette::Text), 1, Qt::DotLine));
    // drawRect paints one pixel beyond the given size, so the frame is shrunk to stay inside.
    painter->drawRect(r.adjusted(0, 0, -1, -1));
  }
  painter->restore();
}

}  // namespace codedlg
