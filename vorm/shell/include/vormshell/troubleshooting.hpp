// The troubleshooting dialog (the document's consistency checks, their results and the repair)
// and the internal data dialog that shows the document's raw record tables.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "vormbase/err_dialog.hpp"

class QTableWidget;

namespace vormshell {

// Dialog 24 "Troubleshooting"; `rebuild` redraws the frame's view after a repair.
class TTroubleshootingDlg : public TErrDialog {
 public:
  TTroubleshootingDlg(QWidget* parent, std::function<void()> rebuild = {});

  static constexpr int kList = 201;
  static constexpr int kCheck = 701;
  static constexpr int kRepair = 702;
  static constexpr int kData = 751;
  static constexpr int kStatus = 801;

  void OnCheck();
  void OnRepair();
  void OnData();
  std::vector<std::string> Lines() const;
  std::string Status() const;
  bool RepairEnabled() const;

 protected:
  bool OnInitDialog() override;

 private:
  std::function<void()> rebuild_;
};

// Dialog 34 "Internal data".
class TTablesDlg : public TErrDialog {
 public:
  explicit TTablesDlg(QWidget* parent);

  static constexpr int kTable = 501;
  static constexpr int kView = 1035;

  // Rebuilds the list view for item 0 to 5 ("Points table" ... "Current").
  void ShowTable(int item);
  QTableWidget* View() const { return view_; }

 protected:
  bool OnInitDialog() override;

 private:
  QTableWidget* view_ = nullptr;
};

}  // namespace vormshell
