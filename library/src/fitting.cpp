#include "libfiles/fitting.hpp"

#include <cctype>
#include <cstdio>

#include "rt/binio.hpp"
#include "rt/format.hpp"

namespace libfiles {

bool IsBlindFlange(const TFittingCode& c) {
  std::string d = c.description.str();
  for (char& ch : d) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return d.find("blind") != std::string::npos;
}

std::string FittingLibraryNote(const CFitting& f, const std::string& lengthUnit, double lengthFactor,
                               const std::string& massUnit, double massFactor) {
  const bool metric = f.units != 0;
  std::string note = IsUnset(f.length) ? std::string("No length in the library")
                     : lengthUnit.empty() ? "Length " + rt::fixed_trimmed(f.length, 4) + (metric ? " mm" : " in")
                                          : "Length " + rt::fixed_trimmed(f.length * lengthFactor, 4) + " " + lengthUnit;
  if (IsUnset(f.weight)) return note + ", no weight in the library";
  if (!massUnit.empty()) return note + ", weight " + rt::fixed_trimmed(f.weight * massFactor, 2) + " " + massUnit;
  note += ", weight " + rt::fixed_trimmed(f.weight, 2) + (metric ? " kg" : " lb");
  // The tables behind the shipped weights print kg.
  if (!metric) note += " (" + rt::fixed_trimmed(f.weight * 0.45359237, 1) + " kg)";
  return note;
}

std::string FittingLibraryNote(const CFitting& f) { return FittingLibraryNote(f, "", 1.0, "", 1.0); }

std::vector<char> EncodeFitting(const CFitting& f) {
  rt::ByteWriter w;
  w.bytes(f.kind.data(), 4);
  w.bytes(f.code.data(), 12);
  w.bytes(f.description.data(), 40);
  w.i4(f.units);
  w.i4(f.user);
  w.bytes(f.nominal.data(), 12);
  w.bytes(f.rating.data(), 12);
  w.r8(f.length);
  w.r8(f.weight);
  w.r8(f.inertia);
  w.i4(0);  // reserved
  return w.buffer();
}

CFitting DecodeFitting(const char* record) {
  rt::ByteReader r(record, kFittingRecordSize, "fitting record");
  CFitting f;
  r.bytes(f.kind.data(), 4);
  r.bytes(f.code.data(), 12);
  r.bytes(f.description.data(), 40);
  f.units = r.i4();
  f.user = r.i4();
  r.bytes(f.nominal.data(), 12);
  r.bytes(f.rating.data(), 12);
  f.length = r.r8();
  f.weight = r.r8();
  f.inertia = r.r8();
  return f;
}

TFittingCode::TFittingCode(const CFitting& f)
    : kind(f.kind.view()), code(f.code.view()), description(f.description.view()), user(f.user) {}

namespace {

TFittingCode& CodeEntry(FittingCatalogue& cat, const CFitting& f) {
  auto [it, added] = cat.try_emplace(f.code.str(), f);
  if (!added) {
    it->second.kind = f.kind.view();
    it->second.description = f.description.view();
    it->second.user = f.user;
  }
  return it->second;
}

TFittingNominal& NominalEntry(TFittingCode& c, const CFitting& f) {
  auto [it, added] = c.nominals.try_emplace(f.nominal.str());
  if (added) it->second.nominal = f.nominal.view();
  return it->second;
}

}  // namespace

void AddFittingToCatalogue(FittingCatalogue& cat, const CFitting& f) {
  TFittingNominal& n = NominalEntry(CodeEntry(cat, f), f);
  auto [it, added] = n.ratings.try_emplace(f.rating.str());
  TFittingRating& r = it->second;
  if (added) r.rating = f.rating.view();
  r.units = f.units;
  r.length = f.length;
  r.weight = f.weight;
  r.inertia = f.inertia;
}

void AddCodeToCatalogue(FittingCatalogue& cat, const CFitting& f) { CodeEntry(cat, f); }

void AddNominalToCatalogue(FittingCatalogue& cat, const CFitting& f) { NominalEntry(CodeEntry(cat, f), f); }

std::vector<CFitting> FlattenCatalogue(const FittingCatalogue& cat) {
  std::vector<CFitting> out;
  for (const auto& [ck, c] : cat)
    for (const auto& [nk, n] : c.nominals)
      for (const auto& [rk, r] : n.ratings) out.push_back(FittingRecord(c, n, r));
  return out;
}

CFitting FittingRecord(const TFittingCode& c, const TFittingNominal& n, const TFittingRating& r) {
  CFitting f;
  f.kind = c.kind.view();
  f.code = c.code.view();
  f.description = c.description.view();
  f.user = c.user;
  f.nominal = n.nominal.view();
  f.rating = r.rating.view();
  f.length = r.length;
  f.weight = r.weight;
  f.inertia = r.inertia;
  f.units = r.units;
  return f;
}

namespace {

int NominalClass(std::string_view t) {
  if (t.find("IN") != std::string_view::npos) return 0;
  if (t.find("MM") != std::string_view::npos) return 1;
  return 2;
}

// The first piece of the text between split letters, read as a number.
double FirstPiece(std::string_view t, std::string_view split) {
  std::size_t b = t.find_first_not_of(split);
  if (b == std::string_view::npos) return 0.0;
  std::size_t e = t.find_first_of(split, b);
  return ParseLeadingNumber(t.substr(b, e == std::string_view::npos ? std::string_view::npos : e - b));
}

double RatingValue(std::string_view r) {
  double v = ParseLeadingNumber(r);
  return v < 0.0001 ? 9999999.0 : v;
}

double PressureNominal(std::string_view r) {
  return r.substr(0, 2) == "PN" ? ParseLeadingNumber(r.substr(2)) : 9999999.0;
}

int Cmp(int a, int b) { return a < b ? -1 : (a > b ? 1 : 0); }

}  // namespace

int CompareFittingSizes(const CFitting& a, const CFitting& b) {
  std::string_view na = a.nominal.view(), nb = b.nominal.view();
  int ka = NominalClass(na), kb = NominalClass(nb);
  if (int c = Cmp(ka, kb)) return c;
  if (ka != 2) {
    std::string_view split = ka == 0 ? "IN" : "M";
    if (int c = CompareExact(FirstPiece(na, split), FirstPiece(nb, split))) return c;
  }
  if (int c = CompareBytes(na, nb)) return c;
  std::string_view ra = a.rating.view(), rb = b.rating.view();
  if (int c = CompareExact(RatingValue(ra), RatingValue(rb))) return c;
  if (int c = CompareExact(PressureNominal(ra), PressureNominal(rb))) return c;
  return CompareBytes(ra, rb);
}

bool FittingOrder(const CFitting& a, const CFitting& b) {
  if (int c = Cmp(a.user, b.user)) return c < 0;
  if (int c = CompareBytes(a.code.view(), b.code.view())) return c < 0;
  return CompareFittingSizes(a, b) < 0;
}

long ReadFittingFile(const std::filesystem::path& path, FittingCatalogue& cat) {
  auto bytes = ReadFileBytes(path);
  if (!bytes) return -1;
  std::size_t n = bytes->size() / kFittingRecordSize;  // a trailing part record is ignored
  for (std::size_t i = 0; i < n; ++i) AddFittingToCatalogue(cat, DecodeFitting(bytes->data() + i * kFittingRecordSize));
  return static_cast<long>(n);
}

void WriteFittingFile(const std::filesystem::path& path, const FittingCatalogue& cat) {
  std::vector<char> out;
  for (const auto& f : FlattenCatalogue(cat)) {
    auto rec = EncodeFitting(f);
    out.insert(out.end(), rec.begin(), rec.end());
  }
  WriteFileReplacing(path, out);
}

const char* SystemFittingFile(FittingKind k) {
  switch (k) {
    case FittingKind::Valve: return "sysval.dat";
    case FittingKind::Flange: return "sysflg.dat";
    case FittingKind::Rigid: break;
  }
  return "sysrig.dat";
}

const char* UserFittingFile(FittingKind k) {
  switch (k) {
    case FittingKind::Valve: return "usrval.dat";
    case FittingKind::Flange: return "usrflg.dat";
    case FittingKind::Rigid: break;
  }
  return "usrrig.dat";
}

const char* FittingKindLetter(FittingKind k) {
  switch (k) {
    case FittingKind::Valve: return "V";
    case FittingKind::Flange: return "F";
    case FittingKind::Rigid: break;
  }
  return "R";
}

}  // namespace libfiles
