#include "reducer_dlg.hpp"

#include <QTreeWidget>
#include <ostream>

#include "libedit_dlg.hpp"
#include "uilibdlg/library_views.hpp"

namespace libedit {

using uilib::Kind;

namespace {

const uilib::DialogTemplate kReducerTemplate{157, "Reducer Library", {
    {CReducerLibDlg::kList, Kind::Placeholder},
    {CReducerLibDlg::kTextReport, Kind::DialogButton, "Text Report"},
    {uilib::kIdOk, Kind::DialogButton, "Close", 0, uilib::kDefault}}};

}  // namespace

libfiles::ReducerLibrary& ProgramReducerLibrary() {
  static libfiles::ReducerLibrary library;
  return library;
}

CReducerLibDlg::CReducerLibDlg(QWidget* parent, libfiles::ReducerLibrary* library)
    : uilib::CTableDialog(kReducerTemplate, parent),
      library_(library ? *library : ProgramReducerLibrary()),
      list_(new QTreeWidget) {
  list_->setMinimumSize(250, 320);
  Attach(kList, list_);
  MapCommand(kTextReport, &CReducerLibDlg::OnTextReport);
}

void CReducerLibDlg::LoadLibrary() { libfiles::LoadReducerLibrary(LibraryPath(libfiles::kReducerFile), library_); }

bool CReducerLibDlg::OnInitDialog() {
  LoadLibrary();
  uilibdlg::FillReducerList(*list_, library_);
  return true;
}

void CReducerLibDlg::WriteReport(std::ostream& out) const { libfiles::WriteReducerReport(out, library_); }

void CReducerLibDlg::OnTextReport() {
  WriteReportFile(this, "Standard Reducers", [this](std::ostream& out) { WriteReport(out); });
}

}  // namespace libedit
