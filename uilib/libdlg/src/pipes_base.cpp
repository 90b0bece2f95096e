#include "uilibdlg/pipes_base.hpp"

#include "uiwidgets/controls.hpp"

namespace uilibdlg {

using libfiles::CPipeSize;
using uilib::CTreeCtrl;
using uilib::Kind;
using D = CPipesDlgBase;

std::vector<uilib::ControlSpec> CPipesDlgBase::DataControls() {
  return {
      {D::kNominalHeader, Kind::GroupHeader, "Nominal data"},
      {D::kMillimetres, Kind::Radio, "Millimetres", 0, uilib::kGroupStart},
      {D::kInches, Kind::Radio, "Inches", 0, uilib::kInline},
      {D::kInnerDiameter, Kind::CheckBox, "Specify inner diameter"},
      {D::kDiameterLabel, Kind::Static, "Outer diameter:"},
      {D::kDiameter, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kLongLabel, Kind::Static, "Long radius:"},
      {D::kLongRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kShortLabel, Kind::Static, "Short radius:"},
      {D::kShortRadius, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kApplyNominal, Kind::Button, "Apply"},
      {D::kResetNominal, Kind::Button, "Reset", 0, uilib::kInline},
      {D::kScheduleHeader, Kind::GroupHeader, "Nominal/schedule data"},
      {D::kWallLabel, Kind::Static, "Wall thickness:"},
      {D::kWall, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kApplySchedule, Kind::Button, "Apply"},
      {D::kResetSchedule, Kind::Button, "Reset", 0, uilib::kInline},
  };
}

CPipesDlgBase::CPipesDlgBase(const uilib::DialogTemplate& t, QWidget* parent, Placement placement, Lock lock)
    : CLibraryDlg(t, parent, placement, lock) {
  for (int id : {kMillimetres, kInches, kInnerDiameter}) MapChange(id, &D::OnNominalOptionChanged);
  for (int id : {kDiameter, kLongRadius, kShortRadius}) MapChange(id, &D::OnChangeNominalData);
  MapChange(kWall, &D::OnChangeWallThickness);
  MapCommand(kResetNominal, &D::OnReset);
  MapCommand(kResetSchedule, &D::OnReset);
}

void CPipesDlgBase::ConnectTree() {
  TreeCtrl()->SetSelChangingHandler([this](CTreeCtrl::Item from, CTreeCtrl::Item) {
    return !from || QuerySaveChanges() != uilib::kIdCancel;
  });
  TreeCtrl()->SetSelChangedHandler([this](CTreeCtrl::Item, CTreeCtrl::Item now) {
    if (now) ShowItem(Record(now));
  });
}

CTreeCtrl::Item CPipesDlgBase::InsertItem(const CPipeTreeItem& r, CTreeCtrl::Item parent) {
  return InsertPipeItem(*TreeCtrl(), r.kind == PipeRoot ? RootText() : r.name, r, ImagesOf(r), parent);
}

CTreeCtrl::Item CPipesDlgBase::FindNominalItem(const std::string& nominal) const {
  return FindItemPath(*TreeCtrl(), root_, {nominal});
}

CTreeCtrl::Item CPipesDlgBase::FindScheduleItem(const std::string& nominal, const std::string& schedule) const {
  return FindItemPath(*TreeCtrl(), root_, {nominal, schedule});
}

void CPipesDlgBase::DeleteTreeItems() {
  edit_changed_ = false;
  TreeCtrl()->DeleteAllItems();
  root_ = nullptr;
}

void CPipesDlgBase::ShowNominalGroup(bool show) {
  for (int id : {kNominalHeader, kMillimetres, kInches, kInnerDiameter, kDiameterLabel, kDiameter, kLongLabel,
                 kLongRadius, kShortLabel, kShortRadius, kApplyNominal, kResetNominal}) {
    Show(id, show);
  }
}

void CPipesDlgBase::ShowScheduleGroup(bool show) {
  for (int id : {kScheduleHeader, kWallLabel, kWall, kApplySchedule, kResetSchedule}) Show(id, show);
}

void CPipesDlgBase::EnableNominalEdit(bool editable) {
  for (int id : {kMillimetres, kInches, kInnerDiameter}) {
    Enable(id, editable);
    Show(id, editable);
  }
  for (int id : {kDiameter, kLongRadius, kShortRadius}) FloatEdit(id)->SetReadOnly(!editable);
  for (int id : {kApplyNominal, kResetNominal}) {
    Enable(id, false);
    Show(id, false);
  }
}

void CPipesDlgBase::EnableScheduleEdit(bool editable) {
  FloatEdit(kWall)->SetReadOnly(!editable);
  for (int id : {kApplySchedule, kResetSchedule}) {
    Enable(id, false);
    Show(id, false);
  }
}

void CPipesDlgBase::SetUnitLabels(bool millimetres, bool outside_diameter) {
  const std::string unit = millimetres ? " (mm):" : " (in):";
  SetText(kDiameterLabel, (outside_diameter ? "Outer diameter" : "Inner diameter") + unit);
  SetText(kLongLabel, "Long radius" + unit);
  SetText(kShortLabel, "Short radius" + unit);
  SetText(kWallLabel, "Wall thickness" + unit);
}

void CPipesDlgBase::ShowNominalRecord(const CPipeSize& p) {
  SetChecked(kMillimetres, p.units != 0);
  SetChecked(kInches, p.units == 0);
  SetChecked(kInnerDiameter, p.od_flag == 0);
  SetUnitLabels(p.units != 0, p.od_flag != 0);
  FloatEdit(kDiameter)->SetValue(p.diameter);
  FloatEdit(kLongRadius)->SetValue(p.long_radius);
  FloatEdit(kShortRadius)->SetValue(p.short_radius);
}

void CPipesDlgBase::ShowScheduleRecord(const CPipeSize& p) {
  SetChecked(kMillimetres, p.units != 0);
  SetChecked(kInches, p.units == 0);
  SetUnitLabels(IsChecked(kMillimetres), !IsChecked(kInnerDiameter));
  FloatEdit(kWall)->SetValue(p.wall);
}

void CPipesDlgBase::SetButtons(const char* add, bool add_on, const char* del, bool del_on) {
  SetText(kAdd, add);
  Enable(kAdd, add_on);
  SetText(kDelete, del);
  Enable(kDelete, del_on);
}

void CPipesDlgBase::EndShowing() {
  showing_ = false;
  edit_changed_ = false;
}

void CPipesDlgBase::ShowApply(int apply, int reset) {
  for (int id : {apply, reset}) {
    Enable(id, true);
    Show(id, true);
  }
  edit_changed_ = true;
}

void CPipesDlgBase::OnNominalOptionChanged() {
  if (showing_) return;
  SetUnitLabels(IsChecked(kMillimetres), !IsChecked(kInnerDiameter));
  ShowApply(kApplyNominal, kResetNominal);
}

void CPipesDlgBase::OnChangeNominalData() {
  if (!showing_) ShowApply(kApplyNominal, kResetNominal);
}

void CPipesDlgBase::OnChangeWallThickness() {
  if (!showing_) ShowApply(kApplySchedule, kResetSchedule);
}

}  // namespace uilibdlg
