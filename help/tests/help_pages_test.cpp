// The built help pages: every topic that a program can ask for has its page in the data folder,
// each contents page links its topics, every link and picture of every page leads to a file that
// is there, and the pages of the main windows show them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "vormbase/help_topics.hpp"

namespace fs = std::filesystem;

namespace {

const fs::path kShare{HELP_SHARE_DIR};

struct HelpFileTopics {
  std::string file;
  std::vector<std::string> topics;
};

// The topics that the programs other than the editor open by name (their Help commands and
// buttons), and those that the library's dialogs open. The editor's come from its own table.
std::vector<HelpFileTopics> AllTopics() {
  std::vector<HelpFileTopics> all{
      {"oxel", {"contents", "introduction"}},
      {"libedit", {"contents"}},
      {"browser", {"contents", "intro"}},
      {"heat",
       {"contents", "introduction", "pipe_descriptions", "fluid_descriptions", "fluid_transients", "insulation",
        "time", "arbitrary_transients", "arbitrary_velocities", "initial_temperature", "runs", "discontinuities",
        "analysis_params"}},
      {"shared", {"contents", "print_view_screen", "bitmap_screen"}},
      {"vorm", {"contents", "material_screen", "colour_map_editor_screen", "definable_support_screen", "constraint_fields"}},
  };
  for (const auto& [id, topic] : vormshell::HelpTopicEntries()) all.back().topics.emplace_back(topic);
  return all;
}

fs::path PageOf(const std::string& file, const std::string& topic) {
  return kShare / file / "html" / (topic + ".htm");
}

std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The targets of href="..." and src="..." (pictures) in a page, without any "#part".
std::vector<std::string> Links(const std::string& html) {
  static const std::regex href(R"re((?:href|src)\s*=\s*"([^"]*)")re", std::regex::icase);
  std::vector<std::string> out;
  for (auto it = std::sregex_iterator(html.begin(), html.end(), href); it != std::sregex_iterator(); ++it) {
    std::string target = (*it)[1].str();
    if (auto hash = target.find('#'); hash != std::string::npos) target.resize(hash);
    out.push_back(target);
  }
  return out;
}

bool IsExternal(const std::string& link) {
  return link.rfind("http:", 0) == 0 || link.rfind("https:", 0) == 0 || link.rfind("mailto:", 0) == 0;
}

}  // namespace

TEST(HelpPages, EveryTopicOfEveryProgramHasItsPage) {
  for (const auto& f : AllTopics()) {
    for (const auto& topic : f.topics) {
      EXPECT_TRUE(fs::is_regular_file(PageOf(f.file, topic))) << "no page " << PageOf(f.file, topic);
    }
  }
}

TEST(HelpPages, TheEditorTableIsTheOneChecked) {
  // The editor's rows come from its own table, not from an empty or shortened list.
  EXPECT_GT(vormshell::HelpTopicEntries().size(), 90u);
  EXPECT_TRUE(fs::is_regular_file(PageOf("vorm", "th_load_def_manage")));
}

TEST(HelpPages, ContentsLinksEveryTopic) {
  for (const auto& f : AllTopics()) {
    std::set<std::string> linked;
    for (const auto& l : Links(ReadAll(PageOf(f.file, "contents")))) linked.insert(l);
    for (const auto& topic : f.topics) {
      if (topic == "contents") continue;
      EXPECT_TRUE(linked.count(topic + ".htm")) << f.file << " contents has no link to " << topic;
    }
  }
}

TEST(HelpPages, EveryLinkOfEveryPageResolves) {
  std::size_t pages = 0;
  for (const auto& f : AllTopics()) {
    const fs::path folder = kShare / f.file / "html";
    ASSERT_TRUE(fs::is_directory(folder)) << folder;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".htm") continue;
      ++pages;
      for (const auto& link : Links(ReadAll(entry.path()))) {
        if (link.empty() || IsExternal(link)) continue;
        EXPECT_TRUE(fs::is_regular_file(folder / link)) << entry.path() << " links to a missing " << link;
      }
    }
  }
  EXPECT_GT(pages, 100u);
}

TEST(HelpPages, TheDefinableSupportLeadsToTheFieldsAndTheSenseOfAOneWaySupport) {
  const std::string support = ReadAll(PageOf("vorm", "definable_support_screen"));
  for (const auto& l : Links(support)) EXPECT_NE(l, "definable_support_screen.htm") << "the page links to itself";
  const auto links = Links(support);
  EXPECT_NE(std::find(links.begin(), links.end(), "constraint_fields.htm"), links.end());
  const std::string fields = ReadAll(PageOf("vorm", "constraint_fields"));
  EXPECT_NE(fields.find("<b>U with -Y</b> is a rest under the pipe"), std::string::npos);
  EXPECT_NE(fields.find("<b>U with Y</b> is a hold-down above the pipe"), std::string::npos);
  EXPECT_NE(fields.find("<code>9,B20,U,-Y</code>"), std::string::npos);
}

TEST(HelpPages, LinksAreFoundInAPage) {
  // The link reader itself, on a page whose links are known.
  const auto links = Links(R"(<a href="a.htm">A</a> <link rel="stylesheet" HREF="../x.css"> <a href="b.htm#part">B</a>)"
                           R"( <img src="pictures/c.png" alt="C">)");
  EXPECT_EQ(links, (std::vector<std::string>{"a.htm", "../x.css", "b.htm", "pictures/c.png"}));
}

// The page of each main window shows a picture of it (one that is there: the links' test), with
// its caption under it.
TEST(HelpPages, TheMainWindowsPagesShowTheirPictures) {
  const std::pair<const char*, const char*> pages[] = {
      {"vorm", "contents"},           {"vorm", "analysis_params_screen"}, {"vorm", "input_units_screen"},
      {"vorm", "loadcase_types_screen"}, {"vorm", "default_bend_screen"}, {"vorm", "nozzles_screen"},
      {"vorm", "branch_data_screen"}, {"vorm", "pipe_data_screen"},    {"vorm", "loadcase_data_screen"},
      {"vorm", "add_pipe_screen"},    {"vorm", "supports_screen"},     {"vorm", "analysis_screen"},
      {"oxel", "introduction"},       {"browser", "intro"},            {"heat", "introduction"},
      {"libedit", "contents"}};
  static const std::regex picture(
      R"re(<p class="picture"[^>]*><img src="pictures/[^"]+\.png" alt="([^"]+)"></p>\s*<p class="caption"[^>]*>([^<]+)</p>)re");
  for (const auto& [file, topic] : pages) {
    const std::string page = ReadAll(PageOf(file, topic));
    std::smatch m;
    ASSERT_TRUE(std::regex_search(page, m, picture)) << file << "/" << topic << " shows no picture with a caption";
    EXPECT_EQ(m[1].str(), m[2].str()) << file << "/" << topic << ": the picture's text is its caption";
  }
}
