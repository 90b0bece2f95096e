// Time-history forcing functions: the list of the job's trigonometric and pointwise functions
// and its damping function, the trigonometric function dialog with its graph, and the
// pointwise function dialog on the point table base.
#pragma once
#include <vector>

#include "modeldlgs/point_data_dlg.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/load_records.hpp"

namespace dyndlgs {

class TForcingFnsDlg : public modeldlgs::CVormDialog {
 public:
  enum : int {
    kTrigList = 201, kTrigNew = 701, kTrigEdit = 702, kTrigDelete = 703, kPointList = 202, kPointNew = 704,
    kPointEdit = 705, kPointDelete = 706, kRenumber = 707, kDampingList = 203, kDampingEdit = 709, kDampingDelete = 708
  };
  explicit TForcingFnsDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;

 private:
  void FillTrigs();
  void FillPointwise();
  void ShowDamping();
  void OnTrigNew();
  void OnTrigEdit();
  void OnTrigDelete();
  void OnPointNew();
  void OnPointEdit();
  void OnPointDelete();
  void OnRenumber();
  void OnDampingEdit();
  void OnDampingDelete();
  std::vector<int> numbers_;  // pointwise function numbers by line of list 202
};

class CTrigDlg : public modeldlgs::CVormDialog {
 public:
  enum : int {
    kNumber = 1329, kForce = 1321, kMoment = 1322, kSine1 = 1323, kCosine1 = 1324, kAmplitudeLabel1 = 1469,
    kAmplitude1 = 1327, kFrequency1 = 1326, kPhase1 = 1328, kSine2 = 1341, kCosine2 = 1342, kAmplitudeLabel2 = 1468,
    kAmplitude2 = 1343, kFrequency2 = 1345, kPhase2 = 1346, kGraph = 1212
  };
  // `index`: the slot of the function in the job's container, -1 for a new one.
  CTrigDlg(QWidget* parent, int index);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnType();
  void OnGraph();
  // Reads and checks the controls into `out`; false after the message.
  bool ReadControls(vormdoc::CTrig& out);
  int index_;
};

class CPointwiseDlg : public modeldlgs::CPointDataDlg {
 public:
  enum : int { kNumber = 1320, kDescription = 1060, kForce = 1321, kMoment = 1322, kGraph = 1212 };
  // `number`: the function's number, -1 for a new one.
  CPointwiseDlg(QWidget* parent, int number);
  int ShownNumber() const { return shown_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SetHeadings();
  void OnGraph();
  int number_;
  int shown_ = 1;
};

}  // namespace dyndlgs
