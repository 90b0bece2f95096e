// "Reducer" (dialog 33): a reducer at the current point, either on a new pipe outward from a
// branch end or on the current pipe; the pipes drawn next take the size of end 2.
#pragma once
#include <string>
#include <vector>

#include "modeldlgs/pipe_data_dlg.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/fitting_records.hpp"
#include "vormbase/err_dialog.hpp"

namespace fittingdlgs {

class TReducerDlg : public vormshell::TErrDialog {
 public:
  enum : int {
    kNominal1 = 1375, kNominal2 = 1377, kSchedule1 = 1376, kSchedule2 = 1378,
    kRadius1 = 1369, kRadius2 = 1370, kShoulder1 = 1145, kShoulder2 = 1146,
    kRadiusLabel = 1451, kShoulderLabel = 1452, kLengthLabel = 1453, kLength = 401, kFromLibrary = 1098,
    kMarks = 1379, kUserSifLabel = 1386, kUserSif = 1385, kWarning = 802,
    kConeLabel = 1531, kCone = 1257, kWeldLabel = 1532, kWelds = 1380,
    kDirectionLabel = 1538, kForward = 101, kBackward = 102
  };
  explicit TReducerDlg(QWidget* parent);

  modeldlgs::CNominalBox& Nominal(int end) { return end == 1 ? *nominal1_ : *nominal2_; }
  modeldlgs::CScheduleBox& Schedule(int end) { return end == 1 ? *schedule1_ : *schedule2_; }
  // The engineer's choices, with the notifications they give.
  void ChooseNominal(int end, const std::string& text);
  void ChooseSchedule(int end, const std::string& text);
  void ChooseMark(int index);

 protected:
  bool OnInitDialog() override;
  void OnOK() override;

 private:
  void ShowCodeFields();
  void HideDirection();
  void ClearValues();
  void OnSizesChanged();
  void OnNominalChanged(int end);
  void OnSifMarkChanged();
  void OnFromLibrary();
  bool LookupLibraryLength(const std::string& nominal1, const std::string& nominal2);
  void ShowReducer(const vormdoc::CReducer& r);
  // Places the reducer record at the current point; false after its message.
  bool Place(const vormdoc::CReducer& r);

  bool asme3_;
  std::vector<std::string> marks_;
  modeldlgs::CNominalBox* nominal1_;
  modeldlgs::CNominalBox* nominal2_;
  modeldlgs::CScheduleBox* schedule1_;
  modeldlgs::CScheduleBox* schedule2_;
};

// The current pipe data with the nominal size and schedule of the reducer's end 2 becomes the
// pipe data that new pipes take.
void ContinueWithEnd2Size(vormdoc::TDoc& doc, const vormdoc::CReducer& r);

// "&Reducer..." (506).
bool RunReducer(QWidget* frame);

}  // namespace fittingdlgs
