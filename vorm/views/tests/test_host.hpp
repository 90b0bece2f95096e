// A stand-in for the main frame as the views' host, for the tests and the snapshot program.
#pragma once
#include <string>
#include <vector>

#include "vormviews/view_host.hpp"

namespace views_test {

using namespace vormdoc;

// The main frame's part for the views: records what the views ask of it.
class TestHost : public vormviews::ViewHost {
 public:
  uilib::ColourMapList maps{std::string("/nonexistent/colours.dat")};
  bool has_job = true;
  bool has_pane = true;
  bool label_dialog_disabled = false;
  int pane_refreshes = 0, modeless_refreshes = 0, previous_point = -2, changes = 0;
  bool last_extend = false;
  std::vector<int> commands;

  uilib::ColourMapList* ColourMaps() override { return &maps; }
  bool HasJob() const override { return has_job; }
  bool RefreshModelDataPane() override {
    pane_refreshes += has_pane;
    return has_pane;
  }
  void RefreshModelessDialogs() override { ++modeless_refreshes; }
  bool IsLabelDialogDisabled() const override { return label_dialog_disabled; }
  void SetPreviousPoint(int point) override { previous_point = point; }
  void CurrentPositionChanged(bool extend) override {
    ++changes;
    last_extend = extend;
  }
  bool GetReducerEnds(const CReducer&, int, int, int, bool& reversed) override {
    reversed = false;
    return true;
  }
  uilib::ViewDirectionActions* ViewActions() override { return nullptr; }
  QWidget* MainWindow() override { return nullptr; }
  void OnMenuCommand(int command) override { commands.push_back(command); }
};

}  // namespace views_test
