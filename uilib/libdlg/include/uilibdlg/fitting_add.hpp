// The three small dialogs that add to a fitting library dialog: a fitting code, a nominal size of
// the selected code and a rating of the selected nominal size with its units, length, weight and
// rotary inertia. Each checks its boxes on OK and hands the entry to the fitting library dialog
// that opened it (its parent, a FittingEntryOwner), which adds it, inserts and selects its tree
// item; a refused value leaves the dialog open with the focus on the box at fault. A length or
// weight must be a positive number; the rotary inertia is asked for only where the owner needs it.
#pragma once
#include <string>
#include <utility>

#include "libfiles/fitting.hpp"
#include "uilibdlg/library_dlg.hpp"

namespace uilibdlg {

// What a fitting library dialog gives its new-entry dialogs.
class FittingEntryOwner {
 public:
  // The program's message numbers for the checks of the new-entry dialogs.
  struct Messages {
    int enter_code, enter_description, code_exists;
    int enter_nominal, nominal_exists;
    int enter_rating, enter_length, enter_weight, enter_inertia, rating_exists;
  };
  // The outcome of an addition: added; refused as a duplicate (the dialog stays open); nothing
  // to add it to (the dialog closes without a change).
  enum class Added { kYes, kExists, kNoPlace };

  virtual ~FittingEntryOwner() = default;
  virtual const Messages& EntryMessages() const = 0;
  virtual void ShowEntryMessage(uilib::CTableDialog& over, int number) = 0;
  // A new code (code and description given) under the root.
  virtual Added AddFittingCode(libfiles::CFitting f) = 0;
  // A new nominal size under the selected code.
  virtual Added AddFittingNominal(const std::string& nominal) = 0;
  // A new rating (rating, units, length, weight and inertia given) under the selected nominal size.
  virtual Added AddFittingRating(libfiles::CFitting f) = 0;
  // The code and nominal size of the selected nominal size, which a refusal names.
  virtual std::pair<std::string, std::string> SelectedNominal() const = 0;
  // True where the rotary inertia must be given: a dynamic analysis uses it.
  virtual bool InertiaNeeded() const = 0;
};

// The base of the three: the owner (the parent when it is one) and the shared steps.
class CFittingEntryDlg : public CLibraryDlg {
 public:
  CFittingEntryDlg(const uilib::DialogTemplate& t, QWidget* parent);

 protected:
  FittingEntryOwner* Owner() const { return owner_; }
  // The message over this dialog, then the focus on the box; always false.
  bool Refuse(int message, int box);
  // The outcome of the owner's addition: closes the dialog unless the entry exists.
  void Finish(FittingEntryOwner::Added added, int message, int box);

 private:
  FittingEntryOwner* owner_;
};

class CNewFittingCodeDlg : public CFittingEntryDlg {
 public:
  enum : int { kCode = 1032, kDescription = 1060 };
  explicit CNewFittingCodeDlg(QWidget* parent);

 protected:
  void OnOK() override;
};

class CNewFittingNominalDlg : public CFittingEntryDlg {
 public:
  enum : int { kNominal = 1058 };
  explicit CNewFittingNominalDlg(QWidget* parent);

 protected:
  void OnOK() override;
};

class CNewRatingDlg : public CFittingEntryDlg {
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

}  // namespace uilibdlg
