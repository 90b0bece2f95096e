#include "vormviews/colour_coding_dialog.hpp"

#include <QComboBox>
#include <algorithm>
#include <cmath>

#include "editops/editops.hpp"
#include "vormdoc/varying_data.hpp"
#include "vormdoc/vorm_reg.hpp"

namespace vormviews {

namespace {

using uilib::Kind;

const uilib::DialogTemplate kTemplate{4, "Colour coding", {
    {1497, Kind::MainInstruction, "Colour code:"},
    {TColourCodingDlg::kPointCombo, Kind::DropList, "Point data: "},
    {TColourCodingDlg::kPipeCombo, Kind::DropList, "Pipe data: "},
    {TColourCodingDlg::kBranchCombo, Kind::DropList, "Branch data: "},
    {TColourCodingDlg::kLoadcaseDataCombo, Kind::DropList, "Loadcase data: "},
    {TColourCodingDlg::kLoadcaseCombo, Kind::DropList, "Loadcase:"},
    {-1, Kind::Static, "Colours (double-click item to change):"},
    {TColourCodingDlg::kList, Kind::Placeholder},
    {TColourCodingDlg::kNoHighlight, Kind::CheckBox, "Disable current pipe/point highlight"},
    {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
    {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};

// The combos in the order OK tests them, with the first item of their kind.
struct ComboKind {
  int id;
  int first;
  int last;
};
constexpr ComboKind kCombos[4] = {{TColourCodingDlg::kPointCombo, 24, 25},
                                  {TColourCodingDlg::kPipeCombo, 18, 23},
                                  {TColourCodingDlg::kBranchCombo, 7, 17},
                                  {TColourCodingDlg::kLoadcaseDataCombo, 0, 6}};

const ComboKind& ComboOf(int item) {
  for (const ComboKind& c : kCombos)
    if (item >= c.first && item <= c.last) return c;
  return kCombos[1];
}

std::string ItemName(int item) { return vormdoc::VaryingDataItems[static_cast<std::size_t>(item)].name; }

bool IsTextItem(int item) { return vormdoc::VaryingDataItems[static_cast<std::size_t>(item)].text; }

}  // namespace

uilib::ColourRef DefaultColourCodingColour(int index) {
  static constexpr uilib::ColourRef kColours[8] = {
      uilib::MakeRgb(128, 128, 128), uilib::MakeRgb(80, 80, 255), uilib::MakeRgb(0, 255, 0),
      uilib::MakeRgb(255, 0, 255),   uilib::MakeRgb(255, 0, 0),   uilib::MakeRgb(255, 255, 0),
      uilib::MakeRgb(0, 255, 255),   uilib::MakeRgb(255, 255, 255)};
  return kColours[((index % 8) + 8) % 8];
}

std::vector<uilib::ColourEntry> ColourCodingLegend(int item, int loadcase) {
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d || item < 0 || item >= vormdoc::kVaryingDataItems) return {};
  if (item <= 6 && loadcase < 0) return {};
  std::vector<vormdoc::TItemValue> values;
  d->CollectItemValues(values, item, item <= 6 ? loadcase : 0);
  if (!IsTextItem(item))
    std::stable_sort(values.begin(), values.end(),
                     [](const vormdoc::TItemValue& a, const vormdoc::TItemValue& b) { return a.value < b.value; });
  std::vector<uilib::ColourEntry> entries;
  for (const vormdoc::TItemValue& v : values) entries.push_back({v.value, v.text, 0});
  if (item >= 2) {
    for (std::size_t i = 0; i < entries.size(); ++i) entries[i].colour = DefaultColourCodingColour(static_cast<int>(i));
    return entries;
  }
  const std::map<double, std::int32_t> remembered = d->GetColourCoding();
  std::vector<uilib::ColourRef> used;
  for (const auto& [value, colour] : remembered) used.push_back(static_cast<uilib::ColourRef>(colour));
  for (uilib::ColourEntry& e : entries)
    for (const auto& [value, colour] : remembered)
      if (std::fabs(value - e.number) < 0.001) {
        e.colour = static_cast<uilib::ColourRef>(colour);
        break;
      }
  for (std::size_t i = 0; i < entries.size(); ++i) {
    uilib::ColourEntry& e = entries[i];
    if (e.colour != 0) continue;
    e.colour = DefaultColourCodingColour(static_cast<int>(i));
    for (int k = 0; k < 8; ++k) {
      const uilib::ColourRef c = DefaultColourCodingColour(k);
      if (std::find(used.begin(), used.end(), c) == used.end()) {
        e.colour = c;
        used.push_back(c);
        break;
      }
    }
  }
  return entries;
}

TColourCodingDlg::TColourCodingDlg(QWidget* parent, CVormView& view)
    : TErrDialog(kTemplate, parent), view_(view), colours_(new uilib::TColourList) {
  SetHelpId(95);
  Attach(kList, colours_);
  colours_->SetBackgroundColour(0);
  colours_->SetEditable(true);
  MapChange(kPointCombo, &TColourCodingDlg::OnPointChanged);
  MapChange(kPipeCombo, &TColourCodingDlg::OnPipeChanged);
  MapChange(kBranchCombo, &TColourCodingDlg::OnBranchChanged);
  MapChange(kLoadcaseDataCombo, &TColourCodingDlg::OnLoadcaseDataChanged);
  MapChange(kLoadcaseCombo, &TColourCodingDlg::OnLoadcaseChanged);
}

bool TColourCodingDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  filling_ = true;
  for (const ComboKind& c : kCombos) {
    QComboBox* combo = Combo(c.id);
    combo->clear();
    combo->addItem("(Not selected)");
    for (int k = c.first; k <= c.last; ++k) combo->addItem(QString::fromStdString(ItemName(k)));
    combo->setCurrentIndex(0);
  }
  QComboBox* loadcases = Combo(kLoadcaseCombo);
  loadcases->clear();
  std::vector<std::string> names;
  if (const vormdoc::TDoc* d = editops::CurrentDocument()) d->GetLoadcaseNames(names);
  for (const std::string& n : names) loadcases->addItem(QString::fromStdString(n));
  loadcases->setCurrentIndex(-1);
  filling_ = false;
  if (ColourCodingItem == -1) ColourCodingItem = 0;
  const ComboKind& kind = ComboOf(ColourCodingItem);
  if (ColourCodingItem <= 6 && ColourCodingLoadcase >= 0 && ColourCodingLoadcase < loadcases->count()) {
    filling_ = true;
    loadcases->setCurrentIndex(ColourCodingLoadcase);
    filling_ = false;
  }
  Combo(kind.id)->setCurrentIndex(ColourCodingItem - kind.first + 1);
  OnItemChanged(kind.id);
  vormdoc::CVormReg reg("ColourCoding");
  SetChecked(kNoHighlight, reg.GetInt("NoHighlight", 1) != 0);
  return true;
}

void TColourCodingDlg::FillColourList(int item) {
  const int loadcase = item <= 6 ? Combo(kLoadcaseCombo)->currentIndex() : 0;
  colours_->SetEntries(ColourCodingLegend(item, loadcase));
}

void TColourCodingDlg::OnItemChanged(int combo) {
  if (filling_) return;
  const int s = Combo(combo)->currentIndex();
  if (s <= 0) {
    colours_->SetEntries({});
    return;
  }
  filling_ = true;
  int first = 0;
  for (const ComboKind& c : kCombos) {
    if (c.id == combo) first = c.first;
    else Combo(c.id)->setCurrentIndex(0);
  }
  filling_ = false;
  FillColourList(first + s - 1);
}

void TColourCodingDlg::OnLoadcaseChanged() {
  if (filling_) return;
  const int s = Combo(kLoadcaseDataCombo)->currentIndex();
  if (s <= 0) {
    colours_->SetEntries({});
    return;
  }
  FillColourList(s - 1);
}

void TColourCodingDlg::OnOK() {
  view_.ClearColourCoding();
  int item = -1;
  for (const ComboKind& c : kCombos) {
    const int s = Combo(c.id)->currentIndex();
    if (s >= 1) {
      item = c.first + s - 1;
      break;
    }
  }
  if (item == -1) return;
  ColourCodingItem = item;
  ColourCodingLoadcase = -1;
  std::string title = ItemName(item);
  int loadcase = 0;
  if (item <= 6) {
    loadcase = Combo(kLoadcaseCombo)->currentIndex();
    if (loadcase < 0) return;
    ColourCodingLoadcase = loadcase;
    title += " (" + Combo(kLoadcaseCombo)->currentText().toStdString() + ")";
  }
  {
    vormdoc::CVormReg reg("ColourCoding");
    reg.SetInt("NoHighlight", IsChecked(kNoHighlight) ? 1 : 0);
  }
  view_.UseColourCodingSettings();
  const std::vector<uilib::ColourEntry> entries = colours_->Entries();
  view_.ApplyColourCoding(title, item, loadcase, entries, !IsChecked(kNoHighlight));
  if (item <= 1) {
    if (vormdoc::TDoc* d = editops::CurrentDocument()) {
      std::map<double, std::int32_t> remembered = d->GetColourCoding();
      for (const uilib::ColourEntry& e : entries) {
        for (auto it = remembered.begin(); it != remembered.end(); ++it)
          if (std::fabs(it->first - e.number) < 0.001) {
            remembered.erase(it);
            break;
          }
        remembered[e.number] = static_cast<std::int32_t>(e.colour);
      }
      d->SetColourCoding(remembered);
    }
  }
  EndDialog(uilib::kIdOk);
}

}  // namespace vormviews
