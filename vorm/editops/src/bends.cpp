// Bends by name (the job's own definitions, then the library) and the reducer library.
#include <algorithm>
#include <istream>

#include "editops/editops.hpp"
#include "editops_internal.hpp"
#include "libfiles/common.hpp"
#include "libfiles/reducer.hpp"
#include "plat/folders.hpp"
#include "vormdoc/undo.hpp"

namespace editops {

using namespace vormdoc;

void ApplyBendLibraryChanges(const std::vector<CBend>& bends, const std::map<std::string, std::string>& renames) {
  PushUndo("modify bend library");
  TDoc* d = CurrentDocument();
  if (!d) return;
  // All uses are collected before any is renamed, so one entry's new name is not taken for
  // another entry's old name.
  std::vector<std::pair<std::string, std::vector<int>>> uses;
  for (const auto& [old_name, new_name] : renames) {
    std::vector<int> points = FindBendUses(old_name);
    if (!points.empty()) uses.emplace_back(new_name, std::move(points));
  }
  for (const auto& [new_name, points] : uses) {
    for (int i : points) {
      TVormPoint p;
      if (!d->GetPoint(i, p)) continue;
      p.SetBendName(new_name);
      d->SetPoint(i, p);
    }
  }
  d->KeepFirstJobBend();
  for (const CBend& b : bends) d->AddJobBend(b);
}

std::vector<std::string> GetJobBendNames() {
  std::vector<std::string> names;
  const TDoc* d = CurrentDocument();
  if (!d) return names;
  const auto& bends = d->GetJobBends();
  for (std::size_t i = 1; i < bends.size(); ++i) {
    std::string n = bends[i].GetName();
    if (std::find(names.begin(), names.end(), n) == names.end()) names.push_back(std::move(n));
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::string> GetBendNamesInUse() {
  std::vector<std::string> names;
  const TDoc* d = CurrentDocument();
  if (!d) return names;
  for (int i = 0; i < d->GetPointCount(); ++i) {
    TVormPoint p;
    if (d->GetPoint(i, p) && !p.bend.empty()) names.push_back(p.bend.str());
  }
  return names;
}

std::vector<int> FindBendUses(const std::string& name) {
  std::vector<int> points;
  const TDoc* d = CurrentDocument();
  if (!d) return points;
  for (int i = 0; i < d->GetPointCount(); ++i) {
    TVormPoint p;
    if (d->GetPoint(i, p) && p.bend.view() == name) points.push_back(i);
  }
  return points;
}

bool IsJobBend(const std::string& name, CBend& out) {
  const TDoc* d = CurrentDocument();
  return d && d->FindJobBend(name, out);
}

bool IsLibraryBend(const std::string& name, CBend& out) {
  const TDoc* d = CurrentDocument();
  return d && d->FindLibraryBend(name, out);
}

CBend GetBendDefinition(const std::string& name) {
  CBend b;
  const TDoc* d = CurrentDocument();
  if (d && d->FindBend(name, b)) return b;
  b = CBend();
  b.name.assign(name);
  return b;
}

bool GetBendAtCurrentPoint(CBend& out) {
  const TDoc* d = CurrentDocument();
  TVormPoint p;
  if (!d || !d->GetPoint(GetCurrentPoint(), p)) return false;
  CBend b;
  if (d->FindBend(p.bend.str(), b)) out = b;
  return true;
}

std::vector<CBend> GetBendLibrary() {
  const TDoc* d = CurrentDocument();
  return d ? d->GetLibraryBends() : std::vector<CBend>{};
}

std::vector<CBend> ReadBendRecords(std::istream& in) {
  std::vector<CBend> list;
  char count_bytes[4];
  if (!in.read(count_bytes, 4)) return list;
  std::int32_t count = 0;
  for (int i = 3; i >= 0; --i) count = static_cast<std::int32_t>((static_cast<std::uint32_t>(count) << 8) |
                                                               static_cast<unsigned char>(count_bytes[i]));
  std::vector<char> rec(libfiles::kBendRecordSize);
  for (std::int32_t i = 0; i < count; ++i) {
    if (!in.read(rec.data(), static_cast<std::streamsize>(rec.size()))) break;  // a short record ends the table
    list.push_back(libfiles::DecodeBend(rec.data(), rec.size()));
  }
  return list;
}

void LoadReducerLibrary() { LoadReducerLibrary(std::filesystem::path(plat::GetDataFolder())); }

void LoadReducerLibrary(const std::filesystem::path& data_folder) {
  ProgramLibraries().reducers.clear();
  libfiles::ReducerLibrary read;
  libfiles::LoadReducerLibrary(libfiles::ResolveLibraryFile(data_folder, libfiles::kReducerFile), read);
  TDoc* d = CurrentDocument();
  for (const auto& e : read) {
    if (d)
      d->AddLibraryReducer(e);
    else
      ProgramLibraries().reducers.insert(e);
  }
  if (d) d->SortReducerLibrary();
}

}  // namespace editops
