// The data generation options dialog (dialog 32, "Analysis Options"): the four check options and
// how child programs run, stored in the "Data Generation" section of the editor's settings.
#pragma once
#include "vormbase/err_dialog.hpp"

namespace vormdatagenui {

inline constexpr int kFailIfWarningsId = 301;
inline constexpr int kAutoValidateId = 302;
inline constexpr int kDisplayTl1Id = 303;
inline constexpr int kAutoAnalyseId = 304;
inline constexpr int kProcessId = 1286;

class TDatagenOptionsDlg : public vormshell::TErrDialog {
 public:
  explicit TDatagenOptionsDlg(QWidget* parent);

 protected:
  // Each check box from its stored value (checked only for 1); the process list selects the
  // stored position, none for a value outside 0 to 2.
  bool OnInitDialog() override;
  // Stores the check boxes (0 or 1) and the selected position (-1 when none); Cancel stores
  // nothing.
  void OnOK() override;
};

}  // namespace vormdatagenui
