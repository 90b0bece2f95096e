#include "oxel/framework/result_window.hpp"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QFontDatabase>
#include <QKeyEvent>
#include <QMenu>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

#include "oxel/framework/high_table.hpp"
#include "oxel/framework/result_manager.hpp"
#include "oxel/framework/oxel_reg.hpp"
#include "uiwidgets/work_area.hpp"

namespace oxfw {

namespace {

std::function<bool(QKeyEvent*)>& Shortcuts() {
  static std::function<bool(QKeyEvent*)> f;
  return f;
}

constexpr int kMargin = 6;

double& ExportFontScale() {
  static double scale = -1;
  return scale;
}

// A registry value of the results program's section, or the default.
int RegistryInt(const std::string& section, const std::string& value, int fallback) {
  return COxelReg(section).GetInt(value, fallback);
}

// Screen pixels per inch (96 without a screen).
double ScreenDpi(bool horizontal) {
  const QScreen* s = QGuiApplication::primaryScreen();
  return s ? (horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY()) : 96.0;
}

QFont TitleFont(double e) {
  QFont f("Arial");
  f.setPointSizeF(11.0 * (e > 0 ? e : 1.0));
  f.setBold(true);
  f.setItalic(true);
  return f;
}

uilib::SGrid* GridOf(CBaseForm& form) { return dynamic_cast<uilib::SGrid*>(&form.Grid()); }

}  // namespace

void SetExportFontScale(double scale) { ExportFontScale() = scale; }

void SetResultWindowShortcuts(std::function<bool(QKeyEvent*)> shortcuts) { Shortcuts() = std::move(shortcuts); }

void InstallResultWindows(QWidget* mainFrame) {
  QPointer<QWidget> parent(mainFrame);
  SetFormWindowFactory([parent](CBaseForm& form) -> std::unique_ptr<FormWindow> {
    return std::make_unique<ResultWindow>(form, parent.data());
  });
  // Widths of combination names on the main window, and of exported headings in the grid's
  // 9-point font at the screen's resolution.
  CHighTable::SetTextMeasure([parent](const std::string& text) {
    const QFontMetrics fm(parent ? parent->font() : QApplication::font());
    return fm.horizontalAdvance(QString::fromStdString(text));
  });
  SetExportMeasure(
      [](const std::string& text) {
        QFont f = QApplication::font();
        f.setPointSize(9);
        return QFontMetrics(f).horizontalAdvance(QString::fromStdString(text));
      },
      [] { return ScreenDpi(true); });
}

// ---------------------------------------------------------------------------------------------
// The dialog

CResultDialog::CResultDialog(CBaseForm& form, QWidget* parent)
    : QDialog(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      form_(&form),
      grid_(new uilib::SGrid(this)) {
  setWindowTitle("Results Window");
  grid_->SetControlId(1000);
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  layout->addWidget(grid_);
  layout->setSizeConstraint(QLayout::SetFixedSize);
  connect(grid_, &uilib::SGrid::rightButtonReleased, this, [this](int x, int y) { ShowMenuAt(x, y); });
}

void CResultDialog::ShowMenuAt(int x, int y) {
  QMenu menu(this);
  QAction* configure = menu.addAction("C&onfigure...");
  QAction* copy = menu.addAction("&Copy to clipboard");
  // The high table's own: the model in the colours of its ranked values.
  QAction* colours = nullptr;
  if (dynamic_cast<CHighTableForm*>(form_)) {
    colours = menu.addAction("Colour &Model");
    colours->setCheckable(true);
    colours->setChecked(HighColoursShown);
  }
  menu.addSeparator();
  QAction* exit = menu.addAction("E&xit");
  QAction* chosen = menu.exec(grid_->mapToGlobal(QPoint(x, y)));
  if (chosen == configure) RunCommand(kCmdConfigure);
  if (chosen == copy) RunCommand(kCmdCopy);
  if (chosen && chosen == colours) RunCommand(kCmdColourModel);
  if (chosen == exit) RunCommand(kCmdExit);
}

void CResultDialog::RunCommand(int id) {
  if (form_) form_->OnCommand(id);  // Exit ends the form and, with it, this dialog
}

void CResultDialog::closeEvent(QCloseEvent* e) {
  e->ignore();
  RunCommand(kCmdExit);
}

void CResultDialog::keyPressEvent(QKeyEvent* e) {
  if (Shortcuts() && Shortcuts()(e)) return;
  if (e->key() == Qt::Key_Escape) return;  // a result window is not closed by Escape
  QDialog::keyPressEvent(e);
}

// ---------------------------------------------------------------------------------------------
// The form's window

ResultWindow::ResultWindow(CBaseForm& form, QWidget* parent) : dialog_(new CResultDialog(form, parent)) {
  CResultDialog* d = dialog_;
  QObject::connect(d->grid(), &uilib::SGrid::rowClicked, d, [d](int row) {
    if (auto* high = dynamic_cast<CHighTableForm*>(d->form())) high->OnRowPicked(row);
  });
}

ResultWindow::~ResultWindow() {
  if (!dialog_) return;
  dialog_->Detach();
  dialog_->hide();
  dialog_->deleteLater();  // perhaps inside one of its own events
}

void ResultWindow::SetTitle(const std::string& title) { dialog_->setWindowTitle(QString::fromStdString(title)); }

void ResultWindow::FitToGrid(int rows) {
  dialog_->grid()->FitRowHeightToFont();
  // No wider than the screen's work area (with the margins and the window's border): a grid of
  // many columns scrolls sideways, and the window is kept on the screen.
  const QRect frame = dialog_->frameGeometry(), inner = dialog_->geometry();
  QScreen* screen = dialog_->isVisible() ? dialog_->screen() : nullptr;
  if (!screen) screen = QGuiApplication::primaryScreen();
  const int room = screen ? screen->availableGeometry().width() - 2 * kMargin - (frame.width() - inner.width()) : 0;
  dialog_->grid()->FitToRows(rows, std::max(room, 1));
  dialog_->adjustSize();
  if (dialog_->isVisible()) uilib::FitWindowInWorkArea(dialog_);
}

void ResultWindow::FitAroundGrid() { dialog_->adjustSize(); }

void ResultWindow::Repaint() {
  dialog_->grid()->viewport()->update();
  dialog_->update();
}

FormRect ResultWindow::GetRect() const {
  const QRect r = dialog_->frameGeometry();
  return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void ResultWindow::Move(const FormRect& r) {
  const QRect frame = dialog_->frameGeometry(), inner = dialog_->geometry();
  dialog_->move(r.left, r.top);
  // The size is the grid's; the frame's extra keeps it when the rectangle differs.
  dialog_->resize(std::max(r.Width() - (frame.width() - inner.width()), 1),
                  std::max(r.Height() - (frame.height() - inner.height()), 1));
  dialog_->raise();
}

int ResultWindow::TextWidth(const std::string& text) const {
  return dialog_->fontMetrics().horizontalAdvance(QString::fromStdString(text));
}

bool ResultWindow::PutOnClipboard(const std::string& text) { return dialog_->grid()->PutOnClipboard(text); }

void ResultWindow::Show() {
  dialog_->show();
  dialog_->raise();
}

void ResultWindow::SetMarkedRow(int row) {
  dialog_->grid()->SetMarkedRowDisplay(row >= 0);
  dialog_->grid()->SetMarkedRow(row);
}

void ResultWindow::SetRowNotification(bool) {}  // the read-only grid reports clicked rows itself

// ---------------------------------------------------------------------------------------------
// Printing

double FormPrintScale(QPainter& p) {
  if (ExportFontScale() > 0) return ExportFontScale();
  const QPaintDevice* d = p.device();
  const double sx = d ? d->logicalDpiX() / ScreenDpi(true) : 1.0;
  const double sy = d ? d->logicalDpiY() / ScreenDpi(false) : 1.0;
  return std::max(sx, sy) * PrintedGridScale();
}

double PrintedGridScale() { return RegistryInt("ResPrint", "Scale", 1100) / 1000.0; }

namespace {

double Scale(QPainter& p) { return RegistryInt("Print", "FormScale", 100) / 100.0 * FormPrintScale(p); }

int TitleHeight(QPainter& p) {
  const QFontMetrics fm(TitleFont(ExportFontScale()), p.device());
  return fm.height();
}

}  // namespace

namespace {

// The space around the grids on the page: 20 screen pixels, as many device pixels on a device
// of a finer resolution (the grids start this far from the page's left edge and leave it free
// at the right, and it parts the grids).
int PageGap(QPainter& p) {
  const QPaintDevice* d = p.device();
  return static_cast<int>(20 * std::max(1.0, d ? d->logicalDpiX() / ScreenDpi(true) : 1.0));
}

// The rows a form prints: a high table's filled positions (its empty ones print nothing),
// every row of any other grid.
int PrintedRows(CBaseForm& form) {
  const int rows = form.Grid().GetRowCount();
  if (auto* high = dynamic_cast<CHighTableForm*>(&form)) return std::clamp(high->FilledRows(), 0, rows);
  return rows;
}

}  // namespace

std::vector<std::pair<int, int>> BalancedBands(int columns, const std::function<bool(int, int)>& fits) {
  std::vector<std::pair<int, int>> bands;
  // As many columns a band as fit, from the first: the fewest bands.
  for (int first = 0; first < columns;) {
    int last = first + 1;
    while (last < columns && fits(first, last + 1)) ++last;
    bands.emplace_back(first, last);
    first = last;
  }
  if (bands.empty()) return {{0, 0}};
  // As many bands, their column counts differing by one at most (the larger first), when each fits:
  // no last band of one column left behind the others.
  const int count = static_cast<int>(bands.size());
  std::vector<std::pair<int, int>> even;
  for (int k = 0, first = 0; k < count; ++k) {
    const int n = columns / count + (k < columns % count ? 1 : 0);
    if (n <= 0 || !fits(first, first + n)) return bands;
    even.emplace_back(first, first + n);
    first += n;
  }
  return even;
}

namespace {

// The grid's columns in bands [first, last) that fit a page `width` pixels wide at scale `s`
// beside the row headings, each band at least one column; one band when `width` is 0.
std::vector<std::pair<int, int>> ColumnBands(const uilib::GridModel& g, double s, int width, int margin) {
  const int n = g.GetColumnCount(), rhw = g.GetRowHeadingWidth();
  const double room = width - 2.0 * margin - 3;
  return BalancedBands(n, [&](int first, int last) {
    return width <= 0 || s * (rhw + g.ColumnStart(last) - g.ColumnStart(first) + 1) <= room;
  });
}

// The space between two bands of one grid.
int BandGap(QPainter& p) { return TitleHeight(p) / 2; }

// The height of `rows` rows in `bands` bands under the title.
int BlockHeight(const uilib::GridModel& g, QPainter& p, double s, int bands, int rows) {
  const int band = static_cast<int>(s * (g.GetHeadingHeight() + rows * g.GetRowHeight() + 1)) + 3;
  return TitleHeight(p) + bands * band + (bands - 1) * BandGap(p);
}

// The grid of one band: the row headings and the columns [first, last) of the rows
// [first_row, first_row + rows), with their texts as shown and their colours.
std::unique_ptr<uilib::SGrid> BandGrid(const uilib::SGrid& g, std::pair<int, int> band, int first_row, int rows) {
  auto b = std::make_unique<uilib::SGrid>();
  b->setFont(g.font());
  std::vector<std::string> headings;
  for (int r = first_row; r < first_row + rows; ++r) {
    try {
      headings.push_back(g.RowHeading(r));
    } catch (const std::out_of_range&) {
      headings.emplace_back();
    }
  }
  std::vector<uilib::ColumnDescription> descriptions;
  if (g.GetRowHeadingWidth() > 0) descriptions.push_back(g.Description(-1));
  for (int c = band.first; c < band.second; ++c) descriptions.push_back(g.Description(c));
  b->Setup(band.second - band.first, rows, g.GetRowHeadingWidth(), g.GetHeadingHeight(), headings, descriptions);
  b->SetRowHeight(g.GetRowHeight());
  b->SetReadOnly(g.IsReadOnly());
  for (int c = band.first; c < band.second; ++c)
    for (int r = first_row; r < first_row + rows; ++r) {
      uilib::Colour colour = g.GetCellTextColour(c, r);
      const std::string text = g.GetDisplayText(c, r, colour);
      b->SetCellText(c - band.first, r - first_row, text, false);
      b->SetCellColours(c - band.first, r - first_row, colour, g.GetCellBackColour(c, r));
    }
  return b;
}

// One band of the grid, rows from `first_row`, in a frame at the painter's origin (a grid of one
// band is drawn itself, more bands through a grid of each band's columns). The grid is drawn `s`
// times its size and its text `s` times its size on the screen: the painter is scaled so that
// the cells' text, which the grid gives in points, grows with the cells on a device of any
// resolution.
void PrintBand(CBaseForm& form, QPainter& p, double s, std::pair<int, int> band, bool whole, int first_row,
               int rows) {
  const uilib::GridModel& g = form.Grid();
  uilib::SGrid* grid = GridOf(form);
  const int rhw = g.GetRowHeadingWidth();
  const int w = static_cast<int>(s * (rhw + g.ColumnStart(band.second) - g.ColumnStart(band.first) + 1));
  const int h = static_cast<int>(s * (rows * g.GetRowHeight() + g.GetHeadingHeight()));
  p.save();
  p.setPen(QPen(Qt::black, 3));
  p.drawRect(0, 0, w + 2, h + 2);
  p.restore();
  if (!grid) return;
  const QPaintDevice* d = p.device();
  const double t = d && d->logicalDpiY() > 0 ? s * ScreenDpi(false) / d->logicalDpiY() : 1.0;
  p.save();
  p.scale(t, t);
  if (whole) {
    grid->PrintGrid(p, s / t, first_row, rows);
  } else {
    const std::unique_ptr<uilib::SGrid> part = BandGrid(*grid, band, first_row, rows);
    part->PrintGrid(p, s / t, 0, rows);
  }
  p.restore();
}

}  // namespace

int FormPrintHeight(CBaseForm& form, QPainter& p, int pageWidth) {
  const uilib::GridModel& g = form.Grid();
  const double s = Scale(p);
  const int bands = static_cast<int>(ColumnBands(g, s, pageWidth, PageGap(p)).size());
  const int h = BlockHeight(g, p, s, bands, PrintedRows(form));
  return form.PageHeight() > 0 ? std::min(h, form.PageHeight()) : h;
}

void PrintFormPage(CBaseForm& form, QPainter& p, int& y, int pageWidth) {
  const uilib::GridModel& g = form.Grid();
  const double s = Scale(p);
  const int title = TitleHeight(p);
  p.save();
  p.setFont(TitleFont(ExportFontScale()));
  p.setPen(Qt::black);
  p.drawText(QRect(PageGap(p), y, 4000, title), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
             QString::fromStdString(form.GetTitle()));
  p.restore();
  const int total = PrintedRows(form);
  const int first = std::max(form.PrintRow(), 0);
  const int rowHeight = std::max(g.GetRowHeight(), 1);
  const std::vector<std::pair<int, int>> bands = ColumnBands(g, s, pageWidth, PageGap(p));
  const int nb = static_cast<int>(bands.size());
  // The rows that fit on what is left of the page, each band holding them all.
  const int fixed = BlockHeight(g, p, s, nb, 0);
  int rows = static_cast<int>((form.PageHeight() - y - fixed) / (nb * s * rowHeight));
  rows = std::clamp(rows, 0, total - first);
  int top = y + title;
  for (const auto& band : bands) {
    p.save();
    p.translate(PageGap(p), top);
    PrintBand(form, p, s, band, nb == 1, first, rows);
    p.restore();
    top += static_cast<int>(s * (g.GetHeadingHeight() + rows * rowHeight + 1)) + 3 + BandGap(p);
  }
  form.SetPrintRow(first + rows >= total || rows == 0 ? -1 : first + rows);
  y += BlockHeight(g, p, s, nb, rows);
}

namespace {

std::vector<CBaseForm*> PrintedForms(CResManager& m) {
  std::vector<CBaseForm*> forms;
  for (const auto& [n, s] : m.resultSets())
    if (s->form() && s->form()->HasWindow()) forms.push_back(s->form());
  if (m.highManager() && m.highManager()->form()) forms.push_back(m.highManager()->form());
  return forms;
}

}  // namespace

bool HasPrintedForms(CResManager& manager) { return !PrintedForms(manager).empty(); }

int ManagerPrintHeight(CResManager& manager, QPainter& p, int pageWidth) {
  const int gap = PageGap(p);
  int total = gap;
  for (CBaseForm* f : PrintedForms(manager)) {
    f->BeginPrint(999999);
    total += FormPrintHeight(*f, p, pageWidth) + gap;
    f->EndPrint();
  }
  return total + (manager.highManager() && manager.highManager()->form() ? 2 * gap : gap);
}

void PrintForms(CResManager& manager, FormsPrintState& state, int y) {
  QPainter& p = *state.painter;
  const int gap = PageGap(p);
  p.save();
  p.setPen(QPen(Qt::black, 3));
  p.drawLine(0, y, state.pageWidth, y);
  p.restore();
  y += gap;
  for (CBaseForm* f : PrintedForms(manager)) {
    f->BeginPrint(state.pageHeight - gap);
    while (f->HasMoreToPrint()) {
      if (y + FormPrintHeight(*f, p, state.pageWidth) > state.pageHeight && state.newPage) y = state.newPage() + gap;
      const int before = f->PrintRow();
      PrintFormPage(*f, p, y, state.pageWidth);
      y += gap;
      if (f->PrintRow() == before) break;  // nothing fits on an empty page either
    }
    f->EndPrint();
  }
}

bool PrintFormsToPdf(CResManager& manager, const std::string& path) {
  QPdfWriter writer(QString::fromStdString(path));
  writer.setResolution(300);
  QPainter p;
  if (!p.begin(&writer)) return false;
  FormsPrintState state;
  state.painter = &p;
  state.pageWidth = writer.width();
  state.pageHeight = writer.height();
  state.newPage = [&writer] {
    writer.newPage();
    return 0;
  };
  PrintForms(manager, state, 0);
  return p.end();
}

}  // namespace oxfw
