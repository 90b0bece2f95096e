#include "report/report_window.hpp"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QVBoxLayout>

#include "plat/ui_services.hpp"

namespace rep {

namespace {
QString Html(const Document& doc) { return QString::fromStdString(ToHtml(doc)); }
}  // namespace

void PrintReport(const Document& doc, QPrinter& printer) {
  QTextDocument text;
  text.setHtml(Html(doc));
  text.print(&printer);
}

bool PrintReportToPdf(const Document& doc, const std::string& path) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString(path));
  printer.setPageSize(QPageSize(QPageSize::A4));
  PrintReport(doc, printer);
  const QFileInfo info(QString::fromStdString(path));
  return info.exists() && info.size() > 0;
}

ReportWindow::ReportWindow(Document doc, QWidget* parent) : QWidget(parent, Qt::Window), doc_(std::move(doc)) {
  setAttribute(Qt::WA_DeleteOnClose);
  setWindowTitle(QString::fromStdString(doc_.file_name));
  auto* layout = new QVBoxLayout(this);
  auto* buttons = new QHBoxLayout;
  auto* print = new QPushButton("Print", this);
  auto* save = new QPushButton("Save", this);
  buttons->addWidget(print);
  buttons->addWidget(save);
  buttons->addStretch();
  layout->addLayout(buttons);
  view_ = new QTextBrowser(this);
  view_->setHtml(Html(doc_));
  layout->addWidget(view_);
  resize(800, 900);
  connect(print, &QPushButton::clicked, this, [this] { OnPrint(); });
  connect(save, &QPushButton::clicked, this, [this] { OnSave(); });
}

bool ReportWindow::SaveTo(const std::string& path) {
  const bool pdf = QFileInfo(QString::fromStdString(path)).suffix().compare("pdf", Qt::CaseInsensitive) == 0;
  const bool ok = pdf ? PrintReportToPdf(doc_, path) : SaveHtml(doc_, path);
  if (!ok) plat::Ui().MessageBox(this, "The report could not be saved to " + path, "Save Report", plat::MB_ICONERROR);
  return ok;
}

void ReportWindow::OnPrint() {
  QPrinter printer(QPrinter::HighResolution);
  QPrintDialog dialog(&printer, this);
  if (dialog.exec() == QDialog::Accepted) PrintReport(doc_, printer);
}

void ReportWindow::OnSave() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Save;
  req.title = "Save Report";
  req.filter = "HTML files (*.htm)|*.htm|PDF files (*.pdf)|*.pdf|";
  req.default_ext = "htm";
  req.initial_name = doc_.file_name + ".htm";
  req.overwrite_prompt = true;
  if (const auto path = plat::Ui().ChooseFile(this, req)) SaveTo(*path);
}

void WindowBackend::Show(Document doc) {
  auto* w = new ReportWindow(std::move(doc));
  last_window_ = w;
  w->show();
}

}  // namespace rep
