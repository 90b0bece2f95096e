// "Select viewing direction": one list of the isometric view, the six views along the axes
// (the one looking down the vertical axis marked " (Plan)") and the stored user views. The
// dialog only chooses; the program carries the choice out through its view actions.
#pragma once
#include <string>
#include <vector>

#include "uigraphics/user_views.hpp"
#include "uiwidgets/dialog.hpp"

namespace uilib {

// What the program does for a chosen direction.
class ViewDirectionActions {
 public:
  virtual ~ViewDirectionActions();
  // 0 isometric; 1 to 6 along +X, -X, +Y, -Y, +Z, -Z.
  virtual void ViewAlong(int direction) = 0;
  // A user view's angles in degrees.
  virtual void ApplyUserView(double rotation, double elevation) = 0;
};

// The seven fixed entries for a vertical-axis letter.
std::vector<std::string> FixedViewingDirections(const std::string& verticalAxis);

class CViewingDirectionDlg : public CTableDialog {
 public:
  // `subkey`: the program's settings subkey of the user views; `verticalAxis`: the job's letter.
  CViewingDirectionDlg(QWidget* parent, std::string subkey, std::string verticalAxis, ViewDirectionActions& actions);
  // Carries out entry k (a k of no entry changes nothing).
  void ApplyChoice(int k);
  static constexpr int kDoubleClickResult = 8;

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  int Selected() const;
  void OnDoubleClick();

  std::string subkey_;
  std::string axis_;
  ViewDirectionActions& actions_;
  UserViewList views_;
};

}  // namespace uilib
