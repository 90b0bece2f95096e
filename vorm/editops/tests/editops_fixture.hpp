// A current document built in code for the editing functions, with the settings store in memory
// and the message boxes scripted.
#pragma once
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "doc_fixture.hpp"
#include "editops/editops.hpp"
#include "plat/settings.hpp"
#include "plat/ui_services.hpp"
#include "vormdoc/undo.hpp"

namespace editops_test {

using namespace vormdoc;

// The main frame's part: owns the document and makes a restored one current.
class Host : public DocumentHost {
 public:
  std::unique_ptr<TDoc> doc;
  TDoc* CurrentDocument() override { return doc.get(); }
  void ReplaceDocument(std::unique_ptr<TDoc> d) override {
    doc = std::move(d);
    editops::SetCurrentDocument(doc.get());
  }
};

class EditopsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_store_ = plat::SetSettingsBackend(store_);
    host_.doc = std::make_unique<TDoc>(vormtest::NewDoc());
    editops::SetCurrentDocument(host_.doc.get());
    SetDocumentHost(&host_);
    ClearUndoList();
  }
  void TearDown() override {
    editops::SetVisualGroupActive(false);
    editops::VisualGroupRecord() = {};
    editops::FreezeActiveBranches(false);
    editops::SetCurrentDocument(nullptr);
    SetDocumentHost(nullptr);
    ClearUndoList();
    plat::SetSettingsBackend(previous_store_);
  }

  TDoc& Doc() { return *host_.doc; }

  int Point(double x, double y = 0.0, double z = 0.0) { return Doc().AddPoint(TVormPoint(x, y, z)); }
  int Pipe(int a, int b, int branch, int pipe_data = 0) {
    TPipe p(a, b);
    p.branch = branch;
    p.pipe_data = pipe_data;
    return Doc().AddPipe(p);
  }
  int Label(int point, const std::string& name) {
    TBranchEndLabel l;
    l.point = point;
    l.name = name;
    return Doc().AddLabel(l);
  }
  // A straight branch of n pipes along x from the point (a new point at x0 when start is -1),
  // with labels at both ends (an empty name: none). Returns the branch index; the points of the
  // chain go to *points.
  int Branch(int n, const std::string& start_label, const std::string& end_label, int start = -1,
             double x0 = 0.0, double y = 0.0, std::vector<int>* points = nullptr, int branch_data = -1) {
    const int index = Doc().GetBranchCount();
    TVormPoint p0;
    int a = start;
    if (a == -1) a = Point(x0, y);
    Doc().GetPoint(a, p0);
    std::vector<int> chain{a};
    for (int i = 1; i <= n; ++i) {
      const int b = Point(p0.x + 100.0 * i, p0.y, p0.z);
      Pipe(chain.back(), b, index);
      chain.push_back(b);
    }
    if (!start_label.empty() && Doc().FindLabelAtPoint(a) == -1) Label(a, start_label);
    if (!end_label.empty()) Label(chain.back(), end_label);
    CBranch b;
    b.start = a;
    b.end = chain.back();
    b.branch_data = branch_data;
    Doc().AddBranch(b);
    if (points) *points = chain;
    return index;
  }

  Host host_;
  std::shared_ptr<plat::MemorySettingsBackend> store_ = std::make_shared<plat::MemorySettingsBackend>();
  std::shared_ptr<plat::SettingsBackend> previous_store_;
};

}  // namespace editops_test
