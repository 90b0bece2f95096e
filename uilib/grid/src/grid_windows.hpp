// The grid's helper windows: the in-place editor, its drop-down button, the list of choices and
// the heading tip.
#pragma once
#include <QLineEdit>
#include <QToolButton>
#include <QWidget>
#include <string>
#include <vector>

#include "grid/grid_model.hpp"

class QScrollBar;

namespace uilib {

class SGrid;

// The edit control laid over the cell being edited. As in a spreadsheet it has three states: a
// cell just made current shows its text selected, and the first character typed replaces that
// text; further characters go in at the caret; F2 or a double-click edits the text in place,
// where a click places the caret and Left and Right move it. Return and Escape go back to the
// first state.
class CInplaceEdit : public QLineEdit {
 public:
  enum class Mode { kSelected, kTyping, kInPlace };
  CInplaceEdit(SGrid* grid, QWidget* parent);
  // A cell made current: its whole text selected.
  void StartSelected();
  // Editing in place with the caret at the position (-1: at the end).
  void EditInPlace(int caret);
  Mode EditMode() const { return mode_; }

  // Stores the editor's text in its cell when it differs; true when it did.
  bool StoreIfChanged();
  void SetTextColour(Colour c);
  void SetLocked(bool locked) { locked_ = locked; }
  bool IsLocked() const { return locked_; }

  int row = 0;
  int column = 0;
  ColumnDescription description;  // copy for the current cell; kind 3 in a locked row

 protected:
  bool event(QEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void mousePressEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;

 private:
  SGrid* grid_;
  Colour text_colour_ = SysColour::WindowText;
  bool locked_ = false;
  Mode mode_ = Mode::kSelected;
};

// The small arrow button at the editor's right edge; it never takes the focus from the editor.
class CDropDownBtn : public QToolButton {
 public:
  explicit CDropDownBtn(QWidget* parent);

 protected:
  void paintEvent(QPaintEvent* e) override;
};

// The popup list of choices below a drop-down cell.
class CDropWnd : public QWidget {
 public:
  explicit CDropWnd(SGrid* grid);

  // Sorts and shows the items below the list's present top-left corner; nothing without items.
  void SetItems(std::vector<DropItem> items);
  void SelectText(const std::string& text);
  void SetCurSel(int index);
  int CurSel() const { return selected_; }
  const std::vector<DropItem>& Items() const { return items_; }
  void UpdateScrollRange();
  int ItemHeight() const { return item_height_; }
  int ContentHeight() const { return content_height_; }
  void SetListWidth(int w) { list_width_ = w; }
  void MeasureItems();

 protected:
  void paintEvent(QPaintEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void hideEvent(QHideEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  void SendSelection();
  int ClientHeight() const { return height() - 2; }  // inside the one-pixel border
  int Position() const;

  SGrid* grid_;
  std::vector<DropItem> items_;
  int selected_ = -1;
  int list_width_ = 100;
  int item_height_ = 13;
  int content_height_ = 0;
  QScrollBar* bar_ = nullptr;
};

// The tool tip that shows a column heading in full.
class CTipWindow : public QWidget {
 public:
  explicit CTipWindow(QWidget* grid);
  void SetText(const WideText& text);
  const WideText& Text() const { return text_; }
  void ShowAt(const QRect& screen_rect);
  void HideTip();
  bool IsTipVisible() const { return visible_; }

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  WideText text_;
  bool visible_ = false;
};

}  // namespace uilib
