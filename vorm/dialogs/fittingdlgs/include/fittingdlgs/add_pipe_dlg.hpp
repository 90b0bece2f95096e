// "Add Pipe" (dialog 49): the modeless window that grows the model a pipe at a time from the
// current point, by a vector, to co-ordinates, from the back of a lone flange, or to a label.
#pragma once
#include <functional>

#include "modeldlgs/vorm_dialog.hpp"
#include "vormbase/err_dialog.hpp"

namespace fittingdlgs {

class TAddPipeDlg : public vormshell::TErrDialog, public modeldlgs::CModeless {
 public:
  enum : int { kXButton = 702, kX = 401, kYButton = 703, kY = 402, kZButton = 704, kZ = 403, kBackOfFlange = 101,
               kRelative = 102, kAbsolute = 103, kToLabel = 701, kAdd = 752, kData = 751 };
  explicit TAddPipeDlg(QWidget* owner);

  void Refresh() override { UpdateForCurrentPoint(); }
  void UpdateForCurrentPoint();
  void OnAdd();
  void OnAddToLabel();
  void OnModeChanged();
  void SendCommand(int id) override;

 protected:
  bool OnInitDialog() override;
  void OnCancel() override;
  void OnPostedMessage(int message) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool CheckTeeAtCurrentPoint(double dx, double dy, double dz);
  bool NewPipeVector(const double v[3], double out[3]) const;
  bool CheckPipeHasLength(const double v[3]);
  void AddFromBackOfFlange(double dx, double dy, double dz);
  void FocusAxis(int edit);

  const QEvent* key_taken_ = nullptr;  // the key press that posted its command, while it is delivered
};

// How the window reaches the main frame: a command posted to it (904 "&Jump", 905 "&Change",
// 400 "&Add label..."), and the "Change Data" dialog of its "&Data" button. The defaults work on
// the current document (Jump and Change through the frame services, the label dialog); the main
// frame installs its own.
struct AddPipeHooks {
  std::function<void(int command)> post_command;
  std::function<void(QWidget* parent)> change_data;
};
AddPipeHooks& AddPipeFrameHooks();

// "&Add pipe..." (501): the window of the slot comes forward, or a new one opens in it.
modeldlgs::CModeless*& AddPipeSlot();
bool RunAddPipe(QWidget* frame);

}  // namespace fittingdlgs
