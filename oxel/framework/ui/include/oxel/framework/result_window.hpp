// The result windows of the graphical build: a floating dialog ("Results Window") around one
// read-only SGrid with the right-click menu "C&onfigure...", "&Copy to clipboard", "E&xit", and the
// printing of the result windows below a printed view.
#pragma once
#include <vector>
#include <utility>
#include <QDialog>
#include <QPointer>
#include <functional>

#include "grid/sgrid.hpp"
#include "oxel/framework/result_form.hpp"

class QPainter;
class QKeyEvent;

namespace oxfw {

class CResManager;

// Installs the window factory of the result and high-table windows; parent: the main frame.
void InstallResultWindows(QWidget* mainFrame);
// The main frame's shortcuts (stepping, jump, zoom) while a result window has the focus: true
// when the key was taken (the main frame installs it).
void SetResultWindowShortcuts(std::function<bool(QKeyEvent*)> shortcuts);

// The dialog of one form; the FormWindow that the form owns holds it.
class CResultDialog : public QDialog {
 public:
  CResultDialog(CBaseForm& form, QWidget* parent);
  uilib::SGrid* grid() const { return grid_; }
  CBaseForm* form() const { return form_; }
  void Detach() { form_ = nullptr; }
  // The menu of a right click at the grid point (x, y); the command chosen goes to the form.
  void ShowMenuAt(int x, int y);
  // Runs the command as the menu would.
  void RunCommand(int id);

 protected:
  void closeEvent(QCloseEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;

 private:
  CBaseForm* form_;
  uilib::SGrid* grid_;
};

class ResultWindow : public FormWindow {
 public:
  ResultWindow(CBaseForm& form, QWidget* parent);
  ~ResultWindow() override;
  uilib::GridModel& Grid() override { return *dialog_->grid(); }
  void SetTitle(const std::string& title) override;
  void FitToGrid(int rows) override;
  void FitAroundGrid() override;
  void Repaint() override;
  FormRect GetRect() const override;
  void Move(const FormRect& r) override;
  int TextWidth(const std::string& text) const override;
  bool PutOnClipboard(const std::string& text) override;
  void Show() override;
  void SetMarkedRow(int row) override;
  void SetRowNotification(bool on) override;
  CResultDialog* dialog() const { return dialog_; }

 private:
  QPointer<CResultDialog> dialog_;
};

// The font scale of a running bitmap export (its font size / 10), -1 at all other times; the
// bitmap export sets it while it draws.
void SetExportFontScale(double scale);

// Printing of the result windows (the forms keep the printing state).
// Scale of a printing device: the export's font scale when one runs; otherwise the device's
// pixels per inch over the screen's (the larger of the two directions) times PrintedGridScale.
double FormPrintScale(QPainter& p);
// How much larger than on the screen a grid stands on paper: the "ResPrint" "Scale" / 1000
// (default 1100).
double PrintedGridScale();
// A grid's `columns` in bands [first, last) of whole columns for printing, each of which `fits`
// (a band of one column always does): the fewest bands, their column counts even where they fit
// so (7 columns in three bands: 3, 2 and 2, not 3, 3 and 1).
std::vector<std::pair<int, int>> BalancedBands(int columns, const std::function<bool(int, int)>& fits);
// A grid wider than a page `pageWidth` pixels wide (0: any width) is printed in bands of whole
// columns one below the other, each with the row headings; a high table prints its filled rows.
int FormPrintHeight(CBaseForm& form, QPainter& p, int pageWidth = 0);
// Draws the title and as many rows as fit from the print row on, at y, which it advances.
void PrintFormPage(CBaseForm& form, QPainter& p, int& y, int pageWidth = 0);
// What the manager's printing needs of the printed view: the painter, the page's width and
// height, and the start of a new page (it draws the page frame and title block and gives the
// new y).
struct FormsPrintState {
  QPainter* painter = nullptr;
  int pageWidth = 0, pageHeight = 0;
  std::function<int()> newPage;
};
// Whether any result window (or the high table) is open, so that outputs print grids below the view.
bool HasPrintedForms(CResManager& manager);
int ManagerPrintHeight(CResManager& manager, QPainter& p, int pageWidth = 0);
void PrintForms(CResManager& manager, FormsPrintState& state, int y);
// Prints the open result windows alone to a PDF file; false when it cannot be written.
bool PrintFormsToPdf(CResManager& manager, const std::string& path);

}  // namespace oxfw
