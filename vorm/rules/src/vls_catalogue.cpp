#include "vormrules/vls_catalogue.hpp"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>

#include "libfiles/common.hpp"
#include "plat/folders.hpp"

namespace fittingdlgs {

namespace {

struct CatalogueState {
  std::mutex lock;
  bool loaded = false;
  std::filesystem::path folder;  // empty: the data folder
  VariableSupportCatalogue list;
};

CatalogueState& State() {
  static CatalogueState s;
  return s;
}

const libfiles::CVLSManufac* Find(const std::string& name) {
  for (const libfiles::CVLSManufac& m : GetVariableSupportCatalogue())
    if (m.name.str() == name) return &m;
  return nullptr;
}

std::string Whole(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

}  // namespace

VariableSupportCatalogue LoadVariableSupportCatalogue(const std::filesystem::path& folder) {
  VariableSupportCatalogue list = libfiles::ReadVLSFile(folder / libfiles::kSystemVLSFile);
  const libfiles::LibraryFolders folders{folder, plat::GetUserDataFolder(false)};
  for (libfiles::CVLSManufac& m : libfiles::ReadVLSFile(libfiles::UserFileToRead(folders, libfiles::kUserVLSFile)))
    list.push_back(std::move(m));
  return list;
}

const VariableSupportCatalogue& GetVariableSupportCatalogue() {
  CatalogueState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  if (!s.loaded) {
    s.list = LoadVariableSupportCatalogue(s.folder.empty() ? std::filesystem::path(plat::GetDataFolder()) : s.folder);
    s.loaded = true;
  }
  return s.list;
}

void ResetVariableSupportCatalogue(const std::filesystem::path& folder) {
  CatalogueState& s = State();
  std::lock_guard<std::mutex> guard(s.lock);
  s.loaded = false;
  s.folder = folder;
  s.list.clear();
}

void GetManufacturerNames(std::vector<std::string>& out) {
  out.clear();
  for (const libfiles::CVLSManufac& m : GetVariableSupportCatalogue()) out.push_back(m.name.str());
}

void GetSupportCodeNames(const std::string& manufacturer, std::vector<std::string>& out) {
  out.clear();
  if (const auto* m = Find(manufacturer))
    for (const auto& c : m->support_codes) out.push_back(c.code.str());
}

void GetSizeCodeNames(const std::string& manufacturer, std::vector<std::string>& out) {
  out.clear();
  if (const auto* m = Find(manufacturer))
    for (const auto& c : m->size_codes) out.push_back(c.code.str());
}

void GetSupportCodes(const std::string& manufacturer, std::vector<libfiles::CVLSSupportCode>& out) {
  out.clear();
  if (const auto* m = Find(manufacturer)) out = m->support_codes;
}

void GetSizeCodes(const std::string& manufacturer, std::vector<libfiles::CVLSSizeCode>& out) {
  out.clear();
  if (const auto* m = Find(manufacturer)) out = m->size_codes;
}

double GetCatalogueSpringRate(const std::string& manufacturer, const std::string& support, const std::string& size,
                              bool* found) {
  if (found) *found = false;
  const auto* m = Find(manufacturer);
  libfiles::CVLSSupportCode s;
  libfiles::CVLSSizeCode z;
  if (!m || !m->GetSupportCode(support, s) || !m->GetSizeCode(size, z) || !(s.max_travel > 0))
    return libfiles::UnsetValue;
  if (found) *found = true;
  return (z.max_load - z.min_load) / s.max_travel;
}

VariableSupportTable BuildVariableSupportTable(const std::vector<libfiles::CVLSSupportCode>& supports,
                                               const std::vector<libfiles::CVLSSizeCode>& sizes) {
  VariableSupportTable t;
  // A manufacturer without support types, or whose first travel is not above 0, has no table.
  if (supports.empty() || !(supports.front().max_travel > 0) || !std::isfinite(supports.front().max_travel) ||
      supports.front().max_travel > 1e5)
    return t;
  const double t0 = supports.front().max_travel;
  const int m = static_cast<int>(t0 + 0.0001);
  t.rows = m + 11;
  for (const auto& z : sizes) {
    t.size_codes.push_back(z.code.str());
    std::vector<std::string> column;
    for (int r = 0; r < t.rows; ++r) column.push_back(Whole(z.min_load + (r - 5) * (z.max_load - z.min_load) / t0));
    t.loads.push_back(std::move(column));
  }
  for (auto it = supports.rbegin(); it != supports.rend(); ++it) {
    t.support_codes.push_back(it->code.str());
    std::vector<std::string> column;
    for (int r = 0; r < t.rows; ++r) column.push_back(Whole((r - 5) * it->max_travel / t0));
    t.travel.push_back(std::move(column));
  }
  for (int r = 0; r < t.rows; ++r)
    t.travel_headings.push_back(t.OverTravel(r) ? "OT" : r == 5 ? "Min WL" : r == m + 5 ? "Max WL" : "");
  return t;
}

bool FindLoadInTable(const VariableSupportTable& table, int load, int& column, int& row) {
  int best = 999;
  for (std::size_t c = 0; c < table.loads.size(); ++c) {
    long above = 999999;
    for (int r = 0; r < table.rows; ++r) {
      const long value = std::strtol(table.loads[c][static_cast<std::size_t>(r)].c_str(), nullptr, 10);
      if (value >= load && above < load) {
        const int distance = std::abs(table.rows / 2 - r);
        if (distance < best) best = distance, column = static_cast<int>(c), row = r;
      }
      above = value;
    }
  }
  return best < 999;
}

}  // namespace fittingdlgs
