#include "grid_windows.hpp"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QScrollBar>
#include <QStyleOption>
#include <algorithm>

#include "grid/sgrid.hpp"
#include "plat/ui_services.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"

namespace uilib {

namespace {

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// In-place editor

CInplaceEdit::CInplaceEdit(SGrid* grid, QWidget* parent) : QLineEdit(parent), grid_(grid) {
  setFrame(false);
  setTextMargins(0, 0, 0, 0);
  setObjectName(QStringLiteral("gridEditor"));
  SetTextColour(SysColour::WindowText);
}

void CInplaceEdit::SetTextColour(Colour c) {
  text_colour_ = c;
  QPalette pal = palette();
  pal.setColor(QPalette::Text, ToQColor(c));
  pal.setColor(QPalette::Base, Qt::white);
  setPalette(pal);
}

void CInplaceEdit::StartSelected() {
  mode_ = Mode::kSelected;
  selectAll();
}

void CInplaceEdit::EditInPlace(int caret) {
  mode_ = Mode::kInPlace;
  deselect();
  setCursorPosition(caret < 0 ? static_cast<int>(text().size()) : caret);
}

bool CInplaceEdit::StoreIfChanged() {
  if (!grid_->Contains(column, row)) return false;  // the row or column went away meanwhile
  const std::string typed = text().toStdString();
  const std::string kept = grid_->GetCellText(column, row);
  if (typed == kept) return false;
  // A number column's cell takes a number or nothing, a choice cell one of its list's choices
  // or nothing: other text is refused as a whole and the cell keeps what it held.
  const auto refuse = [&](const std::string& message) {
    setText(QString::fromStdString(kept));
    plat::Ui().MessageBox(window(), message, window()->windowTitle().toStdString(), plat::MB_OK | plat::MB_ICONWARNING);
    return false;
  };
  std::string stored = typed;
  double v = 0.0;
  if (description.kind == kNumberText && !Trimmed(typed).empty() && !ReadNumber(typed, v))
    return refuse(NotANumberMessage(typed, Trimmed(kept)));
  if (TakesChoicesOnly(description.kind) && description.drop_down == 1 && !Trimmed(typed).empty()) {
    std::vector<DropItem> choices = grid_->Choices(column, row);
    SortDropItems(choices);
    const int choice = MatchDropItem(choices, typed);
    if (choice < 0) {
      std::vector<std::string> texts;
      for (const DropItem& c : choices) texts.push_back(c.text);
      return refuse(NotAChoiceMessage(typed, texts, Trimmed(kept)));
    }
    stored = choices[static_cast<std::size_t>(choice)].text;
    if (stored == kept) {
      setText(QString::fromStdString(kept));
      return false;
    }
    setText(QString::fromStdString(stored));
  }
  grid_->SetCellText(column, row, stored, false);
  return true;
}

bool CInplaceEdit::event(QEvent* e) {
  // Tab and Shift+Tab move between cells instead of between the dialog's controls.
  if (e->type() == QEvent::KeyPress) {
    auto* k = static_cast<QKeyEvent*>(e);
    if (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) {
      if (k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier))
        grid_->MoveToPreviousCell();
      else
        grid_->MoveToNextCell();
      return true;
    }
  }
  return QLineEdit::event(e);
}

void CInplaceEdit::keyPressEvent(QKeyEvent* e) {
  const bool ctrl = e->modifiers() & Qt::ControlModifier;
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const int length = static_cast<int>(text().size());
  int sel_start = cursorPosition(), sel_end = cursorPosition();
  if (hasSelectedText()) {
    sel_start = selectionStart();
    sel_end = selectionEnd();
  }
  switch (e->key()) {
    case Qt::Key_Down:
      if (shift)
        grid_->OpenDropList();
      else
        grid_->MoveDown();
      return;
    case Qt::Key_Up:
      grid_->MoveUp();
      return;
    case Qt::Key_F2:
      EditInPlace(-1);
      e->accept();
      return;
    case Qt::Key_Left:
      if (mode_ == Mode::kInPlace) break;  // the caret moves
      if (!ctrl || (sel_start == 0 && (sel_end == 0 || sel_end == length))) {
        grid_->MoveToPreviousCell();
        return;
      }
      QLineEdit::keyPressEvent(e);
      return;
    case Qt::Key_Right:
      if (mode_ == Mode::kInPlace) break;
      if (!ctrl || (sel_start == 0 && sel_end == length) || (sel_start == length && sel_end == length)) {
        grid_->MoveToNextCell();
        return;
      }
      QLineEdit::keyPressEvent(e);
      return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
      // The typed text is stored and the cell stays in edit; the key stays in the grid, so that
      // it does not press the dialog's default button.
      grid_->CommitEdit();
      StartSelected();
      e->accept();
      return;
    case Qt::Key_Escape:
      // What was typed is taken back and the key stays in the grid, so that it does not cancel
      // the dialog; with nothing to take back it is the window's (Cancel).
      if (!grid_->Contains(column, row) || text().toStdString() == grid_->GetCellText(column, row)) {
        e->ignore();
        return;
      }
      setText(QString::fromStdString(grid_->GetCellText(column, row)));
      StartSelected();
      e->accept();
      return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
      if (description.drop_down == 1 && description.kind == kChoiceOnly) {
        clear();
        return;
      }
      break;
    default:
      break;
  }
  // Characters: Backspace counts as one (it is filtered like typed text), Delete does not.
  if (ctrl) {
    QLineEdit::keyPressEvent(e);
    return;
  }
  char16_t ch = 0;
  if (e->key() == Qt::Key_Backspace) {
    ch = u'\b';
  } else {
    const QString t = e->text();
    if (t.size() == 1 && t[0].isPrint()) ch = t[0].unicode();
  }
  if (ch == 0) {  // not a character: the edit control's own handling
    QLineEdit::keyPressEvent(e);
    return;
  }
  if (locked_) {
    e->accept();
    return;
  }
  // In a cell just made current the character replaces the cell's text, whatever the caret.
  const bool replace = mode_ == Mode::kSelected;
  const CharAction action = FilterChar(description.kind, description.drop_down == 1, ch);
  if (replace && (action == CharAction::Accept || action == CharAction::Upper)) {
    selectAll();
    mode_ = Mode::kTyping;
  }
  switch (action) {
    case CharAction::Accept:
      QLineEdit::keyPressEvent(e);
      return;
    case CharAction::Refuse:
      WarningBeep();
      e->accept();
      return;
    case CharAction::Drop:
      e->accept();
      return;
    case CharAction::Upper:
      insert(QString(QChar(ch)).toUpper());
      e->accept();
      return;
  }
}

void CInplaceEdit::keyReleaseEvent(QKeyEvent* e) {
  QLineEdit::keyReleaseEvent(e);
  e->accept();  // the grid's own clipboard keys must not act on keys of the editor
  grid_->EditorKeyReleased();
}

void CInplaceEdit::mousePressEvent(QMouseEvent* e) {
  // A click into a cell just made current keeps its text selected, so that typing replaces it;
  // once typing has begun a click places the caret and edits in place.
  if (mode_ == Mode::kSelected && e->button() == Qt::LeftButton) {
    setFocus(Qt::MouseFocusReason);
    e->accept();
    return;
  }
  if (mode_ == Mode::kTyping && e->button() == Qt::LeftButton) mode_ = Mode::kInPlace;
  QLineEdit::mousePressEvent(e);
}

void CInplaceEdit::mouseMoveEvent(QMouseEvent* e) {
  if (mode_ == Mode::kSelected) {  // no drag selection before editing in place
    e->accept();
    return;
  }
  QLineEdit::mouseMoveEvent(e);
}

void CInplaceEdit::mouseDoubleClickEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) {
    QLineEdit::mouseDoubleClickEvent(e);
    return;
  }
  EditInPlace(cursorPositionAt(e->position().toPoint()));
  e->accept();
}

void CInplaceEdit::focusOutEvent(QFocusEvent* e) {
  QLineEdit::focusOutEvent(e);
  grid_->EditorFocusLost(e->reason());
}

// ---------------------------------------------------------------------------------------------
// Drop-down button

CDropDownBtn::CDropDownBtn(QWidget* parent) : QToolButton(parent) {
  setFocusPolicy(Qt::NoFocus);
  setObjectName(QStringLiteral("gridDropButton"));
}

void CDropDownBtn::paintEvent(QPaintEvent*) {
  QPainter p(this);
  QStyleOptionToolButton opt;
  initStyleOption(&opt);
  p.fillRect(rect(), palette().button());
  p.setPen(ToQColor(SysColour::BtnShadow));
  p.drawRect(rect().adjusted(0, 0, -1, -1));
  // A small filled arrow pointing down, centred.
  const int cx = width() / 2, cy = height() / 2;
  p.setPen(Qt::NoPen);
  p.setBrush(isEnabled() ? Qt::black : Qt::gray);
  const QPoint arrow[3] = {QPoint(cx - 3, cy - 1), QPoint(cx + 4, cy - 1), QPoint(cx, cy + 3)};
  p.drawPolygon(arrow, 3);
}

// ---------------------------------------------------------------------------------------------
// List of choices

CDropWnd::CDropWnd(SGrid* grid) : QWidget(grid, Qt::Popup), grid_(grid) {
  setObjectName(QStringLiteral("gridDropList"));
  setAttribute(Qt::WA_NoMouseReplay);
  bar_ = new QScrollBar(Qt::Vertical, this);
  bar_->setSingleStep(1);
  bar_->setPageStep(5);
  bar_->hide();
  connect(bar_, &QScrollBar::valueChanged, this, [this] { update(); });
  MeasureItems();
  resize(100, 100);
}

void CDropWnd::MeasureItems() { item_height_ = QFontMetrics(grid_->CellFont()).height(); }

int CDropWnd::Position() const { return bar_->value(); }

void CDropWnd::SetItems(std::vector<DropItem> items) {
  SortDropItems(items);
  items_ = std::move(items);
  selected_ = -1;
  if (items_.empty()) {
    hide();
    return;
  }
  MeasureItems();
  const QFontMetrics fm(grid_->CellFont());
  int width = list_width_;
  for (const DropItem& item : items_)
    width = std::max(width, fm.horizontalAdvance(QString::fromStdString(item.text)) + 8);
  content_height_ = static_cast<int>(items_.size()) * item_height_ + 6;
  int height = content_height_;
  // The list ends at least one text height above the bottom of its screen's work area.
  if (QScreen* screen = QGuiApplication::screenAt(pos()) ? QGuiApplication::screenAt(pos()) : QGuiApplication::primaryScreen()) {
    const int room = screen->availableGeometry().bottom() + 1 - y() - fm.height();
    height = std::max(std::min(height, room), item_height_ + 2);
  }
  resize(width, height);
  show();
  UpdateScrollRange();
  update();
  grid_->viewport()->update();
}

void CDropWnd::UpdateScrollRange() {
  const int range = std::max(0, content_height_ - ClientHeight() - 4);
  bar_->setRange(0, range);
  bar_->setValue(0);
  bar_->setVisible(range > 0);
  resizeEvent(nullptr);
}

void CDropWnd::resizeEvent(QResizeEvent*) {
  const int w = bar_->sizeHint().width();
  bar_->setGeometry(width() - 1 - w, 1, w, std::max(0, height() - 2));
}

void CDropWnd::SelectText(const std::string& text) { selected_ = FindDropItem(items_, text); update(); }

void CDropWnd::SetCurSel(int index) {
  selected_ = (index >= 0 && index < static_cast<int>(items_.size())) ? index : -1;
  update();
}

void CDropWnd::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), ToQColor(SysColour::Window));
  p.setFont(grid_->CellFont());
  const int right = bar_->isVisible() ? bar_->x() : width() - 1;
  p.setClipRect(QRect(1, 1, right - 1, height() - 2));
  for (int i = 0; i < static_cast<int>(items_.size()); ++i) {
    const QRect line(1 + 2, 1 + i * item_height_ - Position(), right - 1 - 4, item_height_);
    if (i == selected_) {
      p.fillRect(QRect(1, line.top(), right - 1, item_height_), ToQColor(GridColour::Heading));
      p.setPen(ToQColor(SysColour::Window));
    } else {
      p.setPen(ToQColor(items_[static_cast<std::size_t>(i)].colour));
    }
    p.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QString::fromStdString(items_[static_cast<std::size_t>(i)].text));
  }
  p.setClipping(false);
  p.setPen(Qt::black);
  p.setBrush(Qt::NoBrush);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

void CDropWnd::mouseReleaseEvent(QMouseEvent* e) {
  if (e->button() != Qt::LeftButton) return;
  if (!rect().contains(e->position().toPoint())) {  // outside: the popup closes
    hide();
    return;
  }
  const int index = (static_cast<int>(e->position().y()) - 1 + Position()) / std::max(item_height_, 1);
  if (index < 0 || index >= static_cast<int>(items_.size())) return;
  selected_ = index;
  const std::string text = items_[static_cast<std::size_t>(index)].text;
  hide();
  grid_->SetTextFromList(text);
  grid_->viewport()->update();
}

void CDropWnd::keyPressEvent(QKeyEvent* e) { e->accept(); }  // keys act on release

void CDropWnd::SendSelection() {
  grid_->SetTextFromList(selected_ >= 0 ? items_[static_cast<std::size_t>(selected_)].text : std::string());
}

void CDropWnd::keyReleaseEvent(QKeyEvent* e) {
  const bool shift = e->modifiers() & Qt::ShiftModifier;
  const int last = static_cast<int>(items_.size()) - 1;
  if (e->key() == Qt::Key_Up && !shift) {
    if (selected_ >= 0) {
      --selected_;
      SendSelection();
      update();
    } else {
      grid_->viewport()->update();
    }
    return;
  }
  if (e->key() == Qt::Key_Down && !shift && selected_ < last) {
    ++selected_;
    SendSelection();
    update();
    return;
  }
  if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Space || (e->key() == Qt::Key_Up && shift)) {
    // Confirms the item reached; with nothing chosen the cell keeps its text.
    if (selected_ >= 0) SendSelection();
    grid_->viewport()->update();
    hide();
    return;
  }
  grid_->viewport()->update();
}

void CDropWnd::hideEvent(QHideEvent* e) {
  QWidget::hideEvent(e);
  grid_->viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Heading tip

CTipWindow::CTipWindow(QWidget* grid) : QWidget(grid, Qt::ToolTip) {
  setObjectName(QStringLiteral("gridTip"));
  setAttribute(Qt::WA_ShowWithoutActivating);
  setGeometry(0, 0, 100, 100);
}

void CTipWindow::SetText(const WideText& text) {
  if (text == text_) return;
  text_ = text;
  update();
}

void CTipWindow::ShowAt(const QRect& screen_rect) {
  setGeometry(screen_rect);
  show();
  visible_ = true;
}

void CTipWindow::HideTip() {
  hide();
  visible_ = false;
}

void CTipWindow::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), Qt::white);
  p.setFont(parentWidget()->font());
  const QFontMetrics fm(p.font());
  const int line_height = fm.height();  // the height of "W" in this font
  int k = 0;
  for (const WideText& line : SplitWideText(text_, u'\n')) {
    p.setPen(Qt::black);
    p.drawText(QPoint(0, k * line_height + fm.ascent()), QString::fromStdU16String(line));
    ++k;
  }
  p.setPen(Qt::black);
  p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace uilib
