// The reducer view over the shipped reducer table.
#include <QTreeWidget>

#include "reducer_dlg.hpp"
#include "test_util.hpp"

namespace libedit::test {
namespace {

using uilib::dlgtest::ShowDialog;

using ReducerTest = LibeditTest;

std::vector<std::string> Row(QTreeWidget* list, int r) {
  std::vector<std::string> row;
  for (int c = 0; c < 3; ++c) row.push_back(list->topLevelItem(r)->text(c).toStdString());
  return row;
}

TEST_F(ReducerTest, TheShippedTableIsListedByLargeEndThenSmallEnd) {
  std::filesystem::copy_file(std::string(TALV_BIN_DIR) + "/../share/TALV_608/SYSRED.DAT", FilePath("SYSRED.DAT"));
  libfiles::ReducerLibrary library;
  CReducerLibDlg dlg(frame_.get(), &library);
  ShowDialog(dlg);
  QTreeWidget* list = dlg.List();
  EXPECT_EQ(dlg.windowTitle(), "Reducer Library");
  EXPECT_EQ(list->headerItem()->text(2), "Length (in)");
  // The table of the source data: 63 pairs; the large ends ascending, each one's small ends ascending.
  ASSERT_EQ(list->topLevelItemCount(), 63);
  EXPECT_EQ(Row(list, 0), (std::vector<std::string>{"0.75IN", "0.5IN", "1.5"}));
  EXPECT_EQ(Row(list, 1), (std::vector<std::string>{"1IN", "0.5IN", "2"}));
  EXPECT_EQ(Row(list, 2), (std::vector<std::string>{"", "0.75IN", "2"}));
  EXPECT_EQ(Row(list, 3), (std::vector<std::string>{"1.25IN", "0.5IN", "2"}));
  EXPECT_EQ(Row(list, 57), (std::vector<std::string>{"24IN", "10IN", "20"}));
  EXPECT_EQ(Row(list, 62), (std::vector<std::string>{"", "20IN", "20"}));
  env_.ui.QueueFile(temp_.file("reducers.txt"));
  dlg.SendCommand(CReducerLibDlg::kTextReport);
  EXPECT_EQ(env_.ui.shown().back().file.initial_name, "Standard Reducers.txt");
  const auto lines = talvtest::lines_of(temp_.read("reducers.txt"));
  ASSERT_GE(lines.size(), 4u);
  EXPECT_EQ(lines[0], "TALV System Reducer Library\r");
  EXPECT_EQ(lines[2], "Large Nominal   Small Nominal   Length(in)\r");
  EXPECT_EQ(lines[3], "0.75IN          0.5IN                 1.50\r");
}

TEST_F(ReducerTest, AMissingTableIsAnEmptyListWithoutAMessage) {
  libfiles::ReducerLibrary library;
  CReducerLibDlg dlg(frame_.get(), &library);
  ShowDialog(dlg);
  EXPECT_EQ(dlg.List()->topLevelItemCount(), 0);
  EXPECT_TRUE(env_.ui.shown().empty());
}

}  // namespace
}  // namespace libedit::test
