#include "label_commands.hpp"

#include "oxel/framework/data.hpp"
#include "oxel/framework/gfx_interface.hpp"

namespace oxel {

int FindUserLabelAt(int point) {
  const auto& labels = oxfw::Data::UserLabels;
  for (std::size_t i = 0; i < labels.size(); ++i)
    if (labels[i].point == point) return static_cast<int>(i);
  return -1;
}

void ApplyUserLabelText(int point, const std::string& text) {
  auto& labels = oxfw::Data::UserLabels;
  const int found = FindUserLabelAt(point);
  if (text.empty()) {
    if (found >= 0) labels.erase(labels.begin() + found);
  } else if (found >= 0) {
    labels[static_cast<std::size_t>(found)].text = text;
  } else {
    oxfw::ExtraLabel label;
    label.text = text;
    label.shown = true;
    label.filtered = false;
    label.dx = 20;
    label.dy = 20;
    label.point = point;
    labels.push_back(label);
  }
}

void HideLabelsAt(int point) {
  auto& gfx = oxfw::GetGfxInterface();
  const int label = gfx.FindLabelIndex(point);
  auto& shown = oxfw::Data::LabelShown;
  if (label >= 0 && label < static_cast<int>(shown.size())) shown[static_cast<std::size_t>(label)] = false;
  for (auto* list : {&oxfw::Data::UserLabels, &oxfw::Data::HighRankLabels})
    for (oxfw::ExtraLabel& e : *list)
      if (e.point == point) e.shown = false;
}

void RestoreLabelPositions() {
  for (oxfw::LabelOffset& o : oxfw::Data::LabelOffsets) {
    o.dx = 30;
    o.dy = 0;
  }
  for (auto* list : {&oxfw::Data::UserLabels, &oxfw::Data::HighRankLabels})
    for (oxfw::ExtraLabel& e : *list) {
      e.dx = 20;
      e.dy = 20;
    }
}

}  // namespace oxel
