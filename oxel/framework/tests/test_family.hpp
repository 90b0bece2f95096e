// A result family for the framework's tests, over the statics getters of the results library:
// a statics window of the pipe ends (deflections and forces of the current pipe end, the force
// column Fx highlighted above 5), its parameters with a scripted set-up dialog, and a high table
// that ranks Fx over every pipe end and case (or ranks the candidates a test gives it).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "oxel/framework/data.hpp"
#include "oxel/framework/high_table.hpp"
#include "oxel/framework/result_manager.hpp"
#include "results/results.hpp"

namespace testfamily {

struct Script {
  bool configureAnswer = true;
  int configured = 0;
  bool available = true;
};
inline Script& S() {
  static Script s;
  return s;
}

struct Params : oxfw::CResParams {
  bool Configure() override {
    ++S().configured;
    return S().configureAnswer;
  }
  void GetDefaultColumns(std::vector<int>& c) override { c.insert(c.end(), {0, 1, 2, 6, 7, 8}); }
};

struct Form : oxfw::CStaticsResForm {
  using CStaticsResForm::CStaticsResForm;
  std::string GetTitle() override { return "Test Results"; }
  bool HasTimeColumn() override { return false; }
  void GetColumnLimits(std::vector<double>& limits) override { limits.at(6) = 5.0; }
  void FillGrid() override {
    const int cases = oxfw::Data::JobParameters ? oxfw::Data::JobParameters->nrhv : 0;
    int row = 0;
    for (int r = 0; r < GetRowCount(); ++r) {
      if (!IsRowShown(r)) continue;
      double d[6] = {}, f[6] = {};
      if (r < cases) {
        oxfw::Data::Job.GetDeflections(branch_, position_, atStart_, r, d);
        oxfw::Data::Job.GetForces(branch_, position_, atStart_, r, f);
      }
      int column = 0;
      for (int c = 0; c < 12; ++c)
        if (IsColumnShown(c)) SetCellValue(row, column++, c, c < 6 ? d[c] : f[c - 6]);
      ++row;
    }
  }
};

struct Set : oxfw::CResSet {
  explicit Set(std::string k) : key(std::move(k)) {}
  std::string key;
  bool IsAvailable() override { return S().available || key == "PipePoint"; }
  std::string GetKey() override { return key; }
  std::unique_ptr<oxfw::CResForm> CreateForm() override { return std::make_unique<Form>(this); }
  std::unique_ptr<oxfw::CResParams> CreateParams() override { return std::make_unique<Params>(); }
};

struct Table : oxfw::CHighTable {
  std::vector<oxfw::HighTableEntry> candidates;  // when given, Build offers these
  bool IsAvailable() override { return true; }
  std::string GetName() override { return "Test Forces"; }
  bool Configure() override {
    ++S().configured;
    return S().configureAnswer;
  }
  void Build() override {
    if (!candidates.empty()) {
      for (const auto& c : candidates) Offer(c);
      return;
    }
    const auto& model = oxfw::Data::Job.GetResultModel();
    const int cases = oxfw::Data::JobParameters ? oxfw::Data::JobParameters->nrhv : 0;
    for (int c = 0; c < cases; ++c) {
      if (!IsCaseScanned(c)) continue;
      for (std::size_t p = 0; p < model.pipes.size(); ++p)
        for (bool start : {true, false}) {
          const int point = start ? model.pipes[p].point1 : model.pipes[p].point2;
          SetLocation(point, static_cast<int>(p));
          if (scanBranch < 0) continue;
          double f[6];
          oxfw::Data::Job.GetForces(scanBranch, scanPosition, scanAtStart, c, f);
          oxfw::HighTableEntry e;
          e.point = point;
          e.pipe = static_cast<int>(p);
          e.caseIndex = c;
          e.value = f[0];
          Offer(e);
        }
    }
  }
  int GetColumnCount() override { return 6; }
  void GetColumnHeadings(std::vector<oxfw::HighTableColumn>& columns) override {
    AddLocationColumns(columns);
    columns.push_back({"\nCase", 50, 1});
    columns.push_back({"Fx\n" + unitTexts[2], 60, 0});
  }
  void FillRow(uilib::GridModel& grid, const oxfw::HighTableLocation& l, int row) override {
    SetCellInt(grid, 0, row, l.branch);
    SetCellInt(grid, 1, row, l.pointNumber);
    SetCellText(grid, 2, row, l.endText);
    SetCellText(grid, 3, row, l.labelText);
    SetCellText(grid, 4, row, l.caseName);
    SetCellValue(grid, 5, row, entries[static_cast<std::size_t>(row)].value, 1);
  }
  double GetLimit() override { return 5.0; }
};

// Result types 0 ("PipePoint"), 1 ("Anchor") and 3 ("B313"), high tables 0 and 3; the other
// numbers have no family.
inline void Register() {
  oxfw::RegisterResultType(0, [] { return std::make_unique<Set>("PipePoint"); });
  oxfw::RegisterResultType(1, [] { return std::make_unique<Set>("Anchor"); });
  oxfw::RegisterResultType(3, [] { return std::make_unique<Set>("B313"); });
  oxfw::RegisterHighTable(0, [] { return std::make_unique<Table>(); });
  oxfw::RegisterHighTable(3, [] { return std::make_unique<Table>(); });
  S() = Script{};
}
inline void Unregister() {
  for (int n = 0; n <= 16; ++n) {
    oxfw::RegisterResultType(n, nullptr);
    oxfw::RegisterHighTable(n, nullptr);
  }
}

}  // namespace testfamily
