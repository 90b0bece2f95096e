#include "oxel/framework/label_kinds.hpp"

#include <algorithm>

#include "oxel/framework/data.hpp"
#include "results/results.hpp"

namespace oxfw {

int ResultLabelKind(int label) {
  const auto& model = oxfw::Data::Job.GetResultModel();
  if (label < 0 || label >= static_cast<int>(model.labels.size())) return kLocalLabel;
  const results::ResultLabel& l = model.labels[static_cast<std::size_t>(label)];
  if (l.support == 1) return kAnchorLabel;
  if (l.support == 2) return kConstraintLabel;
  if (l.point < 0 || l.point >= static_cast<int>(model.points.size())) return kLocalLabel;
  const auto& pieces = model.points[static_cast<std::size_t>(l.point)].pieces;
  const auto pipes = std::count_if(pieces.begin(), pieces.end(), [](int p) { return p != -1; });
  return pipes == 1 ? kEndPointLabel : pipes >= 3 ? kJunctionLabel : kLocalLabel;
}

int LabelCategoryOf(int kind) {
  static const int kRow[kLabelCategories] = {0, 2, 3, 1, 4, 5, 6};
  return kind >= 0 && kind < kLabelCategories ? kRow[kind] : 0;
}

std::string LabelCategoryText(int category) {
  static const char* const kText[kLabelCategories] = {"Local labels", "Junctions",        "Anchors",   "Constraints",
                                                      "User-defined", "High table ranks", "End-points"};
  return category >= 0 && category < kLabelCategories ? kText[category] : "";
}

uilib::Colour LabelCategoryColour(int category) {
  switch (category) {
    case 2: return uilib::Rgb(255, 255, 0);
    case 3: return uilib::Rgb(255, 0, 255);
    case 4:
    case 5: return uilib::Rgb(220, 220, 220);
    default: return uilib::Rgb(80, 220, 255);
  }
}

}  // namespace oxfw
