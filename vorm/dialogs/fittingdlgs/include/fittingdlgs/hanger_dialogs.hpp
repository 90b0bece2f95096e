// The automatic hanger selection dialogs: the selection point at the current point (with its
// defaults in the settings section "VORM\Selection Points") and the selection parameters (the
// loadcase roles and the freed nozzles).
#pragma once
#include <string>
#include <vector>

#include "vormviews/defaulting_grid.hpp"
#include "vormbase/err_dialog.hpp"
#include "vormdoc/blocks.hpp"
#include "vormdoc/load_records.hpp"

class QListWidget;

namespace fittingdlgs {

// "Automatic Hanger Selection Point" (dialog 23).
class TSelectionPointDlg : public vormshell::TErrDialog {
 public:
  inline static constexpr int kRigids = 301, kSprings = 302;
  inline static constexpr int kSpringMan = 501, kConstantMan = 502;
  inline static constexpr int kLimit = 401, kVariation = 402, kMaximum = 403, kNumber = 404;
  inline static constexpr int kMultAllowed = 101, kMultNotAllowed = 102, kMultForce = 103;
  inline static constexpr int kSetDefault = 701;
  explicit TSelectionPointDlg(QWidget* parent);

  void OnRigidAllowed();
  void OnSpringsAllowed();
  void OnMultiples();
  void OnSetAsDefault();
  // Controls into a fresh record, with the messages of the checks; false when one was shown.
  bool Gather(vormdoc::TSelectionPoint& out);
  // The defaults in the job's length unit; without a stored limit, exactly 3 mm.
  static vormdoc::TSelectionPoint LoadDefaults();
  static void SaveDefaults(const vormdoc::TSelectionPoint& s);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  // The limit as the window opened with it and as it showed it: a field left so is read as the
  // value itself, not as its shown digits (3 mm shown as 0.118 in stays 3 mm).
  double limit_given_ = 0.0;
  std::string limit_shown_;
};

// "Automatic Hanger Selection Parameters" (dialog 300).
class CHangerParamsDlg : public vormshell::TErrDialog {
 public:
  inline static constexpr int kGrid = 1101, kAnchors = 1342;
  explicit CHangerParamsDlg(QWidget* parent);
  vormviews::DefaultingGrid* Grid() const { return grid_; }

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void SetupGrid();
  void FillAnchors();
  std::vector<vormdoc::CLoadcase> loadcases_;
  vormdoc::THangerDesign block_;
  vormviews::DefaultingGrid* grid_;
};

// The hanger selection run's hook and the Edit menu command: true after OK.
bool RunHangerParameters(QWidget* parent);
bool RunSelectionPoint(QWidget* frame);

}  // namespace fittingdlgs
