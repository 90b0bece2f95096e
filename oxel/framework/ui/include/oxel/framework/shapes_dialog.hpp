// "Displaced Shapes": which static loadcases and modes the centre-line view draws displaced, their
// scales, the current point's dot and the animation. OK stores the choices; "Apply" reads the
// modes anew at once (Cancel does not undo that).
#pragma once
#include "oxel/framework/shapes_params.hpp"
#include "uiwidgets/dialog.hpp"

class QSlider;

namespace oxfw {

// Texts of the messages this dialog shows, by their catalogue numbers (13, 14, 19, 20, 21).
std::string ShapesMessage(int number);

class CShapesDlg : public uilib::CTableDialog {
 public:
  // The data model's parameters unless others are given.
  explicit CShapesDlg(QWidget* parent, CShapesParams* params = nullptr);
  QSlider* SpeedBar() const { return speed_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void RefreshModes();
  void OnApply();
  void OnDisplayChanged();
  void OnAnimateChanged();
  void Message(int number);

  CShapesParams& params_;
  QSlider* speed_;
  bool hasModes_ = false;
};

}  // namespace oxfw
