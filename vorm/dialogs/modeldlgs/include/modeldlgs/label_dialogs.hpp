// The two label dialogs: naming the label at the current point (adding one, or renaming the one
// there), and choosing one of the job's labels by name.
#pragma once
#include <string>

#include "modeldlgs/vorm_dialog.hpp"

namespace modeldlgs {

// "Label" (dialog 40): adds a label at the current point, or renames the label there. OK only
// when the document changed (one undo step).
class TAddLabelDlg : public CVormDialog {
 public:
  inline static constexpr int kName = 401;
  // `numbering` 0: proposals count from 1; 1: from the support and selection point records.
  TAddLabelDlg(QWidget* parent, std::string prefix, int numbering);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string prefix_;
  int numbering_;
  std::string current_;  // the label at the current point when the dialog opened
};

// "Label" (dialog 41): one of the job's labels. The chosen name is the stored name of the label
// that the typed text matches (exactly, else as the beginning of a name; capitals ignored).
class TExistingLabelDlg : public vormshell::TErrDialog {
 public:
  inline static constexpr int kList = 501;
  // `kind` selects the help identifier (0 move to label, 1 add pipe to label, ..., 5 rotate).
  TExistingLabelDlg(QWidget* parent, std::string caption, int kind);
  const std::string& ChosenName() const { return chosen_; }
  static int HelpIdForKind(int kind);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  std::string caption_;
  std::string chosen_;
};

}  // namespace modeldlgs
