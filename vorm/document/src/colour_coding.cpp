// Queries over the visible branches and the whole model for the data dialogs and the colour
// coding: the data that all visible branches share, and the distinct values of a varying-data
// item with their legend texts.
#include "uilib/text.hpp"
#include "vormdoc/document.hpp"
#include "vormdoc/varying_data.hpp"

namespace vormdoc {

namespace {

constexpr int kCommonPipeLimit = 100;

}  // namespace

void TDoc::GetCommonBranchData(CBranchData& data, CMaterial& material, std::uint8_t* varies) const {
  bool first = true;
  for (int b : GetVisibleBranches()) {
    CBranch br;
    CBranchData d;
    if (!branches_.Get(b, br) || !branch_data_.Get(br.branch_data, d)) continue;
    if (first) {
      data = d;
      first = false;
      continue;
    }
    // Exact comparisons throughout: the dialogs show "Varying" for any difference.
    const bool differs[13] = {d.material.view() != data.material.view(),
                              d.contents_density != data.contents_density,
                              d.cladding_density != data.cladding_density,
                              d.cladding_thickness != data.cladding_thickness,
                              d.insulation_density != data.insulation_density,
                              d.insulation_thickness != data.insulation_thickness,
                              d.liner_density != data.liner_density,
                              d.liner_thickness != data.liner_thickness,
                              d.asme3_class != data.asme3_class,
                              d.ovality != data.ovality,
                              d.yield_stress != data.yield_stress,
                              d.tensile_strength != data.tensile_strength,
                              d.allowable_intensity != data.allowable_intensity};
    for (int k = 0; k < 13; ++k)
      if (differs[k]) varies[k] = 1;
  }
  if (varies[0] == 0) FindMaterial(material, data.material.str());
}

void TDoc::GetCommonPipeData(std::vector<CPipeData>& out, std::uint8_t* varies) const {
  out.clear();
  for (int b : GetVisibleBranches()) {
    std::vector<int> pipes;
    GetBranchPipes(b, pipes, kCommonPipeLimit, true);
    for (std::size_t i = 0; i < pipes.size() && i < kCommonPipeLimit; ++i) {
      TPipe p;
      CPipeData d;
      if (!pipes_.Get(pipes[i], p) || !pipe_data_.Get(p.pipe_data, d)) continue;
      if (!out.empty()) {
        const CPipeData& f = out.front();
        const bool differs[6] = {d.nominal.view() != f.nominal.view(), d.schedule.view() != f.schedule.view(),
                                 d.rating.view() != f.rating.view(),   d.corrosion != f.corrosion,
                                 d.tolerance != f.tolerance,           d.out_of_round != f.out_of_round};
        for (int k = 0; k < 6; ++k)
          if (differs[k]) varies[k] = 1;
      }
      out.push_back(d);
    }
  }
}

void TDoc::CollectItemValues(std::vector<TItemValue>& out, int item, int loadcase_column) const {
  if (item == 13) {
    const std::size_t systems = GroupConnectedBranches(false).size();
    for (std::size_t n = 1; n <= systems; ++n)
      out.push_back({kNoItemValue, "Group " + uilib::DoubleToString(static_cast<double>(n)), 0});
    return;
  }
  if (item == 24) {
    for (const TSeismicRaft& r : rafts_)
      if (r.deleted == 0) out.push_back({kNoItemValue, r.description.str(), 0});
    return;
  }
  if (item == 25) {
    out.push_back({kNoItemValue, "Cold Pull", 0});
    return;
  }
  if (item < 0 || item >= kVaryingDataItems) return;
  const bool text_item = VaryingDataItems[static_cast<std::size_t>(item)].text;
  const auto unit = [this](InputQuantity q) { return " " + current_state_.units[q].str(); };

  for (int i = 0; i < pipes_.Count(); ++i) {
    double value = 0.0;
    std::string text;
    if (!GetPipeItemValue(i, item, loadcase_column, value, text)) continue;

    bool known = false;
    for (const TItemValue& e : out)
      if (text_item ? e.text == text : e.value == value) {
        known = true;
        break;
      }
    if (known) continue;
    if (text_item) {
      out.push_back({value, text, 0});
      continue;
    }
    const std::string number = uilib::DoubleToString(value);
    std::string legend;
    if (libfiles::IsUnset(value)) {
      legend = item <= 1 ? "Ambient (" + uilib::DoubleToString(analysis_.ambient) + ")" : "Blank";
    } else if (item <= 1) {
      legend = number + unit(kUnitTemperature);
    } else if (item == 2) {
      legend = number + unit(kUnitPressure);
    } else if (item == 3 || item == 15 || item == 16 || item == 17) {
      legend = number + unit(kUnitAllowableStress);
    } else if (item == 8 || item == 10 || item == 12) {
      legend = number + unit(kUnitDensity);
    } else if (item == 9 || item == 11 || item == 22) {
      legend = number + unit(kUnitDiameterThickness);
    } else if (item == 21) {
      legend = number + "%";
    } else {
      legend = number;
    }
    out.push_back({value, legend, 0});
  }
}

bool TDoc::GetPipeItemValue(int pipe, int item, int loadcase_column, double& value, std::string& text) const {
  TPipe p;
  CBranch br;
  if (!pipes_.Get(pipe, p) || !branches_.Get(p.branch, br)) return false;
  value = 0.0;
  text.clear();
  if (item <= 6) {
    CLoadcaseData d;
    if (loadcase_column >= 0 && loadcase_column < kMaxLoadcases && GetLoadcaseData(br.loadcase_data, d))
      value = d.items[static_cast<std::size_t>(item)][static_cast<std::size_t>(loadcase_column)];
  } else if (item <= 17) {
    CBranchData d;
    if (branch_data_.Get(br.branch_data, d)) {
      switch (item) {
        case 7: {
          CMaterial m;
          text = FindMaterial(m, d.material.str()) ? m.description.str() : "Error (" + d.material.str() + " unknown)";
          break;
        }
        case 8: value = d.contents_density; break;
        case 9: value = d.cladding_thickness; break;
        case 10: value = d.cladding_density; break;
        case 11: value = d.insulation_thickness; break;
        case 12: value = d.insulation_density; break;
        case 14: value = d.asme3_class; break;
        case 15: value = d.yield_stress; break;
        case 16: value = d.tensile_strength; break;
        default: value = d.allowable_intensity; break;
      }
    }
  } else {
    CPipeData d;
    if (pipe_data_.Get(p.pipe_data, d)) {
      switch (item) {
        case 18: text = d.nominal.str(); break;
        case 19: text = d.schedule.str(); break;
        case 20: text = d.rating.str(); break;
        case 21: value = d.tolerance; break;
        case 22: value = d.corrosion; break;
        default: value = d.out_of_round; break;
      }
    }
  }
  return true;
}

}  // namespace vormdoc
