#include "fitting_add.hpp"

#include "fitting_dlg.hpp"
#include "plat/ui_services.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit {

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

// The typed text of a box as a record field holds it; false (with the message) when empty.
template <std::size_t N>
bool CopyBox(CLibeditDlg& dlg, int id, int message, libfiles::CText<N>& out) {
  out = dlg.GetText(id);
  if (!out.empty()) return true;
  dlg.ShowLibMessage(message);
  return false;
}

// The code fields of the record from the catalogue of the code's kind; the other catalogue
// when the item was built from that one (a code of one flag read from the other file).
bool CodeOf(const CFittingDlg& parent, const std::string& code, int kind, CFitting& f) {
  const bool user = kind == UserCode;
  return parent.FindCode(f, code, user) || parent.FindCode(f, code, !user);
}

}  // namespace

CNewFittingCodeDlg::CNewFittingCodeDlg(QWidget* parent) : CLibeditDlg(kCodeTemplate, parent) {}

void CNewFittingCodeDlg::OnOK() {
  CFitting f;
  if (!CopyBox(*this, kCode, 23, f.code) || !CopyBox(*this, kDescription, 14, f.description)) return;
  auto* parent = dynamic_cast<CFittingDlg*>(parentWidget());
  if (!parent) return EndDialog(plat::IDOK);
  const std::string code = f.code.str();
  if (parent->CodeExists(code)) return ShowLibMessage(24);
  f.kind = parent->GetKindLetter();
  // Stored as a user entry, so that it stays one when the file is read again and the model
  // editor copies it into jobs.
  f.user = 1;
  libfiles::AddCodeToCatalogue(parent->UserCatalogue(), f);
  parent->SetModified();
  auto* tree = parent->TreeCtrl();
  auto item = parent->InsertItem(code + " : " + f.description.str(), {code, UserCode, "ROOT", 0, "Error", 0}, true,
                                 parent->RootItem());
  tree->SelectItem(item);
  EndDialog(plat::IDOK);
}

CNewFittingNominalDlg::CNewFittingNominalDlg(QWidget* parent) : CLibeditDlg(kNominalTemplate, parent) {}

void CNewFittingNominalDlg::OnOK() {
  CFitting f;
  if (!CopyBox(*this, kNominal, 25, f.nominal)) return;
  auto* parent = dynamic_cast<CFittingDlg*>(parentWidget());
  if (!parent) return EndDialog(plat::IDOK);
  parent->SetModified();
  auto* tree = parent->TreeCtrl();
  auto code_item = tree->GetSelectedItem();
  const CFittingTreeItem place = CFittingDlg::Record(code_item);
  // A code item whose code neither catalogue holds adds nothing (it would add under no code).
  if (!CodeOf(*parent, place.name, place.kind, f)) return EndDialog(plat::IDOK);
  const std::string code = f.code.str(), nominal = f.nominal.str();
  if (parent->NominalExists(code, nominal)) return ShowLibMessage(26);
  libfiles::AddNominalToCatalogue(parent->UserCatalogue(), f);
  auto item = parent->InsertItem(nominal, {nominal, NominalSize, code, place.kind, "ROOT", 0}, true, code_item);
  tree->SelectItem(item);
  EndDialog(plat::IDOK);
}

CNewRatingDlg::CNewRatingDlg(QWidget* parent) : CLibeditDlg(kRatingTemplate, parent) {
  MapChange(kMetric, &CNewRatingDlg::OnUnits);
  MapChange(kImperial, &CNewRatingDlg::OnUnits);
}

bool CNewRatingDlg::OnInitDialog() {
  SetChecked(kMetric, true);
  OnUnits();
  return true;
}

void CNewRatingDlg::OnUnits() {
  const bool metric = IsChecked(kMetric);
  SetText(kLengthLabel, std::string("Length: (") + (metric ? "mm" : "in") + ")");
  SetText(kWeightLabel, std::string("Weight: (") + (metric ? "kg" : "lb") + ")");
  SetText(kInertiaLabel, std::string("Rotary inertia: (") + (metric ? "kgm2" : "lbft2") + ")");
}

void CNewRatingDlg::OnOK() {
  CFitting f;
  f.units = IsChecked(kMetric) ? 1 : 0;
  if (!CopyBox(*this, kRating, 30, f.rating)) return;
  const std::pair<int, double*> boxes[] = {{kLength, &f.length}, {kWeight, &f.weight}, {kInertia, &f.inertia}};
  int message = 15;
  for (const auto& [id, value] : boxes) {
    if (!FloatEdit(id)->GetValue(*value, false)) return ShowLibMessage(message);
    ++message;
  }
  auto* parent = dynamic_cast<CFittingDlg*>(parentWidget());
  if (!parent) return EndDialog(plat::IDOK);
  parent->SetModified();
  auto* tree = parent->TreeCtrl();
  auto nominal_item = tree->GetSelectedItem();
  const CFittingTreeItem place = CFittingDlg::Record(nominal_item);
  if (!CodeOf(*parent, place.parent_name, place.parent_kind, f)) return EndDialog(plat::IDOK);
  f.nominal = place.name;
  const std::string code = f.code.str(), nominal = f.nominal.str(), rating = f.rating.str();
  if (parent->FittingExists(code, nominal, rating)) return ShowLibMessage(31);
  libfiles::AddFittingToCatalogue(parent->UserCatalogue(), f);
  auto item = parent->InsertItem(rating, {rating, UserRating, nominal, NominalSize, code, place.parent_kind}, true,
                                 nominal_item);
  tree->SelectItem(item);
  EndDialog(plat::IDOK);
}

}  // namespace libedit
