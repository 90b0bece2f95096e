#include "fittingdlgs/valve_flange_dlgs.hpp"

#include "editops/editops.hpp"
#include "fittingdlgs/inline_placement.hpp"
#include "libdlg/fitting_dlg.hpp"
#include "modeldlgs/frame_services.hpp"
#include "uiwidgets/controls.hpp"
#include "units/units.hpp"
#include "vormdoc/undo.hpp"
#include "vormdoc/unit_factor.hpp"
#include "vormbase/message_catalogue.hpp"
#include "dialog_helpers.hpp"

namespace fittingdlgs {

using uilib::Kind;
using vormdoc::TCurrentState;
using vormdoc::TDoc;
using vormdoc::TFittingKey;

namespace {

// Room for the longest note, "Length 2.0625 in, weight 1250.00 lb (567 kg)" and the like.
constexpr int kNoteWidth = 48;

std::vector<uilib::ControlSpec> ListRows(const char* name_label, bool direction) {
  using D = CFittingListsDlg;
  std::vector<uilib::ControlSpec> c{
      {D::kNameLabel, Kind::Static, name_label}, {D::kName, Kind::Placeholder, "", 0, uilib::kSameRow},
      {D::kLibrary, Kind::Button, "&Library", 0, uilib::kSameRow},
      {-1, Kind::Static, "Nominal:"}, {D::kNominal, Kind::Placeholder, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Rating:"}, {D::kRating, Kind::Placeholder, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Library:"}, {D::kLibraryNote, Kind::Static, "", 0, uilib::kSameRow, kNoteWidth}};
  if (direction) {
    c.push_back({D::kDirectionLabel, Kind::Static, "Direction:"});
    c.push_back({D::kForward, Kind::Radio, "Forward", 0, uilib::kSameRow});
    c.push_back({D::kBackward, Kind::Radio, "Backward", 0, uilib::kSameRow});
  }
  c.push_back({uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault});
  c.push_back({uilib::kIdCancel, Kind::DialogButton, "&Cancel"});
  c.push_back({uilib::kIdHelp, Kind::DialogButton, "&Help"});
  return c;
}

const uilib::DialogTemplate& ValveFlangeTemplate() {
  static const uilib::DialogTemplate t{10, "Valve Fitting", ListRows("Valve:", true)};
  return t;
}

const uilib::DialogTemplate& FlangePairTemplate() {
  static const uilib::DialogTemplate t{48, "Flange Pair", ListRows("Flange:", false)};
  return t;
}

const uilib::DialogTemplate& FlangedValveTemplate() {
  using D = TFlangedValveDlg;
  static const uilib::DialogTemplate t{50, "Flanged Valve", {
      {-1, Kind::Static, "Valve:"}, {D::kValves, Kind::Placeholder, "", 0, uilib::kSameRow},
      {D::kValveLibrary, Kind::Button, "&Library", 0, uilib::kSameRow},
      {-1, Kind::Static, "Projection length:"}, {D::kLength, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kUnits, Kind::Static, "Text", 0, uilib::kSameRow},
      {D::kDirectionLabel, Kind::Static, "Direction:"}, {D::kForward, Kind::Radio, "Forward", 0, uilib::kSameRow},
      {D::kBackward, Kind::Radio, "Backward", 0, uilib::kSameRow},
      {-1, Kind::Static, "Flanges:"}, {D::kFlanges, Kind::Placeholder, "", 0, uilib::kSameRow},
      {D::kFlangeLibrary, Kind::Button, "L&ibrary", 0, uilib::kSameRow},
      {-1, Kind::Static, "Nominal:"}, {D::kNominal, Kind::Placeholder, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Rating :"}, {D::kRating, Kind::Placeholder, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Library valve:"}, {D::kValveNote, Kind::Static, "", 0, uilib::kSameRow, kNoteWidth},
      {-1, Kind::Static, "Library flange:"}, {D::kFlangeNote, Kind::Static, "", 0, uilib::kSameRow, kNoteWidth},
      {uilib::kIdOk, Kind::DialogButton, "&OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "&Cancel"},
      {uilib::kIdHelp, Kind::DialogButton, "&Help"}}};
  return t;
}

// The current pipe data; a record of names and values not given when there is none.
vormdoc::CPipeData CurrentPipeData() {
  vormdoc::CPipeData d;
  TCurrentState s;
  if (const TDoc* doc = editops::CurrentDocument()) {
    doc->GetCurrentState(s);
    doc->GetPipeData(s.pipe_data, d);
  }
  return d;
}

void DisableAndHide(vormshell::TErrDialog& dlg, int label) {
  for (int id : {CFittingListsDlg::kForward, CFittingListsDlg::kBackward}) {
    dlg.Enable(id, false);
    dlg.Show(id, false);
  }
  dlg.Show(label, false);
}

void RememberFlange(const std::string& name) {
  TDoc* doc = editops::CurrentDocument();
  TCurrentState s;
  doc->GetCurrentState(s);
  s.last_flange = name;
  doc->SetCurrentState(s);
}

void RememberValve(const std::string& name) {
  TDoc* doc = editops::CurrentDocument();
  TCurrentState s;
  doc->GetCurrentState(s);
  s.last_valve = name;
  doc->SetCurrentState(s);
}

const char* KindLetter(int kind) { return kind == kValveKind ? "V" : kind == kFlangeKind ? "F" : "R"; }

}  // namespace

bool FittingOfKey(const TDoc& doc, const TFittingKey& key, libfiles::CFitting& f) {
  f = libfiles::CFitting();
  f.code = key.code.str();
  f.nominal = key.nominal.str();
  f.rating = key.rating.str();
  // Not rounded to the job's units: a typed 111.3 mm stays 111.3 mm on the model.
  return doc.FindFitting(f, false);
}

bool FittingLengthOfKey(const TDoc& doc, const TFittingKey& key, double& length) {
  libfiles::CFitting f;
  if (!FittingOfKey(doc, key, f)) return false;
  length = f.length * doc.FittingLengthFactor(f);
  return true;
}

std::string FittingNoteOf(const TDoc* doc, const std::string& name, const std::string& nominal,
                          const std::string& rating) {
  std::string code;
  if (!doc || name.empty() || nominal.empty() || rating.empty() || !doc->FindFittingCode(code, name)) return {};
  TFittingKey key;
  key.code = code.substr(0, 8);
  key.nominal = nominal.substr(0, 8);
  key.rating = rating.substr(0, 8);
  libfiles::CFitting f;
  if (!FittingOfKey(*doc, key, f)) return std::string();
  // In the job's units, as every other field shows its values: its length unit and the mass of
  // its density unit (kg of kg/m3); the entry's own units where the job names none it knows.
  TCurrentState s;
  doc->GetCurrentState(s);
  const std::string length = s.units[vormdoc::kUnitProjectionLength].str();
  std::string mass, per;
  int massPower = 1, perPower = 1;
  units::ParseUnitExpression(s.units[vormdoc::kUnitDensity].str(), mass, per, massPower, perPower);
  const bool metric = f.units != 0;
  const auto lengthFactor = vormdoc::TryUnitFactor(metric ? "mm" : "in", length);
  const auto massFactor = vormdoc::TryUnitFactor(metric ? "kg" : "lb", mass);
  return libfiles::FittingLibraryNote(f, lengthFactor ? length : "", lengthFactor.value_or(1.0), massFactor ? mass : "",
                                      massFactor.value_or(1.0));
}

// ---------------------------------------------------------------- the shared lists

CFittingListsDlg::CFittingListsDlg(const uilib::DialogTemplate& t, QWidget* parent, const std::string& kind_letter)
    : TErrDialog(t, parent),
      names_(new TFittingNameBox),
      nominals_(new TFittingNominalBox),
      ratings_(new TFittingRatingBox) {
  names_->SetType(kind_letter);
  QObject::connect(names_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnFittingChange(); });
  QObject::connect(nominals_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnNominalChange(); });
  QObject::connect(ratings_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnRatingChange(); });
}

bool CFittingListsDlg::OnInitDialog() {
  Attach(kName, names_);
  Attach(kNominal, nominals_);
  Attach(kRating, ratings_);
  TErrDialog::OnInitDialog();
  names_->Fill();
  nominals_->Fill();
  ratings_->Fill();
  return true;
}

void CFittingListsDlg::ChooseName(const std::string& name) {
  SelectExact(names_, name);
  OnFittingChange();
}

void CFittingListsDlg::ChooseNominal(const std::string& nominal) {
  SelectExact(nominals_, nominal);
  OnNominalChange();
}

void CFittingListsDlg::ChooseRating(const std::string& rating) {
  SelectExact(ratings_, rating);
  OnRatingChange();
}

void CFittingListsDlg::OnFittingChange() {
  nominals_->SetFittings(SelectedText(names_));
  nominals_->Fill();
  SelectExact(nominals_, CurrentPipeData().nominal.str());
  OnNominalChange();
}

void CFittingListsDlg::OnNominalChange() {
  ratings_->SetFittings(SelectedText(names_));
  ratings_->SetNominal(SelectedText(nominals_));
  ratings_->Fill();
  SelectExact(ratings_, CurrentPipeData().rating.str());
  OnRatingChange();
}

void CFittingListsDlg::OnRatingChange() {
  SetText(kLibraryNote, FittingNoteOf(editops::CurrentDocument(), SelectedText(names_), SelectedText(nominals_),
                                      SelectedText(ratings_)));
}

void CFittingListsDlg::RunLibrary(int picker_kind) {
  libdlg::FittingPick pick{SelectedText(names_).substr(0, 79), SelectedText(nominals_).substr(0, 15), SelectedText(ratings_).substr(0, 15)};
  libdlg::RunFittingPicker(this, picker_kind, pick);
  names_->Fill();
  ChooseName(pick.name);
  ChooseNominal(pick.nominal);
  ChooseRating(pick.rating);
}

void CFittingListsDlg::HideDirection() { DisableAndHide(*this, kDirectionLabel); }

bool CFittingListsDlg::ReadKey(TFittingKey& key, const std::string& kind_letter,
                               const std::function<void(const std::string&)>& remember) {
  const TDoc* doc = editops::CurrentDocument();
  const std::string name = SelectedText(names_).substr(0, 40);
  if (name.empty()) {
    Message(this, 50);
    return false;
  }
  std::string code;
  if (!doc || !doc->FindFittingCode(code, name)) {
    Message(this, 52);
    return false;
  }
  key.code = code.substr(0, 8);
  key.nominal = SelectedText(nominals_).substr(0, 8);
  if (key.nominal.empty()) {
    Message(this, 51);
    return false;
  }
  key.nominal2 = "NONE";
  key.rating2 = "NONE";
  key.kind = kind_letter;
  remember(name);
  key.rating = SelectedText(ratings_).substr(0, 8);
  if (key.rating.empty()) {
    Message(this, 53);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------- one valve, flange or rigid part

TValveFlangeDlg::TValveFlangeDlg(QWidget* parent, int kind)
    : CFittingListsDlg(ValveFlangeTemplate(), parent, KindLetter(kind)), kind_(kind) {
  SetHelpId(kind == kValveKind ? 4 : kind == kFlangeKind ? 5 : 59);
  MapCommand(kLibrary, [this] { RunLibrary(kind_); });
}

bool TValveFlangeDlg::OnInitDialog() {
  CFittingListsDlg::OnInitDialog();
  if (kind_ == kFlangeKind) {
    setWindowTitle("Flange Fitting");
    SetText(kNameLabel, "Flange:");
  } else if (kind_ == kRigidKind) {
    setWindowTitle("Rigid Fitting");
    SetText(kNameLabel, "Rigid:");
  }
  TDoc* doc = editops::CurrentDocument();
  Enable(kForward, true);
  Enable(kBackward, true);
  const DirectionButtons d = doc ? InlineDirectionButtons(CurrentPlacementFacts(*doc)) : DirectionButtons{};
  SetChecked(kForward, d.checked == Direction::kForward);
  SetChecked(kBackward, d.checked == Direction::kBackward);
  if (!d.shown) HideDirection();
  if (!doc) return true;
  TCurrentState s;
  doc->GetCurrentState(s);
  if (kind_ == kValveKind) SelectExact(names_, s.last_valve.str());
  else if (kind_ == kFlangeKind) SelectExact(names_, s.last_flange.str());
  else names_->setCurrentIndex(-1);
  OnFittingChange();
  vormdoc::TPipe pipe;
  TFittingKey key;
  if (doc->GetPipe(s.pipe, pipe) && doc->GetFittingKey(pipe.fitting, key)) {
    libfiles::CFitting f;
    f.code = key.code.str();
    f.nominal = key.nominal.str();
    f.rating = key.rating.str();
    if (doc->FindFitting(f, false)) {
      ChooseName(f.description.str());
      ChooseNominal(f.nominal.str());
      ChooseRating(f.rating.str());
    }
  }
  return true;
}

void TValveFlangeDlg::OnOK() {
  TDoc* doc = editops::CurrentDocument();
  TFittingKey key;
  const auto remember = [this](const std::string& name) {
    if (kind_ == kValveKind) RememberValve(name);
    else RememberFlange(name);
  };
  if (!ReadKey(key, KindLetter(kind_), remember)) return;
  const int index = doc->AddFittingKey(key);
  double length = 0.0;
  if (!FittingLengthOfKey(*doc, key, length)) {
    Message(this, 52);
    return;
  }
  vormdoc::PushUndo("insert fitting");
  if (IsChecked(kForward)) {
    double x = 0, y = 0, z = 0;
    if (!doc->GetOutwardDirection(length, x, y, z)) {
      Message(this, 180);
      return;
    }
    vormdoc::PushUndo(kind_ == kValveKind ? "add valve" : kind_ == kFlangeKind ? "add flange" : "add rigid");
    AddPipeByVector(*doc, x, y, z, index, -1, -1, -1);
    EndDialog(uilib::kIdOk);
    return;
  }
  TCurrentState s;
  doc->GetCurrentState(s);
  vormdoc::TPipe kept;
  const bool had_pipe = doc->GetPipe(s.pipe, kept);
  RemoveCurrentFitting(*doc);
  if (doc->FitsOnCurrentPipe(length)) {
    if (doc->InsertFittingOnCurrentPipe(length, index, IsChecked(kBackward))) {
      EndDialog(uilib::kIdOk);
      return;
    }
    // The pipe gets its old fitting back when the insertion fails.
    if (had_pipe) doc->SetPipe(s.pipe, kept);
    Message(this, 188);
    return;
  }
  if (had_pipe) doc->SetPipe(s.pipe, kept);
  if (modeldlgs::Frame().refresh_view) modeldlgs::Frame().refresh_view();
  Message(this, 54);
}

// ---------------------------------------------------------------- flange pair

TFlangePairDlg::TFlangePairDlg(QWidget* parent) : CFittingListsDlg(FlangePairTemplate(), parent, "F") {
  SetHelpId(9);
  // A pair of flanges joins two pipes: a blind flange closes an end and has no place here.
  Names().SetExclude(libfiles::IsBlindFlange);
  MapCommand(kLibrary, [this] { RunLibrary(kFlangeKind); });
}

bool TFlangePairDlg::OnInitDialog() {
  CFittingListsDlg::OnInitDialog();
  TCurrentState s;
  if (const TDoc* doc = editops::CurrentDocument()) doc->GetCurrentState(s);
  SelectExact(names_, s.last_flange.str());
  OnFittingChange();
  return true;
}

void TFlangePairDlg::OnOK() {
  TDoc* doc = editops::CurrentDocument();
  TFittingKey key;
  if (!ReadKey(key, "F", RememberFlange)) return;
  TCurrentState s;
  doc->GetCurrentState(s);
  const int first = doc->AddFittingKey(key);
  const int second = doc->AddFittingKey(key);
  double length = 0.0;
  if (!FittingLengthOfKey(*doc, key, length)) {
    Message(this, 52);
    return;
  }
  if (!doc->FitsOnCurrentPipe(length)) {
    Message(this, 54);
    return;
  }
  vormdoc::PushUndo("insert flange pair");
  // A pair that cannot be completed leaves the model as it was at the undo step, so that a
  // further OK does not stack flanges.
  const TDoc before = *doc;
  if (Insert(*doc, first, second, length, doc->IsBranchEnd(s.point))) {
    EndDialog(uilib::kIdOk);
    return;
  }
  *doc = before;
}

bool TFlangePairDlg::Insert(TDoc& doc, int first, int second, double length, bool branch_end) {
  TCurrentState s;
  doc.GetCurrentState(s);
  doc.InsertFittingOnCurrentPipe(length, first, true);
  if (!branch_end) {
    const int other = OtherPipeAtPoint(doc, s.point, s.pipe);
    SetCurrentPipeOnly(doc, other);
    if (other == -1 || !doc.FitsOnCurrentPipe(length)) {
      Message(this, 54);
      return false;
    }
    doc.InsertFittingOnCurrentPipe(length, second, true);
    TCurrentState back;
    doc.GetCurrentState(back);
    back.pipe = s.pipe;
    doc.SetCurrentState(back);
    return true;
  }
  double x = 0, y = 0, z = 0;
  if (!doc.GetOutwardDirection(length, x, y, z)) {
    Message(this, 180);
    return false;
  }
  AddPipeByVector(doc, x, y, z, second, -1, -1, -1);
  return true;
}

// ---------------------------------------------------------------- flanged valve

TFlangedValveDlg::TFlangedValveDlg(QWidget* parent)
    : TErrDialog(FlangedValveTemplate(), parent),
      valves_(new TFittingNameBox),
      flanges_(new TFittingNameBox),
      nominals_(new TFittingNominalBox),
      ratings_(new TFittingRatingBox) {
  SetHelpId(26);
  valves_->SetType("V");
  flanges_->SetType("F");
  flanges_->SetExclude(libfiles::IsBlindFlange);
  for (TFittingNameBox* b : {valves_, flanges_})
    QObject::connect(b, qOverload<int>(&QComboBox::activated), this, [this](int) { OnFittingChange(); });
  QObject::connect(nominals_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnNominalChange(); });
  QObject::connect(ratings_, qOverload<int>(&QComboBox::activated), this, [this](int) { OnRatingChange(); });
  MapCommand(kValveLibrary, [this] { RunLibrary(kValveKind); });
  MapCommand(kFlangeLibrary, [this] { RunLibrary(kFlangeKind); });
}

bool TFlangedValveDlg::OnInitDialog() {
  Attach(kValves, valves_);
  Attach(kFlanges, flanges_);
  Attach(kNominal, nominals_);
  Attach(kRating, ratings_);
  TErrDialog::OnInitDialog();
  valves_->Fill();
  flanges_->Fill();
  TCurrentState s;
  const TDoc* doc = editops::CurrentDocument();
  if (doc) doc->GetCurrentState(s);
  SelectExact(valves_, s.last_valve.str());
  SelectExact(flanges_, s.last_flange.str());
  OnFittingChange();
  SetUnitsText(kUnits, vormshell::kProjectionLength);
  const DirectionButtons d = FlangedValveDirectionButtons(doc && doc->IsBranchEnd(s.point));
  SetChecked(kForward, d.checked == Direction::kForward);
  SetChecked(kBackward, false);
  if (!d.shown) DisableAndHide(*this, kDirectionLabel);
  return true;
}

void TFlangedValveDlg::ChooseValve(const std::string& name) {
  SelectExact(valves_, name);
  OnFittingChange();
}

void TFlangedValveDlg::ChooseFlange(const std::string& name) {
  SelectExact(flanges_, name);
  OnFittingChange();
}

void TFlangedValveDlg::ChooseNominal(const std::string& nominal) {
  SelectExact(nominals_, nominal);
  OnNominalChange();
}

void TFlangedValveDlg::ChooseRating(const std::string& rating) {
  SelectExact(ratings_, rating);
  OnRatingChange();
}

void TFlangedValveDlg::OnFittingChange() {
  nominals_->SetFittings(SelectedText(valves_), SelectedText(flanges_));
  nominals_->Fill();
  SelectExact(nominals_, CurrentPipeData().nominal.str());
  OnNominalChange();
}

void TFlangedValveDlg::OnNominalChange() {
  ratings_->SetFittings(SelectedText(valves_), SelectedText(flanges_));
  ratings_->SetNominal(SelectedText(nominals_));
  ratings_->Fill();
  SelectExact(ratings_, CurrentPipeData().rating.str());
  OnRatingChange();
}

void TFlangedValveDlg::OnRatingChange() {
  const TDoc* doc = editops::CurrentDocument();
  const std::string nominal = SelectedText(nominals_), rating = SelectedText(ratings_);
  SetText(kValveNote, FittingNoteOf(doc, SelectedText(valves_), nominal, rating));
  SetText(kFlangeNote, FittingNoteOf(doc, SelectedText(flanges_), nominal, rating));
  std::string code;
  if (!doc || valves_->currentIndex() < 0 || !doc->FindFittingCode(code, SelectedText(valves_))) return;
  if (nominals_->currentIndex() < 0) return;
  if (ratings_->currentIndex() < 0) return FloatEdit(kLength)->SetValue(libfiles::UnsetValue);
  TFittingKey key;
  key.code = code.substr(0, 8);
  key.nominal = nominal.substr(0, 8);
  key.rating = rating.substr(0, 8);
  // The library's length of the size and rating chosen; none (a size without a rating, a
  // record without a length) leaves the field empty rather than keeping another size's length.
  double length = 0.0;
  FloatEdit(kLength)->SetValue(FittingLengthOfKey(*doc, key, length) ? length : libfiles::UnsetValue);
}

void TFlangedValveDlg::RunLibrary(int picker_kind) {
  TFittingNameBox* names = picker_kind == kValveKind ? valves_ : flanges_;
  libdlg::FittingPick pick{SelectedText(names).substr(0, 79), SelectedText(nominals_).substr(0, 8), SelectedText(ratings_).substr(0, 8)};
  libdlg::RunFittingPicker(this, picker_kind, pick);
  names->Fill();
  SelectExact(names, pick.name);
  OnFittingChange();
  SelectExact(nominals_, pick.nominal);
  OnNominalChange();
  ChooseRating(pick.rating);
}

void TFlangedValveDlg::OnOK() {
  TDoc* doc = editops::CurrentDocument();
  if (!doc) return;
  TFittingKey valve, flange;
  std::string code;
  const std::string valve_name = SelectedText(valves_).substr(0, 40);
  if (valve_name.empty()) return Message(this, 50);
  if (!doc->FindFittingCode(code, valve_name)) return Message(this, 52);
  valve.code = code.substr(0, 8);
  const std::string flange_name = SelectedText(flanges_).substr(0, 40);
  if (flange_name.empty()) return Message(this, 50);
  if (!doc->FindFittingCode(code, flange_name)) return Message(this, 52);
  flange.code = code.substr(0, 8);
  valve.nominal = SelectedText(nominals_).substr(0, 8);
  if (valve.nominal.empty()) return Message(this, 51);
  valve.nominal2 = "NONE";
  flange.nominal = valve.nominal;
  flange.nominal2 = valve.nominal2;
  valve.rating = SelectedText(ratings_).substr(0, 8);
  if (valve.rating.empty()) return Message(this, 53);
  valve.rating2 = "NONE";
  flange.rating = valve.rating;
  flange.rating2 = valve.rating;
  valve.kind = "V";
  flange.kind = "F";
  const double projection = [this] {
    double v = vormdoc::UnsetValue;
    FloatEdit(kLength)->GetValue(v, false);
    return v;
  }();
  if (libfiles::IsUnset(projection)) return Message(this, 78);
  if (!CheckNumberRange(projection, kLength, vormshell::NumberRange::kPositive)) return;
  RememberValve(valve_name);
  RememberFlange(flange_name);
  const int first = doc->AddFittingKey(flange);
  const int valve_key = doc->AddFittingKey(valve);
  const int second = doc->AddFittingKey(flange);
  vormdoc::PushUndo("insert flanged valve");
  // A flanged valve that cannot be completed leaves the model as it was at the undo step.
  const TDoc before = *doc;
  if (InsertFlangedValve(*doc, flange, first, valve_key, second, projection)) {
    EndDialog(uilib::kIdOk);
    return;
  }
  *doc = before;
}

bool TFlangedValveDlg::InsertFlangedValve(TDoc& doc, const TFittingKey& flange, int first, int valve, int second,
                                          double projection) {
  const Direction checked = IsChecked(kForward)    ? Direction::kForward
                            : IsChecked(kBackward) ? Direction::kBackward
                                                   : Direction::kNone;
  const FlangedValveShape shape = FlangedValveShapeFor(checked);
  double l = 0.0;
  if (!FittingLengthOfKey(doc, flange, l)) {
    Message(this, 52);
    return false;
  }
  const FlangedValveNeed need = FlangedValveNeeds(shape, l, projection);
  TCurrentState s;
  doc.GetCurrentState(s);
  const int x = s.point, q = s.pipe;
  const auto outward = [&](double length, int key) {
    double dx = 0, dy = 0, dz = 0;
    if (!doc.GetOutwardDirection(length, dx, dy, dz)) {
      Message(this, 180);
      return false;
    }
    AddPipeByVector(doc, dx, dy, dz, key, -1, -1, -1);
    return true;
  };
  const auto back_to_x = [&] {
    TCurrentState t = s;
    t.pipe = -1;
    doc.SetCurrentState(t);
    t.pipe = FirstPipeAtPoint(doc, x);
    doc.SetCurrentState(t);
  };
  switch (shape) {
    case FlangedValveShape::kForward:
      if (!doc.FitsOnCurrentPipe(need.current_pipe)) {
        Message(this, need.message);
        return false;
      }
      doc.InsertFittingOnCurrentPipe(l, first, true);
      return outward(projection, valve) && outward(l, second);
    case FlangedValveShape::kBackward:
      if (!doc.FitsOnCurrentPipe(need.current_pipe)) {
        Message(this, need.message);
        return false;
      }
      doc.InsertFittingOnCurrentPipe(projection, valve, false);
      doc.SelectNextPipeAtPoint();
      doc.InsertFittingOnCurrentPipe(l, first, true);
      back_to_x();
      return outward(l, second);
    case FlangedValveShape::kInterior: {
      const int other = OtherPipeAtPoint(doc, x, q);
      if (other == -1 || !FitsOnPipe(doc, other, need.other_pipe) || !doc.FitsOnCurrentPipe(need.current_pipe)) {
        Message(this, need.message);
        return false;
      }
      SetCurrentPipeOnly(doc, other);
      doc.InsertFittingOnCurrentPipe(l, first, true);
      doc.SetCurrentState(s);
      doc.InsertFittingOnCurrentPipe(projection, valve, false);
      doc.SelectNextPipeAtPoint();
      doc.InsertFittingOnCurrentPipe(l, second, false);
      back_to_x();
      return true;
    }
  }
  return false;
}

// ---------------------------------------------------------------- entry points

namespace {
template <class Dlg, class... A>
bool RunAndRefresh(QWidget* frame, A... args) {
  Dlg dlg(frame, args...);
  return dlg.DoModal() == uilib::kIdOk;
}
}  // namespace

bool RunValve(QWidget* frame) { return RunAndRefresh<TValveFlangeDlg>(frame, int{kValveKind}); }
bool RunFlange(QWidget* frame) { return RunAndRefresh<TValveFlangeDlg>(frame, int{kFlangeKind}); }
bool RunRigidPart(QWidget* frame) { return RunAndRefresh<TValveFlangeDlg>(frame, int{kRigidKind}); }
bool RunFlangePair(QWidget* frame) { return RunAndRefresh<TFlangePairDlg>(frame); }
bool RunFlangedValve(QWidget* frame) { return RunAndRefresh<TFlangedValveDlg>(frame); }

}  // namespace fittingdlgs
