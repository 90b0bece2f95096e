// The surroundings of a dynamics dialog test: the model dialogs' fixture with helpers that set
// the analysis type, add loadcases, spectra, rafts, earthquakes and functions, and record what
// the graph dialog would plot.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "dlg_fixture.hpp"
#include "dyndlgs/dynamics_rules.hpp"
#include "editops/editops.hpp"
#include "vormdoc/design_codes.hpp"
#include "vormdoc/undo.hpp"

namespace dyndlgs_test {

using namespace modeldlgs_test;
using namespace vormdoc;

class DynTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    dyndlgs::Graphs() = [this](QWidget*, const uilib::GraphData& data, uilib::GraphSettings& settings) {
      graphs.push_back(data);
      graph_titles.push_back(uilib::WideToUtf8(settings.title));
    };
  }
  void TearDown() override {
    dyndlgs::ResetGraphs();
    DialogTest::TearDown();
  }
  void SetType(int type) {
    TDynamicsParams p;
    Doc().GetDynamicsParams(p);
    p.type = type;
    Doc().SetDynamicsParams(p);
  }
  int AddSpectrum(int number, const std::string& description) {
    if (Doc().ResponseSpectra().Count() == 0) Doc().AddResponseSpectra(TResponseSpectra());
    auto r = std::make_unique<TResponseSpectra>();
    r->number = number;
    r->description = description;
    return Doc().AddResponseSpectra(*r);
  }
  int AddRaft(int number, const std::string& description, std::vector<std::int32_t> labels = {}) {
    TSeismicRaft r;
    r.number = number;
    r.description = description;
    r.labels = std::move(labels);
    return Doc().AddRaft(r);
  }
  int AddEarthquake(int number, const std::string& description, std::vector<int> rafts = {}) {
    CMRSCase c;
    c.number = number;
    c.description = description;
    c.count = static_cast<std::int32_t>(rafts.size());
    for (std::size_t i = 0; i < rafts.size(); ++i) c.entries[i].raft = rafts[i];
    return Doc().EarthquakeCases().Add(c);
  }
  int AddPointwise(int number, const std::string& description, int deleted = 0) {
    TForcingFunction f;
    f.number = number;
    f.description = description;
    f.deleted = deleted;
    return Doc().AddForcingFunction(f);
  }
  int AddDefinition(const std::string& label, int function, int pointwise) {
    TTimeHistDef d;
    d.label = label;
    d.function = function;
    d.pointwise = pointwise;
    return Doc().TimeHistoryDefinitions().Add(d);
  }
  std::string LastShown() const { return Shown().empty() ? std::string() : Shown().back(); }
  static bool PressOk(uilib::CTableDialog& dlg) {
    dt::Click(dlg, uilib::kIdOk);
    return dlg.ResultCode() == uilib::kIdOk;
  }

  std::vector<uilib::GraphData> graphs;
  std::vector<std::string> graph_titles;
};

}  // namespace dyndlgs_test
