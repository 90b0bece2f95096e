#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "plat/folders.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "uilib/help.hpp"
#include "uiwidgets/dialog_testing.hpp"
#include "vormbase/err_dialog.hpp"
#include "vormbase/help_topics.hpp"

namespace {

class HelpTopics : public ::testing::Test {
 protected:
  void SetUp() override {
    uilib::SetHelpViewer([this](QWidget*, const std::string& page) { pages.push_back(page); });
    vormshell::BuildHelpTopicTable();
    data = plat::GetDataFolder();
  }
  void TearDown() override {
    uilib::SetHelpViewer(nullptr);
    uilib::SetHelpFile("");
  }
  void AddPage(const std::string& topic) {
    std::filesystem::create_directories(data + "/vorm/html");
    std::ofstream(data + "/vorm/html/" + topic + ".htm") << "<html></html>";
  }
  std::string Page(const std::string& topic) const { return data + "/vorm/html/" + topic + ".htm"; }
  // The page that help for the identifier opens.
  std::string Opened(int id) {
    pages.clear();
    uilib::ShowHelpForId(nullptr, id);
    return pages.size() == 1 ? pages[0] : std::string("(" + std::to_string(pages.size()) + " pages)");
  }

  talvtest::TempDir dir{"vormhelp"};
  talvtest::ScopedEnv env{"TALV_DATA_DIR", dir.path()};
  uilib::dlgtest::DialogTestEnv dlg;
  std::string data;
  std::vector<std::string> pages;
};

}  // namespace

TEST_F(HelpTopics, TheTableMapsIdentifiersToTopics) {
  EXPECT_EQ(uilib::GetHelpFile(), "vorm");
  for (const char* t : {"contents", "reducer", "analysis_screen", "ahs_run_screen", "group_rotate_screen",
                        "th_load_def_manage", "mrs_earthquakes_screen", "en13480_compliance_screen"}) {
    AddPage(t);
  }
  EXPECT_EQ(Opened(27), Page("reducer"));
  EXPECT_EQ(Opened(vormshell::kHelpAnalysisRun), Page("analysis_screen"));
  EXPECT_EQ(Opened(vormshell::kHelpHangerSelectionRun), Page("ahs_run_screen"));
  EXPECT_EQ(Opened(79), Page("group_rotate_screen"));
  EXPECT_EQ(Opened(104), Page("group_rotate_screen"));
  EXPECT_EQ(Opened(105), Page("th_load_def_manage"));
  EXPECT_EQ(Opened(56), Page("mrs_earthquakes_screen"));
  EXPECT_EQ(Opened(106), Page("en13480_compliance_screen"));
  // Identifiers without a topic, and 0, open the contents.
  for (int id : {0, 30, 82, 83, 92, 99, 107}) EXPECT_EQ(Opened(id), Page("contents")) << id;
  EXPECT_TRUE(dlg.ui.shown().empty());
}

TEST_F(HelpTopics, EnteredInAscendingOrderWith56After98) {
  const auto& rows = vormshell::HelpTopicEntries();
  ASSERT_EQ(rows.size(), 101u);
  std::vector<int> ids;
  for (const auto& r : rows) ids.push_back(r.first);
  const auto at98 = std::find(ids.begin(), ids.end(), 98);
  ASSERT_NE(at98, ids.end());
  EXPECT_EQ(*(at98 + 1), 56);
  ids.erase(at98 + 1);
  EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
  EXPECT_EQ(rows.front().first, 1);
  EXPECT_STREQ(rows.front().second, "contents");
  for (const auto& [id, topic] : rows) EXPECT_STRNE(topic, "") << id;
  for (int none : {30, 82, 83, 92, 99}) EXPECT_EQ(std::count(ids.begin(), ids.end(), none), 0) << none;
}

TEST_F(HelpTopics, AMissingPageIsReported) {
  EXPECT_EQ(Opened(27), "(0 pages)");
  ASSERT_EQ(dlg.ui.shown().size(), 1u);
  EXPECT_NE(dlg.ui.shown()[0].text.find(Page("reducer")), std::string::npos);
}

TEST_F(HelpTopics, TheHelpButtonOfADialogOpensItsTopic) {
  AddPage("contents");
  AddPage("reducer");
  const uilib::DialogTemplate t{33, "Reducer", uilib::StandardButtons()};
  struct Reducer : vormshell::TErrDialog {
    Reducer(const uilib::DialogTemplate& t, int id) : TErrDialog(t, nullptr) { SetHelpId(id); }
  };
  Reducer with(t, 27), without(t, 0);
  EXPECT_EQ(with.HelpId(), 27);
  uilib::dlgtest::ShowDialog(with);
  uilib::dlgtest::Click(with, uilib::kIdHelp);
  uilib::dlgtest::ShowDialog(without);
  uilib::dlgtest::Click(without, uilib::kIdHelp);
  EXPECT_EQ(pages, (std::vector<std::string>{Page("reducer"), Page("contents")}));
}
