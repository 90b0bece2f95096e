// The three small dialogs that add to the user catalogue of a fitting library dialog: a fitting
// code, a nominal size of the selected code and a rating of the selected nominal size with its
// units, length, weight and rotary inertia. Each checks its boxes on OK, adds the entry, inserts
// and selects its tree item and closes; a refused value leaves it open.
#pragma once
#include "libedit_dlg.hpp"

namespace libedit {

class CNewFittingCodeDlg : public CLibeditDlg {
 public:
  enum : int { kCode = 1032, kDescription = 1060 };
  explicit CNewFittingCodeDlg(QWidget* parent);

 protected:
  void OnOK() override;
};

class CNewFittingNominalDlg : public CLibeditDlg {
 public:
  enum : int { kNominal = 1058 };
  explicit CNewFittingNominalDlg(QWidget* parent);

 protected:
  void OnOK() override;
};

class CNewRatingDlg : public CLibeditDlg {
 public:
  enum : int {
    kRating = 1070, kMetric = 1061, kImperial = 1062, kLengthLabel = 1075, kLength = 1064, kWeightLabel = 1076,
    kWeight = 403, kInertiaLabel = 1077, kInertia = 404,
  };
  explicit CNewRatingDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void OnUnits();
};

}  // namespace libedit
