// "Create Mirror Image of Group" (dialog 270): the normal of the mirror plane through the centre
// label and the stub of the new labels' names; OK adds the mirror image of the part in scope.
#pragma once
#include <functional>
#include <map>
#include <string>

#include "vormgroups/mirror.hpp"
#include "vormbase/err_dialog.hpp"

namespace vormgroups {

// The Additional Tee Data dialog for a label where the image joins the rest of the system
// (four-way flag, label); the shell installs it. Unset: no dialog.
std::function<void(QWidget*, bool four_way, int label)>& MirrorTeeDialog();

class CMirrorGroupDlg : public vormshell::TErrDialog {
 public:
  enum : int { kNormals = 1035, kX = 1240, kY = 1241, kZ = 1242, kStub = 1261 };
  CMirrorGroupDlg(QWidget* parent, int centre_label);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnNormal();
  void BuildImage(const Vec3& n, const std::string& stub);
  int MirrorLabel(int label, const Vec3& centre, const Vec3& n, const std::string& stub);

  int centre_;
};

}  // namespace vormgroups
