#include "vormdoc/loadcase_layouts.hpp"

namespace vormdoc {

namespace {

// The name rule of every constructor that takes a name: its first 8 characters.
void AssignLoadcaseName(CText<12>& field, std::string_view name) { field.assign_field(name.substr(0, 8)); }

// Doubles are narrowed by ordinary rounding, so the double "not given" becomes the float one.
template <class Old>
void CopyOldItems(CLoadcaseData& d, const Old& old, const int (&to)[6]) {
  for (int k = 0; k < 6; ++k)
    for (int j = 0; j < kMaxLoadcases; ++j)
      d.items[static_cast<std::size_t>(to[k])][static_cast<std::size_t>(j)] =
          static_cast<float>(old.items[static_cast<std::size_t>(k)][static_cast<std::size_t>(j)]);
}

// Old items 0..5 of the six-item layouts: expansion temperature, pressure, the three allowable
// stresses and the dead weight factor; they had no modulus temperature.
constexpr int kSixItemTargets[6] = {0, 2, 3, 4, 5, 6};

constexpr std::int32_t kColourGreen = 0x008C00;  // red 0, green 140, blue 0
constexpr std::int32_t kColourRed = 0x0000FF;

}  // namespace

CLoadcase::CLoadcase(const COldLoadcase& old)
    : type(old.type), order(old.order), modulus_mode(old.modulus_mode), live(old.live), dead(old.dead), included(1) {
  AssignLoadcaseName(name, old.name.view());
}

CLoadcase::CLoadcase(const TOldLoadcase& old)
    : type(old.type), order(old.order), modulus_mode(old.modulus_flag != 0 ? 1 : 0), live(old.weight), included(1) {
  AssignLoadcaseName(name, old.name.view());
}

std::uint32_t CLoadcase::DisplayColour() const {
  switch (modulus_mode) {
    case 0: return kColourGreen;
    case 1: return kColourRed;
    default: return 0;
  }
}

CLoadcaseData::CLoadcaseData(const TOldLoadcaseData1& old) { CopyOldItems(*this, old, kSixItemTargets); }

CLoadcaseData::CLoadcaseData(const TOldLoadcaseData& old) { CopyOldItems(*this, old, kSixItemTargets); }

CLoadcaseData::CLoadcaseData(const COldLoadcaseData& old) {
  for (std::size_t k = 0; k < old.items.size(); ++k) items[k] = old.items[k];
}

LoadcaseLayouts LoadcaseLayoutsForVersion(std::int32_t version) {
  if (version < 600202) return {LoadcaseDataLayout::Doubles6, LoadcaseLayout::Old60};
  if (version < 601301) return {LoadcaseDataLayout::Floats6, LoadcaseLayout::Old60};
  if (version < 604001) return {LoadcaseDataLayout::Floats6, LoadcaseLayout::Old96};
  if (version < 604110) return {LoadcaseDataLayout::Floats7, LoadcaseLayout::Old96};
  if (version < 608001) return {LoadcaseDataLayout::Current, LoadcaseLayout::Old96};
  return {LoadcaseDataLayout::Current, LoadcaseLayout::Current};
}

std::size_t LoadcaseRecordSize(std::int32_t version) {
  switch (LoadcaseLayoutsForVersion(version).loadcase) {
    case LoadcaseLayout::Old60: return TOldLoadcase::kSize;
    case LoadcaseLayout::Old96: return COldLoadcase::kSize;
    case LoadcaseLayout::Current: break;
  }
  return CLoadcase::kSize;
}

std::size_t LoadcaseDataRecordSize(std::int32_t version) {
  switch (LoadcaseLayoutsForVersion(version).data) {
    case LoadcaseDataLayout::Doubles6: return TOldLoadcaseData1::kSize;
    case LoadcaseDataLayout::Floats6: return TOldLoadcaseData::kSize;
    case LoadcaseDataLayout::Floats7: return COldLoadcaseData::kSize;
    case LoadcaseDataLayout::Current: break;
  }
  return CLoadcaseData::kSize;
}

CLoadcase DecodeLoadcase(const std::vector<char>& bytes, std::int32_t version) {
  switch (LoadcaseLayoutsForVersion(version).loadcase) {
    case LoadcaseLayout::Old60: return CLoadcase(DecodeRecord<TOldLoadcase>(bytes, "TOldLoadcase"));
    case LoadcaseLayout::Old96: return CLoadcase(DecodeRecord<COldLoadcase>(bytes, "COldLoadcase"));
    case LoadcaseLayout::Current: break;
  }
  return DecodeRecord<CLoadcase>(bytes, "CLoadcase");
}

CLoadcaseData DecodeLoadcaseData(const std::vector<char>& bytes, std::int32_t version) {
  switch (LoadcaseLayoutsForVersion(version).data) {
    case LoadcaseDataLayout::Doubles6: return CLoadcaseData(DecodeRecord<TOldLoadcaseData1>(bytes, "TOldLoadcaseData1"));
    case LoadcaseDataLayout::Floats6: return CLoadcaseData(DecodeRecord<TOldLoadcaseData>(bytes, "TOldLoadcaseData"));
    case LoadcaseDataLayout::Floats7: return CLoadcaseData(DecodeRecord<COldLoadcaseData>(bytes, "COldLoadcaseData"));
    case LoadcaseDataLayout::Current: break;
  }
  return DecodeRecord<CLoadcaseData>(bytes, "CLoadcaseData");
}

bool IsLoadcaseTypeAllowed(std::int32_t type, std::int32_t design_code, std::int32_t edition_year,
                           bool asme3_support_movement) {
  enum { kB311 = 1, kB313 = 2, kB314 = 3, kAsme3 = 4, kBS806 = 5, kBS3351 = 7, kEN13480 = 9 };
  const bool bs806 = design_code == kBS806;
  const bool piping = design_code == kB311 || design_code == kB313 || design_code == kB314 ||
                      design_code == kAsme3 || design_code == kBS3351 || design_code == kEN13480;
  switch (type) {
    case 1:  // sustained
    case 3:  // occasional
    case 4:  // thermal
      return piping || bs806;
    case 2:  // non-intensified deadweight
    case 5:  // hot stress
      return bs806;
    case 6:  // operational
    case 7:  // hydro-test
      return true;
    case 9:  // support movement
      if (design_code == kB311) return edition_year >= 2014;
      if (design_code == kEN13480) return true;
      if (design_code == kAsme3) return asme3_support_movement;
      return false;
    default:  // 8 (no type chosen) and unknown codes
      return false;
  }
}

}  // namespace vormdoc
