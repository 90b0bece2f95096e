#include "uilibdlg/fitting_add.hpp"

#include "uilibdlg/library_views.hpp"
#include "uiwidgets/controls.hpp"

namespace uilibdlg {

using libfiles::CFitting;
using uilib::Kind;

namespace {

constexpr int kNameLimit = 8;

uilib::DialogTemplate AddTemplate(int id, const char* caption, std::vector<uilib::ControlSpec> rows) {
  rows.push_back({-1, Kind::Separator});
  rows.push_back({uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault});
  rows.push_back({uilib::kIdCancel, Kind::DialogButton, "Cancel"});
  return {id, caption, std::move(rows)};
}

const uilib::DialogTemplate kCodeTemplate = AddTemplate(153, "New Fitting Code", {
    {-1, Kind::Static, "Code:"},
    {CNewFittingCodeDlg::kCode, Kind::Edit, "", kNameLimit, uilib::kSameRow | uilib::kUpperCase, 12},
    {-1, Kind::Static, "Description:"},
    {CNewFittingCodeDlg::kDescription, Kind::Edit, "", 39, uilib::kSameRow, 40}});

const uilib::DialogTemplate kNominalTemplate = AddTemplate(154, "New Fitting Nominal Size", {
    {-1, Kind::Static, "Nominal size:"},
    {CNewFittingNominalDlg::kNominal, Kind::Edit, "", kNameLimit, uilib::kSameRow | uilib::kUpperCase, 12}});

const uilib::DialogTemplate kRatingTemplate = AddTemplate(155, "New Fitting Rating", {
    {-1, Kind::Static, "Rating:"},
    {CNewRatingDlg::kRating, Kind::Edit, "", kNameLimit, uilib::kSameRow | uilib::kUpperCase, 12},
    {-1, Kind::Static, "Units:"},
    {CNewRatingDlg::kMetric, Kind::Radio, "Metric", 0, uilib::kSameRow},
    {CNewRatingDlg::kImperial, Kind::Radio, "Imperial", 0, uilib::kInline},
    {CNewRatingDlg::kLengthLabel, Kind::Static, "Length:"},
    {CNewRatingDlg::kLength, Kind::FloatEdit, "", 0, uilib::kSameRow},
    {CNewRatingDlg::kWeightLabel, Kind::Static, "Weight:"},
    {CNewRatingDlg::kWeight, Kind::FloatEdit, "", 0, uilib::kSameRow},
    {CNewRatingDlg::kInertiaLabel, Kind::Static, "Rotary inertia:"},
    {CNewRatingDlg::kInertia, Kind::FloatEdit, "", 0, uilib::kSameRow}});

}  // namespace

CFittingEntryDlg::CFittingEntryDlg(const uilib::DialogTemplate& t, QWidget* parent)
    : CLibraryDlg(t, parent, Placement::kBesideOwner), owner_(dynamic_cast<FittingEntryOwner*>(parent)) {}

bool CFittingEntryDlg::Refuse(int message, int box) {
  if (owner_) owner_->ShowEntryMessage(*this, message);
  if (auto* edit = Item<uilib::SEdit>(box)) edit->FocusAndSelect();
  return false;
}

void CFittingEntryDlg::Finish(FittingEntryOwner::Added added, int message, int box) {
  if (added == FittingEntryOwner::Added::kExists) {
    Refuse(message, box);
    return;
  }
  EndDialog(uilib::kIdOk);
}

CNewFittingCodeDlg::CNewFittingCodeDlg(QWidget* parent) : CFittingEntryDlg(kCodeTemplate, parent) {}

void CNewFittingCodeDlg::OnOK() {
  if (!Owner()) return EndDialog(uilib::kIdOk);
  const auto& m = Owner()->EntryMessages();
  CFitting f;
  f.code = GetText(kCode);
  f.description = GetText(kDescription);
  if (f.code.empty()) return void(Refuse(m.enter_code, kCode));
  if (f.description.empty()) return void(Refuse(m.enter_description, kDescription));
  Finish(Owner()->AddFittingCode(f), m.code_exists, kCode);
}

CNewFittingNominalDlg::CNewFittingNominalDlg(QWidget* parent) : CFittingEntryDlg(kNominalTemplate, parent) {}

void CNewFittingNominalDlg::OnOK() {
  if (!Owner()) return EndDialog(uilib::kIdOk);
  const auto& m = Owner()->EntryMessages();
  CFitting f;
  f.nominal = GetText(kNominal);
  if (f.nominal.empty()) return void(Refuse(m.enter_nominal, kNominal));
  Finish(Owner()->AddFittingNominal(f.nominal.str()), m.nominal_exists, kNominal);
}

CNewRatingDlg::CNewRatingDlg(QWidget* parent) : CFittingEntryDlg(kRatingTemplate, parent) {
  MapChange(kMetric, &CNewRatingDlg::OnUnits);
  MapChange(kImperial, &CNewRatingDlg::OnUnits);
}

bool CNewRatingDlg::OnInitDialog() {
  SetChecked(kMetric, true);
  OnUnits();
  Edit(kRating)->setFocus();
  return false;
}

void CNewRatingDlg::OnUnits() {
  const bool metric = IsChecked(kMetric);
  SetText(kLengthLabel, std::string("Length: (") + (metric ? "mm" : "in") + ")");
  SetText(kWeightLabel, std::string("Weight: (") + (metric ? "kg" : "lb") + ")");
  SetText(kInertiaLabel, std::string("Rotary inertia: (") + (metric ? "kgm2" : "lbft2") + ")");
}

void CNewRatingDlg::OnOK() {
  if (!Owner()) return EndDialog(uilib::kIdOk);
  const auto& m = Owner()->EntryMessages();
  CFitting f;
  f.units = IsChecked(kMetric) ? 1 : 0;
  f.rating = GetText(kRating);
  if (f.rating.empty()) return void(Refuse(m.enter_rating, kRating));
  if (const auto fault = ReadRatingBoxes(*this, f, Owner()->InertiaNeeded())) {
    if (fault->box == kInertia) return void(Refuse(m.enter_inertia, kInertia));
    if (fault->empty) return void(Refuse(fault->box == kLength ? m.enter_length : m.enter_weight, fault->box));
    const auto [code, nominal] = Owner()->SelectedNominal();
    return CTableDialog::Refuse(fault->box, RatingValueRefusal(fault->box, code, nominal, f.rating.str()));
  }
  Finish(Owner()->AddFittingRating(f), m.rating_exists, kRating);
}

}  // namespace uilibdlg
