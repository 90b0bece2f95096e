// The reducer library: the entries of SYSRED.DAT in three columns, and its text report. The
// table is only shown; nothing changes it.
#pragma once
#include "libfiles/reducer.hpp"
#include "uiwidgets/dialog.hpp"

class QTreeWidget;

namespace libedit {

// The program's reducer table: filled from SYSRED.DAT by every opening of the dialog, kept to
// the end of the run.
libfiles::ReducerLibrary& ProgramReducerLibrary();

class CReducerLibDlg : public uilib::CTableDialog {
 public:
  enum : int { kList = 1002, kTextReport = 1023 };
  // The dialog reads into and shows the given table (the program's by default).
  explicit CReducerLibDlg(QWidget* parent, libfiles::ReducerLibrary* library = nullptr);

  QTreeWidget* List() const { return list_; }
  void LoadLibrary();
  void WriteReport(std::ostream& out) const;

 protected:
  bool OnInitDialog() override;

 private:
  void OnTextReport();
  libfiles::ReducerLibrary& library_;
  QTreeWidget* list_;
};

}  // namespace libedit
