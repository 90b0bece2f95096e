// The editor's model view base: uiviews' CGfxView bound to the job through the drawing interface.
// It finishes the mouse gestures (selecting the pipe or point under the pointer, dropping a
// dragged label text, the point menu), prints the view on one page, saves it as a bitmap file or
// to the clipboard, draws the page border and the axis triad, and carries out colour coding. The
// centre-line view and the 3D view derive from it (and from their widget class).
#pragma once
#include <QColor>
#include <QPoint>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "uigraphics/bitmap_settings.hpp"
#include "uigraphics/colour_map_dialogs.hpp"
#include "uigraphics/print_view.hpp"
#include "uiviews/gfx_view.hpp"
#include "vormviews/gfx_interface.hpp"

class QPainter;
class QImage;

namespace vormviews {

// The colour-coding state of the program, drawn by every view.
struct ColourCodingState {
  std::string title;                       // legend heading
  // A pipe whose value has no legend entry: drawn in the plain pipe colour of the colour map in
  // effect ("Pipe centre-lines", "3D pipes"), so that it shows on the screen and on paper alike.
  static constexpr uilib::ColourRef Uncoded = 0xFF000000u;
  std::vector<uilib::ColourRef> pipe_colours;   // one per pipe slot (or Uncoded); empty: no pipe item
  std::vector<uilib::ColourRef> point_colours;  // one per point slot, 0 no colour; empty: none
  std::vector<uilib::ColourEntry> legend;
  bool show_selection_highlight = true;
};
ColourCodingState& ColourCoding();

// A colour of the maps (0x00BBGGRR) for the painter.
inline QColor ToQColor(uilib::ColourRef c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

// The editor's settings subkey of the print and bitmap options.
inline constexpr const char* kVormSubkey = "VORM";

class CVormView : public uilib::CGfxView {
 public:
  // How the point menu (401 "Label...", 32906 "Note...") is shown at a client position: the
  // command chosen or 0. The default runs a QMenu; tests install their own.
  using PointMenuRunner = std::function<int(CVormView& view, QPoint at)>;
  static PointMenuRunner SetPointMenuRunner(PointMenuRunner runner);
  // How the "Save View To Bitmap" dialog runs: true on OK. The default shows CBitmapDlg.
  using BitmapDialogRunner = std::function<bool(uilib::BitmapSettings& settings)>;
  static BitmapDialogRunner SetBitmapDialogRunner(BitmapDialogRunner runner);

  CVormView();
  ~CVormView() override;

  // ---- CGfxView
  uilib::Base_Gfx& GetGfxInterface() override;
  bool BeginLabelDrag(int x, int y, int& label, QRect& rect) override;
  bool SelectColourMap(const std::string& name) override;
  void Redraw(bool refreshPanes) override;
  std::string GetTitleText(int index) override;

  // ---- what the derived views answer
  // Invalidates the window (background erased).
  virtual void InvalidateWindow() = 0;
  // Pens and brushes of the colour map in effect made again.
  virtual void ReloadColours() = 0;
  // The whole view into outputDC for a print or a bitmap.
  virtual void RenderOffscreen() = 0;
  // The font in which label texts are measured, and a text's width in it on the view's window.
  virtual QFont LabelFont() const;
  virtual int LabelTextWidth(const QFont& font, const std::string& text) const;

  // ---- gestures finished here (client coordinates)
  void OnButtonUp(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers modifiers) override;
  void OnContextMenuAt(QPoint p, bool shift) override { OnContextMenu(p.x(), p.y(), shift); }
  // `shiftOnly`: Shift held without Ctrl.
  void OnLButtonUp(int x, int y, bool shiftOnly);
  void OnMButtonUp(int x, int y);
  // Selects the point under (x, y) and shows the point menu there; false when nothing was hit.
  bool OnContextMenu(int x, int y, bool shift);

  void FetchDisplaySettings();
  void UseColourCodingSettings();
  void SetHighlight(const std::array<double, 9>& axes);
  void ClearHighlight();

  // ---- output
  // Printing to a PDF file proposes the model's name in `folder` (the job's), else in the
  // program's folder of work.
  void PrintView(const uilib::PrintViewSettings& options, const std::string& folder = {});
  // False when cancelled or when the file could not be written (reported).
  // The file name proposed is the model's name in `folder` (the job's), else as it stands.
  bool SaveViewAsBitmap(const uilib::PrintViewSettings& options, const std::string& folder = {});
  // The view rendered into an image as SaveViewAsBitmap renders it.
  QImage RenderBitmap(const uilib::PrintViewSettings& options, const uilib::BitmapSettings& bitmap);
  void DrawOutputBorder();
  void DrawAxisTriad(QPainter& painter, int bottom);

  // ---- colour coding
  // `item` indexes the varying-data items, `loadcase` the loadcase column of loadcase items.
  void ApplyColourCoding(const std::string& title, int item, int loadcase,
                         const std::vector<uilib::ColourEntry>& legend, bool highlight);
  void ClearColourCoding();

  // ---- state read by the derived views
  bool showAttributes = false;
  bool axesHighlighted = false;
  std::array<double, 9> highlightAxes{};
  bool vectorShown = false;
  int vectorFrom = -1, vectorTo = -1;

 protected:
  GfxInterface& Gfx() { return vormviews::GetGfxInterface(); }
  // The window position of a label's text box (the text offset applied), measured in the label
  // font.
  QRect LabelTextRect(const vormdoc::TBranchEndLabel& label, const QFont& font, double scale) const;
};

}  // namespace vormviews
