// Fitting library files (valves, flanges, rigid parts): bare sequences of 116-byte CFitting
// records, read into a three-level catalogue of code, nominal size and rating.
#pragma once
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "libfiles/common.hpp"

namespace libfiles {

struct CFitting {
  CText<4> kind;          // "V", "F" or "R"
  CText<12> code;
  CText<40> description;
  std::int32_t units = 1;      // 1 metric (mm, kg, kg m2), 0 imperial (in, lb, lb ft2)
  std::int32_t user = 2;       // 1 user entry; any other value a system entry
  CText<12> nominal;
  CText<12> rating;
  double length = UnsetValue;
  double weight = UnsetValue;
  double inertia = UnsetValue;  // rotary inertia

  // Copies every field (the record has no other).
  void Assign(const CFitting& o) { *this = o; }
};

inline constexpr std::size_t kFittingRecordSize = 116;

std::vector<char> EncodeFitting(const CFitting& f);  // reserved bytes written as zeros
CFitting DecodeFitting(const char* record);          // kFittingRecordSize bytes

struct TFittingRating {
  CText<16> rating;
  double length = UnsetValue;
  double weight = UnsetValue;
  double inertia = UnsetValue;
  std::int32_t units = 1;
};

struct TFittingNominal {
  CText<16> nominal;
  std::map<std::string, TFittingRating> ratings;  // byte-wise order of the rating text
};

struct TFittingCode {
  TFittingCode() = default;
  explicit TFittingCode(const CFitting& f);  // kind, code, description and user flag; no sizes
  CText<4> kind;
  CText<12> code;
  CText<40> description;
  std::int32_t user = 2;
  std::map<std::string, TFittingNominal> nominals;  // byte-wise order of the nominal text
};

// Code text -> code entry, byte-wise order.
using FittingCatalogue = std::map<std::string, TFittingCode>;

// Adds or updates one fitting: the code's kind, description and user flag and the rating's
// units and numbers take the record's values.
void AddFittingToCatalogue(FittingCatalogue& cat, const CFitting& f);
// Adds or updates the code only (its nominal sizes stay).
void AddCodeToCatalogue(FittingCatalogue& cat, const CFitting& f);
// Adds or updates the code and adds the nominal size with no ratings when absent.
void AddNominalToCatalogue(FittingCatalogue& cat, const CFitting& f);

// One record per rating, codes, nominal sizes and ratings in map order; codes without nominal
// sizes and nominal sizes without ratings give none.
std::vector<CFitting> FlattenCatalogue(const FittingCatalogue& cat);
// The record of one path through the three levels.
CFitting FittingRecord(const TFittingCode& c, const TFittingNominal& n, const TFittingRating& r);

// The listing order of fitting records (user flag, code, nominal size class and number, nominal
// text, rating number, PN number, rating text).
bool FittingOrder(const CFitting& a, const CFitting& b);
// The part of that order after the code: nominal size class and number, nominal text, rating
// number, PN number, rating text; -1, 0 or 1.
int CompareFittingSizes(const CFitting& a, const CFitting& b);

// A blind flange closes a pipe end, so it pairs with no valve: a code whose description calls it
// blind (in any case).
bool IsBlindFlange(const TFittingCode& c);

// What the library gives of a fitting, as the placing dialogs show it: "Length 16.5 in, weight
// 427.7 lb (194 kg)"; "no weight in the library" in place of a weight not given. Lengths to
// 0.0001, weights to 0.01 of their units, trailing zeros dropped.
std::string FittingLibraryNote(const CFitting& f);
// The same in a job's units: the length in `lengthUnit` (the entry's length times `lengthFactor`)
// and the weight in `massUnit` (times `massFactor`), "Length 419.1 mm, weight 194 kg"; each in the
// entry's own units where its unit is empty.
std::string FittingLibraryNote(const CFitting& f, const std::string& lengthUnit, double lengthFactor,
                               const std::string& massUnit, double massFactor);

// Adds every whole record of the file to the catalogue; returns the number of records, or -1
// when the file could not be opened.
long ReadFittingFile(const std::filesystem::path& path, FittingCatalogue& cat);
// Writes the catalogue in walk order. Throws LibraryFileError and keeps the old file on failure.
void WriteFittingFile(const std::filesystem::path& path, const FittingCatalogue& cat);

enum class FittingKind { Valve, Flange, Rigid };
// File names and kind letter of a kind; the system rigid-part file is the editor's only.
const char* SystemFittingFile(FittingKind k);  // "sysval.dat", "sysflg.dat", "sysrig.dat"
const char* UserFittingFile(FittingKind k);    // "usrval.dat", "usrflg.dat", "usrrig.dat"
const char* FittingKindLetter(FittingKind k);  // "V", "F", "R"

}  // namespace libfiles
