// The logic every model view shares: mouse navigation (pan, rotate, wheel zoom, nudges, the
// zoom band), the hooks of label dragging, the scaling state of output to a printer page or an
// image, the printed title block and the printer choice. The class is not a widget: a view
// derives from its widget class (a painted QWidget or a QOpenGLWidget) and from CGfxView, and
// forwards its events with ForwardGfxViewEvent. The camera is uilib's program-wide camera.
#pragma once
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <array>
#include <functional>
#include <string>

#include "uigraphics/print_view.hpp"
#include "uiviews/base_gfx.hpp"

class QEvent;
class QPainter;
class QPrinter;
class QPrintDialog;

namespace uilib {

// Factor on the 9-point texts of the views; not above 0 means 1 (a bitmap export sets it for
// its duration).
inline double ViewFontScale = -1.0;
// Background of the model views.
inline ColourRef ViewBackgroundColour = 0;

double EffectiveViewFontScale();

// A colour of the views' colour map as drawn on the background in force (ViewBackgroundColour,
// white on paper): itself where it reads there, else white or black (ReadableOn of uiwidgets'
// controls), so that a map made for a black screen keeps its pipes and labels on a white one.
ColourRef ReadableOnViewBackground(ColourRef colour);
// The colour maps' entries of the current item: 8 the current pipe and point of the centre-line
// views, 13 the current item of the 3D views.
inline constexpr int kHighlightEntry = 8, kHighlight3DEntry = 13;
// The colour of a colour map's entry as the views draw it on the background in force: the
// current item's entries by the readable rule that keeps their hue (ReadableShadeOn of uiwidgets'
// controls: red on a light grey a darker red, so that it stays apart from the pipes that turn
// black there), every other entry by ReadableOnViewBackground.
ColourRef ViewColourOfEntry(int entry, ColourRef colour);
// A colour of a scale (the bands of a colour-coded model) as drawn on the background in force:
// itself where it reads, else shaded by ReadableShadeOn, so that the bands stay apart.
QColor ReadableShadeOnViewBackground(const QColor& colour);
// White or black, whichever reads on the background in force: the views' texts of their own
// (legends, the marks over colour-coded pipes).
QColor TextColourOnViewBackground();

// The options of the views' print dialog: the whole view on the chosen printer, or into a PDF
// file (there may be no printer at all).
void PreparePrintDialog(QPrintDialog& dialog);

class CGfxView {
 public:
  // How the printer is chosen: true when the user confirmed (the printer then holds the
  // choice). The default shows the print dialog; tests install one that prints to PDF.
  using PrinterChooser = std::function<bool(QPrinter&)>;
  static PrinterChooser SetPrinterChooser(PrinterChooser chooser);

  CGfxView() = default;
  virtual ~CGfxView();
  CGfxView(const CGfxView&) = delete;
  CGfxView& operator=(const CGfxView&) = delete;

  // What the derived view answers.
  virtual void Rebuild() = 0;
  virtual Base_Gfx& GetGfxInterface() = 0;
  // True with the label's index and window rectangle when a label text lies under (x, y).
  virtual bool BeginLabelDrag(int x, int y, int& label, QRect& rect) = 0;
  virtual bool SelectColourMap(const std::string& name) = 0;
  // Invalidates the window; with `refreshPanes` the panes showing the position refresh too.
  virtual void Redraw(bool refreshPanes) = 0;
  // Lines 0 to 5 of the printed title block.
  virtual std::string GetTitleText(int index) = 0;
  // The zoom band and the box of a dragged label, painted over the picture at every repaint.
  virtual void DrawOverlay(QPainter& painter);
  // The window: an immediate repaint, the client size and the screen's horizontal resolution.
  virtual void RepaintNow() = 0;
  virtual QSize ClientSize() const = 0;
  virtual int ScreenDpiX() const;
  // The overlay moved; the default redraws the view.
  virtual void OverlayChanged() { Redraw(false); }
  // The date of the title block, "%d/%m/%Y %H:%M" of the local time.
  virtual std::string TitleDateText() const;
  // The screen's camera is ready for a frame (PrepareCamera); a view may still adjust it. The
  // default does nothing.
  virtual void CameraPrepared() {}

  // The ends of the gestures, which the programs' view bases finish (selection, label drops, the
  // end of a pan or a turn): a button released at p with the keyboard modifiers then held, and the
  // context menu asked for at p. The defaults do nothing.
  virtual void OnButtonUp(Qt::MouseButton button, QPoint p, Qt::KeyboardModifiers modifiers);
  virtual void OnContextMenuAt(QPoint p, bool shift);

  // Mouse and window events (client coordinates).
  void OnLButtonDown(int x, int y);
  void OnMButtonDown(int x, int y, bool shift);
  void OnMouseMove(int x, int y);
  // Ignored with Shift or Ctrl held or while the model extent has no centre.
  void OnMouseWheel(int x, int y, int delta, bool shift, bool ctrl);
  // The window's size becomes the program-wide camera's (SetViewWindowSize).
  void OnSize(int width, int height, bool minimised);
  // Before a frame on screen: the camera at the window's client size, and a model whose extent
  // was never fitted (no centre, or no size) fitted to its points. Nothing while printing.
  void PrepareCamera();

  void Refresh(bool refreshPanes);
  void PanTo(QPoint p);
  void RotateByDrag(QPoint p);
  // Corner 2 of the band at p, fitted to the window's proportions; false for a band of zero
  // width or height.
  bool FitBandToWindow(QPoint p);
  void ZoomToBand();
  void SetZoomByDragging(bool on);
  bool IsZoomByDragging() const { return zoomByDragging; }
  void NudgeLeft();
  void NudgeRight();
  void NudgeUp();
  void NudgeDown();
  void OnZoomIn();
  void OnZoomOut();
  void SetBackgroundColour(ColourRef c);
  // The colour map's entry as drawn on the background in force (ViewColourOfEntry).
  ColourRef GetColourPen(int entry);
  // The model point under a window position on the plane through the extent's centre.
  Vector3D ScreenPointToWorld(double x, double y) const;
  Vector3D ScreenPointToWorld(QPoint p) const { return ScreenPointToWorld(p.x(), p.y()); }
  // With "AutoPan" on, centres the view on a model point that lies outside the window.
  void AutoPanTo(Vector3D p);
  // "Arial" 9 points x the view font scale, bold or italic.
  static QFont CreateBoldFont();
  static QFont CreateItalicFont();

  // Output: the printer chosen into the layout (the layout then owns it), the document named for
  // the print queue and a PDF file's title before the printer dialog shows, and printing to a
  // PDF file proposing `pdfPath` when one is given; the camera and the scales for the layout's
  // printable rectangle (the picture made smaller where the rectangle's proportions would cut
  // off some of what the window shows); the title block; back to the screen.
  bool SelectPrinter(PrintLayout& layout, const std::string& docName = {}, const std::string& pdfPath = {});
  void PrepareOutput(int yOffset);
  void DrawTitleBlock(int& y);
  int GetTitleBlockHeight() const;
  void RestoreScreenView();
  // Device pixels of the output per screen pixel: on a printed page its resolution over 96 per
  // inch, so that a line of n pixels ("Line thickness (pixels)", the pens' widths) is n/96 inch
  // (0.75 n points) wide on paper at any printer resolution; in a picture `pictureScale`; 1 on
  // the screen.
  double OutputPixelScale() const;
  // A pen `screenPixels` wide on the screen, in the output's device pixels (at least 1).
  int OutputPenWidth(double screenPixels) const;
  // The page frame's lines (border and title block rules): 3 pixels.
  int PageFramePenWidth() const;

  // State of the view (names as the views use them).
  PrintLayout* printLayout = nullptr;
  // "Line thickness (pixels)" of the output being drawn (a page's or a picture's); 1 on the screen.
  int lineThickness = 1;
  // A picture's pixels per screen pixel of the page it is placed on (a word-processor picture
  // shrunk onto its page draws its lines as much wider); 1 for a picture of the screen's pixels.
  double pictureScale = 1.0;
  bool zoomByDragging = false;
  bool zoomBandActive = false;
  bool panning = false;
  bool rotating = false;
  bool draggingLabel = false;
  double symbolScale = 1.0;
  double textScale = 1.0;
  int draggedLabel = -1;
  QPainter* outputDC = nullptr;  // where drawing goes: the window, a printer page or an image
  QRect draggedLabelRect;
  QPoint anchor;
  QPoint lastPoint;
  std::array<QPoint, 5> zoomBand{};  // corner 1's x of -1: no band drawn yet
  const DisplaySettings* displaySettings = nullptr;

 private:
  // The window's zoom while an output has made it smaller; 0 otherwise.
  double screenZoom_ = 0.0;
  void BandStep(int x, int y);
  void FitBandCorner(int x, int y);
  void PanStep(int x, int y);
  void CentreOnPixel(int px, int py);
};

// Forwards a widget's mouse-press, mouse-move, mouse-release, wheel, context-menu and resize
// events to the view; true when the event was one of them.
bool ForwardGfxViewEvent(CGfxView& view, QEvent* event);

}  // namespace uilib
