#include "oxel/framework/check_list.hpp"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>

namespace oxfw {

namespace {

constexpr int kStateRole = Qt::UserRole + 1;
constexpr int kColourRole = Qt::UserRole + 2;
constexpr int kBoxClick = 22;  // a click left of this x is on the box

QColor ToQColor(uilib::Colour c) { return QColor(uilib::RedOf(c), uilib::GreenOf(c), uilib::BlueOf(c)); }

// Draws a row: the box framed in the row's colour with the state's picture, then the text.
class CheckDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    const int h = r.height();
    const int state = index.data(kStateRole).toInt();
    const bool grey = state == 2 || !(option.state & QStyle::State_Enabled);
    const bool selected = (option.state & QStyle::State_Selected) && !grey;
    const QPalette& pal = option.palette;
    p->save();
    p->fillRect(r, selected ? pal.highlight() : pal.base());
    const QRect box(r.left(), r.top(), h, h);
    p->setPen(QPen(ToQColor(static_cast<uilib::Colour>(index.data(kColourRole).toUInt())), 2));
    p->drawRect(box.adjusted(1, 1, -1, -1));
    const QRect inner = box.adjusted(3, 3, -3, -3);
    if (state == 1 || state == 2) {
      p->setPen(QPen(state == 2 ? QColor(128, 128, 128) : pal.text().color(), 2));
      if (state == 1) {
        p->drawLine(inner.left(), inner.center().y(), inner.center().x(), inner.bottom());
        p->drawLine(inner.center().x(), inner.bottom(), inner.right(), inner.top());
      } else {
        p->fillRect(inner, QColor(192, 192, 192));
      }
    }
    QColor text = grey ? QColor(128, 128, 128) : selected ? pal.highlightedText().color() : pal.text().color();
    p->setPen(text);
    const int dy = std::max((h - option.fontMetrics.height()) / 2, 0);
    p->drawText(QRect(box.right() + 3, r.top() + dy, r.width() - h - 3, h - dy), Qt::AlignLeft | Qt::AlignTop,
                index.data(Qt::DisplayRole).toString());
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(Qt::DotLine));
      p->drawRect(r.adjusted(0, 0, -1, -1));
    }
    p->restore();
  }
};

}  // namespace

CCheckList::CCheckList(QWidget* parent) : QListWidget(parent) {
  setItemDelegate(new CheckDelegate(this));
  setUniformItemSizes(true);
  setSortingEnabled(false);
}

int CCheckList::AddItem(const std::string& text, uilib::Colour colour) {
  auto* item = new QListWidgetItem(QString::fromStdString(text), this);
  item->setData(kStateRole, 0);
  item->setData(kColourRole, static_cast<uint>(colour));
  return count() - 1;
}

int CCheckList::GetCheck(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? it->data(kStateRole).toInt() : -1;
}

void CCheckList::SetCheck(int row, int state) {
  QListWidgetItem* it = item(row);
  if (!it) return;
  it->setData(kStateRole, state);
  // A greyed row is not selectable.
  it->setFlags(state == 2 ? (it->flags() & ~Qt::ItemIsSelectable) : (it->flags() | Qt::ItemIsSelectable));
}

uilib::Colour CCheckList::GetColour(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? static_cast<uilib::Colour>(it->data(kColourRole).toUInt()) : 0;
}

std::string CCheckList::GetText(int row) const {
  const QListWidgetItem* it = item(row);
  return it ? it->text().toStdString() : std::string();
}

void CCheckList::Toggle(int row) {
  const int state = GetCheck(row);
  if (state != 0 && state != 1) return;
  SetCheck(row, state == 0 ? 1 : 0);
  if (changed_) changed_();
}

void CCheckList::ClickAt(QPoint p) {
  setFocus();
  QListWidgetItem* it = itemAt(p);
  if (!it) return;
  const int row = this->row(it);
  if (GetCheck(row) == 2) return;
  if (p.x() < kBoxClick)
    Toggle(row);
  else
    setCurrentRow(row);
}

void CCheckList::mousePressEvent(QMouseEvent* e) {
  QListWidgetItem* it = itemAt(e->position().toPoint());
  if (!it || e->button() != Qt::LeftButton) {
    QListWidget::mousePressEvent(e);
    return;
  }
  const int row = this->row(it);
  if (GetCheck(row) == 2) {
    setFocus();
    return;
  }
  if (e->position().x() < kBoxClick) {
    setFocus();
    Toggle(row);
    return;
  }
  QListWidget::mousePressEvent(e);
}

void CCheckList::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Space && currentRow() >= 0) {
    Toggle(currentRow());
    return;
  }
  QListWidget::keyPressEvent(e);
}

void FillCheckList(CCheckList& list, const std::vector<std::string>& names, const std::function<bool(int)>& checked) {
  list.clear();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const int row = list.AddItem(names[i]);
    list.SetCheck(row, checked(row) ? 1 : 0);
  }
}

void CheckAll(CCheckList& list, bool on) {
  for (int i = 0; i < list.count(); ++i)
    if (list.GetCheck(i) == (on ? 0 : 1)) list.SetCheck(i, on ? 1 : 0);
  list.viewport()->update();
}

}  // namespace oxfw
