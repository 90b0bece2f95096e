// The pipe geometry library: one tree of the nominal sizes of the standard and the user table
// with their schedules; user nominal data and wall thicknesses changed with Apply, user entries
// deleted, new nominal sizes and schedules added through their dialogs; usrpip.dat written
// back when the dialog ends after a change; the import of the older pipe library and the two
// text reports from the dialog's menu.
#pragma once
#include <string>

#include "libedit_dlg.hpp"
#include "libfiles/pipe.hpp"
#include "uilibdlg/pipe_add.hpp"
#include "uilibdlg/pipes_base.hpp"

namespace libedit {

using uilibdlg::CNewNominalDlg;
using uilibdlg::CNewScheduleDlg;
using uilibdlg::PipeItemKind;
using uilibdlg::PipeRoot;
using uilibdlg::SystemNominal;
using uilibdlg::SystemSchedule;
using uilibdlg::UserNominal;
using uilibdlg::UserSchedule;
// The record behind every item of the pipe tree, held by the item.
using PipeTreeItem = uilibdlg::CPipeTreeItem;

class CPipesDlg : public uilibdlg::CPipesDlgBase, public uilibdlg::PipeEntryOwner {
 public:
  enum : int { kImport = 32784, kExit = 32780, kReportStandard = 32790, kReportUser = 32791 };
  enum Table : int { kStandard = 0, kUser = 1 };

  explicit CPipesDlg(QWidget* parent);
  ~CPipesDlg() override;

  libfiles::PipeSizeTable& TableOf(int which) { return which == kUser ? user_ : standard_; }
  const libfiles::PipeSizeTable& TableOf(int which) const { return which == kUser ? user_ : standard_; }
  void SetModified() { modified_ = true; }
  bool Modified() const { return modified_; }

  int QuerySaveChanges() override;
  void ShowItem(const PipeTreeItem& r) override;
  void ShowItem(uilib::CTreeCtrl::Item item) { ShowItem(Record(item)); }
  void FillTree();
  // Adds pipe sizes of an older library to the user table, each reported; message 38 when
  // there is none. The tree is rebuilt.
  void ImportOldPipeSizes(const std::vector<libfiles::CPipeSize>& found);
  // Writes usrpip.dat after a change (run once).
  void SaveUserLibrary();

  // What the new-entry dialogs use: names are looked for in the standard and the user table,
  // entries added to the user table.
  const Messages& EntryMessages() const override;
  void ShowEntryMessage(uilib::CTableDialog& over, int number) override { libedit::ShowLibMessage(over, number); }
  bool NominalExists(const std::string& nominal) const override;
  bool ScheduleExists(const std::string& nominal, const std::string& schedule) const override;
  libfiles::CPipeSize NominalRecord(const std::string& nominal, bool user) const override;
  void AddNominal(libfiles::CPipeSize p) override;
  void AddSchedule(libfiles::CPipeSize p, bool user_nominal) override;

 protected:
  bool OnInitDialog() override;
  void closeEvent(QCloseEvent* e) override;
  std::pair<int, int> ImagesOf(const PipeTreeItem& r) const override;

 private:
  void LoadLibrary(int which);
  void OnAdd();
  void OnDelete();
  void OnApplyNominal();
  void OnApplySchedule();
  void OnCloseButton();
  void OnClose();
  void OnImport();
  void Report(int which);
  void ShowNominal(const std::string& nominal, int which);
  void ShowSchedule(const std::string& nominal, const std::string& schedule, int which);
  void ShowLibMessage(int n) { libedit::ShowLibMessage(*this, n); }

  libfiles::PipeSizeTable standard_;
  libfiles::PipeSizeTable user_;
  bool modified_ = false;
  bool saved_ = false;
};

// Image (normal or selected) of an item kind.
int PipeImage(int kind, bool selected);

}  // namespace libedit
