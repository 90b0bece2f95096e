#include "reducer_dlg.hpp"

#include <QHeaderView>
#include <QTreeWidget>
#include <ostream>

#include "libedit_dlg.hpp"
#include "uilib/text.hpp"

namespace libedit {

using uilib::Kind;

namespace {

const uilib::DialogTemplate kTemplate{157, "Reducer Library", {
    {CReducerLibDlg::kList, Kind::Placeholder},
    {CReducerLibDlg::kTextReport, Kind::DialogButton, "Text Report"},
    {uilib::kIdOk, Kind::DialogButton, "Close", 0, uilib::kDefault}}};

}  // namespace

libfiles::ReducerLibrary& ProgramReducerLibrary() {
  static libfiles::ReducerLibrary library;
  return library;
}

CReducerLibDlg::CReducerLibDlg(QWidget* parent, libfiles::ReducerLibrary* library)
    : uilib::CTableDialog(kTemplate, parent),
      library_(library ? *library : ProgramReducerLibrary()),
      list_(new QTreeWidget) {
  list_->setRootIsDecorated(false);
  list_->setItemsExpandable(false);
  list_->setSelectionBehavior(QAbstractItemView::SelectRows);
  list_->setMinimumSize(250, 320);
  Attach(kList, list_);
  MapCommand(kTextReport, &CReducerLibDlg::OnTextReport);
}

void CReducerLibDlg::LoadLibrary() { libfiles::LoadReducerLibrary(LibraryPath(libfiles::kReducerFile), library_); }

bool CReducerLibDlg::OnInitDialog() {
  LoadLibrary();
  list_->setHeaderLabels({"Nominal 1", "Nominal 2", "Length (in)"});
  const int widths[] = {70, 70, 80};
  for (int c = 0; c < 3; ++c) {
    list_->setColumnWidth(c, widths[c]);
    list_->headerItem()->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
  }
  std::string previous;
  for (const libfiles::ReducerLibraryEntry& e : library_) {
    const std::string large = e.large.str();
    if (large.empty()) continue;
    auto* row = new QTreeWidgetItem(QStringList{large != previous ? QString::fromStdString(large) : QString(),
                                                QString::fromStdString(e.small.str()),
                                                QString::fromStdString(uilib::DoubleToString(e.length))});
    for (int c = 0; c < 3; ++c) row->setTextAlignment(c, Qt::AlignRight | Qt::AlignVCenter);
    list_->addTopLevelItem(row);
    previous = large;
  }
  return true;
}

void CReducerLibDlg::WriteReport(std::ostream& out) const { libfiles::WriteReducerReport(out, library_); }

void CReducerLibDlg::OnTextReport() {
  WriteReportFile(this, "Standard Reducers", [this](std::ostream& out) { WriteReport(out); });
}

}  // namespace libedit
