// The B31.3 family: moments, stresses and ratios of the sustained, occasional, thermal and
// sustained plus occasional categories by code combination, and their ranked table.
#include "oxel/families/ranging.hpp"
#include "oxel/families/stress_family.hpp"
#include "results/results.hpp"

namespace oxfam {

namespace {
// The limit for moment and stress entries, large enough that real values do not reach it; ratio
// entries use 1.0.
constexpr double kNone = 1e20;
constexpr Line3 M = Line3::Moment, S = Line3::Stress, T = Line3::Text;

StressFamily MakeB313() {
  StressFamily f;
  f.key = "B313";
  f.title = f.dialogTitle = "B31.3 Stress Results";
  f.designCode = results::kB313;
  // The same getter serves B31.1. The category and slot numbers in the columns must therefore
  // agree with what it delivers for this design code.
  f.getter = &results::ResultsJob::GetB31Stresses;
  // There are 32 entries, numbered 0 to 31, and the categories do not share one set of values.
  // Occasional has no ratio, thermal has expansion stress but no pressure or bending stress, and
  // sustained plus occasional has stresses and a ratio but no moments. A new entry is best added
  // at the end, because defaultColumns refers to positions.
  f.columns = {
      {"Angle/Mitre Number", "", "Angle/", T, "Mitre No", 0, kAngle, 0, kNone},
      {"Sustained In-Plane Moment", "Sustained", "I-P Moment", M, "", 0, kMi, 0, kNone},
      {"Sustained Out-Plane Moment", "Sustained", "O-P Moment", M, "", 0, kMo, 0, kNone},
      {"Sustained Torsional Moment", "Sustained", "Tors Moment", M, "", 0, kMt, 0, kNone},
      {"Sustained Pressure Stress", "Sustained", "P Stress", S, "", 0, kSp, 0, kNone},
      {"Sustained Direct Stress", "Sustained", "D Stress", S, "", 0, kSa, 0, kNone},
      {"Sustained Bending Stress", "Sustained", "B Stress", S, "", 0, kSb, 0, kNone},
      {"Sustained Torsional Stress", "Sustained", "T Stress", S, "", 0, kSt, 0, kNone},
      {"Sustained Total Stress", "Sustained", "Total", S, "", 0, kSc, 0, kNone},
      {"Sustained Stress Ratio", "Sustained", "Stress", T, "Ratio", 0, kRatio, 3, 1.0},
      {"Occasional In-Plane Moment", "Occasional", "I-P Moment", M, "", 1, kMi, 0, kNone},
      {"Occasional Out-Plane Moment", "Occasional", "O-P Moment", M, "", 1, kMo, 0, kNone},
      {"Occasional Torsional Moment", "Occasional", "Tors Moment", M, "", 1, kMt, 0, kNone},
      {"Occasional Pressure Stress", "Occasional", "P Stress", S, "", 1, kSp, 0, kNone},
      {"Occasional Direct Stress", "Occasional", "D Stress", S, "", 1, kSa, 0, kNone},
      {"Occasional Bending Stress", "Occasional", "B Stress", S, "", 1, kSb, 0, kNone},
      {"Occasional Torsional Stress", "Occasional", "T Stress", S, "", 1, kSt, 0, kNone},
      {"Occasional Total Stress", "Occasional", "Total", S, "", 1, kSc, 0, kNone},
      {"Thermal In-Plane Moment", "Thermal", "I-P Moment", M, "", 2, kMi, 0, kNone},
      {"Thermal Out-Plane Moment", "Thermal", "O-P Moment", M, "", 2, kMo, 0, kNone},
      {"Thermal Torsional Moment", "Thermal", "Tors Moment", M, "", 2, kMt, 0, kNone},
      {"Thermal Direct Stress", "Thermal", "D Stress", S, "", 2, kSa, 0, kNone},
      {"Thermal Torsional Stress", "Thermal", "T Stress", S, "", 2, kSt, 0, kNone},
      {"Thermal Expansion Stress", "Thermal", "Exp Stress", S, "", 2, kSe, 0, kNone},
      {"Thermal Total Stress", "Thermal", "Total", S, "", 2, kSc, 0, kNone},
      {"Thermal Stress Ratio", "Thermal", "Stress", T, "Ratio", 2, kRatio, 3, 1.0},
      {"Sus + Occ Pressure Stress", "Sus+Occ", "P Stress", S, "", 3, kSp, 0, kNone},
      {"Sus + Occ Direct Stress", "Sus+Occ", "D Stress", S, "", 3, kSa, 0, kNone},
      {"Sus + Occ Bending Stress", "Sus+Occ", "B Stress", S, "", 3, kSb, 0, kNone},
      {"Sus + Occ Torsional Stress", "Sus+Occ", "T Stress", S, "", 3, kSt, 0, kNone},
      {"Sus + Occ Total Stress", "Sus+Occ", "Total", S, "", 3, kSc, 0, kNone},
      {"Sus + Occ Stress Ratio", "Sus+Occ", "Stress", T, "Ratio", 3, kRatio, 3, 1.0},
  };
  // Picks the total of each category and the ratio where there is one: 8 and 9 sustained, 17
  // occasional, 24 and 25 thermal, 30 and 31 sustained plus occasional.
  f.defaultColumns = {8, 9, 17, 24, 25, 30, 31};
  // These run without a gap, so a table category is the number here plus one: thermal is category
  // 2 and entry 3 of tableCategories.
  f.categories = {0, 1, 2, 3};
  f.tableName = "B31.3 Results";
  f.tableDialogTitle = "B31.3 Stress High Table";
  f.tableCategories = {"All Categories", "Sustained", "Occasional", "Thermal", "Sustained + Occasional"};
  f.searchFields = {
      {"In-plane Moment", kMi, "In-plane Moment", M, "", 0, kNone},
      {"Out-plane Moment", kMo, "Out-plane Moment", M, "", 0, kNone},
      {"Torsional Moment", kMt, "Torsional Moment", M, "", 0, kNone},
      {"Pressure Stress", kSp, "Pressure Stress", S, "", 0, kNone},
      {"Direct Stress", kSa, "Direct Stress", S, "", 0, kNone},
      {"Bending Stress", kSb, "Bending Stress", S, "", 0, kNone},
      {"Torsional Stress", kSt, "Torsional Stress", S, "", 0, kNone},
      {"Expansion Stress", kSe, "Expansion Stress", S, "", 0, kNone},
      {"Total Stress", kSc, "Total Stress", S, "", 0, kNone},
      {"Stress Ratio", kRatio, "Stress", T, "Ratio", 3, 1.0},
  };
  // Position 9 is Stress Ratio, the last of the ten search fields; a field inserted before it
  // would move this default to another value.
  f.defaultSearchField = 9;
  // The search field is ignored, since sustained plus occasional has a category of its own here
  // and the occasional title never has to change with the value searched.
  f.titleEnding = [](int field, int) -> std::string {
    static constexpr const char* kEndings[5] = {"(All categories)", "(Sustained)", "(Occasional)", "(Thermal)",
                                                "(Sustained + Occasional)"};
    // The bound 5 must follow the array length. A field outside 0 to 4 gives an empty ending
    // instead of reading past the array.
    return field >= 0 && field < 5 ? kEndings[field] : "";
  };
  // Indexed by category number, one less than the field in titleEnding: category 3 gives "Sust +
  // Occ", whose title ending is field 4.
  f.categoryText = [](int category, int) -> std::string {
    static constexpr const char* kTexts[4] = {"Sustained", "Occasional", "Thermal", "Sust + Occ"};
    return category >= 0 && category < 4 ? kTexts[category] : "";
  };
  return f;
}

RangingFamily MakeB313Ranging() {
  RangingFamily f;
  f.key = "B313Ranging";
  f.title = "B31.3 Stress Ranging";
  f.designCode = results::kB313;
  // Three heading lines, the first blank; cornerText has two line breaks and so the same height.
  // Change both together.
  f.loadcaseHeading = "\nLoadcase/\nComb";
  f.cornerText = "\n\n";
  // The columns come from a shared list, so the numbers in defaultColumns count positions in that
  // list and depend on its order.
  f.columns = ThreeMomentRangeColumns();
  f.defaultColumns = {0, 1, 6, 7};
  f.tableName = "B31.3 Stress Ranging";
  f.tableDialogTitle = "B31.3 Stress Ranging High Table";
  // The text passed in is the only part of the search fields chosen by this family;
  // defaultSearchField counts positions in the list returned.
  f.searchFields = ThreeMomentRangeSearchFields("Thermal Torsional Moment");
  f.defaultSearchField = 4;
  return f;
}
}  // namespace

const RangingFamily& B313RangingFamily() {
  // One instance, created on first use; later calls return the same object, which outlives the
  // registration.
  static const RangingFamily f = MakeB313Ranging();
  return f;
}

const StressFamily& B313Family() {
  static const StressFamily f = MakeB313();
  return f;
}

void RegisterB313() {
  // Registers the results family and the ranging family separately, each with its own pair of
  // numbers: 3 and 3, then 13 and 4.
  RegisterStressFamily(B313Family(), 3, 3);
  RegisterRangingFamily(B313RangingFamily(), 13, 4);
}

}  // namespace oxfam
