// The static loadcases of the job: created, named, typed, ordered and deleted on a private copy
// of the list; saving carries renames and deletions into the code data, the dynamics loadcase
// and every per-loadcase table. A new-job wizard page and the dialog of "Loadcase names...".
#pragma once
#include <map>
#include <string>
#include <vector>

#include "vormdoc/load_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace codedlg {

// The type texts by code (8, no type, has none).
const std::map<int, std::string>& LoadcaseTypeTexts();
// The default loadcases of a design code; "OCC" only with dynamics.
std::vector<vormdoc::CLoadcase> DefaultLoadcases(int design_code, bool dynamics);

class CStaticLoadcasesDlg : public vormshell::TNewJobDialog {
 public:
  static constexpr int kList = 1035, kNew = 1056, kDelete = 1004, kMoveUp = 32898, kMoveDown = 32897;
  static constexpr int kHeader = 1216, kName = 1060, kType = 1208, kAmbient = 1070, kSameAsExpansion = 1071;
  static constexpr int kSeparately = 1527, kInclude = 1526;
  static constexpr int kMaxEntries = 100;
  struct Entry {
    vormdoc::CLoadcase loadcase;
    std::string previous;  // the name in the job when the dialog opened; empty for a new one
  };

  CStaticLoadcasesDlg(QWidget* parent, bool wizard);
  bool OnInitDialog() override;
  void OnOK() override;

  const std::vector<Entry>& Entries() const { return entries_; }
  int CurrentIndex() const { return current_; }
  bool IsPending() const { return pending_; }
  // The text after a menu save; empty when none was shown.
  const std::string& WarningText() const { return warning_; }

  bool CommitCurrentLoadcase(int focus);
  void ShowCurrentLoadcase();
  void OnNew();
  void OnDelete();
  void OnMoveUp();
  void OnMoveDown();
  void OnListSelChange();
  void OnNameChange();
  void OnNameKillFocus();
  void OnDetailClick(int id);
  void OnBackPressed();
  void ApplyChanges();

 private:
  void FillList();
  void SelectOnly(int index);
  void Move(bool up);
  void CreateDefaultCodeData();

  std::vector<Entry> entries_;
  int current_ = -1;
  bool several_ = false;
  bool pending_ = false;
  bool filling_ = false;
  std::string warning_;
};

}  // namespace codedlg
