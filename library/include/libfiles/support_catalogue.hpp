// Constant-load and variable-load support catalogues: the six entry classes, their orders,
// lookups and changes, and the manufacturer records of syscls.dat, usrcls.dat, sysvls.dat and
// usrvls.dat.
#pragma once
#include <filesystem>
#include <iosfwd>
#include <string_view>
#include <vector>

#include "libfiles/common.hpp"

namespace libfiles {

using CodeText = CText<16>;  // at most 15 bytes of text
using NameText = CText<64>;  // at most 63 bytes of text

class CCLSSizeCode {
 public:
  CCLSSizeCode() = default;
  CCLSSizeCode(std::string_view code, unsigned char user, double max_load)
      : code(code), max_load(max_load), user(user) {}
  virtual ~CCLSSizeCode() = default;
  CCLSSizeCode(const CCLSSizeCode&) = default;
  CCLSSizeCode& operator=(const CCLSSizeCode&) = default;

  // User flag, maximum load (equal within 1e-10), code text.
  bool operator<(const CCLSSizeCode& o) const;

  CodeText code;
  double max_load = UnsetValue;  // N
  unsigned char user = 0;        // 0 system, 1 user
};

class CCLSTravelCode {
 public:
  using SizeCodes = std::vector<CCLSSizeCode>;
  CCLSTravelCode() = default;
  CCLSTravelCode(std::string_view code, unsigned char user, double travel)
      : code(code), travel(travel), user(user) {}
  virtual ~CCLSTravelCode() = default;
  CCLSTravelCode(const CCLSTravelCode&) = default;
  CCLSTravelCode& operator=(const CCLSTravelCode&) = default;

  // User flag, actual travel (exact), code text.
  bool operator<(const CCLSTravelCode& o) const;

  SizeCodes::iterator FindSizeCode(std::string_view c);
  SizeCodes::const_iterator FindSizeCode(std::string_view c) const;
  void GetSizeCodes(SizeCodes& out) const { out = size_codes; }
  // Replaces the maximum load of an existing code unless the given one is unset; else appends.
  void AddSizeCode(const CCLSSizeCode& s);

  CodeText code;
  double travel = UnsetValue;  // actual travel, mm
  unsigned char user = 0;
  SizeCodes size_codes;
};

class CCLSManufac {
 public:
  using TravelCodes = std::vector<CCLSTravelCode>;
  CCLSManufac() = default;
  CCLSManufac(std::string_view name, unsigned char user) : name(name), user(user) {}
  virtual ~CCLSManufac() = default;
  CCLSManufac(const CCLSManufac&) = default;
  CCLSManufac& operator=(const CCLSManufac&) = default;

  // User flag, name text.
  bool operator<(const CCLSManufac& o) const;

  TravelCodes::iterator FindTravelCode(std::string_view c);
  TravelCodes::const_iterator FindTravelCode(std::string_view c) const;
  bool HasTravelCode(std::string_view c) const { return FindTravelCode(c) != travel_codes.end(); }
  bool HasSizeCode(std::string_view travel, std::string_view size) const;
  bool GetTravelCode(std::string_view c, CCLSTravelCode& out) const;
  bool GetSizeCode(std::string_view travel, std::string_view size, CCLSSizeCode& out) const;
  void GetTravelCodes(TravelCodes& out) const { out = travel_codes; }
  void AddTravelCode(const CCLSTravelCode& t);
  void AddSizeCode(std::string_view travel, const CCLSSizeCode& s);
  void RemoveTravelCode(std::string_view c);
  void RemoveSizeCode(std::string_view travel, std::string_view size);

  NameText name;
  unsigned char user = 0;
  TravelCodes travel_codes;
};

class CVLSSizeCode {
 public:
  CVLSSizeCode() = default;
  CVLSSizeCode(std::string_view code, unsigned char user, double min_load, double max_load)
      : code(code), min_load(min_load), max_load(max_load), user(user) {}
  virtual ~CVLSSizeCode() = default;
  CVLSSizeCode(const CVLSSizeCode&) = default;
  CVLSSizeCode& operator=(const CVLSSizeCode&) = default;

  // User flag, maximum load (equal within 1e-10), code text; the minimum load takes no part.
  bool operator<(const CVLSSizeCode& o) const;

  CodeText code;
  double min_load = UnsetValue;  // N
  double max_load = UnsetValue;  // N
  unsigned char user = 0;
};

class CVLSSupportCode {
 public:
  CVLSSupportCode() = default;
  CVLSSupportCode(std::string_view code, unsigned char user, double max_travel)
      : code(code), max_travel(max_travel), user(user) {}
  virtual ~CVLSSupportCode() = default;
  CVLSSupportCode(const CVLSSupportCode&) = default;
  CVLSSupportCode& operator=(const CVLSSupportCode&) = default;

  // User flag, maximum travel (equal within 1e-10), code text.
  bool operator<(const CVLSSupportCode& o) const;

  CodeText code;
  double max_travel = UnsetValue;  // mm
  unsigned char user = 0;
};

class CVLSManufac {
 public:
  using SizeCodes = std::vector<CVLSSizeCode>;
  using SupportCodes = std::vector<CVLSSupportCode>;
  CVLSManufac() = default;
  CVLSManufac(std::string_view name, unsigned char user) : name(name), user(user) {}
  virtual ~CVLSManufac() = default;
  CVLSManufac(const CVLSManufac&) = default;
  CVLSManufac& operator=(const CVLSManufac&) = default;

  // User flag, name text.
  bool operator<(const CVLSManufac& o) const;

  SizeCodes::iterator FindSizeCode(std::string_view c);
  SizeCodes::const_iterator FindSizeCode(std::string_view c) const;
  SupportCodes::iterator FindSupportCode(std::string_view c);
  SupportCodes::const_iterator FindSupportCode(std::string_view c) const;
  bool HasSizeCode(std::string_view c) const { return FindSizeCode(c) != size_codes.end(); }
  bool HasSupportCode(std::string_view c) const { return FindSupportCode(c) != support_codes.end(); }
  bool GetSizeCode(std::string_view c, CVLSSizeCode& out) const;
  bool GetSupportCode(std::string_view c, CVLSSupportCode& out) const;
  void GetSizeCodes(SizeCodes& out) const { out = size_codes; }
  void GetSupportCodes(SupportCodes& out) const { out = support_codes; }
  void AddSizeCode(const CVLSSizeCode& s);
  void AddSupportCode(const CVLSSupportCode& s);
  void RemoveSizeCode(std::string_view c);
  void RemoveSupportCode(std::string_view c);

  NameText name;
  SizeCodes size_codes;
  SupportCodes support_codes;
  unsigned char user = 0;
};

// One manufacturer record. The readers fail the stream on a record that ends early or holds a
// negative count, and sort the entries they read; the writers write the entries in stored order.
std::istream& ReadCLSManufac(std::istream& in, CCLSManufac& m);
std::ostream& WriteCLSManufac(std::ostream& out, const CCLSManufac& m);
std::istream& ReadVLSManufac(std::istream& in, CVLSManufac& m);
std::ostream& WriteVLSManufac(std::ostream& out, const CVLSManufac& m);

// Whole catalogue files. A missing or unreadable file is an empty list; reading stops at the
// first manufacturer record that is incomplete. With unique_names a manufacturer whose name is
// already in the list is skipped (the constant-load library's rule).
std::vector<CCLSManufac> ReadCLSFile(const std::filesystem::path& path, bool unique_names = true);
std::vector<CVLSManufac> ReadVLSFile(const std::filesystem::path& path);
// Write the list in list order; throw LibraryFileError and keep the old file on failure.
void WriteCLSFile(const std::filesystem::path& path, const std::vector<CCLSManufac>& list);
void WriteVLSFile(const std::filesystem::path& path, const std::vector<CVLSManufac>& list);

inline constexpr const char* kSystemCLSFile = "syscls.dat";
inline constexpr const char* kUserCLSFile = "usrcls.dat";
inline constexpr const char* kSystemVLSFile = "sysvls.dat";
inline constexpr const char* kUserVLSFile = "usrvls.dat";

}  // namespace libfiles
