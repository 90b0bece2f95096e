// "Substructure Copy" (dialog 61): which open ends of the copy attach to which existing labels,
// and the prefix of the labels the copy makes. The frame's copy operation uses the results.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "vormbase/err_dialog.hpp"

namespace uilib {
class SGrid;
}

namespace vormgroups {

class TSubstructureCopyDlg : public vormshell::TErrDialog {
 public:
  enum : int { kGrid = 1265, kPrefix = 401 };
  explicit TSubstructureCopyDlg(QWidget* parent);

  uilib::SGrid* Grid() const { return grid_; }
  // (label on the copy, existing label), in grid order.
  std::vector<std::pair<std::string, std::string>> attachments;
  std::string prefix;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  uilib::SGrid* grid_;
  std::vector<std::string> names_;
};

}  // namespace vormgroups
