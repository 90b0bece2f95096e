// The reducer table SYSRED.DAT: 40-byte records of two nominal sizes and a length in inches,
// and the nominal-size order shared by the reducer table and the editor's nominal-size lists.
#pragma once
#include <filesystem>
#include <iosfwd>
#include <set>
#include <string_view>
#include <vector>

#include "libfiles/common.hpp"

namespace libfiles {

// Unit kind (0 inches, 1 millimetres, 2 neither or a number not above 0) and the number written
// before the first "IN" (or, without one, the first "MM").
struct NominalValue {
  int kind = 2;
  double number = 0.0;
};
NominalValue ParseNominal(std::string_view text);
// Inch sizes by number, then millimetre sizes by number, then the rest; equal numbers by bytes.
bool NominalLess(std::string_view a, std::string_view b);

struct ReducerLibraryEntry {
  CText<16> large;            // nominal size of the larger end
  CText<16> small;            // nominal size of the smaller end
  double length = UnsetValue;  // in

  // Grouped by large nominal; within a group by small nominal.
  bool operator<(const ReducerLibraryEntry& o) const;
};

using ReducerLibrary = std::set<ReducerLibraryEntry>;

inline constexpr std::size_t kReducerRecordSize = 40;
inline constexpr const char* kReducerFile = "SYSRED.DAT";

// Inserts every whole record of the file that is not equivalent to one already held; a missing
// file adds nothing. Returns the number of whole records read.
std::size_t LoadReducerLibrary(const std::filesystem::path& path, ReducerLibrary& lib);
// Writes the entries in the given order (the suite's build writes the shipped table).
void WriteReducerFile(const std::filesystem::path& path, const std::vector<ReducerLibraryEntry>& entries);
std::vector<char> EncodeReducer(const ReducerLibraryEntry& e);

// The text report: the title line, then per large nominal a blank line, the heading and the
// entries. Lines end CR LF.
void WriteReducerReport(std::ostream& out, const ReducerLibrary& lib);

}  // namespace libfiles
