#include "libfiles/pipe.hpp"

#include <algorithm>

#include "rt/binio.hpp"

namespace libfiles {

std::vector<char> EncodePipeSize(const CPipeSize& p) {
  rt::ByteWriter w;
  w.bytes(p.nominal.data(), 12);
  w.bytes(p.schedule.data(), 12);
  w.r8(p.diameter);
  w.r8(p.short_radius);
  w.r8(p.long_radius);
  w.i4(p.units);
  w.i4(p.nominal_user);
  w.r8(p.wall);
  w.i4(p.schedule_user);
  w.i4(p.od_flag);
  return w.buffer();
}

CPipeSize DecodePipeSize(const char* record) {
  rt::ByteReader r(record, kPipeRecordSize, "pipe-size record");
  CPipeSize p;
  r.bytes(p.nominal.data(), 12);
  r.bytes(p.schedule.data(), 12);
  p.diameter = r.r8();
  p.short_radius = r.r8();
  p.long_radius = r.r8();
  p.units = r.i4();
  p.nominal_user = r.i4();
  p.wall = r.r8();
  p.schedule_user = r.i4();
  p.od_flag = r.i4();
  return p;
}

TNominalSize::TNominalSize(const CPipeSize& p)
    : nominal(p.nominal.view()),
      od_flag(p.od_flag),
      units(p.units),
      user(p.nominal_user),
      diameter(p.diameter),
      long_radius(p.long_radius),
      short_radius(p.short_radius) {}

void SetNominalValues(TNominalSize& n, const CPipeSize& p) {
  n.od_flag = p.od_flag;
  n.diameter = p.diameter;
  n.long_radius = p.long_radius;
  n.short_radius = p.short_radius;
  n.units = p.units;
}

namespace {

void CopyNominalData(TNominalSize& n, const CPipeSize& p) {
  SetNominalValues(n, p);
  n.user = p.nominal_user;
}

void PutSchedule(TNominalSize& n, const CPipeSize& p) {
  auto [it, added] = n.schedules.try_emplace(p.schedule.str());
  if (added) it->second.schedule = p.schedule.view();
  it->second.wall = p.wall;
  it->second.user = p.schedule_user;
}

}  // namespace

void SetNominal(PipeSizeTable& t, const CPipeSize& p) {
  auto [it, added] = t.try_emplace(p.nominal.str(), p);
  if (!added) CopyNominalData(it->second, p);
}

void AddPipeSize(PipeSizeTable& t, const CPipeSize& p) {
  SetNominal(t, p);
  PutSchedule(t.find(p.nominal.str())->second, p);
}

void AddLibraryPipeSize(PipeSizeTable& t, const CPipeSize& p) {
  auto it = t.try_emplace(p.nominal.str(), p).first;  // an existing nominal size keeps its data
  PutSchedule(it->second, p);
}

namespace {

void FillNominal(const TNominalSize& n, CPipeSize& out) {
  out.nominal.assign_field(n.nominal.view());
  out.od_flag = n.od_flag;
  out.diameter = n.diameter;
  out.long_radius = n.long_radius;
  out.short_radius = n.short_radius;
  out.units = n.units;
  out.nominal_user = n.user;
}

void FillSchedule(const TScheduleData& s, CPipeSize& out) {
  out.schedule.assign_field(s.schedule.view());
  out.wall = s.wall;
  out.schedule_user = s.user;
}

}  // namespace

bool GetNominal(const PipeSizeTable& t, std::string_view nominal, CPipeSize& out) {
  auto it = t.find(std::string(nominal));
  if (it == t.end()) return false;
  FillNominal(it->second, out);
  return true;
}

bool GetPipeSize(const PipeSizeTable& t, std::string_view nominal, std::string_view schedule, CPipeSize& out) {
  auto it = t.find(std::string(nominal));
  if (it == t.end()) return false;
  auto s = it->second.schedules.find(std::string(schedule));
  if (s == it->second.schedules.end()) return false;
  FillNominal(it->second, out);
  FillSchedule(s->second, out);
  return true;
}

bool NominalExists(const PipeSizeTable& standard, const PipeSizeTable& user, std::string_view nominal) {
  std::string key(nominal);
  return standard.count(key) > 0 || user.count(key) > 0;
}

bool ScheduleExists(const PipeSizeTable& standard, const PipeSizeTable& user, std::string_view nominal,
                    std::string_view schedule) {
  for (const PipeSizeTable* t : {&standard, &user}) {
    auto it = t->find(std::string(nominal));
    if (it != t->end() && it->second.schedules.count(std::string(schedule))) return true;
  }
  return false;
}

std::vector<CPipeSize> FlattenPipeTable(const PipeSizeTable& t) {
  std::vector<CPipeSize> out;
  for (const auto& [nk, n] : t)
    for (const auto& [sk, s] : n.schedules) {
      CPipeSize p;
      FillNominal(n, p);
      FillSchedule(s, p);
      out.push_back(p);
    }
  return out;
}

namespace {

int UnitClass(std::string_view t) {
  if (t.find("IN") != std::string_view::npos) return 0;
  if (t.find("MM") != std::string_view::npos) return 1;
  return 2;
}

double InMillimetres(double v, std::int32_t units) { return units == 0 ? v * 25.4 : v; }

int Cmp(std::int32_t a, std::int32_t b) { return a < b ? -1 : (a > b ? 1 : 0); }

constexpr double kDiameterScale = 1e4;  // diameters and walls equal within 0.0001 mm

}  // namespace

bool PipeSizeLess(const CPipeSize& a, const CPipeSize& b) { return TaggedPipeSizeLess(a, 0, b, 0); }

bool TaggedPipeSizeLess(const CPipeSize& a, int tag_a, const CPipeSize& b, int tag_b) {
  if (int c = Cmp(a.nominal_user, b.nominal_user)) return c < 0;
  if (int c = Cmp(tag_a == 0, tag_b == 0)) return c < 0;  // tagged sizes first
  if (int c = Cmp(a.od_flag == 0, b.od_flag == 0)) return c < 0;  // outside diameter first
  if (int c = Cmp(UnitClass(a.nominal.view()), UnitClass(b.nominal.view()))) return c < 0;
  if (int c = CompareTolerant(InMillimetres(a.diameter, a.units), InMillimetres(b.diameter, b.units), kDiameterScale))
    return c < 0;
  if (int c = CompareBytes(a.nominal.view(), b.nominal.view())) return c < 0;
  if (int c = Cmp(tag_a, tag_b)) return c < 0;
  if (int c = Cmp(a.schedule_user, b.schedule_user)) return c < 0;
  if (int c = CompareTolerant(InMillimetres(a.wall, a.units), InMillimetres(b.wall, b.units), kDiameterScale))
    return c < 0;
  return CompareBytes(a.schedule.view(), b.schedule.view()) < 0;
}

std::vector<CPipeSize> ReadPipeFile(const std::filesystem::path& path, bool* opened) {
  std::vector<CPipeSize> out;
  auto bytes = ReadFileBytes(path);
  if (opened) *opened = bytes.has_value();
  if (!bytes) return out;
  std::size_t n = bytes->size() / kPipeRecordSize;  // a shorter rest is ignored
  for (std::size_t i = 0; i < n; ++i) out.push_back(DecodePipeSize(bytes->data() + i * kPipeRecordSize));
  return out;
}

long LoadPipeTable(const std::filesystem::path& path, PipeSizeTable& t) {
  bool opened = false;
  auto records = ReadPipeFile(path, &opened);
  if (!opened) return -1;
  for (const auto& p : records) AddPipeSize(t, p);
  return static_cast<long>(records.size());
}

void WritePipeFile(const std::filesystem::path& path, const std::vector<CPipeSize>& records) {
  std::vector<char> out;
  for (const auto& p : records) {
    auto rec = EncodePipeSize(p);
    out.insert(out.end(), rec.begin(), rec.end());
  }
  WriteFileReplacing(path, out);
}

void SavePipeTable(const std::filesystem::path& path, const PipeSizeTable& t) {
  auto records = FlattenPipeTable(t);
  std::sort(records.begin(), records.end(), PipeSizeLess);
  WritePipeFile(path, records);
}

}  // namespace libfiles
