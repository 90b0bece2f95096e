// The pipe data of the current pipe or of the pipes of a group edit: nominal size and schedule
// from the pipe library, the fitting rating and, by design code, corrosion and tolerance or the
// out-of-round value. With the pipe-library combo boxes that the reducer and nozzle dialogs
// reuse.
#pragma once
#include <QComboBox>
#include <set>
#include <string>
#include <vector>

#include "modeldlgs/varying_controls.hpp"
#include "modeldlgs/vorm_dialog.hpp"
#include "vormdoc/geometry_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace modeldlgs {

// Rating order: the prefix before the trailing digits as bytes, then the trailing number
// (0 without trailing digits).
bool RatingLess(const std::string& a, const std::string& b);
// One of each, in rating order.
std::vector<std::string> SortedRatings(std::vector<std::string> ratings);

// A combo of the pipe library with the "Varying" entry of group edits.
class CPipeLibraryBox : public TVaryingComboBox {
 public:
  using TVaryingComboBox::TVaryingComboBox;
  void SetItems(const std::vector<std::string>& items);
};

class CNominalBox : public CPipeLibraryBox {
 public:
  using CPipeLibraryBox::CPipeLibraryBox;
  // The library's and the job's nominal sizes, without repeats.
  void Fill();
};

class CScheduleBox : public CPipeLibraryBox {
 public:
  using CPipeLibraryBox::CPipeLibraryBox;
  void FillForNominal(const std::string& nominal);
  // The schedules all the sizes have in common, in text order.
  void FillForNominals(const std::set<std::string>& nominals);
};

class CRatingBox : public CPipeLibraryBox {
 public:
  using CPipeLibraryBox::CPipeLibraryBox;
  // Every rating of the fitting tables, sorted.
  void Fill();
  void SortRatings();
};

class TPipeDataDlg : public vormshell::TNewJobDialog, public CModeless {
 public:
  static constexpr int kNominal = 501, kLibrary = 701, kSchedule = 502, kRating = 503, kCorrosion = 401;
  static constexpr int kTolerance = 402, kReduced = 1449, kToleranceLabel = 801, kCorrosionLabel = 802;
  static constexpr int kNote = 805, kSeparator = 1427;
  TPipeDataDlg(QWidget* parent, bool wizard);
  bool OnInitDialog() override;
  void OnOK() override;
  void Refresh() override;
  void OnNominalChange();
  void OnBackPressed();
  // "&Library...": the pipe geometry library over this dialog, then the lists filled again.
  void OnLibrary();

  CNominalBox& Nominal() { return *nominal_; }
  CScheduleBox& Schedule() { return *schedule_; }
  CRatingBox& Rating() { return *rating_; }

 protected:
  void OnCancel() override;

 private:
  // The controls read into a record; false with the message of a missing name when `check`.
  bool ReadRecord(vormdoc::CPipeData& out, bool flags[6], bool check);

  CNominalBox* nominal_;
  CScheduleBox* schedule_;
  CRatingBox* rating_;
  bool group_ = false;
};

// Group edit: every pipe of the edited branches takes its own record with the items not flagged
// replaced by the record's; consecutive pipes that shared a record share the new one.
void SetGroupPipeData(const vormdoc::CPipeData& record, const bool keep[6]);

}  // namespace modeldlgs
