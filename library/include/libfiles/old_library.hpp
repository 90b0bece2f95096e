// The record files of the libraries of releases before 6.02 (VMMATT.DAT, VMPIPE.DAT,
// VMFITT.DAT): 25-byte records, record 1 the root of a tree of named entries, each leaf entry
// holding its data in a chain of data records of 17 bytes each.
//
// The reader walks the tree with a cursor. Every link is checked before it is followed: a record
// number outside the file, an entry reached a second time among its siblings or on its own path
// (a ring), and a data chain of the wrong length stop that step with a non-zero result and a
// description of the damage, so a walk over any file ends and never reads outside it.
#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "libfiles/fitting.hpp"
#include "libfiles/material.hpp"
#include "libfiles/pipe.hpp"

namespace libfiles {

inline constexpr std::size_t kOldRecordSize = 25;
inline constexpr std::size_t kOldDataBytes = 17;  // data bytes of one data record
inline constexpr std::size_t kOldNameSize = 9;

// Data records that n bytes of data take: (n - 1) / 17 full ones and the last.
inline constexpr std::size_t OldDataRecords(std::size_t n) { return n == 0 ? 0 : (n - 1) / kOldDataBytes + 1; }

class OldLibReader {
 public:
  // Results of the steps.
  enum : int { kOk = 0, kNone = 1, kBad = 2 };

  // Opens the file for reading only; kNone when it is already open or cannot be read.
  int Open(const std::filesystem::path& path);
  // Opens the bytes of a file already in memory (the same checks as a file).
  int OpenBytes(std::vector<char> bytes);
  int Close();
  bool IsOpen() const { return open_; }

  // The root becomes the current entry.
  void Rewind();
  // The first child, the next sibling, the parent of the current entry becomes current and its
  // name is copied out: kNone when there is none (for Prev: at the root), kBad when a record
  // cannot be read or would close a ring.
  int Child(std::string& name);
  int Next(std::string& name);
  int Prev(std::string& name);
  // The child of the current entry of that name becomes current (kOk); else the current entry
  // stays and the result is kNone.
  int Find(std::string_view name);
  // The n bytes of data of the current entry: kNone when it cannot be read, has a child or has
  // no data; kBad when the chain is not exactly OldDataRecords(n) records long.
  int Read(std::size_t n, void* out);

  // The first damage met since the file was opened, as a sentence; empty for a sound walk.
  const std::string& Damage() const { return damage_; }
  // The record number of the current entry.
  int Current() const { return path_.empty() ? 1 : path_.back().record; }

 private:
  struct Entry {
    std::int32_t parent = -1, next = -1, child = -1, data = -1;
    std::string name;
  };
  struct Level {
    int record = 1;
    std::set<int> siblings;  // entries visited along this sibling chain
  };
  std::size_t RecordCount() const { return bytes_.size() / kOldRecordSize; }
  bool InFile(std::int64_t record) const;
  bool ReadEntry(int record, Entry& out);
  std::int32_t Int(int record, std::size_t offset) const;
  bool OnPath(int record) const;
  void NoteDamage(const std::string& what);

  bool open_ = false;
  std::vector<char> bytes_;
  std::vector<Level> path_;  // the root first; the current entry last
  std::string damage_;
};

// The ten numbered readers of the import commands (0 materials, 1 pipe geometry, 2 fittings).
// OldLibInit forgets every open file; the others return 1 for a slot above 9 or, where a file
// is needed, without one, else the result of the reader's step.
void OldLibInit();
int OldLibOpen(int slot, const std::string& path_utf8);
int OldLibClose(int slot);
int OldLibRewind(int slot);
int OldLibChild(int slot, std::string& name);
int OldLibNext(int slot, std::string& name);
int OldLibPrev(int slot, std::string& name);
int OldLibFind(int slot, std::string_view name);
int OldLibRead(int slot, std::size_t n, void* out);
// The reader of a slot (nullptr above 9).
OldLibReader* OldLibSlot(int slot);

// The entries of an old library in file order, from the root of an open reader. Entries whose
// data is missing or damaged are passed over; the walk ends at the first damaged link, keeping
// what it found before (the reader's Damage() then says what was wrong).
//
// Fittings: code entries holding TYPE_DAT (kind, description) and nominal size entries, these
// holding group entries of rating entries whose NOT_USED data gives units, length, weight,
// rotary inertia and the in-use word; ratings not in use are left out. Every record gets the
// user flag 1.
std::vector<CFitting> CollectOldFittings(OldLibReader& r);
// Materials: the first 1604 bytes of a material record per entry, over the defaults; entries
// whose editable word is 0 are left out.
std::vector<CMaterial> CollectOldMaterials(OldLibReader& r);
// Pipe sizes: nominal size entries holding NOM_DAT (diameter, radii, units, user flag) and
// schedule entries holding SCH_DAT (wall, user flag); the diameter is an outside diameter.
std::vector<CPipeSize> CollectOldPipeSizes(OldLibReader& r);

}  // namespace libfiles
