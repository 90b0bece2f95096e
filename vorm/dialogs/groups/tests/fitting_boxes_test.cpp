/*
 * Checks three drop-down boxes that take the place of dialog controls and offer fitting names,
 * nominal sizes and ratings from the document's job fittings. Attach fills a box at once, whereas
 * a later change of fittings or size is followed by Fill before the items are read. Where two
 * fittings are given, only values common to both are offered.
 */
#include <algorithm>

#include "dlg_fixture.hpp"
#include "vormgroups/fitting_boxes.hpp"

namespace {

using namespace vormgroups;
using namespace vormdoc;

const uilib::DialogTemplate& BoxesTemplate() {
  static const uilib::DialogTemplate t{1, "Boxes", {
      {11, uilib::Kind::DropList, "Fitting:"}, {12, uilib::Kind::DropList, "Nominal:"},
      {13, uilib::Kind::DropList, "Rating:"}}};
  return t;
}

class FittingBoxesTest : public modeldlgs_test::DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    // Gives valves 100MM/150, 50MM/150 and 80MM/300. The comparison goes through std::string
    // because == on two char pointers would compare addresses.
    for (const char* n : {"100MM", "50MM", "80MM"}) Add("V", "TVALVE", "Test valve", n, n == std::string("80MM") ? "300" : "150");
    Add("V", "TVALVE", "Test valve", "80MM", "150");
    for (const char* n : {"80MM", "150MM", "100MM"}) Add("F", "TFLANGE", "Test flange", n, "300");
  }
  void Add(const char* kind, const char* code, const char* description, const char* nominal, const char* rating) {
    CFitting f;
    f.kind = kind;
    f.code = code;
    f.description = description;
    f.nominal = nominal;
    f.rating = rating;
    Doc().AddJobFitting(f);
  }
  static std::vector<std::string> Items(const QComboBox& box) {
    std::vector<std::string> items;
    for (int i = 0; i < box.count(); ++i) items.push_back(box.itemText(i).toStdString());
    return items;
  }
};

TEST_F(FittingBoxesTest, FlangedValveGetsTheSizesBothFittingsHave) {
  uilib::CTableDialog dlg(BoxesTemplate(), nullptr);
  auto* names = new TFittingNameBox;
  EXPECT_TRUE(names->Attach(11, dlg, "V"));
  const std::vector<std::string> valves = Items(*names);
  // Four valve records share this description but make one entry.
  EXPECT_EQ(std::count(valves.begin(), valves.end(), "Test valve"), 1);
  EXPECT_EQ(std::count(valves.begin(), valves.end(), "Test flange"), 0);
  EXPECT_EQ(dlg.Control(11), names);
  EXPECT_EQ(names->currentIndex(), -1);

  auto* nominals = new TFittingNominalBox;
  EXPECT_TRUE(nominals->Attach(12, dlg, 0, "Test valve", "Test flange"));
  // The valve has 50, 80 and 100, the flange 80, 100 and 150. The order is by size, as sorting by
  // text would put 100MM before 80MM.
  EXPECT_EQ(Items(*nominals), (std::vector<std::string>{"80MM", "100MM"}));
  nominals->SetFittings("Test valve");
  nominals->Fill();
  EXPECT_EQ(Items(*nominals), (std::vector<std::string>{"50MM", "80MM", "100MM"}));
  // An unknown second fitting has no sizes to share, so the list ends up empty instead of falling
  // back to the valve's sizes.
  nominals->SetFittings("Test valve", "No such fitting");
  nominals->Fill();
  EXPECT_TRUE(Items(*nominals).empty());

  auto* ratings = new TFittingRatingBox;
  EXPECT_TRUE(ratings->Attach(13, dlg, 0, "Test valve", "", "Test flange"));
  EXPECT_TRUE(Items(*ratings).empty());  // no nominal size
  ratings->SetNominal("80MM");
  ratings->Fill();
  // At 80MM the valve has ratings 150 and 300 but the flange only 300.
  EXPECT_EQ(Items(*ratings), std::vector<std::string>{"300"});
  // The size 80MM set above stays in force, so dropping the flange brings back both valve ratings.
  ratings->SetFittings("Test valve");
  ratings->Fill();
  EXPECT_EQ(Items(*ratings).size(), 2u);

  TFittingNameBox loose;
  EXPECT_FALSE(loose.Attach(99, dlg, "F"));  // no such control: filled all the same
  EXPECT_GT(loose.count(), 0);
}

}  // namespace
