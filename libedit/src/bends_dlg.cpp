#include "bends_dlg.hpp"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>

#include "uigraphics/print_view_dialog.hpp"
#include "uilib/text.hpp"
#include "uiwidgets/controls.hpp"

namespace libedit {

using libfiles::CBend;
using uilib::Kind;
using BendsD = CBendLibraryDlg;
using FieldsD = CBendFieldsDlg;

namespace {

constexpr std::size_t kNameLength = 15;
constexpr int kRowRole = Qt::UserRole;
constexpr int kUserDefined = 7;

// The value rows and weld lists, the same in both dialogs.
std::vector<uilib::ControlSpec> FieldControls() {
  return {{FieldsD::kRadiusLabel, Kind::Static, "Radius:"}, {FieldsD::kRadius, Kind::ComboEdit, "", 0, uilib::kSameRow},
          {FieldsD::kLabel1, Kind::Static, "Static"},      {FieldsD::kValue1, Kind::FloatEdit, "", 0, uilib::kSameRow},
          {FieldsD::kLabel2, Kind::Static, "Static"},      {FieldsD::kValue2, Kind::IntEdit, "", 0, uilib::kSameRow}};
}

uilib::DialogTemplate LibraryTemplate() {
  std::vector<uilib::ControlSpec> c{
      {BendsD::kList, Kind::ListBox},
      {BendsD::kAdd, Kind::Button, "Add"},
      {BendsD::kDelete, Kind::Button, "Delete", 0, uilib::kSameRow},
      {-1, Kind::NextColumn},
      {BendsD::kNameLabel, Kind::Static, "Name:"}, {BendsD::kName, Kind::Edit, "", 0, uilib::kSameRow},
      {BendsD::kTypeLabel, Kind::Static, "Type:"}, {FieldsD::kType, Kind::DropList, "", 0, uilib::kSameRow},
      {BendsD::kUnitsLabel, Kind::Static, "Units:"}, {FieldsD::kUnits, Kind::DropList, "", 0, uilib::kSameRow}};
  for (auto& f : FieldControls()) c.push_back(f);
  c.insert(c.end(), {{FieldsD::kWeldLabel1, Kind::Static, "ASME III longitudinal weld:"},
                     {FieldsD::kWeld1, Kind::DropList, "", 0, uilib::kSameRow},
                     {FieldsD::kWeldLabel2, Kind::Static, "ASME III butt weld on attached straights:"},
                     {FieldsD::kWeld2, Kind::DropList, "", 0, uilib::kSameRow},
                     {1622, Kind::Separator},
                     {BendsD::kClose, Kind::DialogButton, "Close", 0, uilib::kDefault}});
  return {158, "Bend Library", c};
}

uilib::DialogTemplate AddTemplate() {
  std::vector<uilib::ControlSpec> c{
      {1623, Kind::Static, "Name:"}, {CBendDlg::kName, Kind::Edit, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Type:"}, {FieldsD::kType, Kind::DropList, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Units:"}, {FieldsD::kUnits, Kind::DropList, "", 0, uilib::kSameRow}};
  for (auto& f : FieldControls()) c.push_back(f);
  c.insert(c.end(), {{1626, Kind::GroupHeader, "ASME III markers:"},
                     {FieldsD::kWeldLabel1, Kind::Static, "Longitudinal weld:"},
                     {FieldsD::kWeld1, Kind::DropList, "", 0, uilib::kSameRow},
                     {FieldsD::kWeldLabel2, Kind::Static, "Butt weld on attached straights:"},
                     {FieldsD::kWeld2, Kind::DropList, "", 0, uilib::kSameRow},
                     {-1, Kind::Separator},
                     {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
                     {uilib::kIdCancel, Kind::DialogButton, "Cancel"}});
  return {159, "Bend", c};
}

bool IsMitre(int type) { return type >= 3 && type <= 5; }

}  // namespace

std::string BendRadiusText(const CBend& b) {
  switch (b.radius_kind) {
    case 0: return "Long";
    case 1: return "Short";
    case 2: return uilib::DoubleToString(b.radius_multiple) + "D";
    default: return uilib::DoubleToString(b.radius_length);
  }
}

CBendFieldsDlg::CBendFieldsDlg(const uilib::DialogTemplate& t, QWidget* parent) : CLibeditDlg(t, parent) {
  MapChange(kType, &CBendFieldsDlg::UpdateFactorControls);
  MapChange(kUnits, &CBendFieldsDlg::OnSelChangeUnits);
}

void CBendFieldsDlg::FillLists() {
  for (const char* u : {"Metric", "Imperial"}) uilib::ComboAddString(Combo(kUnits), u);
  for (int t = 0; t < kUserDefined; ++t) uilib::ComboAddString(Combo(kType), libfiles::BendTypeName(t));
  for (const char* w : {"None", "L1: Longitudinal butt weld (as welded)", "L2: Longitudinal butt weld (ground flush)"})
    uilib::ComboAddString(Combo(kWeld1), w);
  for (const char* w : {"None", "B1: Girth butt weld (as welded)", "B2: Girth butt weld (ground flush)"})
    uilib::ComboAddString(Combo(kWeld2), w);
  for (const char* r : {"Long", "Short", "1D", "2D", "3D", "4D", "5D", "6D"}) uilib::ComboAddString(Combo(kRadius), r);
  Combo(kType)->setCurrentIndex(-1);
  Combo(kRadius)->setCurrentIndex(-1);
  Combo(kRadius)->setEditText("");
  SelectWeld(kWeld1, "");
  SelectWeld(kWeld2, "");
}

void CBendFieldsDlg::SelectWeld(int list, const std::string& code) {
  QComboBox* c = Combo(list);
  const std::string prefix = code.empty() ? "None" : code;
  for (int i = 0; i < c->count(); ++i) {
    if (c->itemText(i).toStdString().rfind(prefix, 0) == 0) {
      c->setCurrentIndex(i);
      return;
    }
  }
}

void CBendFieldsDlg::UpdateFactorControls() {
  for (int id : {kLabel1, kLabel2, kValue1, kValue2}) Show(id, false);
  Enable(kValue1, false);
  Enable(kValue2, false);
  const std::string name = GetText(kType);
  if (name.empty()) return;
  const int type = libfiles::BendTypeFromName(name);
  Enable(kRadius, type != 6);
  const auto row = [this](int label, int edit, const char* text) {
    SetText(label, text);
    Show(label, true);
    Show(edit, true);
    Enable(edit, true);
  };
  if (type >= 0 && type <= 5) row(kLabel1, kValue1, "Out-of-roundness:");
  if (IsMitre(type)) row(kLabel2, kValue2, "Number of cuts:");
}

void CBendFieldsDlg::OnSelChangeUnits() {
  SetText(kRadiusLabel, std::string("Radius (") + (Metric() ? "mm" : "in") + "):");
}

bool CBendFieldsDlg::ReadNumbers(CBend& b, int focus_on_radius) {
  b.units = Metric() ? 1 : 0;
  int kind = 0;
  double value = 0.0;
  if (!ParseBendRadius(GetText(kRadius), kind, value)) {
    ShowLibMessage(41);
    Control(focus_on_radius)->setFocus();
    return false;
  }
  b.SetRadius(kind, value);
  libfiles::SetBendWeldCode1(b, WeldCodeOf(GetText(kWeld1)));
  libfiles::SetBendWeldCode2(b, WeldCodeOf(GetText(kWeld2)));
  FloatEdit(kValue1)->GetValue(b.out_of_roundness, false);
  if (IsMitre(b.type)) {
    int cuts = 0;
    if (!Edit(kValue2)->GetInt(cuts) || cuts < 1) {
      ShowLibMessage(42);
      Edit(kValue2)->FocusAndSelect();
      return false;
    }
    b.cuts = cuts;
  }
  return true;
}

// ---- the library dialog

// The controls whose fields are taken over when they lose the focus.
constexpr int kEdited[] = {BendsD::kName, FieldsD::kType, FieldsD::kUnits, FieldsD::kRadius, FieldsD::kWeld1, FieldsD::kWeld2, FieldsD::kValue1, FieldsD::kValue2};

CBendLibraryDlg::CBendLibraryDlg(QWidget* parent) : CBendFieldsDlg(LibraryTemplate(), parent) {
  QListWidget* list = List(kList);
  list->setMinimumSize(160, 240);
  QObject::connect(list, &QListWidget::currentRowChanged, this, [this] {
    if (!filling_) OnSelChangeList();
  });
  for (int id : kEdited) Control(id)->installEventFilter(this);
  MapCommand(kAdd, &CBendLibraryDlg::OnAdd);
  MapCommand(kDelete, &CBendLibraryDlg::OnDelete);
}

bool CBendLibraryDlg::eventFilter(QObject* watched, QEvent* e) {
  if (e->type() == QEvent::FocusOut && static_cast<QFocusEvent*>(e)->reason() != Qt::PopupFocusReason) {
    for (int id : kEdited)
      if (Control(id) == watched) ApplyChanges(id);
  }
  return CBendFieldsDlg::eventFilter(watched, e);
}

bool CBendLibraryDlg::OnInitDialog() {
  libfiles::ReadBendFile(UserLibraryPath(libfiles::kUserBendFile), bends_);
  FillLists();
  ClearFields();
  FillList();
  SelectRow(bends_.empty() ? -1 : 0);
  return true;
}

// Every bend has its own item, which holds its position in the list, so a repeated name loses
// no bend.
void CBendLibraryDlg::FillList() {
  filling_ = true;
  QListWidget* list = List(kList);
  list->clear();
  for (std::size_t i = 0; i < bends_.size(); ++i) {
    auto* item = new QListWidgetItem(QString::fromStdString(bends_[i].GetName()));
    item->setData(kRowRole, static_cast<int>(i));
    list->addItem(item);
  }
  filling_ = false;
}

void CBendLibraryDlg::SelectRow(int row) {
  filling_ = true;
  List(kList)->setCurrentRow(row);
  filling_ = false;
  OnSelChangeList();
}

void CBendLibraryDlg::OnSelChangeList() {
  QListWidgetItem* item = List(kList)->currentItem();
  current_ = item ? item->data(kRowRole).toInt() : -1;
  if (current_ >= 0) ShowBend(bends_[static_cast<std::size_t>(current_)]);
  else ClearFields();
}

int CBendLibraryDlg::FindBend(const std::string& name) const {
  for (std::size_t i = 0; i < bends_.size(); ++i)
    if (bends_[i].GetName() == name) return static_cast<int>(i);
  return -1;
}

void CBendLibraryDlg::ShowNameControls(bool show) {
  const int ids[] = {kName, kType, kUnits, kRadius, kWeld1, kWeld2, kNameLabel, kTypeLabel, kUnitsLabel,
                     kRadiusLabel, kWeldLabel1, kWeldLabel2};
  for (int id : ids) {
    Show(id, show);
    Enable(id, show);
  }
}

void CBendLibraryDlg::ShowBend(const CBend& b) {
  ShowNameControls(true);
  SetText(kName, b.GetName());
  uilib::ComboSelectString(Combo(kType), libfiles::BendTypeName(b.type));
  UpdateFactorControls();
  uilib::ComboSelectString(Combo(kUnits), b.units == 1 ? "Metric" : "Imperial");
  OnSelChangeUnits();
  if (b.type == 6) {
    Combo(kRadius)->setEditText("");
    return;
  }
  Combo(kRadius)->setEditText(QString::fromStdString(BendRadiusText(b)));
  SelectWeld(kWeld1, b.GetWeldCode1());
  SelectWeld(kWeld2, b.GetWeldCode2());
  FloatEdit(kValue1)->SetValue(b.out_of_roundness);
  if (IsMitre(b.type)) uilib::SetWindowInt(Edit(kValue2), b.cuts, false);
}

void CBendLibraryDlg::ClearFields() {
  SetText(kName, "");
  Combo(kType)->setCurrentIndex(-1);
  Combo(kRadius)->setCurrentIndex(-1);
  Combo(kRadius)->setEditText("");
  SelectWeld(kWeld1, "");
  SelectWeld(kWeld2, "");
  ShowNameControls(false);
  UpdateFactorControls();
}

void CBendLibraryDlg::ApplyChanges(int control) {
  if (applying_ || current_ < 0 || current_ >= static_cast<int>(bends_.size())) return;
  applying_ = true;  // a message box takes the focus away too
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{applying_};
  CBend& l = bends_[static_cast<std::size_t>(current_)];
  const std::string n = uilib::Trimmed(GetText(kName));
  if (n.empty() || n.size() > kNameLength) {
    ShowLibMessage(40);
    Control(control)->setFocus();
    return;
  }
  const int other = FindBend(n);
  if (other >= 0 && l.GetName() != n) {
    if (control == kName) {
      ShowLibMessage(39);
      Control(control)->setFocus();
      return;
    }
  } else if (other < 0) {
    l.name = n;
    modified_ = true;
  }
  // A user-defined bend is not offered here: its type and numbers stay as they are.
  if (l.type == kUserDefined) {
    FillList();
    SelectRow(current_);
    return;
  }
  const std::string type = GetText(kType);
  if (!type.empty() && type != libfiles::BendTypeName(l.type)) {
    l.SetBendTypeByName(type);
    modified_ = true;
  }
  if (l.type != 6) {
    CBend b = l;
    if (!ReadNumbers(b, control)) return;
    if (b.radius_kind == l.radius_kind && b.radius_kind <= 1) {  // "Long" or "Short" as before
      b.radius_length = l.radius_length;
      b.radius_multiple = l.radius_multiple;
    }
    const auto differs = [](double a, double c) { return a != c; };
    if (b.units != l.units || b.radius_kind != l.radius_kind || differs(b.radius_length, l.radius_length) ||
        differs(b.radius_multiple, l.radius_multiple) || b.weld1.str() != l.weld1.str() ||
        b.weld2.str() != l.weld2.str() || differs(b.out_of_roundness, l.out_of_roundness) || b.cuts != l.cuts) {
      l = b;
      modified_ = true;
    }
  }
  const int keep = current_;
  FillList();
  filling_ = true;
  List(kList)->setCurrentRow(keep);
  filling_ = false;
  current_ = keep;
}

void CBendLibraryDlg::OnAdd() {
  CBendDlg add(this, bends_);
  if (add.DoModal() != uilib::kIdOk) return;
  modified_ = true;
  FillList();
  SelectRow(static_cast<int>(bends_.size()) - 1);
}

void CBendLibraryDlg::OnDelete() {
  QListWidgetItem* item = List(kList)->currentItem();
  if (!item) return;
  const int i = item->data(kRowRole).toInt();
  bends_.erase(bends_.begin() + i);
  modified_ = true;
  FillList();
  const int n = static_cast<int>(bends_.size());
  SelectRow(n == 0 ? -1 : std::min(i, n - 1));
}

void CBendLibraryDlg::OnOK() {
  if (modified_) {
    libedit::SaveUserLibrary(
        this, [this] { libfiles::WriteBendFile(UserLibraryPathToWrite(libfiles::kUserBendFile), bends_, true); });
  }
  EndDialog(uilib::kIdOk);
}

// ---- Add Bend

CBendDlg::CBendDlg(QWidget* parent, std::vector<CBend>& bends) : CBendFieldsDlg(AddTemplate(), parent), bends_(bends) {}

bool CBendDlg::OnInitDialog() {
  setWindowTitle("Add Bend");
  FillLists();
  UpdateFactorControls();
  uilib::ComboSelectString(Combo(kUnits), "Metric");
  OnSelChangeUnits();
  return true;
}

void CBendDlg::OnOK() {
  const std::string n = uilib::Trimmed(GetText(kName));
  if (n.empty()) return ShowLibMessage(43);
  // The record holds 15 characters: a longer name is refused, so the name tested below is the
  // one that is stored.
  if (n.size() > kNameLength) return ShowLibMessage(40);
  const std::string t = GetText(kType);
  if (t.empty()) return ShowLibMessage(44);
  CBend b;
  b.Init();
  b.name = n;
  b.SetBendTypeByName(t);
  if (b.type != 6 && !ReadNumbers(b, kRadius)) return;
  for (const CBend& e : bends_)
    if (e.GetName() == n) return ShowLibMessage(39);
  bends_.push_back(b);
  added_ = n;
  EndDialog(uilib::kIdOk);
}

}  // namespace libedit
