// Test-side writer of the record files of the libraries before 6.02: a tree of named entries in
// 25-byte records (record 1 the root) with data chains of 17-byte pieces, and the entries of the
// old fitting, pipe and materials libraries. Records can be changed afterwards to damage a file.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "libfiles/material.hpp"
#include "libfiles/old_library.hpp"

namespace libfiles::test {

class OldLibWriter {
 public:
  OldLibWriter() {
    records_.resize(2);
    Link(1, -1, -1, -1, -1, "ROOT");
  }
  static constexpr int kRoot = 1;

  // A new entry, the last child of the parent.
  int Add(int parent, const std::string& name) {
    const int n = New();
    Link(n, parent, -1, -1, -1, name);
    int at = Get(parent, 8);
    if (at == -1) {
      Set(parent, 8, n);
    } else {
      while (Get(at, 4) != -1) at = Get(at, 4);
      Set(at, 4, n);
    }
    return n;
  }
  // The data of a leaf entry as a chain of data records.
  void SetData(int entry, const void* data, std::size_t n) {
    const auto* p = static_cast<const char*>(data);
    int previous = -1;
    for (std::size_t k = 0; k < libfiles::OldDataRecords(n); ++k) {
      const int r = New();
      Set(r, 0, -1);
      const std::size_t take = std::min<std::size_t>(17, n - k * 17);
      std::memcpy(records_[static_cast<std::size_t>(r)].data() + 8, p + k * 17, take);
      if (previous == -1) Set(entry, 12, r); else Set(previous, 0, r);
      previous = r;
    }
  }
  // A leaf child of the entry holding the data.
  int AddData(int parent, const std::string& name, const void* data, std::size_t n) {
    const int e = Add(parent, name);
    SetData(e, data, n);
    return e;
  }

  int Get(int record, std::size_t offset) const {
    std::int32_t v;
    std::memcpy(&v, records_[static_cast<std::size_t>(record)].data() + offset, 4);
    return v;
  }
  void Set(int record, std::size_t offset, std::int32_t v) {
    std::memcpy(records_[static_cast<std::size_t>(record)].data() + offset, &v, 4);
  }
  int Records() const { return static_cast<int>(records_.size()); }

  std::vector<char> Bytes() const {
    std::vector<char> out;
    for (const auto& r : records_) out.insert(out.end(), r.begin(), r.end());
    return out;
  }

  // ---- The old libraries' entries ----

  // A fitting code entry with its TYPE_DAT; returns the code entry.
  int AddCode(const std::string& code, const std::string& kind, const std::string& description) {
    char type[48] = {};
    std::memcpy(type, kind.data(), std::min<std::size_t>(kind.size(), 3));
    std::memcpy(type + 4, description.data(), std::min<std::size_t>(description.size(), 39));
    const int c = Add(kRoot, code);
    AddData(c, "TYPE_DAT", type, sizeof type);
    return c;
  }
  // A nominal size entry of a code with its NOM_DAT and one group entry; returns the group.
  int AddNominal(int code, const std::string& nominal) {
    const int n = Add(code, nominal);
    const char nom[4] = {};
    AddData(n, "NOM_DAT", nom, sizeof nom);
    return Add(n, "GROUP");
  }
  // A rating entry of a group with its NOT_USED data.
  int AddRating(int group, const std::string& rating, int units, double length, double weight, double inertia,
                int in_use = 1) {
    char d[56] = {};
    std::memcpy(d, &units, 4);
    std::memcpy(d + 20, &length, 8);
    std::memcpy(d + 28, &weight, 8);
    std::memcpy(d + 36, &inertia, 8);
    std::memcpy(d + 52, &in_use, 4);
    const int r = Add(group, rating);
    AddData(r, "NOT_USED", d, sizeof d);
    return r;
  }
  // A pipe nominal size entry with its NOM_DAT.
  int AddPipeNominal(const std::string& nominal, double diameter, double short_radius, double long_radius, int units,
                     int user) {
    char d[32] = {};
    std::memcpy(d, &diameter, 8);
    std::memcpy(d + 8, &short_radius, 8);
    std::memcpy(d + 16, &long_radius, 8);
    std::memcpy(d + 24, &units, 4);
    std::memcpy(d + 28, &user, 4);
    const int n = Add(kRoot, nominal);
    AddData(n, "NOM_DAT", d, sizeof d);
    return n;
  }
  int AddSchedule(int nominal, const std::string& schedule, double wall, int user) {
    char d[12] = {};
    std::memcpy(d, &wall, 8);
    std::memcpy(d + 8, &user, 4);
    const int s = Add(nominal, schedule);
    AddData(s, "SCH_DAT", d, sizeof d);
    return s;
  }
  // A material entry: the first 1604 bytes of the record.
  int AddMaterial(const libfiles::CMaterial& m) {
    const std::vector<char> bytes = libfiles::EncodeMaterial(m);
    return AddData(kRoot, "MAT", bytes.data(), 1604);
  }

 private:
  int New() {
    records_.push_back({});
    return static_cast<int>(records_.size()) - 1;
  }
  void Link(int r, int parent, int next, int child, int data, const std::string& name) {
    Set(r, 0, parent);
    Set(r, 4, next);
    Set(r, 8, child);
    Set(r, 12, data);
    std::memcpy(records_[static_cast<std::size_t>(r)].data() + 16, name.data(), std::min<std::size_t>(name.size(), 8));
  }
  std::vector<std::array<char, 25>> records_;
};

}  // namespace libfiles::test
