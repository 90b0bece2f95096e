#include "vormbase/controls.hpp"

#include <QAbstractItemView>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "uiwidgets/dialog.hpp"

namespace vormshell {

// ---- SButton

SButton::SButton(QWidget* parent) : QPushButton(parent) {}

bool SButton::Setup(int id, uilib::CTableDialog& dialog, const QImage& picture) {
  auto* old = dialog.Item<QAbstractButton>(id);
  if (!old) return false;
  caption_ = old->text();
  setText(caption_);
  setMinimumSize(old->minimumSize());
  resize(old->size());
  picture_ = picture;
  dialog.Attach(id, this);
  connect(this, &QPushButton::clicked, &dialog, [&dialog, id] { dialog.SendCommand(id); });
  BuildFace();
  return true;
}

QSize SButton::sizeHint() const {
  QSize s = QPushButton::sizeHint();
  const int th = caption_.isEmpty() ? 0 : fontMetrics().height();
  return s.expandedTo(QSize(picture_.width() + 12, picture_.height() + th + 12));
}

void SButton::BuildFace() {
  const int w = width(), h = height();
  face_ = QImage(w, h, QImage::Format_ARGB32_Premultiplied);
  face_.fill(Qt::transparent);
  const QFontMetrics fm(font());
  const int th = caption_.isEmpty() ? 0 : fm.height();
  QPainter p(&face_);
  if (!picture_.isNull()) {
    const int x = (w - picture_.width()) / 2;
    const int y = (h - th) / 2 - picture_.height() / 2;
    p.drawImage(x, y, picture_);
  }
  if (!caption_.isEmpty()) {
    // Baseline at the middle of the text row at the bottom.
    const QString shown = QString(caption_).remove(QLatin1Char('&'));
    const int tw = fm.horizontalAdvance(shown);
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText((w - tw) / 2, h - th / 2, shown);
  }
}

void SButton::resizeEvent(QResizeEvent* e) {
  QPushButton::resizeEvent(e);
  BuildFace();
}

void SButton::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionButton opt;
  initStyleOption(&opt);
  opt.text.clear();
  opt.icon = QIcon();
  p.drawControl(QStyle::CE_PushButtonBevel, opt);
  p.drawImage(0, 0, face_);
}

// ---- SComboBox

namespace {

class ColourItemDelegate : public QStyledItemDelegate {
 public:
  explicit ColourItemDelegate(SComboBox* box) : QStyledItemDelegate(box), box_(box) {}

  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    const QRect r = option.rect;
    p->save();
    p->fillRect(r, option.palette.color(QPalette::Base));
    const QColor c = box_->ItemColour(index.row(), false);
    if (c.isValid()) {
      p->setClipRect(r);
      p->setPen(c);
      p->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, index.data().toString());
      if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect f;
        f.rect = r;
        f.state = option.state;
        box_->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &f, p, box_);
      }
      if (option.state & QStyle::State_Selected) {
        p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        p->fillRect(r, Qt::white);
      }
    }
    p->restore();
  }

  QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex& index) const override {
    if (index.row() < 0 || index.row() >= static_cast<int>(box_->Entries().size())) return QSize(0, 0);
    return QSize(box_->width(), SComboBox::kItemHeight);
  }

 private:
  SComboBox* box_;
};

}  // namespace

SComboBox::SComboBox(QWidget* parent) : QComboBox(parent) { setItemDelegate(new ColourItemDelegate(this)); }

void SComboBox::AddEntry(const std::string& text, const QColor& colour) {
  entries_.push_back({text, colour});
  addItem(QString::fromStdString(text));
}

void SComboBox::ClearEntries() {
  entries_.clear();
  clear();
}

QColor SComboBox::ItemColour(int index, bool selection_field) const {
  if (index < 0 || index >= static_cast<int>(entries_.size())) return QColor();
  if (selection_field && hasFocus()) return palette().color(QPalette::Text);
  return entries_[static_cast<std::size_t>(index)].colour;
}

void SComboBox::paintEvent(QPaintEvent*) {
  QStylePainter p(this);
  QStyleOptionComboBox opt;
  initStyleOption(&opt);
  p.drawComplexControl(QStyle::CC_ComboBox, opt);
  const QColor c = ItemColour(currentIndex(), true);
  if (c.isValid()) {
    opt.palette.setColor(QPalette::ButtonText, c);
    opt.palette.setColor(QPalette::Text, c);
  }
  p.drawControl(QStyle::CE_ComboBoxLabel, opt);
}

}  // namespace vormshell
