// The Qt side of the report layer: printing a report to a printer or a PDF file, and the report
// window with Print and Save that the graphical programs show their reports in.
#pragma once
#include <QPointer>
#include <QWidget>
#include <string>

#include "report/report.hpp"

class QKeyEvent;
class QPrinter;
class QTextDocument;
class QTextBrowser;

namespace rep {

// The report as the text document that the window shows and the printer prints: lines break
// between words only, so a word wider than its cell widens the cell instead of breaking.
void LayOutReport(QTextDocument& text, const Document& doc);
// Lays the report out on the printer's pages (the header on the first page): upright when its
// widest table fits across, else on its side, and drawn smaller when even that is too narrow;
// each page's last line gives its number, "Page 2 of 5".
void PrintReport(const Document& doc, QPrinter& printer);
// The report made ready for pages `width` by `pageHeight` text units (the text document's units,
// 96 an inch): where a page end would cut a group of a table's rows (StartsGroup) that fits on a
// page, the page ends before the group and the table goes on under its heading rows (HeadingRows),
// or, for the table's first group, the page ends before the table. The printed pages also repeat
// the heading rows of a table that runs onto the next page.
Document PaginateReport(const Document& doc, double width, double pageHeight);
// Readies the printer of the window's Print: the document named by the report's title and, for
// printing to a PDF file, the file proposed in the job's folder, named by the job and the report
// (ReportPath with ".pdf"); a printer chosen before stays chosen.
void PrepareReportPrinter(QPrinter& printer, const Document& doc);
// Names the file that printing to a PDF file proposes (made absolute). Naming it switches the
// printer to writing PDF; the printer chosen before is chosen again, keeping the file's name for
// the dialog (which drops it when the printer prints).
void ProposePdfFile(QPrinter& printer, const std::string& path);
// Prints to a PDF file at the path. False when the file cannot be written.
bool PrintReportToPdf(const Document& doc, const std::string& path);

// A top-level window showing one report, titled by ReportTitle, with "Print" (the print dialog,
// readied by PrepareReportPrinter) and "Save" (an HTML file, the name proposed from the report's
// file name), sized to fit its screen's work area (and kept there by the program's placement
// rule); Escape closes it. Deletes itself when closed.
class ReportWindow : public QWidget {
 public:
  explicit ReportWindow(Document doc, QWidget* parent = nullptr);
  const Document& document() const { return doc_; }
  QTextBrowser* view() const { return view_; }
  // What Save does once the path is chosen; true when the file was written.
  bool SaveTo(const std::string& path);
  void OnPrint();
  void OnSave();

 protected:
  void keyPressEvent(QKeyEvent* e) override;

 private:
  Document doc_;
  QTextBrowser* view_ = nullptr;
};

// The back end of the graphical programs: Display opens a ReportWindow and returns at once.
class WindowBackend : public DocumentBackend {
 public:
  ReportWindow* last_window() const { return last_window_; }

 protected:
  void Show(Document doc) override;

 private:
  QPointer<ReportWindow> last_window_;
};

}  // namespace rep
