#include "vormgroups/select_dialogs.hpp"

#include <QComboBox>
#include <QListWidget>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "editops/editops.hpp"
#include "uilib/geometry.hpp"
#include "vormgroups/select_rules.hpp"
#include "vormbase/message_catalogue.hpp"

namespace vormgroups {

using uilib::Kind;
using vormdoc::TDoc;

namespace {

const uilib::DialogTemplate& SelectGroupTemplate() {
  static const uilib::DialogTemplate t{29, "Select Group To Include", {
      {TSelectGroupDlg::kList, Kind::ListBox},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

const uilib::DialogTemplate& BetweenTemplate() {
  using D = CSelectBetweenDlg;
  static const uilib::DialogTemplate t{373, "Select Between", {
      {D::kInstruction, Kind::MainInstruction, "Select all branches between:"},
      {D::kFirst, Kind::DropList, "First label:"},
      {D::kSecond, Kind::DropList, "Second label:"},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

const uilib::DialogTemplate& SelectDataTemplate() {
  using D = CSelectDataDlg;
  static const uilib::DialogTemplate t{227, "Select By Data", {
      {-1, Kind::Static, "Type of data:"},
      {D::kPipe, Kind::Radio, "Pipe", 0, uilib::kGroupStart},
      {D::kBranch, Kind::Radio, "Branch", 0, uilib::kSameRow},
      {D::kLoadcase, Kind::Radio, "Loadcase", 0, uilib::kSameRow},
      {D::kField, Kind::DropList, "Data field:"},
      {D::kLoadcaseLabel, Kind::Static, "Loadcase:"},
      {D::kLoadcaseList, Kind::DropList, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Values present in model:"},
      {D::kValues, Kind::ListBox},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

const uilib::DialogTemplate& LinesTemplate() {
  static const uilib::DialogTemplate t{359, "Select Unique Lines", {
      {-1, Kind::Static,
       "Define the substructure by selecting and deselecting continuous piping lines. Continuous lines end at a "
       "system end point or a junction.", 0, uilib::kWrap, 50},
      {CLinesDlg::kList, Kind::ListBox},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

std::vector<std::string> SortedLabelNames() {
  std::vector<std::string> names = editops::GetLabelNames();
  // The sorted list control orders without regard to case.
  std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) < 0;
  });
  return names;
}

// A number read from the start of the text; 0 when it does not start with one.
double LeadingNumber(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

bool AnyClose(const std::vector<double>& values, double model) {
  return std::any_of(values.begin(), values.end(), [model](double v) { return ValuesClose(v, model); });
}

bool AnyEqual(const std::vector<std::string>& texts, const std::string& text) {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

std::string LabelNameAt(const TDoc& d, int point) {
  vormdoc::TBranchEndLabel label;
  return point != -1 && d.GetLabel(d.FindLabelAtPoint(point), label) ? label.name.str() : "";
}

}  // namespace

// ---- TSelectGroupDlg

TSelectGroupDlg::TSelectGroupDlg(QWidget* parent) : TErrDialog(SelectGroupTemplate(), parent) {
  SetHelpId(76);
}

bool TSelectGroupDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  const TDoc* d = editops::CurrentDocument();
  for (int i = 0; d && i < d->GetGroupCount(); ++i)
    if (vormdoc::TGroup g; d->GetGroup(i, g) && !g.deleted) List(kList)->addItem(QString::fromStdString(g.name.str()));
  connect(List(kList), &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
  return true;
}

void TSelectGroupDlg::OnOK() {
  QListWidget* list = List(kList);
  if (list->currentRow() < 0) return vormshell::ShowCatalogueMessage(this, 131, "");
  const TDoc* d = editops::CurrentDocument();
  result = d ? d->FindGroup(list->currentItem()->text().toStdString()) : -1;
  EndDialog(uilib::kIdOk);
}

// ---- CSelectBetweenDlg

CSelectBetweenDlg::CSelectBetweenDlg(QWidget* parent, std::string& first, std::string& second)
    : TErrDialog(BetweenTemplate(), parent), first_(first), second_(second) {}

bool CSelectBetweenDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  const std::vector<std::string> names = SortedLabelNames();
  for (int id : {kFirst, kSecond}) {
    QComboBox* c = Combo(id);
    for (const std::string& n : names) c->addItem(QString::fromStdString(n));
    c->setCurrentIndex(-1);
  }
  return true;
}

void CSelectBetweenDlg::OnOK() {
  first_ = GetText(kFirst);
  second_ = GetText(kSecond);
  if (!first_.empty() && !second_.empty()) EndDialog(uilib::kIdOk);
}

// ---- selection by data

const std::vector<DataField>& DataFieldsOfType(int type) {
  static const std::vector<DataField> pipe{{18, "Nominal size"}, {19, "Schedule"}, {20, "Fitting rating"},
                                           {21, "Manufacturer's tolerance"}, {22, "Corrosion allowance"},
                                           {23, "Out of round"}};
  static const std::vector<DataField> branch{{7, "Material"}, {8, "Contents density"}, {9, "Cladding thickness"},
                                             {10, "Cladding density"}, {11, "Insulation thickness"},
                                             {12, "Insulation density"}, {14, "ASME III branch class"}};
  static const std::vector<DataField> loadcase{{0, "Expansion temperature"}, {1, "Modulus temperature"},
                                               {2, "Pressure"}, {3, "Allowable stress"}, {4, "Weight factor"},
                                               {5, "Contents factor"}, {6, "Design strain"}};
  if (type == CSelectDataDlg::kPipe) return pipe;
  if (type == CSelectDataDlg::kBranch) return branch;
  return loadcase;
}

std::vector<int> SelectBranchesByData(const TDoc& d, int code, int loadcase, const std::vector<std::string>& texts,
                                      bool& partial) {
  partial = false;
  const double ambient = d.GetAnalysisParams().ambient;
  std::vector<double> values;
  std::vector<long> integers;
  for (const std::string& t : texts) {
    if ((code == 0 || code == 1) && t.size() >= 3 && t.compare(0, 3, "Amb") == 0) values.push_back(ambient);
    else values.push_back(LeadingNumber(t));
    integers.push_back(std::strtol(t.c_str(), nullptr, 10));
  }
  std::vector<int> result;
  for (int bi = 0; bi < d.GetBranchCount(); ++bi) {
    vormdoc::CBranch br;
    if (!d.GetBranch(bi, br)) continue;
    bool match = false;
    if ((code >= 7 && code <= 12) || code == 14) {
      vormdoc::CBranchData bd;
      if (!d.GetBranchData(br.branch_data, bd)) continue;
      switch (code) {
        case 7: {
          vormdoc::CMaterial m;
          match = d.FindMaterial(m, bd.material.str()) && AnyEqual(texts, m.description.str());
          break;
        }
        case 14: match = std::find(integers.begin(), integers.end(), bd.asme3_class) != integers.end(); break;
        case 8: match = AnyClose(values, bd.contents_density); break;
        case 9: match = AnyClose(values, bd.cladding_thickness); break;
        case 10: match = AnyClose(values, bd.cladding_density); break;
        case 11: match = AnyClose(values, bd.insulation_thickness); break;
        default: match = AnyClose(values, bd.insulation_density); break;
      }
    } else if (code >= 18 && code <= 23) {
      std::vector<vormdoc::TPipe> pipes;
      d.GetBranchPipeList(bi, pipes, true, false);
      int tested = 0, matched = 0;
      for (const vormdoc::TPipe& p : pipes) {
        vormdoc::CPipeData pd;
        if (!d.GetPipeData(p.pipe_data, pd)) continue;
        ++tested;
        bool ok = false;
        switch (code) {
          case 18: ok = AnyEqual(texts, pd.nominal.str()); break;
          case 19: ok = AnyEqual(texts, pd.schedule.str()); break;
          case 20: ok = AnyEqual(texts, pd.rating.str()); break;
          case 21: ok = AnyClose(values, pd.tolerance); break;
          case 22: ok = AnyClose(values, pd.corrosion); break;
          default: ok = AnyClose(values, pd.out_of_round); break;
        }
        matched += ok;
      }
      match = matched == tested;
      if (matched > 0 && matched < tested) partial = true;
    } else if (code >= 0 && code <= 6) {
      vormdoc::CLoadcaseData lc;
      if (loadcase < 0 || loadcase >= vormdoc::kMaxLoadcases || !d.GetLoadcaseData(br.loadcase_data, lc)) continue;
      double v = lc.items[static_cast<std::size_t>(code)][static_cast<std::size_t>(loadcase)];
      if ((code == 0 || code == 1) && std::fabs((v - uilib::UnsetValue) / uilib::UnsetValue) < 1e-6) v = ambient;
      match = AnyClose(values, v);
    }
    if (match) result.push_back(bi);
  }
  return result;
}

CSelectDataDlg::CSelectDataDlg(QWidget* parent) : TErrDialog(SelectDataTemplate(), parent) {
  MapChange(kPipe, &CSelectDataDlg::OnTypeOfData);
  MapChange(kBranch, &CSelectDataDlg::OnTypeOfData);
  MapChange(kLoadcase, &CSelectDataDlg::OnTypeOfData);
}

bool CSelectDataDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  std::vector<vormdoc::CLoadcase> loadcases;
  if (const TDoc* d = editops::CurrentDocument()) d->GetLoadcases(loadcases);
  QComboBox* lc = Combo(kLoadcaseList);
  for (const vormdoc::CLoadcase& c : loadcases) lc->addItem(QString::fromStdString(c.name.str()));
  connect(Combo(kField), &QComboBox::currentIndexChanged, this, [this] { OnDataField(); });
  connect(lc, &QComboBox::currentIndexChanged, this, [this] { OnLoadcase(); });
  SetChecked(kPipe, true);
  OnTypeOfData();
  return true;
}

void CSelectDataDlg::OnTypeOfData() {
  QComboBox* field = Combo(kField);
  const QSignalBlocker quiet(field);
  field->clear();
  codes_.clear();
  code_ = 26;
  loadcase_ = -1;
  List(kValues)->clear();
  const int type = IsChecked(kLoadcase) ? kLoadcase : IsChecked(kBranch) ? kBranch : kPipe;
  const bool loadcase = type == kLoadcase;
  for (int id : {kLoadcaseLabel, kLoadcaseList}) {
    Show(id, loadcase);
    Enable(id, loadcase);
  }
  if (loadcase) {
    const QSignalBlocker quiet_lc(Combo(kLoadcaseList));
    Combo(kLoadcaseList)->setCurrentIndex(-1);
  }
  for (const DataField& f : DataFieldsOfType(type)) {
    field->addItem(f.text);
    codes_.push_back(f.code);
  }
  field->setCurrentIndex(-1);
}

void CSelectDataDlg::OnDataField() {
  loadcase_ = -1;
  const int row = Combo(kField)->currentIndex();
  code_ = row >= 0 && row < static_cast<int>(codes_.size()) ? codes_[static_cast<std::size_t>(row)] : 26;
  if (code_ > 6) {
    Enable(kLoadcaseList, false);
    FillValues();
  } else {
    Enable(kLoadcaseList, true);
    const QSignalBlocker quiet(Combo(kLoadcaseList));
    Combo(kLoadcaseList)->setCurrentIndex(-1);
    List(kValues)->clear();
  }
}

void CSelectDataDlg::OnLoadcase() {
  loadcase_ = Combo(kLoadcaseList)->currentIndex();
  if (loadcase_ != -1) FillValues();
}

void CSelectDataDlg::FillValues() {
  QListWidget* list = List(kValues);
  list->clear();
  const TDoc* d = editops::CurrentDocument();
  if (!d || code_ >= 26) return;
  std::vector<vormdoc::TItemValue> values;
  d->CollectItemValues(values, code_, code_ <= 6 ? loadcase_ : 0);
  for (const vormdoc::TItemValue& v : values) {
    auto* item = new QListWidgetItem(QString::fromStdString(v.text), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(Qt::Unchecked);
  }
}

void CSelectDataDlg::OnOK() {
  if (code_ >= 26) return vormshell::ShowCatalogueMessage(this, 163, "");
  if (code_ <= 6 && loadcase_ == -1) {
    Control(kLoadcaseList)->setFocus();
    return vormshell::ShowCatalogueMessage(this, 167, "");
  }
  std::vector<std::string> texts;
  QListWidget* list = List(kValues);
  for (int r = 0; r < list->count(); ++r)
    if (list->item(r)->checkState() == Qt::Checked) texts.push_back(list->item(r)->text().toStdString());
  if (texts.empty()) return vormshell::ShowCatalogueMessage(this, 163, "");
  bool partial = false;
  const TDoc* d = editops::CurrentDocument();
  result = d ? SelectBranchesByData(*d, code_, loadcase_, texts, partial) : std::vector<int>{};
  if (partial) vormshell::ShowCatalogueMessage(this, 202, "");
  EndDialog(uilib::kIdOk);
}

// ---- CLinesDlg

namespace {

constexpr const char* kPartSelected = " (part-selected)";

// A click moves a row on as the three-state check list does: unchecked, checked, part-selected.
Qt::CheckState NextState(Qt::CheckState s) {
  if (s == Qt::Unchecked) return Qt::Checked;
  if (s == Qt::Checked) return Qt::PartiallyChecked;
  return Qt::Unchecked;
}

}  // namespace

CLinesDlg::CLinesDlg(QWidget* parent, vormdoc::TGroup& group) : TErrDialog(LinesTemplate(), parent), group_(group) {}

bool CLinesDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  const TDoc* d = editops::CurrentDocument();
  if (d) lines_ = d->GetLines();
  QListWidget* list = List(kList);
  const auto& members = group_.members;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    int from = -1, to = -1;
    std::size_t in = 0;
    for (const TDoc::BranchEntry& e : lines_[k]) {
      for (int point : {e.branch.end, e.branch.start}) {
        std::vector<int> pipes;
        d->GetPipesAtPoint(point, pipes);
        if (pipes.size() == 2) continue;
        (from == -1 ? from : to) = point;
      }
      in += std::find(members.begin(), members.end(), e.index) != members.end();
    }
    texts_.push_back(std::to_string(k + 1) + ". " + LabelNameAt(*d, from) + " to " + LabelNameAt(*d, to));
    const Qt::CheckState state = in == 0 ? Qt::Unchecked : in == lines_[k].size() ? Qt::Checked : Qt::PartiallyChecked;
    part_selected_.push_back(state == Qt::PartiallyChecked);
    auto* item = new QListWidgetItem(QString::fromStdString(texts_.back() + (part_selected_.back() ? kPartSelected : "")), list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsUserTristate);
    item->setCheckState(state);
    item->setData(Qt::UserRole, static_cast<int>(state));
  }
  connect(list, &QListWidget::itemChanged, this, [this, list](QListWidgetItem* item) { OnCheckChange(list->row(item)); });
  return true;
}

void CLinesDlg::OnCheckChange(int row) {
  if (updating_ || row < 0 || row >= static_cast<int>(texts_.size())) return;
  QListWidgetItem* item = List(kList)->item(row);
  Qt::CheckState state = NextState(static_cast<Qt::CheckState>(item->data(Qt::UserRole).toInt()));
  if (state == Qt::PartiallyChecked && !part_selected_[static_cast<std::size_t>(row)]) state = Qt::Unchecked;
  updating_ = true;
  item->setCheckState(state);
  item->setData(Qt::UserRole, static_cast<int>(state));
  const QString text = QString::fromStdString(texts_[static_cast<std::size_t>(row)] +
                                              (state == Qt::PartiallyChecked ? kPartSelected : ""));
  if (item->text() != text) item->setText(text);
  updating_ = false;
}

void CLinesDlg::OnOK() {
  QListWidget* list = List(kList);
  auto& members = group_.members;
  for (std::size_t k = 0; k < lines_.size(); ++k) {
    const auto state = static_cast<Qt::CheckState>(list->item(static_cast<int>(k))->data(Qt::UserRole).toInt());
    for (const TDoc::BranchEntry& e : lines_[k]) {
      const auto at = std::find(members.begin(), members.end(), e.index);
      if (state == Qt::Unchecked && at != members.end()) members.erase(at);
      else if (state == Qt::Checked && at == members.end()) members.push_back(e.index);
    }
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace vormgroups
