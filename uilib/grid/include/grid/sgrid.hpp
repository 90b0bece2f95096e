// The spreadsheet grid window: paints the grid model, edits one cell at a time in place (with a
// drop-down list of choices for list columns), scrolls, shows tool tips for cut-short column
// headings, exchanges delimited text with the clipboard and reports to its owner by signals.
//
// Signals and the notifications they stand for (message numbers of grid_model.hpp):
//   dropListRequested  32796  a cell's drop-down list opens; the receiver fills the items
//   cellChanged        32797  the user changed a cell's text (at a commit)
//   scrolled           32798  the user scrolled (delivered after the current event)
//   rowClicked         32799  a row (read-only grid) or a row heading was clicked
//   cellSelected       32800  a cell was selected by a click or SelectCell
//   editorKeyReleased  32801  a key was released in the in-place editor (after the event)
//   rightButtonReleased 32802 the right button was released over the grid (after the event)
// Connect them directly: the drop-list request is answered synchronously.
#pragma once
#include <QAbstractScrollArea>
#include <QPoint>
#include <QRect>
#include <memory>
#include <string>
#include <vector>

#include "grid/grid_model.hpp"

class QLineEdit;
class QAbstractButton;
class QPainter;
class QFontMetrics;

namespace uilib {

class CInplaceEdit;
class CDropDownBtn;
class CDropWnd;
class CTipWindow;

class SGrid : public QAbstractScrollArea, public GridModel {
  Q_OBJECT

 public:
  explicit SGrid(QWidget* parent = nullptr);
  ~SGrid() override;

  // Takes the place of the dialog's control (a placeholder of a table dialog) and its id.
  bool SubclassDlgItem(int control_id, QWidget* parent) override;
  int GetCurrentRow() const override;
  int GetCurrentColumn() const override;
  void SelectCell(int column, int row, bool quiet) override;
  void FitWindow() override;

  int ControlId() const { return control_id_; }
  void SetControlId(int id) { control_id_ = id; }

  // Scroll bars: a bar once switched on stays available.
  void SetScrollBars(bool vertical, bool horizontal);
  void UpdateScrollRanges();
  void SetEditorLocked(bool locked);
  void SetMarkedRow(int row);
  void FitToRows(int n);
  // As FitToRows, at most max_width pixels wide: a grid wider than that scrolls sideways, its
  // horizontal bar below the rows (the height grows by the bar).
  void FitToRows(int n, int max_width);
  virtual void FitRowHeightToFont();
  void EnsureVisible(int column, int row);
  int HorizontalPosition() const;
  int VerticalPosition() const;

  // Editing.
  void EditCell(int column, int row);
  void CommitEdit();
  void MoveToNextCell();
  void MoveToPreviousCell();
  void MoveDown();
  void MoveUp();
  void OpenDropList();
  // The choices of a drop-down cell, as its owner gives them (dropListRequested), unsorted.
  std::vector<DropItem> Choices(int column, int row);
  // A choice of the list (or any text) becomes the editor's text and is committed.
  void SetTextFromList(const std::string& text);

  // Tool tip of a cut-short column heading under a client point: its text and screen rectangle.
  bool FindHeadingTip(QPoint client, std::string& text, QRect& screen_rect) const;

  // Clipboard.
  bool PutOnClipboard(const std::string& text);
  void CopyToClipboard(bool use_commas);
  void CopyTabbed() { CopyToClipboard(false); }
  void Paste();
  void PasteIfEditable();

  // Single steps of the click handling for a given client point.
  void HighlightCellAt(QPoint client);
  void NotifyRowAt(int y);
  void NotifyRowHeadingAt(QPoint client);

  // Paints the grid as on the screen, with the given scroll offsets (-positions).
  void PaintGrid(QPainter& p, int dx, int dy);
  // Draws the grid's lines and texts onto another device (a printed page, a picture): every
  // coordinate is multiplied by scale (the device's pixels per screen pixel), the heading row
  // at the top followed by rows first_row .. first_row + rows - 1, not scrolled. The font keeps
  // its point size on the device.
  void PrintGrid(QPainter& p, double scale, int first_row, int rows);
  // The rectangle with its four coordinates multiplied by scale, each truncated.
  static QRect ScaleRect(const QRect& r, double scale);
  // A cell's text as drawn in `width` pixels of `metrics`: whole when it fits, else cut at its end
  // with an ellipsis (never clipped at the aligned side, which would show a different number).
  static QString FittedCellText(const QString& text, const QFontMetrics& metrics, int width);

  // The in-place editor, its drop-down button, the list and the tip (for the owner's tests).
  QLineEdit* Editor() const;
  QAbstractButton* DropButton() const;
  QWidget* DropList() const;
  QWidget* TipWindow() const;
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;
  QFont CellFont() const;  // the grid font at 9 points, in which cells and headings are drawn

 Q_SIGNALS:
  void dropListRequested(int column, int row, int control_id, std::vector<uilib::DropItem>* items);
  void cellChanged(int control_id, int column, int row);
  void scrolled(int control_id, int position, bool vertical);
  void rowClicked(int row);
  void cellSelected(int control_id, int column, int row);
  void editorKeyReleased(int editor_id);
  void rightButtonReleased(int x, int y);

 protected:
  double TakeScaleFactor() const override;
  void LayoutChanged() override;
  void ContentChanged() override;
  void UpdateEditorText(int column, int row, const std::string& text) override;

  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;
  void mouseReleaseEvent(QMouseEvent* e) override;
  void mouseMoveEvent(QMouseEvent* e) override;
  void mouseDoubleClickEvent(QMouseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void keyReleaseEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  void changeEvent(QEvent* e) override;
  void leaveEvent(QEvent* e) override;
  void scrollContentsBy(int dx, int dy) override;

 private:
  friend class CInplaceEdit;
  friend class CDropWnd;

  // Lines and texts: scroll offsets dx, dy, the scale of every coordinate, the rows drawn and
  // the (unscaled) client size that bounds them.
  void DrawLinesAndTexts(QPainter& p, int dx, int dy, double scale, int first_row, int rows, int client_w,
                         int client_h);
  void PlaceEditor();
  void EditorFocusLost(Qt::FocusReason reason);
  void CloseEditor();
  void EditorKeyReleased();
  void FocusNeighbour(bool next);
  void SetPosition(bool vertical, int position);
  void UserScrolled(bool vertical);
  template <class F>
  void Post(F f);

  int control_id_ = 0;
  bool editor_open_ = false;
  bool updating_ranges_ = false;
  QPoint drag_cell_{-1, -1};
  QSize fitted_size_;
  CInplaceEdit* editor_ = nullptr;  // children of the viewport / the grid, owned by Qt
  CDropDownBtn* button_ = nullptr;
  CDropWnd* list_ = nullptr;
  CTipWindow* tip_ = nullptr;
};

}  // namespace uilib
