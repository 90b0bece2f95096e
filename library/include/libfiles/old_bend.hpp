// The typed bend records of older job files: one bend object per stored record, a type number
// followed by the fields of that type, and their conversion into the plain bend record.
#pragma once
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "libfiles/bend.hpp"

namespace rt { class ByteReader; }

namespace libfiles {

// A bend object of the typed form: type 0..7 (elbows 0..2, mitres 3..5, zero-radius 6, user 7).
// Fields a type does not have keep the values of a new bend.
struct COldBend {
  std::int32_t type = 0;
  CText<16> name;
  std::int32_t units = 1;
  std::int32_t reserved_int = 0;
  std::array<char, 32> reserved_block{};
  double radius_length = UnsetValue;
  double radius_multiple = UnsetValue;
  std::int32_t radius_kind = 0;
  double thickening = 1.0;
  std::int32_t laminate = 1;
  CText<4> weld1;  // longitudinal weld
  CText<4> weld2;  // butt weld
  double out_of_roundness = 1.0;
  std::int32_t cuts = 2;  // mitres
  std::array<double, 8> factors = [] {
    std::array<double, 8> a{};
    a.fill(UnsetValue);
    return a;
  }();  // user-defined bends

  // A new bend of the type with an empty name (a zero-radius bend has radius length 0).
  static COldBend New(int type);
  bool IsMitre() const { return type >= 3 && type <= 5; }
  std::string GetTypeName() const { return BendTypeName(type); }
  std::string GetFirstWeldCode() const { return weld1.str(); }
  std::string GetSecondWeldCode() const { return weld2.str(); }
  // Kind 2 stores a multiple, every other kind a length; the other value becomes not given.
  void SetRadius(int kind, double value);
};

// Reads `count` typed records from the reader: per record the type number, then the fields of
// the type; files below 6.06.0.02 lack the weld codes and the out-of-roundness. A type outside
// 0..7 raises rt::FormatError, since the rest of the table cannot be found.
std::vector<COldBend> ReadBendObjects(rt::ByteReader& in, std::int32_t version, std::int32_t count);

// The plain record of a bend object: name, radius, units, type, BS 7159 and ASME III values, the
// cuts of a mitre, the first six factor values of a user-defined bend in s0..s5.
CBend FromOldBend(const COldBend& b);

}  // namespace libfiles
