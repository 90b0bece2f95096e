#include "vormdoc/varying_data.hpp"

#include <map>
#include <mutex>

namespace vormdoc {

using K = VaryingKind;
const std::array<VaryingDataItem, kVaryingDataItems> VaryingDataItems = {{
    {"Temperature (expansion)", K::LoadcaseData, false},
    {"Temperature (modulus)", K::LoadcaseData, false},
    {"Pressure", K::LoadcaseData, false},
    {"Allowable stress", K::LoadcaseData, false},
    {"Weight factor", K::LoadcaseData, false},
    {"Contents factor", K::LoadcaseData, false},
    {"Design strain", K::LoadcaseData, false},
    {"Material", K::BranchData, true},
    {"Contents density", K::BranchData, false},
    {"Cladding thickness", K::BranchData, false},
    {"Cladding density", K::BranchData, false},
    {"Insulation thickness", K::BranchData, false},
    {"Insulation density", K::BranchData, false},
    {"Separated groups", K::BranchData, true},
    {"ASME III branch class", K::BranchData, false},
    {"Yield stress", K::BranchData, false},
    {"Ultimate tensile strength", K::BranchData, false},
    {"Allowable stress intensity", K::BranchData, false},
    {"Nominal size", K::PipeData, true},
    {"Schedule", K::PipeData, true},
    {"Fitting rating", K::PipeData, true},
    {"Manufacturer's tolerance", K::PipeData, false},
    {"Corrosion allowance", K::PipeData, false},
    {"Out of round", K::PipeData, false},
    {"Seismic rafts", K::Other, true},
    {"Cold pull", K::Other, true},
}};

unsigned RegisterWindowMessage(const std::string& name) {
  // Numbers from the range that the system gives registered messages.
  static std::mutex m;
  static std::map<std::string, unsigned> registered;
  std::lock_guard<std::mutex> lock(m);
  auto [it, added] = registered.try_emplace(name, 0xC000u + static_cast<unsigned>(registered.size()));
  return it->second;
}

}  // namespace vormdoc
