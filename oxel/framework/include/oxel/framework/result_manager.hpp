// The result manager of the open job: the 17 result types by number and the high-table manager.
// It opens, closes, refreshes, tiles, saves and restores the result windows. The result types are
// the families': each registers its number; a number without a family is skipped.
#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "oxel/framework/config_file.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/result_set.hpp"

namespace oxfw {

using ResultTypeFactory = std::function<std::unique_ptr<CResSet>()>;
// Numbers 0 to 16 (0 to 2 the statics types, 3 to 16 the stress types).
void RegisterResultType(int number, ResultTypeFactory factory);
// The "Configure Results" dialog over a manager (the graphical library installs it).
class CResManager;
void SetResultsSelector(std::function<void(CResManager&)> dialog);

class CResManager {
 public:
  CResManager();
  virtual ~CResManager();
  CResManager(const CResManager&) = delete;
  CResManager& operator=(const CResManager&) = delete;

  // 0, 1, 2 close the open statics window first (one statics window at a time); an unavailable
  // type opens nothing.
  void OpenResultSet(int n);
  void OpenStressResults();
  void DestroyAllForms();
  bool AnyFormOpen() const;
  // Refills every window for the current position; the high table marks its row.
  void RefreshAll();
  void SaveStates(CConfigFile& f);
  void LoadStates(CConfigFile& f);
  // Places the open windows in rows from the rectangle's bottom (tallest first); `top` receives
  // the top of the last row. Columns from the right (widest first); `left` the last column's left.
  void TileFormsInRows(const FormRect& area, int& top);
  void TileFormsInColumns(const FormRect& area, int& left);
  void ShowHighTable();
  static void ShowError(const std::string& text);
  void ConfigureResults();

  CResSet* resultSet(int n) const;
  const std::map<int, std::unique_ptr<CResSet>>& resultSets() const { return sets_; }
  CHighManager* highManager() const { return high_.get(); }

  // An open window as the tiling takes it: its form (nullptr for the high-table window) and its
  // rectangle.
  struct OpenForm {
    CResSet* set = nullptr;
    FormRect rect;
  };
  std::vector<OpenForm> CollectOpenForms(bool byHeight) const;

 private:
  void Place(const OpenForm& f, const FormRect& r);
  std::unique_ptr<CHighManager> high_;
  std::map<int, std::unique_ptr<CResSet>> sets_;
};

}  // namespace oxfw
