#include "libfiles/old_library.hpp"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

namespace libfiles {

namespace {

// Files of the old libraries are small (a few hundred kilobytes); anything far beyond is not one.
constexpr std::uintmax_t kLargestFile = 256u * 1024u * 1024u;

}  // namespace

int OldLibReader::Open(const std::filesystem::path& path) {
  if (open_) return kNone;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > kLargestFile) return kNone;
  std::ifstream in(path, std::ios::binary);
  if (!in) return kNone;
  std::vector<char> bytes(static_cast<std::size_t>(size));
  if (size > 0 && !in.read(bytes.data(), static_cast<std::streamsize>(size))) return kNone;
  return OpenBytes(std::move(bytes));
}

int OldLibReader::OpenBytes(std::vector<char> bytes) {
  if (open_) return kNone;
  bytes_ = std::move(bytes);
  open_ = true;
  damage_.clear();
  Rewind();
  return kOk;
}

int OldLibReader::Close() {
  if (!open_) return kNone;
  open_ = false;
  bytes_.clear();
  path_.clear();
  return kOk;
}

void OldLibReader::Rewind() { path_.assign(1, Level{1, {1}}); }

bool OldLibReader::InFile(std::int64_t record) const {
  return record >= 1 && static_cast<std::uint64_t>(record) < RecordCount();
}

std::int32_t OldLibReader::Int(int record, std::size_t offset) const {
  std::uint32_t u = 0;
  const char* p = bytes_.data() + static_cast<std::size_t>(record) * kOldRecordSize + offset;
  for (int k = 3; k >= 0; --k) u = (u << 8) | static_cast<unsigned char>(p[k]);
  return static_cast<std::int32_t>(u);
}

void OldLibReader::NoteDamage(const std::string& what) {
  if (damage_.empty()) damage_ = what;
}

bool OldLibReader::ReadEntry(int record, Entry& out) {
  if (!open_) return false;
  if (!InFile(record)) {
    NoteDamage("record " + std::to_string(record) + " lies outside the file of " + std::to_string(RecordCount()) +
               " records");
    return false;
  }
  out.parent = Int(record, 0);
  out.next = Int(record, 4);
  out.child = Int(record, 8);
  out.data = Int(record, 12);
  const char* name = bytes_.data() + static_cast<std::size_t>(record) * kOldRecordSize + 16;
  const void* z = std::memchr(name, '\0', kOldNameSize);
  out.name.assign(name, z ? static_cast<std::size_t>(static_cast<const char*>(z) - name) : kOldNameSize);
  return true;
}

bool OldLibReader::OnPath(int record) const {
  return std::any_of(path_.begin(), path_.end(), [record](const Level& l) { return l.record == record; });
}

int OldLibReader::Child(std::string& name) {
  Entry e;
  if (!ReadEntry(Current(), e)) return kBad;
  if (e.child == -1) return kNone;
  if (OnPath(e.child)) {
    NoteDamage("entry " + e.name + " (record " + std::to_string(Current()) + ") has an enclosing entry as its child");
    return kBad;
  }
  Entry c;
  if (!ReadEntry(e.child, c)) return kBad;
  path_.push_back(Level{e.child, {e.child}});
  name = c.name;
  return kOk;
}

int OldLibReader::Next(std::string& name) {
  if (path_.size() < 2) return kNone;  // the root has no siblings
  Entry e;
  if (!ReadEntry(Current(), e)) return kBad;
  if (e.next == -1) return kNone;
  Level& level = path_.back();
  if (level.siblings.count(e.next) || OnPath(e.next)) {
    NoteDamage("the entries after " + e.name + " (record " + std::to_string(Current()) + ") run in a ring");
    return kBad;
  }
  Entry n;
  if (!ReadEntry(e.next, n)) return kBad;
  level.record = e.next;
  level.siblings.insert(e.next);
  name = n.name;
  return kOk;
}

int OldLibReader::Prev(std::string& name) {
  if (!open_) return kBad;
  if (path_.size() < 2) return kNone;
  path_.pop_back();
  Entry e;
  if (!ReadEntry(Current(), e)) return kBad;
  name = e.name;
  return kOk;
}

int OldLibReader::Find(std::string_view name) {
  std::string at;
  const int first = Child(at);
  if (first != kOk) return kNone;  // no child: the entry stays current
  for (;;) {
    if (at == name) return kOk;
    if (Next(at) != kOk) break;
  }
  Prev(at);
  return kNone;
}

int OldLibReader::Read(std::size_t n, void* out) {
  Entry e;
  if (n == 0 || !ReadEntry(Current(), e)) return kNone;
  if (e.child != -1 || e.data == -1) return kNone;
  const std::size_t count = OldDataRecords(n);
  std::vector<char> data(n);
  std::int64_t record = e.data;
  for (std::size_t k = 0; k < count; ++k) {
    if (!InFile(record)) {
      NoteDamage("the data of entry " + e.name + " (record " + std::to_string(Current()) + ") runs outside the file");
      return kBad;
    }
    const int r = static_cast<int>(record);
    const std::size_t take = std::min(kOldDataBytes, n - k * kOldDataBytes);
    std::memcpy(data.data() + k * kOldDataBytes, bytes_.data() + static_cast<std::size_t>(r) * kOldRecordSize + 8, take);
    record = Int(r, 0);
    const bool last = k + 1 == count;
    if (last != (record == -1)) {
      NoteDamage("the data of entry " + e.name + " (record " + std::to_string(Current()) + ") is " +
                 (last ? "longer" : "shorter") + " than " + std::to_string(n) + " bytes");
      return kBad;
    }
  }
  std::memcpy(out, data.data(), n);
  return kOk;
}

namespace {

std::array<OldLibReader, 10>& Slots() {
  static std::array<OldLibReader, 10> slots;
  return slots;
}

}  // namespace

OldLibReader* OldLibSlot(int slot) { return slot >= 0 && slot <= 9 ? &Slots()[static_cast<std::size_t>(slot)] : nullptr; }

void OldLibInit() {
  for (OldLibReader& r : Slots()) r.Close();
}

int OldLibOpen(int slot, const std::string& path_utf8) {
  OldLibReader* r = OldLibSlot(slot);
  if (!r || r->IsOpen()) return 1;
  return r->Open(std::filesystem::u8path(path_utf8)) == OldLibReader::kOk ? 0 : 1;
}

int OldLibClose(int slot) {
  OldLibReader* r = OldLibSlot(slot);
  return r ? r->Close() : 1;
}

int OldLibRewind(int slot) {
  OldLibReader* r = OldLibSlot(slot);
  if (!r || !r->IsOpen()) return 1;
  r->Rewind();
  return 0;
}

int OldLibChild(int slot, std::string& name) {
  OldLibReader* r = OldLibSlot(slot);
  return r && r->IsOpen() ? r->Child(name) : 1;
}

int OldLibNext(int slot, std::string& name) {
  OldLibReader* r = OldLibSlot(slot);
  return r && r->IsOpen() ? r->Next(name) : 1;
}

int OldLibPrev(int slot, std::string& name) {
  OldLibReader* r = OldLibSlot(slot);
  return r && r->IsOpen() ? r->Prev(name) : 1;
}

int OldLibFind(int slot, std::string_view name) {
  OldLibReader* r = OldLibSlot(slot);
  return r && r->IsOpen() ? r->Find(name) : 1;
}

int OldLibRead(int slot, std::size_t n, void* out) {
  OldLibReader* r = OldLibSlot(slot);
  return r && r->IsOpen() ? r->Read(n, out) : 1;
}

}  // namespace libfiles

// ---- The three old libraries ----

namespace libfiles {

namespace {

template <class T>
T At(const char* p, std::size_t offset) {
  T v;
  std::memcpy(&v, p + offset, sizeof v);  // little-endian data on a little-endian host
  return v;
}

std::string_view FieldText(const char* p, std::size_t n) {
  const void* z = std::memchr(p, '\0', n);
  return {p, z ? static_cast<std::size_t>(static_cast<const char*>(z) - p) : n};
}

// Runs visit on every child of the current entry (the child current while it runs), then
// returns to the entry. visit must leave the child current.
template <class F>
void ForEachChild(OldLibReader& r, F&& visit) {
  std::string name;
  if (r.Child(name) != OldLibReader::kOk) return;
  do {
    visit(name);
  } while (r.Next(name) == OldLibReader::kOk);
  r.Prev(name);
}

// The data of the child of that name; false when it is absent or its data cannot be read.
bool ReadChildData(OldLibReader& r, std::string_view child, std::size_t n, void* out) {
  if (r.Find(child) != OldLibReader::kOk) return false;
  const bool ok = r.Read(n, out) == OldLibReader::kOk;
  std::string name;
  r.Prev(name);
  return ok;
}

}  // namespace

std::vector<CFitting> CollectOldFittings(OldLibReader& r) {
  std::vector<CFitting> out;
  r.Rewind();
  ForEachChild(r, [&](const std::string& code) {
    char type[48];
    if (!ReadChildData(r, "TYPE_DAT", sizeof type, type)) return;
    ForEachChild(r, [&](const std::string& nominal) {
      if (nominal == "TYPE_DAT") return;
      ForEachChild(r, [&](const std::string& group) {
        if (group == "NOM_DAT") {
          char unused[4];
          r.Read(sizeof unused, unused);
          return;
        }
        ForEachChild(r, [&](const std::string& rating) {
          char d[56];
          if (!ReadChildData(r, "NOT_USED", sizeof d, d)) return;
          if (At<std::int32_t>(d, 52) == 0) return;
          CFitting f;
          f.kind = FieldText(type, 4);
          f.code = code;
          f.description = FieldText(type + 4, 40);
          f.units = At<std::int32_t>(d, 0);
          f.user = 1;
          f.nominal = nominal;
          f.rating = rating;
          f.length = At<double>(d, 20);
          f.weight = At<double>(d, 28);
          f.inertia = At<double>(d, 36);
          out.push_back(f);
        });
      });
    });
  });
  return out;
}

std::vector<CMaterial> CollectOldMaterials(OldLibReader& r) {
  constexpr std::size_t kOldMaterialBytes = 1604;
  std::vector<CMaterial> out;
  r.Rewind();
  ForEachChild(r, [&](const std::string&) {
    std::vector<char> bytes = EncodeMaterial(CMaterial{});
    if (r.Read(kOldMaterialBytes, bytes.data()) != OldLibReader::kOk) return;
    if (At<std::int32_t>(bytes.data(), 1600) == 0) return;
    out.push_back(DecodeMaterial(bytes.data()));
  });
  return out;
}

std::vector<CPipeSize> CollectOldPipeSizes(OldLibReader& r) {
  std::vector<CPipeSize> out;
  r.Rewind();
  ForEachChild(r, [&](const std::string& nominal) {
    char nom[32];
    if (!ReadChildData(r, "NOM_DAT", sizeof nom, nom)) return;
    ForEachChild(r, [&](const std::string& schedule) {
      char sch[12];
      if (!ReadChildData(r, "SCH_DAT", sizeof sch, sch)) return;
      CPipeSize p;
      p.nominal = nominal;
      p.schedule = schedule;
      p.diameter = At<double>(nom, 0);
      p.short_radius = At<double>(nom, 8);
      p.long_radius = At<double>(nom, 16);
      p.units = At<std::int32_t>(nom, 24);
      p.nominal_user = At<std::int32_t>(nom, 28);
      p.wall = At<double>(sch, 0);
      p.schedule_user = At<std::int32_t>(sch, 8);
      p.od_flag = 1;
      out.push_back(p);
    });
  });
  return out;
}

}  // namespace libfiles
