#include <gtest/gtest.h>

#include "doc_fixture.hpp"
#include "talvtest/scoped_env.hpp"
#include "talvtest/temp_dir.hpp"
#include "uilib/view.hpp"
#include "vormdoc/undo.hpp"

using namespace vormdoc;
using vormtest::NewDoc;

TEST(Document, NewDocumentDefaults) {
  TDoc doc = NewDoc();
  EXPECT_EQ(doc.GetDesignCode(), 0);
  EXPECT_EQ(doc.GetEdition(), -1);
  EXPECT_EQ(doc.GetVerticalAxis(), "Y");
  EXPECT_FALSE(doc.IsCodeDataConfirmed());
  EXPECT_FALSE(doc.IsModified());
  EXPECT_FALSE(doc.IsPositionChanged());
  EXPECT_EQ(doc.CurrentGroup(), -1);
  EXPECT_EQ(doc.CurrentSubstructure(), -1);
  EXPECT_EQ(doc.ReservedByte(), 0);
  for (unsigned char c : doc.CodeData()) ASSERT_EQ(c, 0);
  // The camera is reset.
  EXPECT_EQ(doc.GetCamera().orientation.GetRotation(), 45.0);
  EXPECT_EQ(doc.GetCamera().orientation.GetElevation(), 30.0);
  EXPECT_FALSE(doc.GetCamera().extent.HasCentre());
  EXPECT_EQ(doc.GetCamera().viewport.GetZoom(), 1.0);

  TDynamicsParams dp;
  dp.type = 5;
  doc.GetDynamicsParams(dp);
  EXPECT_EQ(dp.type, 0);
  EXPECT_EQ(dp.zpa_cutoff, 33.0);
  EXPECT_EQ(dp.mode_combination, 2);
  EXPECT_EQ(dp.directional_combination, 1);

  THangerDesign mine;
  mine.roles[0] = 7;
  EXPECT_EQ(doc.GetHangerLoadcases(mine), 0);
  EXPECT_EQ(mine.roles[0], 7);

  EXPECT_EQ(doc.GetTimeHistoryImport().folder, "Undefined");
  EXPECT_EQ(doc.GetTimeHistoryImport().single_file, 1);
  EXPECT_EQ(doc.GetTimeHistoryImport().add_definitions, 1);
  // The libraries of the build are loaded: the bends into the document, the rest program-wide.
  EXPECT_FALSE(doc.GetLibraryBends().empty());
  EXPECT_FALSE(ProgramLibraries().materials.empty());
  EXPECT_FALSE(ProgramLibraries().pipe_sizes.empty());
}

TEST(Document, DefaultConstructorReadsTheDataFolder) {
  talvtest::ScopedEnv env("TALV_DATA_DIR", std::filesystem::path(LIBFILES_SHARE_DIR).parent_path().string());
  TDoc doc;
  EXPECT_FALSE(doc.GetLibraryBends().empty());
}

TEST(Document, MissingLibraryThrowsWithTheFolder) {
  talvtest::TempDir empty("vormdoc_nolib");
  try {
    TDoc doc{std::filesystem::path(empty.path())};
    FAIL() << "no exception";
  } catch (const TDoc::CDocException& e) {
    EXPECT_EQ(e.Text(), "Error: Unable to load libraries from " + empty.path());
    EXPECT_STREQ(e.what(), e.Text().c_str());
  }
  // Through the data folder as well.
  talvtest::ScopedEnv env("TALV_DATA_DIR", empty.path());
  EXPECT_THROW(TDoc(), TDoc::CDocException);
}

TEST(Document, FailedLoadKeepsTheProgramLibraries) {
  TDoc doc = NewDoc();
  const auto before = ProgramLibraries().materials.size();
  talvtest::TempDir empty("vormdoc_nolib2");
  EXPECT_THROW(TDoc{std::filesystem::path(empty.path())}, TDoc::CDocException);
  EXPECT_EQ(ProgramLibraries().materials.size(), before);
}

TEST(Document, CopyKeepsRemovedSlotsAndIndices) {
  TDoc doc = NewDoc();
  for (int i = 0; i < 6; ++i) {
    CBranch b;
    b.number = 100 + i;
    doc.Branches().Add(b);
  }
  doc.RemoveBranch(3);
  TGroup g;
  g.name = "G1";
  g.members = {1, 2};
  doc.AddGroup(g);
  TDoc copy(doc);
  EXPECT_EQ(copy.GetBranchCount(), 6);
  CBranch b;
  EXPECT_FALSE(copy.GetBranch(3, b));
  EXPECT_EQ(copy.Branches().Slot(3).number, 103);  // the bytes of the removed slot stay
  ASSERT_TRUE(copy.GetBranch(4, b));
  EXPECT_EQ(b.number, 104);
  EXPECT_TRUE(copy.IsModified());
  // Deep: changing the original does not reach the copy.
  CBranch other;
  other.number = 999;
  doc.SetBranch(4, other);
  ASSERT_TRUE(copy.GetBranch(4, b));
  EXPECT_EQ(b.number, 104);
  TGroup cg;
  ASSERT_TRUE(copy.GetGroup(0, cg));
  EXPECT_EQ(cg.members.size(), 2u);
  EXPECT_EQ(copy.EncodeJobFile(), TDoc(copy).EncodeJobFile());
}

// Each job has a camera of its own: making, reading or changing one leaves the other's (and the
// views' own camera) as it is; copies of one job (undo's snapshots) share its camera.
TEST(Document, TheCameraBelongsToTheJob) {
  uilib::Camera& views = uilib::ViewCamera();
  const uilib::Camera views_before = views;
  TDoc a = NewDoc();
  a.Points().Add(TVormPoint());
  a.SetPoint(0, TVormPoint(10, 20, 30));
  a.GetCamera().orientation.SetRotation(10.0);
  a.SetVerticalAxis("Z");

  TDoc b = NewDoc();  // resets its own camera only
  EXPECT_EQ(a.GetCamera().orientation.GetRotation(), 10.0);
  EXPECT_EQ(a.GetVerticalAxis(), "Z");
  EXPECT_EQ(a.GetCamera().extent.GetCentre().y, 20.0);
  EXPECT_EQ(b.GetCamera().orientation.GetRotation(), 45.0);
  EXPECT_EQ(b.GetVerticalAxis(), "Y");
  EXPECT_FALSE(b.GetCamera().extent.HasCentre());

  const std::vector<char> stored = a.EncodeJobFile();
  TDoc c = NewDoc();
  c.DecodeJobFile(stored);
  EXPECT_EQ(c.GetCamera().orientation.GetRotation(), 10.0);
  EXPECT_EQ(c.GetVerticalAxis(), "Z");
  EXPECT_EQ(c.GetCamera().orientation.Encode(), a.GetCamera().orientation.Encode());
  EXPECT_EQ(c.GetCamera().extent.Encode(), a.GetCamera().extent.Encode());
  EXPECT_EQ(c.GetCamera().viewport.Encode(), a.GetCamera().viewport.Encode());
  EXPECT_EQ(b.GetCamera().orientation.GetRotation(), 45.0);
  EXPECT_EQ(views.orientation.GetRotation(), views_before.orientation.GetRotation());
  EXPECT_EQ(views.extent.HasCentre(), views_before.extent.HasCentre());
  EXPECT_EQ(views.orientation.GetVerticalAxisText(), views_before.orientation.GetVerticalAxisText());

  TDoc copy(a);
  copy.GetCamera().viewport.SetZoom(3.0);
  EXPECT_EQ(&copy.GetCamera(), &a.GetCamera());
  EXPECT_EQ(a.GetCamera().viewport.GetZoom(), 3.0);
}

namespace {

// The main frame as the undo list sees it.
class Frame : public DocumentHost {
 public:
  std::unique_ptr<TDoc> doc = std::make_unique<TDoc>(NewDoc());
  int replaced = 0;
  TDoc* CurrentDocument() override { return doc.get(); }
  void ReplaceDocument(std::unique_ptr<TDoc> d) override {
    doc = std::move(d);
    ++replaced;
  }
};

class Undo : public ::testing::Test {
 protected:
  void SetUp() override {
    ClearUndoList();
    SetUndoLimit(kDefaultUndoLimit);
    SetDocumentHost(&frame);
  }
  void TearDown() override {
    SetDocumentHost(nullptr);
    ClearUndoList();
    SetUndoLimit(kDefaultUndoLimit);
  }
  Frame frame;
};

}  // namespace

TEST_F(Undo, EqualDescriptionsFormOneStep) {
  frame.doc->SetModelNotes("first");
  PushUndo("edit model notes");
  frame.doc->SetModelNotes("second");
  PushUndo("edit model notes");
  frame.doc->SetModelNotes("third");
  EXPECT_EQ(GetUndoCount(), 1);
  EXPECT_EQ(GetLastUndoText(), "edit model notes");
  PopUndo();
  EXPECT_EQ(frame.doc->GetModelNotes(), "first");  // the state before the first of them
  EXPECT_EQ(GetUndoCount(), 0);
  EXPECT_EQ(GetLastUndoText(), "");
}

TEST_F(Undo, DifferentDescriptionsAreSeparateSteps) {
  frame.doc->SetModelNotes("a");
  PushUndo("edit model notes");
  frame.doc->SetModelNotes("b");
  PushUndo("edit analysis parameters");
  frame.doc->SetModelNotes("c");
  PushUndo("edit model notes");
  EXPECT_EQ(GetUndoCount(), 3);
  PopUndo();
  EXPECT_EQ(frame.doc->GetModelNotes(), "c");
  PopUndo();
  EXPECT_EQ(frame.doc->GetModelNotes(), "b");
  EXPECT_EQ(GetLastUndoText(), "edit model notes");
}

// One action of several edits is one step: the steps its edits ask for are left out.
TEST_F(Undo, AnActionOfSeveralEditsIsOneStep) {
  frame.doc->SetModelNotes("before");
  {
    UndoAction action("add pipe");
    PushUndo("add tee");
    frame.doc->SetModelNotes("tee");
    {
      UndoAction inner("add pipe to label");  // nested: records nothing
      PushUndo("edit tee");
      frame.doc->SetModelNotes("pipe");
    }
  }
  EXPECT_EQ(GetUndoCount(), 1);
  EXPECT_EQ(GetLastUndoText(), "add pipe");
  PopUndo();
  EXPECT_EQ(frame.doc->GetModelNotes(), "before");
  // After the scope, steps are recorded again.
  PushUndo("add tee");
  EXPECT_EQ(GetUndoCount(), 1);
}

TEST_F(Undo, AnAbandonedActionLeavesNoStepUnlessAnEditAskedForOne) {
  PushUndo("edit model notes");
  {
    UndoAction action("add pipe");
    EXPECT_EQ(GetUndoCount(), 2);
    action.Abandon();  // the tee dialog cancelled: nothing changed
  }
  EXPECT_EQ(GetUndoCount(), 1);
  EXPECT_EQ(GetLastUndoText(), "edit model notes");
  {
    UndoAction action("add pipe");
    PushUndo("add label");  // a label was added before the tee dialog was cancelled
    frame.doc->SetModelNotes("label");
    action.Abandon();
  }
  EXPECT_EQ(GetUndoCount(), 2);
  EXPECT_EQ(GetLastUndoText(), "add label");
  // A scope whose step the newest one already is records nothing and drops nothing.
  PushUndo("add pipe");
  const int count = GetUndoCount();
  {
    UndoAction action("add pipe");
    action.Abandon();
  }
  EXPECT_EQ(GetUndoCount(), count);
  EXPECT_EQ(GetLastUndoText(), "add pipe");
}

TEST_F(Undo, LimitDropsTheOldest) {
  EXPECT_EQ(GetUndoLimit(), 20);
  for (int i = 0; i < 21; ++i) {
    frame.doc->SetModelNotes("n" + std::to_string(i));
    PushUndo("step " + std::to_string(i));
  }
  EXPECT_EQ(GetUndoCount(), 20);
  EXPECT_EQ(GetLastUndoText(), "step 20");
  for (int i = 0; i < 20; ++i) PopUndo();
  EXPECT_EQ(frame.doc->GetModelNotes(), "n1");  // step 0 was dropped
  SetUndoLimit(0);
  PushUndo("kept nowhere");
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(Undo, EmptyListAndNoFrameChangeNothing) {
  PopUndo();
  EXPECT_EQ(frame.replaced, 0);
  SetDocumentHost(nullptr);
  PushUndo("x");
  EXPECT_EQ(GetUndoCount(), 0);
  SetDocumentHost(&frame);
  PushUndo("x");
  SetDocumentHost(nullptr);
  PopUndo();
  EXPECT_EQ(GetUndoCount(), 1);
}

TEST_F(Undo, RestoredDocumentCarriesEveryMember) {
  frame.doc->SetModified(false);
  PushUndo("add branch");
  frame.doc->Branches().Add(CBranch{});
  frame.doc->SetModified(true);
  PopUndo();
  EXPECT_EQ(frame.replaced, 1);
  EXPECT_EQ(frame.doc->GetBranchCount(), 0);
  EXPECT_FALSE(frame.doc->IsModified());
}

TEST_F(Undo, UndoingAnEditLeavesTheView) {
  PushUndo("edit model notes");
  frame.doc->GetCamera().orientation.SetRotation(-60.0);
  frame.doc->SetVerticalAxis("X");
  PopUndo();
  EXPECT_EQ(frame.doc->GetCamera().orientation.GetRotation(), -60.0);
  EXPECT_EQ(frame.doc->GetVerticalAxis(), "X");
}
