#include "vormgroups/fitting_boxes.hpp"

#include <algorithm>
#include <vector>

#include "editops/editops.hpp"
#include "uilib/size_text.hpp"
#include "uiwidgets/dialog.hpp"
#include "vormdoc/document.hpp"

namespace vormgroups {

namespace {

// Both sources: the library first, then the job's own table.
constexpr int kBothSources = 2;

bool TakeControl(uilib::CTableDialog& dialog, int id, QWidget* box) {
  if (!dialog.Control(id)) return false;
  dialog.Attach(id, box);
  return true;
}

// The entries of `a` that `b` also holds (all of `a` without a second list).
// (A fill selects nothing: the combo box takes its first item, which is undone after the fill.)
void AddCommon(QComboBox& box, const std::vector<std::string>& a, const std::vector<std::string>* b) {
  for (const std::string& s : a)
    if (!b || std::find(b->begin(), b->end(), s) != b->end()) box.addItem(QString::fromStdString(s));
}

}  // namespace

bool TFittingNameBox::Attach(int id, uilib::CTableDialog& dialog, const std::string& type) {
  type_ = type;
  const bool attached = TakeControl(dialog, id, this);
  Fill();
  return attached;
}

void TFittingNameBox::Fill() {
  clear();
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d) return;
  std::vector<libfiles::TFittingCode> codes;
  d->ListFittingCodes(codes, type_, kBothSources);
  for (const libfiles::TFittingCode& c : codes)
    if (!exclude_ || !exclude_(c)) addItem(QString::fromStdString(c.description.str()));
  setCurrentIndex(-1);
}

bool TFittingNominalBox::Attach(int id, uilib::CTableDialog& dialog, int, const std::string& fitting,
                                const std::string& second) {
  SetFittings(fitting, second);
  const bool attached = TakeControl(dialog, id, this);
  Fill();
  return attached;
}

void TFittingNominalBox::SetFittings(const std::string& fitting, const std::string& second) {
  fitting_ = fitting;
  second_ = second;
}

void TFittingNominalBox::Fill() {
  clear();
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (d && !fitting_.empty()) {
    std::vector<std::string> a, b;
    d->ListFittingNominalSizes(a, fitting_, kBothSources);
    if (!second_.empty()) d->ListFittingNominalSizes(b, second_, kBothSources);
    AddCommon(*this, a, second_.empty() ? nullptr : &b);
  }
  std::vector<std::string> items;
  for (int i = 0; i < count(); ++i) items.push_back(itemText(i).toStdString());
  std::stable_sort(items.begin(), items.end(), [](const std::string& x, const std::string& y) {
    return uilib::SizeTextLess(x, y);
  });
  clear();
  for (const std::string& s : items) addItem(QString::fromStdString(s));
  setCurrentIndex(-1);
}

bool TFittingRatingBox::Attach(int id, uilib::CTableDialog& dialog, int, const std::string& fitting,
                               const std::string& nominal, const std::string& second) {
  SetFittings(fitting, second);
  nominal_ = nominal;
  const bool attached = TakeControl(dialog, id, this);
  Fill();
  return attached;
}

void TFittingRatingBox::SetFittings(const std::string& fitting, const std::string& second) {
  fitting_ = fitting;
  second_ = second;
}

void TFittingRatingBox::Fill() {
  clear();
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (!d || fitting_.empty() || nominal_.empty()) return;
  std::vector<std::string> a, b;
  d->ListFittings(a, fitting_, nominal_, kBothSources);
  if (!second_.empty()) d->ListFittings(b, second_, nominal_, kBothSources);
  AddCommon(*this, a, second_.empty() ? nullptr : &b);
  setCurrentIndex(-1);
}

}  // namespace vormgroups
