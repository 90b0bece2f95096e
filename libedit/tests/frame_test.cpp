// The main frame, its start beside the model editor, the library lock and the library messages.
#include <QAction>
#include <QLineEdit>
#include <QTest>

#include "app.hpp"
#include "constant_load.hpp"
#include "plat/lock_file.hpp"
#include "plat/settings.hpp"
#include "plat/version.hpp"
#include "test_util.hpp"
#include "uiwidgets/password.hpp"
#include "uiwidgets/small_dialogs.hpp"

namespace libedit::test {
namespace {

using uilib::dlgtest::Click;
using uilib::dlgtest::ShowDialog;
using uilib::dlgtest::Type;

TEST(LibMessage, NumbersOutsideTheTableAreNotRecognised) {
  EXPECT_EQ(LibMessage(0), "Error - message 0 not recognised");
  EXPECT_EQ(LibMessage(45), "Error - message 45 not recognised");
  EXPECT_EQ(LibMessage(-1), "Error - message -1 not recognised");
  EXPECT_EQ(LibMessage(1), "Please enter a size code.");
  EXPECT_EQ(LibMessage(13), "Internal error, invalid tree item type. Please contact TALV support.");
  EXPECT_EQ(LibMessage(44), "Please select a bend type.");
}

using FrameTest = LibeditTest;

TEST_F(FrameTest, ALibraryMessageIsCaptionedWithTheDialogsWindowText) {
  CConstantLoadDlg dlg(frame_.get());
  dlg.setWindowTitle("Run-time title");
  dlg.ShowLibMessage(12);
  ASSERT_EQ(env_.ui.shown().size(), 1u);
  EXPECT_EQ(env_.ui.shown()[0].text, "This manufacturer already exists. Please enter a unique name.");
  EXPECT_EQ(env_.ui.shown()[0].caption, "Run-time title");
  EXPECT_EQ(env_.ui.shown()[0].style, static_cast<unsigned>(plat::MB_OK));
}

TEST_F(FrameTest, WithTheEditorsMarkerHeldTheProgramWarnsAndEnds) {
  plat::NamedLock editor;
  ASSERT_TRUE(editor.Create(kEditorMarker));
  CLibeditApp app;
  EXPECT_FALSE(app.InitInstance());
  ASSERT_EQ(env_.ui.shown().size(), 1u);
  const plat::ShownBox& box = env_.ui.shown()[0];
  EXPECT_EQ(box.text,
            "VORM appears to be open. This may cause problems as VORM cannot reload any changes you make here in "
            "the Library Manager. Please close VORM then try again.");
  EXPECT_EQ(box.caption, "Library Manager");
  EXPECT_EQ(box.style, static_cast<unsigned>(plat::MB_OK | plat::MB_ICONWARNING));
  EXPECT_FALSE(app.Frame()->isVisible());
}

TEST_F(FrameTest, WithoutTheEditorTheFrameStaysUpWithItsTitleAndMenus) {
  CLibeditApp app;
  ASSERT_TRUE(app.InitInstance());
  EXPECT_TRUE(env_.ui.shown().empty());
  CMainFrame* f = app.Frame();
  EXPECT_TRUE(f->isVisible());
  EXPECT_EQ(f->windowTitle().toStdString(), "TALV Library Manager version " + plat::GetVersionText());
  EXPECT_EQ(f->Command(CMainFrame::kMaterials)->statusTip(), "Manage materials library");
  EXPECT_EQ(f->Command(CMainFrame::kReducers)->statusTip(), "View reducers library");
  EXPECT_TRUE(f->Command(CMainFrame::kBends)->statusTip().isEmpty());
  for (int id : {CMainFrame::kMaterials, CMainFrame::kPipes, CMainFrame::kValves, CMainFrame::kFlanges,
                 CMainFrame::kRigidParts, CMainFrame::kReducers, CMainFrame::kVariableLoad,
                 CMainFrame::kConstantLoad, CMainFrame::kBends, CMainFrame::kHelpContents, CMainFrame::kAbout,
                 CMainFrame::kExit}) {
    EXPECT_TRUE(f->Command(id)->isEnabled()) << id;
  }
  f->Command(CMainFrame::kExit)->trigger();
  EXPECT_FALSE(f->isVisible());
}

TEST_F(FrameTest, TheAboutBoxNamesTheProgramAndItsVersion) {
  WhenModal([](uilib::CTableDialog& d) {
    EXPECT_EQ(d.windowTitle(), "About LIBEDIT");
    EXPECT_EQ(d.GetText(uilib::CAboutDlg::kFirstLine), "TALV Library Manager " + plat::GetVersionText());
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  frame_->Command(CMainFrame::kAbout)->trigger();
}

TEST_F(FrameTest, ThePasswordIsAskedUntilGivenOnceInARun) {
  password_answer_ = false;
  EXPECT_FALSE(frame_->UnlockSystemLibrary());
  EXPECT_FALSE(frame_->UnlockSystemLibrary());
  EXPECT_EQ(password_asked_, 2);
  password_answer_ = true;
  EXPECT_TRUE(frame_->UnlockSystemLibrary());
  EXPECT_TRUE(frame_->UnlockSystemLibrary());
  EXPECT_EQ(password_asked_, 3);
}

TEST_F(FrameTest, TheSharedPasswordDialogOpensTheLock) {
  plat::CReg(uilib::kLibraryPasswordKey).SetString("Password", uilib::HashPassword("TALV"));
  CMainFrame frame;  // with the real password dialog
  WhenModal([](uilib::CTableDialog& d) {
    Type(d, uilib::CPasswordDlg::kPassword, "wrong");
    Click(d, uilib::CPasswordDlg::kContinue);  // refused; the dialog stays
    EXPECT_TRUE(d.isVisible());
    QTest::keyClick(&d, Qt::Key_Escape);  // Escape
  });
  EXPECT_FALSE(frame.UnlockSystemLibrary());
  WhenModal([](uilib::CTableDialog& d) {
    Type(d, uilib::CPasswordDlg::kPassword, "talv");
    Click(d, uilib::CPasswordDlg::kContinue);
  });
  EXPECT_TRUE(frame.UnlockSystemLibrary());
  EXPECT_TRUE(frame.LibraryUnlocked());
}

// A new installation has no library password: the first change of a library sets it, once the
// user confirms, and the lock opens.
TEST_F(FrameTest, ANewUserSetsTheLibraryPasswordAtTheFirstChange) {
  CMainFrame frame;  // with the real password dialog
  env_.ui.QueueAnswer(plat::IDYES);
  WhenModal([](uilib::CTableDialog& d) {
    Type(d, uilib::CPasswordDlg::kPassword, "Mine");
    Click(d, uilib::CPasswordDlg::kContinue);
  });
  EXPECT_TRUE(frame.UnlockSystemLibrary());
  const std::string stored = plat::CReg(uilib::kLibraryPasswordKey).GetString("Password", "");
  EXPECT_EQ(stored.rfind("PBKDF2-SHA256$", 0), 0u);
  EXPECT_TRUE(uilib::CheckLibraryPassword("mine"));
}

TEST_F(FrameTest, ADialogWithoutTheMainFrameChangesNothing) {
  CConstantLoadDlg dlg(nullptr);
  EXPECT_FALSE(dlg.UnlockSystemLibrary());
  EXPECT_EQ(password_asked_, 0);
}

TEST_F(FrameTest, TheLibraryCommandsRunTheirDialogsModally) {
  std::vector<std::string> captions;
  for (int id : {CMainFrame::kConstantLoad, CMainFrame::kVariableLoad, CMainFrame::kReducers, CMainFrame::kMaterials,
                 CMainFrame::kPipes, CMainFrame::kValves, CMainFrame::kFlanges, CMainFrame::kRigidParts,
                 CMainFrame::kBends}) {
    WhenModal([&captions](uilib::CTableDialog& d) {
      captions.push_back(d.windowTitle().toStdString());
      QTest::keyClick(&d, Qt::Key_Escape);  // Escape
    });
    frame_->Command(id)->trigger();
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Constant Load Support Library", "Variable Load Support Library",
                                                "Reducer Library", "System Materials Library",
                                                "Pipe Geometry Library", "Valves Library", "Flanges Library",
                                                "Rigid Parts Library", "Bend Library"}));
  EXPECT_FALSE(FileExists("usrcls.dat"));
  EXPECT_FALSE(FileExists("usrvls.dat"));
  for (const char* name : {"usrpip.dat", "usrval.dat", "usrflg.dat", "usrrig.dat"}) EXPECT_FALSE(FileExists(name));
}

}  // namespace
}  // namespace libedit::test
