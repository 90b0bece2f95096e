#include "uilibdlg/pipe_add.hpp"

#include "uiwidgets/controls.hpp"

namespace uilibdlg {

using libfiles::CPipeSize;
using uilib::Kind;

namespace {

using N = CNewNominalDlg;
const uilib::DialogTemplate kNominalTemplate{
    150,
    "New Nominal Size",
    {
        {-1, Kind::Static, "Nominal size:"},
        {N::kNominal, Kind::Edit, "", 8, uilib::kSameRow | uilib::kUpperCase, 12},
        {-1, Kind::Static, "Units:"},
        {N::kMillimetres, Kind::Radio, "Millimetres", 0, uilib::kSameRow},
        {N::kInches, Kind::Radio, "Inches", 0, uilib::kInline},
        {N::kInnerDiameter, Kind::CheckBox, "Specify inner diameter"},
        {N::kDiameterLabel, Kind::Static, "Diameter:"},
        {N::kDiameter, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {N::kLongLabel, Kind::Static, "Long radius:"},
        {N::kLongRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {N::kShortLabel, Kind::Static, "Short radius:"},
        {N::kShortRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
        {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
    }};

using S = CNewScheduleDlg;
const uilib::DialogTemplate kScheduleTemplate{
    151,
    "New Schedule",
    {
        {-1, Kind::Static, "Nominal:"},
        {S::kNominal, Kind::Static, "Static", 0, uilib::kSameRow},
        {-1, Kind::Static, "Schedule:"},
        {S::kSchedule, Kind::Edit, "", 8, uilib::kSameRow | uilib::kUpperCase, 12},
        {S::kWallLabel, Kind::Static, "Wall thickness:"},
        {S::kWall, Kind::FloatEdit, "", 0, uilib::kSameRow},
        {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
        {uilib::kIdCancel, Kind::DialogButton, "Cancel"},
    }};

const char* UnitText(bool millimetres) { return millimetres ? "(mm):" : "(in):"; }

}  // namespace

int ReadNominalData(uilib::CTableDialog& dlg, CPipeSize& p) {
  using D = CNewNominalDlg;
  p.units = dlg.IsChecked(D::kMillimetres) ? 1 : 0;
  p.od_flag = dlg.IsChecked(D::kInnerDiameter) ? 0 : 1;
  const std::pair<int, double*> boxes[] = {
      {D::kDiameter, &p.diameter}, {D::kLongRadius, &p.long_radius}, {D::kShortRadius, &p.short_radius}};
  for (int i = 0; i < 3; ++i)
    if (!dlg.FloatEdit(boxes[i].first)->GetValue(*boxes[i].second, false) || *boxes[i].second <= 0.0) return i;
  return -1;
}

CPipeEntryDlg::CPipeEntryDlg(const uilib::DialogTemplate& t, QWidget* parent)
    : CLibraryDlg(t, parent, Placement::kBesideOwner), owner_(dynamic_cast<PipeEntryOwner*>(parent)) {}

bool CPipeEntryDlg::Refuse(int message, int box) {
  if (owner_) owner_->ShowEntryMessage(*this, message);
  if (auto* edit = Item<uilib::SEdit>(box)) edit->FocusAndSelect();
  return false;
}

// ---- New nominal size ----

CNewNominalDlg::CNewNominalDlg(QWidget* parent) : CPipeEntryDlg(kNominalTemplate, parent) {
  for (int id : {kMillimetres, kInches, kInnerDiameter}) MapChange(id, &CNewNominalDlg::UpdateLabels);
}

bool CNewNominalDlg::OnInitDialog() {
  SetChecked(kMillimetres, true);
  UpdateLabels();
  return true;
}

void CNewNominalDlg::UpdateLabels() {
  const std::string unit = UnitText(IsChecked(kMillimetres));
  SetText(kDiameterLabel, (IsChecked(kInnerDiameter) ? "Inner diameter " : "Outer diameter ") + unit);
  SetText(kLongLabel, "Long radius " + unit);
  SetText(kShortLabel, "Short radius " + unit);
}

void CNewNominalDlg::OnOK() {
  if (!Owner()) return EndDialog(uilib::kIdOk);
  const auto& m = Owner()->EntryMessages();
  CPipeSize p;
  p.nominal = GetText(kNominal);
  if (p.nominal.empty()) return void(Refuse(m.enter_nominal, kNominal));
  const auto exists = [&] { return Owner()->NominalExists(p.nominal.str()) && !Refuse(m.nominal_exists, kNominal); };
  if (m.nominal_exists_first && exists()) return;
  const int box[] = {kDiameter, kLongRadius, kShortRadius};
  const int message[] = {m.enter_diameter, m.enter_long_radius, m.enter_short_radius};
  if (const int bad = ReadNominalData(*this, p); bad >= 0) return void(Refuse(message[bad], box[bad]));
  if (!m.nominal_exists_first && exists()) return;
  Owner()->AddNominal(p);
  EndDialog(uilib::kIdOk);
}

// ---- New schedule ----

CNewScheduleDlg::CNewScheduleDlg(QWidget* parent, std::string nominal, bool editable_nominal)
    : CPipeEntryDlg(kScheduleTemplate, parent), nominal_(std::move(nominal)), editable_nominal_(editable_nominal) {}

CPipeSize CNewScheduleDlg::NominalRecord() const {
  CPipeSize p = Owner()->NominalRecord(nominal_, editable_nominal_);
  p.nominal = nominal_;
  return p;
}

bool CNewScheduleDlg::OnInitDialog() {
  if (!Owner()) return true;
  SetText(kNominal, nominal_);
  SetText(kWallLabel, std::string("Wall thickness ") + UnitText(NominalRecord().units != 0));
  return true;
}

void CNewScheduleDlg::OnOK() {
  if (!Owner()) return EndDialog(uilib::kIdOk);
  const auto& m = Owner()->EntryMessages();
  CPipeSize p = NominalRecord();
  p.schedule = GetText(kSchedule);
  if (p.schedule.empty()) return void(Refuse(m.enter_schedule, kSchedule));
  const auto exists = [&] {
    return Owner()->ScheduleExists(nominal_, p.schedule.str()) && !Refuse(m.schedule_exists, kSchedule);
  };
  if (m.schedule_exists_first && exists()) return;
  if (!FloatEdit(kWall)->GetValue(p.wall, false)) return void(Refuse(m.enter_wall, kWall));
  if (!m.schedule_exists_first && exists()) return;
  p.schedule_user = 1;
  Owner()->AddSchedule(p, editable_nominal_);
  EndDialog(uilib::kIdOk);
}

}  // namespace uilibdlg
