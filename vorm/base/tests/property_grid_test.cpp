#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeWidget>

#include "uiwidgets/dialog_testing.hpp"
#include "vormbase/property_grid.hpp"

using namespace vormshell;
namespace dt = uilib::dlgtest;

namespace {

// A grid laid out as the Model Data pane lays out its first groups.
class PropertyGridTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dt::App();
    grid.resize(300, 400);
    grid.EnableHeaderCtrl(false);
    grid.SetColumnTitles("Property", "Value");
    grid.EnableDescriptionArea(true);
    auto sub = std::make_unique<CPropertyGroup>("Substructure");
    active = static_cast<SButtonProperty*>(sub->AddSubItem(std::make_unique<SButtonProperty>(
        "Active", "(None)", "Activates groups of branches for collective editing", 2, 800)));
    grid.AddProperty(std::move(sub));
    auto pipe = std::make_unique<CPropertyGroup>("Current Pipe");
    const QColor red(120, 0, 0);
    length = static_cast<SColorProperty*>(
        pipe->AddSubItem(std::make_unique<SColorProperty>(red, "Length", "", "The length of the current pipe", -1)));
    nominal = static_cast<SColorProperty*>(pipe->AddSubItem(
        std::make_unique<SColorProperty>(red, "Nominal", "", "The nominal size of the current pipe", 3)));
    corrosion = static_cast<SColorProperty*>(pipe->AddSubItem(
        std::make_unique<SColorProperty>(red, "Corrosion (mm)", "", "Corrosion allowance for the current pipe", 6)));
    corrosion->AllowEdit(true);
    cladding = static_cast<SColorProperty*>(pipe->AddSubItem(std::make_unique<SColorProperty>(
        red, "Cladding density", "", "The cladding density of the current branch", 11)));
    cladding->AllowEdit(true);
    grid.AddProperty(std::move(pipe));
    for (const char* n : {"2IN", "4IN", "2IN", "6IN"}) nominal->AddOption(n);
    for (const char* n : {"2710 (Aluminium)", "7850 (Carbon Steel)"}) cladding->AddOption(n);
    grid.show();
    QApplication::processEvents();
  }
  void TearDown() override {
    SetPropertyCommandHandler(nullptr);
    SetFontChooser(nullptr);
    SetColourChooser(nullptr);
  }

  QApplication& app = dt::App();  // before any widget of the fixture
  CPropertyGrid grid;
  SButtonProperty* active = nullptr;
  SColorProperty *length = nullptr, *nominal = nullptr, *corrosion = nullptr, *cladding = nullptr;
};

}  // namespace

TEST_F(PropertyGridTest, GroupsItemsNamesAndColours) {
  EXPECT_TRUE(grid.Tree()->isHeaderHidden());
  EXPECT_EQ(grid.Tree()->headerItem()->text(0), "Property");
  EXPECT_EQ(grid.Tree()->headerItem()->text(1), "Value");
  ASSERT_EQ(grid.GetPropertyCount(), 2);
  CPropertyItem* pipe = grid.GetProperty(1);
  EXPECT_TRUE(pipe->IsGroup());
  EXPECT_EQ(pipe->GetName(), "Current Pipe");
  ASSERT_EQ(pipe->GetSubItemsCount(), 4);
  EXPECT_EQ(pipe->GetSubItem(1), nominal);
  EXPECT_EQ(pipe->GetSubItem(4), nullptr);
  EXPECT_EQ(nominal->GetParent(), pipe);
  EXPECT_EQ(nominal->GetKey(), 3);
  EXPECT_EQ(length->GetKey(), -1);
  EXPECT_EQ(nominal->TreeItem()->parent(), pipe->TreeItem());
  EXPECT_EQ(nominal->TreeItem()->text(0), "Nominal");
  EXPECT_EQ(nominal->TreeItem()->foreground(0).color(), QColor(120, 0, 0));
  EXPECT_EQ(active->TreeItem()->foreground(0).color(), QColor(0, 0, 0));
  EXPECT_FALSE(nominal->BackgroundColour().isValid());
  nominal->SetColours(QColor(0, 0, 120), QColor(255, 255, 200));
  EXPECT_EQ(nominal->TreeItem()->background(0).color(), QColor(255, 255, 200));
  EXPECT_EQ(nominal->TreeItem()->foreground(1).color(), QColor(0, 0, 120));
  nominal->SetValue("4IN");
  EXPECT_EQ(nominal->TreeItem()->text(1), "4IN");
  EXPECT_EQ(grid.ItemOf(nominal->TreeItem()), nominal);
}

TEST_F(PropertyGridTest, EditingFollowsFreeEditingAndTheChoiceList) {
  EXPECT_TRUE(length->IsReadOnly());
  EXPECT_EQ(nominal->GetOptions(), (std::vector<std::string>{"2IN", "4IN", "6IN"}));  // no repeats
  grid.BeginEdit(length);
  EXPECT_EQ(grid.InPlaceEditor(), nullptr);
  grid.BeginEdit(grid.GetProperty(0));
  EXPECT_EQ(grid.InPlaceEditor(), nullptr);

  grid.BeginEdit(nominal);
  auto* list = qobject_cast<QComboBox*>(grid.InPlaceEditor());
  ASSERT_NE(list, nullptr);
  EXPECT_FALSE(list->isEditable());
  EXPECT_EQ(list->count(), 3);
  grid.EndEdit(false);

  grid.BeginEdit(corrosion);
  EXPECT_NE(qobject_cast<QLineEdit*>(grid.InPlaceEditor()), nullptr);
  grid.EndEdit(false);

  grid.BeginEdit(cladding);
  auto* typed_or_list = qobject_cast<QComboBox*>(grid.InPlaceEditor());
  ASSERT_NE(typed_or_list, nullptr);
  EXPECT_TRUE(typed_or_list->isEditable());
  grid.EndEdit(false);
  EXPECT_EQ(grid.InPlaceEditor(), nullptr);
}

TEST_F(PropertyGridTest, ACommittedNewValueIsReported) {
  QSignalSpy changed(&grid, &CPropertyGrid::propertyChanged);
  grid.BeginEdit(nominal);
  auto* list = qobject_cast<QComboBox*>(grid.InPlaceEditor());
  ASSERT_NE(list, nullptr);
  list->setCurrentIndex(1);
  emit list->activated(1);  // the user's pick
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(changed[0][0].value<CPropertyItem*>(), nominal);
  EXPECT_EQ(nominal->GetValue(), "4IN");
  EXPECT_EQ(grid.InPlaceEditor(), nullptr);

  // Typing: Enter commits; the same value again reports nothing.
  grid.BeginEdit(corrosion);
  auto* line = qobject_cast<QLineEdit*>(grid.InPlaceEditor());
  ASSERT_NE(line, nullptr);
  QTest::keyClicks(line, "1.5");
  QTest::keyClick(line, Qt::Key_Return);
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(corrosion->GetValue(), "1.5");
  grid.BeginEdit(corrosion);
  QTest::keyClick(grid.InPlaceEditor(), Qt::Key_Return);
  EXPECT_EQ(changed.count(), 2);
  QApplication::processEvents();  // editors go at the next turn of the event loop

  // A picked suggestion is passed on as the list gives it.
  grid.BeginEdit(cladding);
  auto* combo = qobject_cast<QComboBox*>(grid.InPlaceEditor());
  ASSERT_NE(combo, nullptr);
  combo->setCurrentIndex(0);
  emit combo->activated(0);
  EXPECT_EQ(cladding->GetValue(), "2710 (Aluminium)");
  EXPECT_EQ(changed.count(), 3);
}

TEST_F(PropertyGridTest, DescriptionAreaShowsTheCurrentItem) {
  EXPECT_TRUE(grid.IsDescriptionArea());
  grid.SetCurrentProperty(corrosion);
  EXPECT_EQ(grid.GetCurrentProperty(), corrosion);
  EXPECT_EQ(grid.DescriptionText(), "Corrosion (mm)\nCorrosion allowance for the current pipe");
  EXPECT_TRUE(grid.DescriptionArea()->text().contains("Corrosion allowance"));
  grid.EnableDescriptionArea(false);
  EXPECT_FALSE(grid.IsDescriptionArea());
}

TEST_F(PropertyGridTest, TheButtonHandsItsCommandAndPositionToTheHandler) {
  std::vector<std::pair<int, QPoint>> calls;
  SetPropertyCommandHandler([&](int id, QPoint at) { calls.push_back({id, at}); });
  EXPECT_TRUE(active->IsReadOnly());
  EXPECT_EQ(active->GetCommandId(), 800);
  grid.BeginEdit(active);
  QWidget* editor = grid.InPlaceEditor();
  ASSERT_NE(editor, nullptr);
  auto* button = editor->findChild<QToolButton*>();
  ASSERT_NE(button, nullptr);
  QTest::mouseClick(button, Qt::LeftButton);
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].first, 800);
  EXPECT_EQ(calls[0].second, editor->mapToGlobal(QPoint(0, 0)));
  EXPECT_FALSE(active->IsButtonPressed());
  EXPECT_EQ(active->GetValue(), "(None)");
  // Without an open editor the value cell's corner is handed on.
  grid.EndEdit(false);
  active->OnClickButton();
  ASSERT_EQ(calls.size(), 2u);
  const QRect row = grid.Tree()->visualItemRect(active->TreeItem());
  EXPECT_EQ(calls[1].second, grid.Tree()->viewport()->mapToGlobal(
                                 QPoint(grid.Tree()->header()->sectionViewportPosition(1), row.top())));
}

TEST_F(PropertyGridTest, FontAndColourItems) {
  auto group = std::make_unique<CPropertyGroup>("Text displayed:");
  QFont label("Arial");
  label.setPixelSize(13);
  auto* font = static_cast<CFontProperty*>(
      group->AddSubItem(std::make_unique<CFontProperty>("Font", label, "The font used for text in the model view", 13)));
  grid.AddProperty(std::move(group));
  auto* colour = static_cast<CColourProperty*>(grid.AddProperty(std::make_unique<CColourProperty>(
      "Background", QColor(0, 0, 0), "The background colour for the model view", 14)));
  EXPECT_EQ(font->GetData(), 13);
  EXPECT_EQ(colour->GetData(), 14);
  EXPECT_EQ(font->GetValue(), "Arial, 13px");
  EXPECT_EQ(colour->OtherCaption(), "Other...");

  QSignalSpy changed(&grid, &CPropertyGrid::propertyChanged);
  QFont chosen("Courier");
  chosen.setPixelSize(16);
  SetFontChooser([&](QWidget*, const QFont& current) {
    EXPECT_EQ(current.pixelSize(), 13);
    return std::optional<QFont>(chosen);
  });
  grid.BeginEdit(font);
  ASSERT_NE(grid.InPlaceEditor(), nullptr);
  QTest::mouseClick(grid.InPlaceEditor()->findChild<QToolButton*>(), Qt::LeftButton);
  ASSERT_EQ(changed.count(), 1);
  EXPECT_EQ(font->GetFont().pixelSize(), 16);
  grid.EndEdit(true);
  QApplication::processEvents();

  // "Other..." opens the colour chooser; a cancelled choice changes nothing.
  std::optional<QColor> answer = QColor(10, 20, 30);
  SetColourChooser([&](QWidget*, const QColor&) { return answer; });
  grid.BeginEdit(colour);
  auto* list = qobject_cast<QComboBox*>(grid.InPlaceEditor());
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count(), static_cast<int>(CColourProperty::StandardColours().size()) + 1);
  EXPECT_EQ(list->itemText(list->count() - 1), "Other...");
  emit list->activated(list->count() - 1);
  ASSERT_EQ(changed.count(), 2);
  EXPECT_EQ(colour->GetColour(), QColor(10, 20, 30));
  QApplication::processEvents();
  answer.reset();
  grid.BeginEdit(colour);
  list = qobject_cast<QComboBox*>(grid.InPlaceEditor());
  ASSERT_NE(list, nullptr);
  emit list->activated(list->count() - 1);
  EXPECT_EQ(changed.count(), 2);
  QApplication::processEvents();
  // A standard colour is taken at once.
  grid.BeginEdit(colour);
  list = qobject_cast<QComboBox*>(grid.InPlaceEditor());
  emit list->activated(9);
  EXPECT_EQ(colour->GetColour(), QColor(255, 0, 0));
  EXPECT_EQ(changed.count(), 3);
}

TEST_F(PropertyGridTest, AnEndedEditorGoesAtTheNextTurnOfTheEventLoop) {
  // Editing ends inside the editor's own signals, so the editor must outlive them.
  grid.BeginEdit(corrosion);
  QPointer<QWidget> editor = grid.InPlaceEditor();
  ASSERT_FALSE(editor.isNull());
  grid.EndEdit(false);
  EXPECT_FALSE(editor.isNull());
  EXPECT_FALSE(editor->isVisible());
  QApplication::processEvents();
  QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(editor.isNull());
}

TEST_F(PropertyGridTest, RemoveAllEmptiesTheGrid) {
  grid.BeginEdit(corrosion);
  grid.RemoveAll();
  EXPECT_EQ(grid.GetPropertyCount(), 0);
  EXPECT_EQ(grid.Tree()->topLevelItemCount(), 0);
  EXPECT_EQ(grid.InPlaceEditor(), nullptr);
  EXPECT_EQ(grid.DescriptionText(), "");
}

// The names take the room they need and the values the rest; a narrow grid keeps two fifths for
// the values. The room a name needs is counted here from its own text: indentation of its depth
// (one level under a group, plus the root decoration) and the text's advance.
TEST_F(PropertyGridTest, TheNameColumnFitsTheLongestNameAndLeavesTheValuesRoom) {
  QTreeWidget* tree = grid.Tree();
  length->SetName("Insulation thickness (mm)");
  QApplication::processEvents();
  const int name_text = tree->fontMetrics().horizontalAdvance(QStringLiteral("Insulation thickness (mm)"));
  const int indent = 2 * tree->indentation();
  for (int width : {600, 420}) {
    grid.resize(width, 400);
    QApplication::processEvents();
    const int room = tree->viewport()->width();
    ASSERT_GE(room * 3 / 5, indent + name_text + 8) << "the grid at " << width << " has room for the name";
    EXPECT_GE(tree->columnWidth(0), indent + name_text) << width;
    EXPECT_LT(tree->columnWidth(0), indent + name_text + 40) << width << ": the values get the rest";
  }
  grid.resize(200, 400);
  QApplication::processEvents();
  EXPECT_EQ(tree->columnWidth(0), tree->viewport()->width() * 3 / 5);
  // A shorter longest name gives the values the room back.
  length->SetName("Length");
  grid.resize(600, 400);
  QApplication::processEvents();
  const int cladding_text = tree->fontMetrics().horizontalAdvance(QStringLiteral("Cladding density"));
  EXPECT_LT(tree->columnWidth(0), indent + cladding_text + 40);
}
