// The B31.1 family: moment, total stress and ratio of the sustained, occasional (sustained plus
// occasional), thermal and support movement categories by code combination, and their table.
#include "oxel/families/ranging.hpp"
#include "oxel/families/stress_family.hpp"
#include "results/results.hpp"

namespace oxfam {

namespace {
// Fills the limit position of entries without a limit. It lies far above real moments and
// stresses, while the ratio entries carry 1.0 there instead.
constexpr double kNone = 1e20;
constexpr Line3 M = Line3::Moment, S = Line3::Stress, T = Line3::Text;

StressFamily MakeB311() {
  StressFamily f;
  f.key = "B311";
  f.title = f.dialogTitle = "B31.1 Stress Results";
  f.designCode = results::kB311;
  f.getter = &results::ResultsJob::GetB31Stresses;
  // After the heading texts, each entry names a category and a value slot, then decimals and
  // limit. Thermal Stress Ratio, column 9, reads kRatio of category 2 with three decimals and
  // limit 1.0. The default column list counts positions here, so an inserted column shifts its
  // later numbers.
  f.columns = {
      {"Angle/Mitre Number", "", "Angle/", T, "Mitre No", 0, kAngle, 0, kNone},
      {"Sustained Moment", "Sustained", "Moment", M, "", 0, kMi, 0, kNone},
      {"Sustained Total Stress", "Sustained", "Stress", S, "", 0, kSc, 0, kNone},
      {"Sustained Stress Ratio", "Sustained", "Stress", T, "Ratio", 0, kRatio, 3, 1.0},
      {"Occasional Moment", "Occasional", "Moment", M, "", 1, kMi, 0, kNone},
      {"Sus + Occ Total Stress", "Sus+Occ", "Stress", S, "", 1, kSc, 0, kNone},
      {"Sus + Occ Stress Ratio", "Sus+Occ", "Stress", T, "Ratio", 1, kRatio, 3, 1.0},
      {"Thermal Moment", "Thermal", "Moment", M, "", 2, kMi, 0, kNone},
      {"Thermal Total Stress", "Thermal", "Stress", S, "", 2, kSc, 0, kNone},
      {"Thermal Stress Ratio", "Thermal", "Stress", T, "Ratio", 2, kRatio, 3, 1.0},
      {"Support Movement Moment", "Supt Mvmt", "Moment", M, "", 4, kMi, 0, kNone},
      {"Support Movement Total Stress", "Supt Mvmt", "Stress", S, "", 4, kSc, 0, kNone},
      {"Support Movement Stress Ratio", "Supt Mvmt", "Stress", T, "Ratio", 4, kRatio, 3, 1.0},
  };
  // Flags 14 and 15 name no column; they stay on.
  f.defaultColumns = {2, 3, 5, 6, 8, 9, 14, 15};
  // Category 3 is left out, so position and number part ways: support movement is the fourth entry
  // but number 4.
  f.categories = {0, 1, 2, 4};
  f.tableName = "B31.1 Results";
  f.tableDialogTitle = "B31.1 Stress High Table";
  f.tableCategories = {"All Categories", "Sustained", "Occasional/Sus+Occ", "Thermal", "Support Movement"};
  f.searchFields = {
      {"Moment", kMi, "Moment", M, "", 0, kNone},
      {"Stress", kSc, "Stress", S, "", 0, kNone},
      {"Stress Ratio", kRatio, "Stress", T, "Ratio", 3, 1.0},
  };
  // Counts positions in searchFields from zero, so the table starts on Stress Ratio.
  f.defaultSearchField = 2;
  // The occasional category holds the occasional moment but the sustained plus occasional stress.
  f.titleEnding = [](int field, int searchField) -> std::string {
    // The field counts entries of tableCategories, where 0 is all categories. Thermal is therefore
    // 3 here but 2 in categoryText, while support movement is 4 in both.
    switch (field) {
      case 0: return "(All categories)";
      case 1: return "(Sustained)";
      case 2: return searchField == 0 ? "(Occasional)" : "(Sustained + Occasional)";
      case 3: return "(Thermal)";
      case 4: return "(Support Movement)";
      default: return "";
    }
  };
  // Takes the category number used in the columns, not the position in the table's list. Category
  // 3 falls to the default and gives an empty text.
  f.categoryText = [](int category, int searchField) -> std::string {
    switch (category) {
      case 0: return "Sustained";
      case 1: return searchField == 0 ? "Occasional" : "Sus+Occ";
      case 2: return "Thermal";
      case 4: return "Support Mv";
      default: return "";
    }
  };
  return f;
}

RangingFamily MakeB311Ranging() {
  RangingFamily f;
  f.key = "B311Ranging";
  f.title = "B31.1 Stress Ranging";
  f.designCode = results::kB311;
  // Two heading lines, to match column headings such as "Angle/\nMitre No."; the single line break
  // in cornerText also makes two.
  f.loadcaseHeading = "Loadcase/\nComb";
  f.cornerText = "\n";
  f.columns = {
      {"Angle/Mitre Number", "Angle/\nMitre No.", T, kRangeAngle, 0, kNone},
      {"Moment", "Moment", M, kRangeMi, 0, kNone},
      {"Total Stress", "Stress", S, kRange, 0, kNone},
      {"Stress Ratio", "Stress\nRatio", T, kRangeRatio, 3, 1.0},
  };
  f.defaultColumns = {0, 1, 4, 5};
  f.tableName = "B31.1 Stress Ranging";
  f.tableDialogTitle = "B31.1 Stress Ranging High Table";
  f.searchFields = {
      {"Moment", kRangeMi, "Moment", M, "", 0, kNone},
      {"Stress Range", kRange, "Stress Range", S, "", 0, kNone},
      {"Stress Range Ratio", kRangeRatio, "Stress Range", T, "Ratio", 3, 1.0},
  };
  // Position 2 is Stress Range Ratio, the one search field here with a limit of 1.0.
  f.defaultSearchField = 2;
  return f;
}
}  // namespace

const RangingFamily& B311RangingFamily() {
  // Built on the first call and kept until the program ends, so the reference passed at
  // registration stays valid.
  static const RangingFamily f = MakeB311Ranging();
  return f;
}

const StressFamily& B311Family() {
  static const StressFamily f = MakeB311();
  return f;
}

void RegisterB311() {
  // The first numbers, here 4 and 12, and the second numbers, here 5 and 6, must each stay
  // distinct from those of the other families.
  RegisterStressFamily(B311Family(), 4, 5);
  RegisterRangingFamily(B311RangingFamily(), 12, 6);
}

}  // namespace oxfam
