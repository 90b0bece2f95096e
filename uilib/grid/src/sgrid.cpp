/*
 * Shows a table in a scrolling viewport, lets the user edit it cell by cell, and draws it to the
 * screen or a printer through one routine. Cell geometry and texts are asked for in table terms,
 * and the scroll bars' values turn them into viewport positions. The current cell exists only as
 * the open editor: editor_open_ together with the editor's row and column. Mouse clicks and the
 * move methods lead to EditCell, which stores the previous cell before it loads the next, and a
 * loss of focus stores and normally closes. Owners learn of edits, clicks and scrolling through
 * signals, some of them posted until the current event is done.
 */
#include "grid/sgrid.hpp"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMimeData>
#include <QMouseEvent>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <algorithm>
#include <stdexcept>

#include "grid_windows.hpp"
#include "plat/ui_services.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {

namespace {

QColor ToQColor(Colour c) { return QColor(RedOf(c), GreenOf(c), BlueOf(c)); }
// GridRect's right and bottom lie one past the rectangle, while QRect::right() is the last pixel
// inside: left 10 and right 60 give a width of 50 and right() 59. Hence the "+ 1" wherever an edge
// is taken back from a QRect.
QRect ToQRect(const GridRect& r) { return QRect(r.left, r.top, r.right - r.left, r.bottom - r.top); }

constexpr int kButtonWidth = 12;

}  // namespace

SGrid::SGrid(QWidget* parent) : QAbstractScrollArea(parent) {
  setFrameShape(QFrame::NoFrame);
  setFocusPolicy(Qt::StrongFocus);
  setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Without tracking, moves arrive only while a button is down, and the heading tips would not
  // appear on plain hovering.
  viewport()->setMouseTracking(true);
  viewport()->setAutoFillBackground(false);
  for (QScrollBar* bar : {verticalScrollBar(), horizontalScrollBar()}) {
    bar->setSingleStep(5);
    bar->setPageStep(30);
    const bool vertical = bar == verticalScrollBar();
    // actionTriggered comes from the user's scroll actions and not from setValue, so the scrolling
    // done by SetPosition and EnsureVisible emits no scrolled signal.
    connect(bar, &QAbstractSlider::actionTriggered, this, [this, vertical](int) { UserScrolled(vertical); });
  }
  // The helper windows; the editor shows only while a cell is edited.
  editor_ = new CInplaceEdit(this, viewport());
  // An explicit hide keeps a child widget from appearing together with its parent when the grid is
  // first shown.
  editor_->hide();
  button_ = new CDropDownBtn(viewport());
  button_->hide();
  connect(button_, &QToolButton::clicked, this, [this] { OpenDropList(); });
  list_ = new CDropWnd(this);
  list_->hide();
}

SGrid::~SGrid() {
  // The helper windows go while the grid is whole: their focus and hide handling call back into it.
  editor_open_ = false;
  // The tip is created at the first mouse move, so this may be null, which delete accepts.
  // Deleting a child here also takes it off its parent's list, so Qt does not delete it a second
  // time.
  delete tip_;
  delete list_;
  delete editor_;
  delete button_;
}

// Runs f once control is back in the event loop. The grid is the timer's context object, so a call
// still waiting when the grid is destroyed is dropped and f may use this.
template <class F>
void SGrid::Post(F f) {
  QTimer::singleShot(0, this, std::move(f));
}

// Used for painting, printing, the editor and FitRowHeightToFont alike, so that text keeps its
// size when a cell opens for editing and the measured row height suits what is drawn.
QFont SGrid::CellFont() const {
  QFont f = font();
  f.setPointSize(9);
  return f;
}

// Puts the grid in place of a control of a table dialog, or simply under any other parent. The id
// is taken over only on success; the signals carry it to tell the owner which grid is speaking.
bool SGrid::SubclassDlgItem(int control_id, QWidget* parent) {
  if (!parent) return false;
  if (auto* dialog = dynamic_cast<CTableDialog*>(parent)) {
    try {
      dialog->Attach(control_id, this);
    } catch (const std::logic_error&) {
      return false;  // the dialog has no such control
    }
  } else {
    setParent(parent);
  }
  control_id_ = control_id;
  return true;
}

double SGrid::TakeScaleFactor() const {
  // In a dialog: the pixel width of 100 dialog units over 150, the dialog units taken from the
  // dialog font's average character width as the desktop's dialog templates define it.
  const QWidget* top = window();
  if (top == this || !qobject_cast<const QDialog*>(top)) return 1.0;
  const QFontMetrics fm(top->font());
  const int text = fm.horizontalAdvance(QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"));
  // Average width of the 52 letters, rounded: a text of 364 pixels gives 364 / 26 = 14, then (14 +
  // 1) / 2 = 7. The next line makes that (700 + 2) / 4 = 175 pixels, a factor of about 1.17; an
  // average of 6 gives 150 pixels and exactly 1.0.
  const int base = (text / 26 + 1) / 2;
  const int pixels = (100 * base + 2) / 4;
  return pixels / 150.0;
}

void SGrid::LayoutChanged() {
  // An editor whose cell went away with fewer rows or columns closes without storing.
  if (editor_open_ && !Contains(editor_->column, editor_->row)) CloseEditor();
  // Comes after the check above because it ends in PlaceEditor, which asks for the rectangle of
  // the editor's cell.
  UpdateScrollRanges();
  viewport()->update();
}

void SGrid::ContentChanged() { viewport()->update(); }

// Brings a change of the cell's stored text into the editor lying over it. The text is selected
// again only in the first state, where the next character typed must still replace all of it.
void SGrid::UpdateEditorText(int column, int row, const std::string& text) {
  if (!editor_open_ || editor_->column != column || editor_->row != row) return;
  SetWindowString(editor_, text);
  if (editor_->EditMode() == CInplaceEdit::Mode::kSelected) editor_->selectAll();
}

// -1 means that no cell is being edited; the move methods rely on it to do nothing then.
int SGrid::GetCurrentRow() const { return editor_open_ ? editor_->row : -1; }
int SGrid::GetCurrentColumn() const { return editor_open_ ? editor_->column : -1; }
QLineEdit* SGrid::Editor() const { return editor_; }
QAbstractButton* SGrid::DropButton() const { return button_; }
QWidget* SGrid::DropList() const { return list_; }
QWidget* SGrid::TipWindow() const { return tip_; }
int SGrid::HorizontalPosition() const { return horizontalScrollBar()->value(); }
int SGrid::VerticalPosition() const { return verticalScrollBar()->value(); }

// ---------------------------------------------------------------------------------------------
// Size and scrolling

void SGrid::SetScrollBars(bool vertical, bool horizontal) {
  vertical_bar_ = vertical;
  horizontal_bar_ = horizontal;
  if (vertical) setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  if (horizontal) setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  UpdateScrollRanges();
}

// setRange can show or hide a bar, which resizes the viewport and calls this again through
// resizeEvent; the flag stops that recursion. Without columns there is nothing to measure.
void SGrid::UpdateScrollRanges() {
  if (updating_ranges_ || descriptions_.empty()) return;
  updating_ranges_ = true;
  // Showing a bar narrows the client area; a second pass settles the ranges.
  for (int pass = 0; pass < 2; ++pass) {
    if (vertical_bar_) verticalScrollBar()->setRange(0, VerticalScrollMax(viewport()->height()));
    if (horizontal_bar_) horizontalScrollBar()->setRange(0, HorizontalScrollMax(viewport()->width()));
  }
  updating_ranges_ = false;
  // The cell under the editor can have moved or changed size without any scrolling, so the editor
  // is placed anew here too.
  PlaceEditor();
}

// Shrinks the window to the table but never makes it taller than the viewport is now. With a table
// 500 high in a viewport of 300, the height stays 300 and the width gains room for the vertical
// bar.
void SGrid::FitWindow() {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  int width = TotalWidth();
  if (viewport()->height() < TotalHeight()) width += bar;
  const int height = std::min(TotalHeight(), viewport()->height());
  // Must be set before updateGeometry, since sizeHint and minimumSizeHint answer with it.
  fitted_size_ = QSize(width, height);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // layouts keep the fitted size
  updateGeometry();
  resize(fitted_size_);
  show();
  UpdateScrollRanges();
}

void SGrid::FitToRows(int n) { FitToRows(n, 0); }

// Sizes the window to show n rows: with 10 rows and n = 4 it is RowsHeight(4) high and a scroll
// bar wider, while n = 10 or more takes the whole table and no bar. A max_width of 0 sets no
// limit.
void SGrid::FitToRows(int n, int max_width) {
  const int bar = style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
  const bool cut = n < row_count_;
  fitted_size_ = QSize(TotalWidth() + (cut ? bar : 0), cut ? RowsHeight(n) : TotalHeight());
  if (max_width > 0 && fitted_size_.width() > max_width) {
    // Too wide: the width is cut to the limit and the height grows by one bar, so that the
    // horizontal bar switched on here does not cover the last row.
    fitted_size_ = QSize(max_width, fitted_size_.height() + bar);
    SetScrollBars(vertical_bar_, true);
  }
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);  // layouts keep the fitted size
  updateGeometry();
  resize(fitted_size_);
  show();
  UpdateScrollRanges();
}

QSize SGrid::sizeHint() const {
  if (fitted_size_.isValid()) return fitted_size_;
  if (descriptions_.empty()) return QSize(200, 100);
  return QSize(TotalWidth(), std::min(TotalHeight(), 300));
}

QSize SGrid::minimumSizeHint() const {
  // A fitted window keeps its fitted size: the scroll area's own minimum (room for a whole scroll
  // bar) would stand an empty band below a grid of one or two rows.
  if (fitted_size_.isValid()) return fitted_size_;
  return QAbstractScrollArea::minimumSizeHint();
}

void SGrid::resizeEvent(QResizeEvent* e) {
  QAbstractScrollArea::resizeEvent(e);
  UpdateScrollRanges();
}

void SGrid::SetPosition(bool vertical, int position) {
  (vertical ? verticalScrollBar() : horizontalScrollBar())->setValue(position);  // clamped
}

void SGrid::UserScrolled(bool vertical) {
  // With a cell being edited the focus proxy passes this on to the editor, so scrolling does not
  // close it.
  setFocus(Qt::OtherFocusReason);
  // The bar applies the action after this signal; report the position it comes to.
  Post([this, vertical] {
    QScrollBar* bar = vertical ? verticalScrollBar() : horizontalScrollBar();
    viewport()->update();
    emit scrolled(control_id_, bar->value(), vertical);
  });
}

// The headings stay in place while the cells move, so the whole viewport is repainted instead of
// its pixels being shifted. The editor is a child widget and has to be moved along separately.
void SGrid::scrollContentsBy(int, int) {
  PlaceEditor();
  viewport()->update();
}

// Scrolls just far enough to show the cell with two pixels to spare. With row headings 50 wide and
// an unscrolled left edge of 300, the position becomes 248 and the cell starts at 52. On the other
// side, a right edge of 500 in a client width of 400 gives 102, so the cell ends at 398. Left and
// top are tested first and win when a cell is cut off at both ends.
void SGrid::EnsureVisible(int column, int row) {
  const GridRect r = GetCellRect(column, row, HorizontalPosition(), VerticalPosition());
  const GridRect u = GetCellRectUnscrolled(column, row);
  const int client_w = viewport()->width(), client_h = viewport()->height();
  if (r.left < row_heading_width_)
    SetPosition(false, u.left - row_heading_width_ - 2);
  else if (r.right > client_w)
    SetPosition(false, u.right - client_w + 2);
  if (r.top < heading_height_)
    SetPosition(true, u.top - heading_height_ - 2);
  else if (r.bottom > client_h)
    SetPosition(true, u.bottom - client_h + 2);
  viewport()->update();
}

// A negative row takes the mark away without scrolling. For a real row the first column is brought
// into view as well, so a grid scrolled sideways returns to its left end.
void SGrid::SetMarkedRow(int row) {
  marked_row_ = row;
  if (row >= 0 && column_count_ > 0) EnsureVisible(0, row);
  viewport()->update();
}

void SGrid::FitRowHeightToFont() {
  const QFontMetrics fm(CellFont());
  SetRowHeight(fm.height() + 1);
}

// ---------------------------------------------------------------------------------------------
// Editing

void SGrid::PlaceEditor() {
  if (!editor_open_ || !editor_) return;
  QRect rect = ToQRect(GetCellRect(editor_->column, editor_->row, HorizontalPosition(), VerticalPosition()));
  if (editor_->description.drop_down == 1) {
    // The button takes the last 12 pixels of the cell and the editor the rest: for a cell from 100
    // up to 180, right() is 179, the button starts at 168 and the editor ends at 167.
    button_->setGeometry(rect.right() + 1 - kButtonWidth, rect.top(), kButtonWidth, rect.height());
    button_->show();
    rect.setRight(rect.right() - kButtonWidth);
  } else {
    button_->hide();
  }
  editor_->setGeometry(rect);
}

// Makes a cell the current one. Scrolling comes first so that the editor is placed at the final
// position, and the text is read only after the previous edit is stored, so reopening the same
// cell shows its new text.
void SGrid::EditCell(int column, int row) {
  if (!Contains(column, row)) return;  // only cells of the grid can be edited
  EnsureVisible(column, row);
  ColumnDescription d = Description(column);
  // Changes only this copy, which goes to the editor; the column's own description keeps its kind.
  if (IsRowLocked(row)) d.kind = kChoiceOnly;
  if (editor_open_) {
    // Has to run while the editor's row and column still name the old cell; once they are
    // overwritten below, the old text would go into the new cell.
    CommitEdit();
    viewport()->update();
  }
  // Set even if the editor was open already, as a receiver of cellChanged may have closed it
  // during the commit.
  editor_open_ = true;
  // While a cell is edited, focus given to the grid (a click, Tab) goes to the editor.
  setFocusProxy(editor_);
  editor_->row = row;
  editor_->column = column;
  editor_->description = d;
  editor_->setFont(CellFont());
  PlaceEditor();
  editor_->SetTextColour(SysColour::WindowText);
  // A choice-only cell is locked unless it has a drop-down list to choose from.
  editor_->SetLocked(d.kind == kChoiceOnly && d.drop_down != 1);
  editor_->show();
  editor_->setFocus(Qt::OtherFocusReason);
  SetWindowString(editor_, GetCellText(column, row));
  // Selects the whole text, so it must follow the loading of that text.
  editor_->StartSelected();
}

// Stores the editor's text without closing it, and emits cellChanged only if the text differed.
// The cell is noted beforehand, so the signal names the cell that was left even if storing moves
// the editor.
void SGrid::CommitEdit() {
  if (!editor_open_ || !editor_->isVisible()) return;
  const int column = editor_->column, row = editor_->row;
  if (editor_->StoreIfChanged()) emit cellChanged(control_id_, column, row);
}

void SGrid::SetEditorLocked(bool locked) {
  if (editor_open_) editor_->SetLocked(locked);
}

void SGrid::EditorFocusLost(Qt::FocusReason reason) {
  if (!editor_open_) return;
  CommitEdit();
  if (!editor_open_) return;  // the owner closed or moved the editor meanwhile
  // The editor may stay on view below, so it takes the colour that belongs to the text just
  // stored.
  editor_->SetTextColour(GetCellTextColour(editor_->column, editor_->row));
  // Focus to the list (a popup) or the button keeps the editor.
  QWidget* now = QApplication::focusWidget();
  if (reason == Qt::PopupFocusReason || list_->isVisible() || now == button_ || now == list_) return;
  CloseEditor();
}

// Closes without storing; callers that want the text kept call CommitEdit first. The order
// matters: with editor_open_ cleared, the focus loss caused here returns at once from
// EditorFocusLost, and with the proxy removed, setFocus reaches the grid instead of going back to
// the editor.
void SGrid::CloseEditor() {
  editor_open_ = false;
  setFocusProxy(nullptr);
  if (editor_->hasFocus()) setFocus(Qt::OtherFocusReason);  // keep the focus in the grid
  editor_->hide();
  button_->hide();
  viewport()->update();
}

// Posted, so the receiver runs after the key event is finished and may close or move the editor.
// The signal carries the editor's fixed id, not the grid's control id.
void SGrid::EditorKeyReleased() {
  Post([this] { emit editorKeyReleased(kInplaceEditId); });
}

void SGrid::FocusNeighbour(bool next) {
  // The nearest control before or after the grid in the tab order, outside the grid itself.
  QWidget* w = this;
  // The focus chain is a ring through the whole window, so the walk ends on returning to the grid;
  // the guard bounds it in any case. The grid's own children, such as the editor and the scroll
  // bars, are passed over. If no control qualifies, the focus stays where it is.
  for (int guard = 0; guard < 10000; ++guard) {
    w = next ? w->nextInFocusChain() : w->previousInFocusChain();
    if (!w || w == this) break;
    if (isAncestorOf(w)) continue;
    if (w->window() != window() || !(w->focusPolicy() & Qt::TabFocus) || !w->isVisible() || !w->isEnabled())
      continue;
    w->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    return;
  }
}

// NextCell steps c and r on to the following cell; when there is none, the focus leaves the grid,
// and the focus loss then stores and closes the editor. MoveToPreviousCell mirrors this.
void SGrid::MoveToNextCell() {
  int c = GetCurrentColumn(), r = GetCurrentRow();
  if (r < 0) return;
  if (NextCell(c, r))
    EditCell(c, r);
  else
    FocusNeighbour(true);
}

void SGrid::MoveToPreviousCell() {
  int c = GetCurrentColumn(), r = GetCurrentRow();
  if (r < 0) return;
  if (PreviousCell(c, r))
    EditCell(c, r);
  else
    FocusNeighbour(false);
}

// Unlike MoveToNextCell, this stays in the last row instead of leaving the grid; MoveUp likewise
// stays in the first.
void SGrid::MoveDown() {
  const int r = GetCurrentRow();
  if (r >= 0 && r + 1 < row_count_) EditCell(GetCurrentColumn(), r + 1);
}

void SGrid::MoveUp() {
  const int r = GetCurrentRow();
  if (r > 0) EditCell(GetCurrentColumn(), r - 1);
}

void SGrid::SelectCell(int column, int row, bool quiet) {
  EditCell(column, row);
  if (!quiet) emit cellSelected(control_id_, column, row);
}

// Width and position are set before the items, because SetItems shows the list at its present
// corner. With no choices nothing opens and there is no text to select.
void SGrid::OpenDropList() {
  if (!editor_open_ || editor_->description.drop_down != 1) return;
  const int column = editor_->column, row = editor_->row;
  const QRect cell = ToQRect(GetCellRect(column, row, HorizontalPosition(), VerticalPosition()));
  const QPoint top_left = viewport()->mapToGlobal(QPoint(cell.left(), cell.bottom() + 1));
  list_->SetListWidth(cell.width());
  list_->move(top_left);
  list_->SetItems(Choices(column, row));
  if (!list_->Items().empty()) list_->SelectText(editor_->text().toStdString());
}

// Receivers fill the local vector through the pointer while the signal is being emitted. They must
// therefore be connected directly: a queued call would come after the vector is gone. With no
// receiver the result is empty.
std::vector<DropItem> SGrid::Choices(int column, int row) {
  std::vector<DropItem> items;
  emit dropListRequested(column, row, control_id_, &items);
  return items;
}

// Goes through CommitEdit, so a choice from the list is stored and reported just like typed text.
void SGrid::SetTextFromList(const std::string& text) {
  if (!editor_open_) return;
  SetWindowString(editor_, text);
  CommitEdit();
}

// ---------------------------------------------------------------------------------------------
// Painting

void SGrid::paintEvent(QPaintEvent*) {
  QPainter p(viewport());
  PaintGrid(p, -HorizontalPosition(), -VerticalPosition());
}

// Rectangles that touch before scaling still touch afterwards. At 1.5, one covering 3 to 7 becomes
// 4 to 11, since 8 * 1.5 = 12 less 1, and its neighbour starting at 8 begins at 12. Scaling the
// width on its own could leave gaps or overlaps.
QRect SGrid::ScaleRect(const QRect& r, double scale) {
  const auto t = [scale](int v) { return static_cast<int>(v * scale); };
  // Left, top and the right and bottom edges past the rectangle, each multiplied and truncated.
  return QRect(QPoint(t(r.left()), t(r.top())), QPoint(t(r.right() + 1) - 1, t(r.bottom() + 1) - 1));
}

// dx and dy are the negated scroll positions. The viewport does not fill its own background, so
// all of it is painted here, even before any columns are set up.
void SGrid::PaintGrid(QPainter& p, int dx, int dy) {
  const int client_w = viewport()->width(), client_h = viewport()->height();
  p.fillRect(QRect(0, 0, client_w, client_h), ToQColor(background_));
  if (descriptions_.empty()) return;  // not set up yet
  const int total_w = TotalWidth();
  const int content_h = ContentHeight();
  p.fillRect(QRect(0, 0, total_w, content_h + 1), Qt::white);
  p.setFont(CellFont());
  DrawLinesAndTexts(p, dx, dy, 1.0, 0, row_count_, client_w, client_h);
  // Outer border.
  p.setPen(QPen(ToQColor(SysColour::BtnShadow), 0));
  p.setBrush(Qt::NoBrush);
  // The border follows the table or the visible area, whichever is smaller. drawRect with a
  // one-pixel pen reaches one pixel beyond the size given, hence the - 1 below: a width of 200 is
  // drawn from 0 to 199.
  const int bw = std::min(total_w, client_w), bh = std::min(content_h + 1, client_h);
  p.drawRect(0, 0, bw - 1, bh - 1);
}

QString SGrid::FittedCellText(const QString& text, const QFontMetrics& metrics, int width) {
  if (metrics.horizontalAdvance(text) <= width) return text;
  return metrics.elidedText(text, Qt::ElideRight, std::max(width, 0));
}

void SGrid::PrintGrid(QPainter& p, double scale, int first_row, int rows) {
  if (descriptions_.empty()) return;
  first_row = std::clamp(first_row, 0, row_count_);
  // Limits the request to rows that exist: from row 8 of 10, a wish for 5 rows gives 2. A start
  // past the end leaves only the headings.
  rows = std::clamp(rows, 0, row_count_ - first_row);
  p.save();
  p.setFont(CellFont());  // in points: the device gives it its own size
  // The unscaled size of the printed part stands in for the window size, so no row or column is
  // skipped as out of view.
  DrawLinesAndTexts(p, 0, 0, scale, first_row, rows, TotalWidth(), heading_height_ + rows * row_height_ + 1);
  p.restore();
}

// Draws for both screen and printer. Everything is worked out in unscaled pixels and scaled only
// when handed to the painter, and the clipping tests use unscaled values as well. The order sets
// what lies on top: lines, headings, the marked row, then the cells.
void SGrid::DrawLinesAndTexts(QPainter& p, int dx, int dy, double scale, int first_row, int rows, int client_w,
                              int client_h) {
  const auto S = [scale](int v) { return static_cast<int>(v * scale); };
  const auto R = [scale](const QRect& r) { return ScaleRect(r, scale); };
  const int total_w = TotalWidth();
  const bool enabled = isEnabled();
  const QColor grey = ToQColor(SysColour::GrayText);
  const QColor heading_text = enabled ? ToQColor(GridColour::Heading) : grey;
  const int rhw = row_heading_width_, hh = heading_height_, rh = row_height_;
  const int content_h = hh + rows * rh;
  // Top of a drawn row: the rows from first_row follow the heading row.
  const auto row_top = [&](int r) { return dy + hh + (r - first_row) * rh; };

  // Grid lines.
  const QPen light(ToQColor(GridColour::LightLine), 0), dark(ToQColor(GridColour::DarkLine), 0);
  if (rhw > 0) {
    p.setPen(dark);
    p.drawLine(S(rhw), S(dy), S(rhw), S(dy + content_h));
  }
  p.setPen(light);
  for (int c = 1; c < column_count_; ++c) {
    const int x = dx + ColumnStart(c);
    // A column line scrolled under the row headings is left out, as those headings stay in place.
    if (x > rhw) p.drawLine(S(x), S(dy), S(x), S(dy + content_h));
  }
  if (hh > 0) {
    p.setPen(dark);
    p.drawLine(S(dx), S(hh), S(dx + total_w), S(hh));
  }
  p.setPen(light);
  for (int k = 1; k < rows; ++k) {
    const int y = dy + hh + k * rh;
    if (y > hh) p.drawLine(S(dx), S(y), S(dx + total_w), S(y));
  }

  const QColor heading_back = ToQColor(GetHeadingBackColour());
  const bool fill_headings = GetHeadingBackColour() != SysColour::Window;
  // Heading row; the corner over the row headings stays in place, the column headings scroll.
  if (hh > 0) {
    // Column -1 is the corner above the row headings and is drawn only if there are row headings.
    for (int c = rhw > 0 ? -1 : 0; c < column_count_; ++c) {
      const int x = c < 0 ? 0 : dx + ColumnStart(c);
      const int w = ColumnWidth(c);
      QRect cell(x + 1, 1, w - 2, hh - 1);
      QRect clip = cell;
      // Keeps a column heading scrolled to the left from painting over the corner.
      if (c >= 0) clip.setLeft(std::max(clip.left(), rhw + 1));
      if (clip.isEmpty()) continue;
      p.save();
      p.setClipRect(R(clip));
      if (fill_headings) p.fillRect(R(cell), heading_back);
      p.setPen(heading_text);
      int k = 0;
      for (const WideText& line : SplitWideText(HeadingOf(c), u'\n')) {
        // The lines of a heading stand 14 pixels apart: their tops are at 3, 17, 31 and so on.
        const QRect text_rect(cell.left() + 2, cell.top() + 2 + 14 * k, cell.width() - 4, hh);
        p.drawText(R(text_rect), (column_headings_right_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                   QString::fromStdU16String(line));
        ++k;
      }
      p.restore();
    }
  }
  // Row headings.
  if (rhw > 0) {
    for (int r = first_row; r < first_row + rows; ++r) {
      const QRect cell(1, row_top(r) + 1, rhw - 1, rh - 1);
      if (cell.bottom() < hh || cell.top() > client_h) continue;
      p.save();
      // A row scrolled partly under the heading row must not draw into it.
      p.setClipRect(R(QRect(0, hh + 1, rhw, client_h)));
      if (fill_headings) p.fillRect(R(cell), heading_back);
      p.setPen(heading_text);
      p.drawText(R(cell.adjusted(2, 2, -2, 0)), (row_headings_right_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignTop,
                 QString::fromStdString(RowHeadingOrEmpty(r)));
      p.restore();
    }
  }
  // Marked row of a read-only grid.
  if (read_only_ && marked_row_display_ && marked_row_ >= first_row && marked_row_ < first_row + rows) {
    p.save();
    p.setClipRect(R(QRect(rhw + 1, hh + 1, client_w, client_h)));
    // Filled before the cells so that their text lies on top; cells with the plain window
    // background are not filled, which lets the mark show through.
    p.fillRect(R(QRect(dx + rhw, row_top(marked_row_), total_w - (dx + rhw), rh)), ToQColor(GridColour::MarkedRow));
    p.restore();
  }
  // Cells.
  const QRect cells_area(rhw + 1, hh + 1, client_w, client_h);
  for (int c = 0; c < column_count_; ++c) {
    const int x = dx + ColumnStart(c);
    const int w = ColumnWidth(c);
    if (x + w < rhw || x > client_w) continue;
    const bool left = Description(c).left_aligned != 0;
    for (int r = first_row; r < first_row + rows; ++r) {
      const int y = row_top(r);
      const QRect cell(x + 1, y + 2, w - 2, rh - 3);
      if (y + rh < hh || y > client_h || !cell.intersects(cells_area)) continue;
      const GridCell* data = CellAt(c, r);
      // A position without cell data is drawn in the default window colours.
      Colour colour = data ? data->text_colour : SysColour::WindowText;
      const std::string text = GetDisplayText(c, r, colour);
      Colour back = data ? data->back_colour : SysColour::Window;
      if (highlight_ && c == highlighted_column_ && r == highlighted_row_) {
        // The highlight replaces both the text colour and the background, whatever the cell has of
        // its own.
        colour = SysColour::Window;
        back = GridColour::HighlightBack;
      }
      p.save();
      p.setClipRect(R(cell.intersected(cells_area)));
      if (back != SysColour::Window) p.fillRect(R(cell), ToQColor(back));
      p.setPen(enabled ? ToQColor(colour) : grey);
      const QRect drawn = R(cell);
      p.drawText(drawn, (left ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignTop | Qt::TextSingleLine,
                 FittedCellText(QString::fromStdString(text), p.fontMetrics(), drawn.width()));
      p.restore();
    }
  }
}

void SGrid::changeEvent(QEvent* e) {
  QAbstractScrollArea::changeEvent(e);
  if (e->type() == QEvent::EnabledChange) viewport()->update();
}

// ---------------------------------------------------------------------------------------------
// Mouse

void SGrid::NotifyRowAt(int y) {
  // Takes the first band that holds y, both edges included, so where two bands share an edge the
  // upper row is reported.
  for (int r = 0; r < row_count_; ++r) {
    const GridRect band = GetCellRect(-1, r, HorizontalPosition(), VerticalPosition());
    if (y >= band.top && y <= band.bottom) {
      emit rowClicked(r);
      return;
    }
  }
}

void SGrid::NotifyRowHeadingAt(QPoint pt) {
  if (row_heading_width_ <= 0 || pt.x() < 1 || pt.x() > row_heading_width_) return;
  NotifyRowAt(pt.y());
}

void SGrid::HighlightCellAt(QPoint pt) {
  int c = -1, r = -1;
  HitTest(pt.x(), pt.y(), HorizontalPosition(), VerticalPosition(), c, r);
  SetHighlightedCell(c, r);
  viewport()->update();
}

// Acts on release. An editable grid opens the cell hit, or else reports a click on a row heading;
// a read-only grid reports the row and highlights the cell, each only if that display is switched
// on.
void SGrid::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (e->button() == Qt::RightButton) {
    const int x = pt.x(), y = pt.y();
    // The coordinates are copied because the event is gone by the time the posted call runs.
    Post([this, x, y] { emit rightButtonReleased(x, y); });
    return;
  }
  if (e->button() != Qt::LeftButton) return;
  viewport()->update();
  if (descriptions_.empty()) return;
  if (!read_only_) {
    int c = -1, r = -1;
    if (HitTest(pt.x(), pt.y(), HorizontalPosition(), VerticalPosition(), c, r)) {
      EditCell(c, r);
      emit cellSelected(control_id_, c, r);
    } else {
      NotifyRowHeadingAt(pt);
    }
    return;
  }
  if (marked_row_display_) NotifyRowAt(pt.y());
  if (highlight_) HighlightCellAt(pt);
}

void SGrid::mouseDoubleClickEvent(QMouseEvent* e) {
  // A double-click edits the cell in place, the caret where it was clicked.
  if (e->button() != Qt::LeftButton || read_only_ || descriptions_.empty()) return;
  const QPoint pt = e->position().toPoint();
  int c = -1, r = -1;
  if (!HitTest(pt.x(), pt.y(), HorizontalPosition(), VerticalPosition(), c, r)) return;
  // A cell already being edited is not opened again: EditCell would reload and select its text,
  // and the owner would get a second cellSelected.
  if (!editor_open_ || editor_->column != c || editor_->row != r) {
    EditCell(c, r);
    emit cellSelected(control_id_, c, r);
  }
  editor_->EditInPlace(editor_->cursorPositionAt(editor_->mapFrom(viewport(), pt)));
}

// Finds the heading under the pointer and answers true only if the heading is wider than its
// column; text and screen_rect are set in that case alone. The corner is tried first, so it wins
// over columns scrolled beneath it.
bool SGrid::FindHeadingTip(QPoint pt, std::string& text, QRect& screen_rect) const {
  if (!heading_tips_ || heading_height_ <= 0 || descriptions_.empty()) return false;
  if (pt.y() < 0 || pt.y() >= heading_height_ || pt.x() < 0 || pt.x() >= viewport()->width()) return false;
  for (int c = row_heading_width_ > 0 ? -1 : 0; c < column_count_; ++c) {
    const int left = c < 0 ? 0 : ColumnStart(c) - HorizontalPosition();
    const int right = left + ColumnWidth(c);
    if (pt.x() < left || pt.x() >= right) continue;
    const WideText heading = HeadingOf(c);
    const QFontMetrics fm(font());
    int w = 0;
    for (const WideText& line : SplitWideText(heading, u'\n'))
      w = std::max(w, fm.horizontalAdvance(QString::fromStdU16String(line)));
    // The widest line decides: lines of 45 and 72 in a column of 60 need a tip, which becomes 72 +
    // 8 = 80 wide.
    if (ColumnWidth(c) >= w) return false;
    const QPoint top_left = viewport()->mapToGlobal(QPoint(left, 0));
    screen_rect = QRect(top_left, QSize(w + 8, heading_height_));
    text = WideToUtf8(heading);
    return true;
  }
  return false;
}

void SGrid::mouseMoveEvent(QMouseEvent* e) {
  const QPoint pt = e->position().toPoint();
  if (!tip_) tip_ = new CTipWindow(this);
  std::string text;
  QRect rect;
  if (FindHeadingTip(pt, text, rect)) {
    tip_->SetText(Utf8ToWide(text));
    tip_->ShowAt(rect);
  } else if (tip_->IsTipVisible()) {
    tip_->HideTip();
  }
  if (e->buttons() & Qt::LeftButton) {
    int c = -1, r = -1;
    HitTest(pt.x(), pt.y(), HorizontalPosition(), VerticalPosition(), c, r);
    // While dragging, repaints only when the pointer comes to another cell, not at each move
    // within one.
    if (QPoint(c, r) != drag_cell_) {
      drag_cell_ = QPoint(c, r);
      viewport()->repaint();
    }
  }
}

void SGrid::leaveEvent(QEvent* e) {
  QAbstractScrollArea::leaveEvent(e);
  // No more moves arrive once the pointer is outside, so mouseMoveEvent could not hide the tip.
  if (tip_ && tip_->IsTipVisible()) tip_->HideTip();
}

// ---------------------------------------------------------------------------------------------
// Focus and keys

void SGrid::focusInEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusInEvent(e);
  if (editor_open_) editor_->setFocus(e->reason());
}

void SGrid::focusOutEvent(QFocusEvent* e) {
  QAbstractScrollArea::focusOutEvent(e);
  if (highlight_) {
    // Clearing the row is enough: painting needs row and column to match, and copying needs both
    // to be at least 0.
    highlighted_row_ = -1;
    viewport()->update();
  }
}

// No keyboard scrolling; keys act on release. Return and Enter stay in the grid: in a cell they
// never press the dialog's default button.
void SGrid::keyPressEvent(QKeyEvent* e) {
  if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) e->accept();
  else e->ignore();
}

void SGrid::keyReleaseEvent(QKeyEvent* e) {
  // Only while the grid window itself has the focus (in the editor its own keys apply).
  if (!(e->modifiers() & Qt::ControlModifier) || QApplication::focusWidget() != this) {
    e->ignore();
    return;
  }
  if (e->key() == Qt::Key_C) {
    // A highlighted cell is copied alone; otherwise CopyTabbed is used.
    if (highlight_ && highlighted_row_ >= 0 && highlighted_column_ >= 0)
      PutOnClipboard(GetCellText(highlighted_column_, highlighted_row_));
    else
      CopyTabbed();
  } else if (e->key() == Qt::Key_V) {
    PasteIfEditable();
  } else {
    e->ignore();
  }
}

// ---------------------------------------------------------------------------------------------
// Clipboard

bool SGrid::PutOnClipboard(const std::string& text) {
  QClipboard* clipboard = QGuiApplication::clipboard();
  if (!clipboard) return false;
  clipboard->setText(QString::fromStdString(text));
  return true;
}

void SGrid::CopyToClipboard(bool use_commas) { PutOnClipboard(GetGridText(use_commas)); }

void SGrid::Paste() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  const QMimeData* data = clipboard ? clipboard->mimeData() : nullptr;
  if (!data || !data->hasText()) return;
  // PasteText hands back the text it refused, empty if it took everything; only a refusal brings
  // up the message.
  const std::string refused = PasteText(data->text().toStdString());
  viewport()->update();
  if (!refused.empty())
    plat::Ui().MessageBox(window(), NotANumberText(refused) + " The cells it was pasted into keep their text.",
                          window()->windowTitle().toStdString(), plat::MB_OK | plat::MB_ICONWARNING);
}

// Paste does not look at read_only_ itself, so the keyboard comes through here.
void SGrid::PasteIfEditable() {
  if (!read_only_) Paste();
}

}  // namespace uilib
