// The two small dialogs that add to a pipe geometry library dialog: "New Nominal Size" (a
// nominal size with its units, diameter and radii, no schedule yet) and "New Schedule" (a
// schedule with its wall thickness under the selected nominal size). Each checks its boxes on OK
// and hands the entry to the pipe geometry dialog that opened it (its parent, a
// PipeEntryOwner), which adds it, inserts and selects its tree item; a refused value leaves the
// dialog open with the focus on the box at fault.
#pragma once
#include <string>

#include "libfiles/pipe.hpp"
#include "uilibdlg/library_dlg.hpp"

namespace uilibdlg {

// What a pipe geometry dialog gives its new-entry dialogs.
class PipeEntryOwner {
 public:
  // The program's message numbers for the checks, and where the duplicate test stands: before
  // the numbers of a nominal size, before the wall thickness of a schedule, or after them.
  struct Messages {
    int enter_nominal, nominal_exists, enter_diameter, enter_long_radius, enter_short_radius;
    int enter_schedule, enter_wall, schedule_exists;
    bool nominal_exists_first, schedule_exists_first;
  };

  virtual ~PipeEntryOwner() = default;
  virtual const Messages& EntryMessages() const = 0;
  virtual void ShowEntryMessage(uilib::CTableDialog& over, int number) = 0;
  virtual bool NominalExists(const std::string& nominal) const = 0;
  virtual bool ScheduleExists(const std::string& nominal, const std::string& schedule) const = 0;
  // The nominal data of a nominal size, from the editable table when `editable` (the user's or
  // the job's own), else from the other; a default record when it holds none.
  virtual libfiles::CPipeSize NominalRecord(const std::string& nominal, bool editable) const = 0;
  // Adds the new nominal size (name, units, outside-diameter flag, diameter and radii given).
  virtual void AddNominal(libfiles::CPipeSize p) = 0;
  // Adds the schedule (the nominal data with the schedule and wall thickness) under the
  // selected nominal size.
  virtual void AddSchedule(libfiles::CPipeSize p, bool editable_nominal) = 0;
};

// The nominal data of the boxes of a dialog with the ids of CNewNominalDlg into the record:
// units, outside-diameter flag, and the diameter and radii, each greater than 0. -1 when all
// were read, else 0, 1 or 2 for the diameter, long radius or short radius box at fault.
int ReadNominalData(uilib::CTableDialog& dlg, libfiles::CPipeSize& p);

// The base of the two: the owner (the parent when it is one) and the refusal.
class CPipeEntryDlg : public CLibraryDlg {
 public:
  CPipeEntryDlg(const uilib::DialogTemplate& t, QWidget* parent);

 protected:
  PipeEntryOwner* Owner() const { return owner_; }
  // The message over this dialog, then the focus on the box; always false.
  bool Refuse(int message, int box);

 private:
  PipeEntryOwner* owner_;
};

class CNewNominalDlg : public CPipeEntryDlg {
 public:
  enum : int {
    kNominal = 1058, kMillimetres = 1035, kInches = 1036, kInnerDiameter = 1606, kInner = kInnerDiameter,
    kDiameterLabel = 1038, kDiameter = 1048, kLongLabel = 1039, kLongRadius = 1032, kShortLabel = 1040,
    kShortRadius = 1049,
  };
  explicit CNewNominalDlg(QWidget* parent);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void UpdateLabels();
};

class CNewScheduleDlg : public CPipeEntryDlg {
 public:
  enum : int { kNominal = 1058, kSchedule = 1059, kWallLabel = 1046, kWall = 402 };
  // `editable_nominal`: the nominal size is one of the editable table's (see PipeEntryOwner).
  CNewScheduleDlg(QWidget* parent, std::string nominal, bool editable_nominal);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  libfiles::CPipeSize NominalRecord() const;
  std::string nominal_;
  bool editable_nominal_;
};

}  // namespace uilibdlg
