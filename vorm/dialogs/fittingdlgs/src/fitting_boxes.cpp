#include "fittingdlgs/fitting_boxes.hpp"

#include <algorithm>
#include <vector>

#include "editops/editops.hpp"
#include "libfiles/reducer.hpp"

namespace fittingdlgs {

namespace {

constexpr int kLibraryThenJob = 2;

void SetItems(QComboBox* box, const std::vector<std::string>& items) {
  box->clear();
  for (const std::string& s : items) box->addItem(QString::fromStdString(s));
  box->setCurrentIndex(-1);
}

// The entries of `a` that `b` holds too, when a second fitting is named.
std::vector<std::string> Common(const std::vector<std::string>& a, const std::vector<std::string>& b, bool second) {
  if (!second) return a;
  std::vector<std::string> out;
  for (const std::string& s : a)
    if (std::find(b.begin(), b.end(), s) != b.end()) out.push_back(s);
  return out;
}

}  // namespace

void TFittingNameBox::Fill() {
  std::vector<std::string> names;
  if (const vormdoc::TDoc* d = editops::CurrentDocument()) {
    std::vector<libfiles::TFittingCode> codes;
    d->ListFittingCodes(codes, kind, kLibraryThenJob);
    for (const libfiles::TFittingCode& c : codes) names.push_back(c.description.str());
  }
  SetItems(this, names);
}

void TFittingNominalBox::Fill() {
  std::vector<std::string> sizes;
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (d && !name.empty()) {
    std::vector<std::string> a, b;
    d->ListFittingNominalSizes(a, name, kLibraryThenJob);
    if (!second.empty()) d->ListFittingNominalSizes(b, second, kLibraryThenJob);
    sizes = Common(a, b, !second.empty());
    std::stable_sort(sizes.begin(), sizes.end(),
                     [](const std::string& x, const std::string& y) { return libfiles::NominalLess(x, y); });
  }
  SetItems(this, sizes);
}

void TFittingRatingBox::Fill() {
  std::vector<std::string> ratings;
  const vormdoc::TDoc* d = editops::CurrentDocument();
  if (d && !name.empty() && !nominal.empty()) {
    std::vector<std::string> a, b;
    d->ListFittings(a, name, nominal, kLibraryThenJob);
    if (!second.empty()) d->ListFittings(b, second, nominal, kLibraryThenJob);
    ratings = Common(a, b, !second.empty());
  }
  SetItems(this, ratings);
}

void SelectExact(QComboBox* box, const std::string& text) {
  box->setCurrentIndex(box->findText(QString::fromStdString(text), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

}  // namespace fittingdlgs
