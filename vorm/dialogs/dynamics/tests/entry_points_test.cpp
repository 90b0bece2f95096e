/*
 * Checks that menu command numbers lead to the right dynamics dialogs, running them through their
 * real modal loops. A callback armed before the blocking run call acts from inside the loop and
 * closes the dialog so that the call can return. The second test follows the raft list as it hands
 * over to a modeless editor and comes back when that editor closes.
 */
#include <QTest>
#include <QTimer>

#include "dyn_fixture.hpp"
#include "dyndlgs/entry_points.hpp"
#include "dyndlgs/raft_dialogs.hpp"

using namespace dyndlgs;
using namespace dyndlgs_test;

namespace {

// Acts on the first visible modal table dialog once the modal loop runs.
void WhenModal(std::function<void(uilib::CTableDialog&)> act) {
  // Lives on the heap because WhenModal returns before the modal loop starts; the lambda stops and
  // frees it.
  auto* timer = new QTimer;
  timer->setInterval(0);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    auto* d = dynamic_cast<uilib::CTableDialog*>(QApplication::activeModalWidget());
    // Keeps polling at each timeout until the dialog is really on screen.
    if (!d || !d->isVisible()) return;
    // Stopped before act runs, since act may spin the event loop and would otherwise be entered
    // again.
    timer->stop();
    timer->deleteLater();
    act(*d);
  });
  timer->start();
}

class Entries : public DynTest {
 protected:
  void SetUp() override {
    DynTest::SetUp();
    InstallDynamicsDialogs();
    Branch(1, "A", "B");
    SetType(2);
  }
  QWidget frame;
};

}  // namespace

TEST_F(Entries, EveryDynamicsCommandOpensItsDialog) {
  struct Case {
    int command, dialog;
  };
  for (const Case& c : {Case{1102, 66}, Case{1103, 51}, Case{1104, 345}, Case{1105, 338}, Case{1106, 67},
                        Case{1107, 18}, Case{1108, 2}, Case{1109, 296}, Case{32926, 374}}) {
    const modeldlgs::DialogEntry* e = modeldlgs::FindModelDialogEntry(c.command);
    ASSERT_NE(e, nullptr) << c.command;
    int opened = 0;
    WhenModal([&](uilib::CTableDialog& d) {
      opened = d.TemplateId();
      QTest::keyClick(&d, Qt::Key_Escape);
    });
    e->run(&frame);
    EXPECT_EQ(opened, c.dialog) << e->name;
  }
  const std::size_t n = modeldlgs::ModelDialogEntries().size();
  // Installing twice must not register the entries a second time.
  InstallDynamicsDialogs();
  EXPECT_EQ(modeldlgs::ModelDialogEntries().size(), n);
  EXPECT_EQ(GetUndoCount(), 0);
}

TEST_F(Entries, TheRaftEditorReopensTheListWhenItCloses) {
  const modeldlgs::DialogEntry* e = modeldlgs::FindModelDialogEntry(kSeismicRaftsCommand);
  ASSERT_NE(e, nullptr);
  WhenModal([](uilib::CTableDialog& d) { d.SendCommand(TSeismicRaftSelectionDlg::kNew); });
  e->run(&frame);
  modeldlgs::CModeless* editor = RaftEditorSlot();
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(modeldlgs::ModelessWindow(editor)->isVisible());
  int reopened = 0;
  WhenModal([&](uilib::CTableDialog& d) {
    reopened = d.TemplateId();
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  QTest::keyClick(modeldlgs::ModelessWindow(editor), Qt::Key_Escape);
  // Carries out the pending deletion now, which empties the editor slot.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_EQ(RaftEditorSlot(), nullptr);
  // The list comes back through the event loop, so up to ten rounds are allowed, ending as soon as
  // its template number is seen.
  for (int i = 0; i < 10 && reopened == 0; ++i) QCoreApplication::processEvents();
  EXPECT_EQ(reopened, 67);
}
