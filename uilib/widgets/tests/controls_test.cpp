#include "uiwidgets/controls.hpp"

#include <gtest/gtest.h>

#include <QTest>
#include <clocale>
#include <cmath>

#include "uilib/text.hpp"
#include "uiwidgets/dialog_testing.hpp"

namespace {

using namespace uilib;
using dlgtest::DialogTestEnv;

class EditTest : public ::testing::Test {
 protected:
  DialogTestEnv env;
};

TEST_F(EditTest, FloatEditReadsTheWholeTextOrTheValueItHad) {
  CFloatEdit e;
  struct Case {
    const char* text;
    bool zero_if_empty;
    double value;
    bool result;
  } cases[] = {
      {"", false, UnsetValue, false},
      {"", true, 0.0, false},
      {"12.5", false, 12.5, true},
      {"-0.25", false, -0.25, true},
      {"  3e2", false, 300.0, true},  // blanks around are no part of the number
      {"2e11", false, 2e11, true},    // the notations the edit writes itself
      {"1.2e-5", false, 1.2e-5, true},
      {"2e+11", false, 2e11, true},
      {"1.5E10", false, 1.5e10, true},
      // Not a number as a whole: the value set before (7), never a part of the text.
      {"abc", false, 7.0, true},
      {"4.5kg", false, 7.0, true},
      {"1a0", false, 7.0, true},
      {"2e", false, 7.0, true},
      {"nan", false, 7.0, true},
      {"1e999", false, 7.0, true},  // beyond the range of double
      {"0x10", false, 7.0, true},
  };
  for (const Case& c : cases) {
    e.SetValue(7.0);
    e.setText(QString::fromLatin1(c.text));
    double v = -1.0;
    EXPECT_EQ(e.GetValue(v, c.zero_if_empty), c.result) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
  // An edit that had no value reads a text that is not a number as not given.
  e.SetValue(UnsetValue);
  e.setText("2e");
  double v = 1.0;
  EXPECT_FALSE(e.GetValue(v, false));
  EXPECT_DOUBLE_EQ(v, UnsetValue);
}

TEST_F(EditTest, FloatEditTakesBackTheNotationsItWrites) {
  // What SetValue shows reads back as the same number: six significant digits, exponent forms.
  CFloatEdit e;
  for (double x : {2e11, 1.2e-5, -3.5e-7, 1234567.0, 0.0001, 200000.0}) {
    e.SetValue(x);
    double v = 0.0;
    ASSERT_TRUE(e.GetValue(v, false)) << e.text().toStdString();
    EXPECT_NEAR(v, x, std::fabs(x) * 1e-5) << e.text().toStdString();
  }
}

TEST_F(EditTest, FloatEditRefusesATextThatIsNoNumberWhenLeftAndSaysWhy) {
  CTableDialog dlg({1, "Pipe", {{1001, Kind::FloatEdit, "Young's modulus:"}, {1002, Kind::FloatEdit, "Density:"}}},
                   nullptr);
  dlgtest::ShowDialog(dlg);
  dlg.FloatEdit(1001)->SetValue(2e11);
  // Typed key by key: "2e" may still become a number, so each key passes; leaving the edit
  // with it refuses the whole text.
  dlgtest::Type(dlg, 1001, "2e", true);
  EXPECT_EQ(dlg.FloatEdit(1001)->text(), "2e");
  EXPECT_EQ(env.beeps, 0);
  dlg.FloatEdit(1002)->setFocus(Qt::TabFocusReason);
  QApplication::processEvents();
  ASSERT_EQ(env.Texts().size(), 1u);
  EXPECT_NE(env.Texts()[0].find("\"2e\" is not a number"), std::string::npos) << env.Texts()[0];
  EXPECT_NE(env.Texts()[0].find("keeps 2e+11"), std::string::npos) << env.Texts()[0];
  EXPECT_EQ(dlg.FloatEdit(1001)->text(), "2e+11");
  double v = 0;
  EXPECT_TRUE(dlg.FloatEdit(1001)->GetValue(v, false));
  EXPECT_DOUBLE_EQ(v, 2e11);

  // Return on a pasted text refuses it too; a number passes and becomes the value kept.
  dlgtest::Type(dlg, 1002, "7850", true);
  QTest::keyClick(dlg.FloatEdit(1002), Qt::Key_Return);
  EXPECT_EQ(env.Texts().size(), 1u);
  dlg.FloatEdit(1002)->setFocus();
  dlg.FloatEdit(1002)->setText("78,50");
  QTest::keyClick(dlg.FloatEdit(1002), Qt::Key_Return);
  ASSERT_EQ(env.Texts().size(), 2u);
  EXPECT_EQ(dlg.FloatEdit(1002)->text(), "7850");
  EXPECT_TRUE(dlg.isVisible());  // Return pressed no default button
}

TEST_F(EditTest, FloatEditReadsPointNotCommaWhateverTheLocale) {
  // Qt applications take the locale of the environment; the number format must not follow it.
  const char* old = std::setlocale(LC_NUMERIC, nullptr);
  const std::string saved = old ? old : "C";
  if (!std::setlocale(LC_NUMERIC, "de_DE.UTF-8")) GTEST_SKIP() << "no German locale installed";
  CFloatEdit e;
  e.setText("1.5");
  double v = 0;
  e.GetValue(v, false);
  e.SetValue(2.25);
  std::setlocale(LC_NUMERIC, saved.c_str());
  EXPECT_DOUBLE_EQ(v, 1.5);
  EXPECT_EQ(e.text(), "2.25");
}

TEST_F(EditTest, FloatEditReadsOnlyTheFirst39Characters) {
  CFloatEdit e;
  e.setText(QString(38, u'1') + "23");  // the 40th character is cut off
  double v = 0;
  e.GetValue(v, false);
  EXPECT_DOUBLE_EQ(v, std::stod(std::string(38, '1') + "2"));
}

TEST_F(EditTest, FloatEditWritesDefaultStreamFormWithoutTrailingZeros) {
  CFloatEdit e;
  struct Case {
    double value;
    bool keep_zeros;
    const char* text;
  } cases[] = {
      {UnsetValue, false, ""},
      {UnsetValue * (1 + 0.5e-6), false, ""},  // within one millionth, relatively
      {UnsetValue * (1 + 2e-6), false, "-0.325382"},  // -0.32538247: a number again
      {1.5e10, false, "1.5e+10"},  // the exponent's zeros stay
      {2.5, false, "2.5"},
      {100.0, false, "100"},
      {0.0001, false, "0.0001"},
      {1234567.0, false, "1.23457e+06"},
      {-0.125, true, "-0.125"},
  };
  for (const Case& c : cases) {
    e.SetValue(c.value, c.keep_zeros);
    EXPECT_EQ(e.text().toStdString(), c.text) << c.value;
  }
}

// Every key is typed as it comes, with no beep, so that nothing typed is dropped: a 1200 psi
// pressure typed "1a0" is refused as a whole when the edit is left, never taken as 10; signs,
// points and exponent marks anywhere are judged with the rest of the text. Keys with Ctrl pass.
TEST_F(EditTest, NumberEditsTakeEveryKeyAndJudgeTheWholeText) {
  CTableDialog dlg({1, "Pressure", {{1001, Kind::FloatEdit, "Pressure (psi):"}, {1002, Kind::CoordEdit, "X:"},
                                    {1003, Kind::IntEdit, "Number:"}, {1004, Kind::IntEdit, "Margin:", 0, kDigitsOnly}}},
                   nullptr);
  dlgtest::ShowDialog(dlg);
  dlg.FloatEdit(1001)->SetValue(1200);
  SetWindowInt(dlg.IntEdit(1003), 2, false);
  SetWindowInt(dlg.IntEdit(1004), 5, false);
  struct Case {
    int id;
    const char* typed;
    std::string said;  // empty: taken
    const char* shown;
  } cases[] = {
      {1001, "1a0", NotANumberMessage("1a0", "1200"), "1200"},
      {1001, "1.5.5", NotANumberMessage("1.5.5", "1200"), "1200"},
      {1001, "12-", NotANumberMessage("12-", "1200"), "1200"},
      {1001, "-1.5e+3", "", "-1.5e+3"},
      {1002, "1q0", NotANumberMessage("1q0", ""), ""},
      {1003, "abc", NotAWholeNumberMessage("abc", "2"), "2"},
      {1003, "-3", "", "-3"},
      {1004, "1a0", NotAWholeNumberMessage("1a0", "5"), "5"},
      {1004, "-1", NotAWholeNumberMessage("-1", "5"), "5"},
      {1004, "10", "", "10"},
  };
  for (const Case& c : cases) {
    const std::size_t before = env.Texts().size();
    dlgtest::Type(dlg, c.id, c.typed, true);
    EXPECT_EQ(dlg.GetText(c.id), c.typed);
    // Left for the next edit: the whole text judged.
    dlg.Control(c.id == 1004 ? 1001 : 1004)->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    if (c.said.empty()) {
      EXPECT_EQ(env.Texts().size(), before) << c.typed;
    } else {
      ASSERT_EQ(env.Texts().size(), before + 1) << c.typed;
      EXPECT_EQ(env.Texts().back(), c.said);
    }
    EXPECT_EQ(dlg.GetText(c.id), c.shown) << c.typed;
  }
  EXPECT_EQ(env.beeps, 0);
  int n = 0;
  EXPECT_TRUE(dlg.IntEdit(1004)->GetInt(n));
  EXPECT_EQ(n, 10);

  // A text set with Ctrl+A and pasted over stays as typed until it is judged.
  dlg.FloatEdit(1001)->setFocus();
  dlg.FloatEdit(1001)->setText("abc");
  QTest::keyClick(dlg.FloatEdit(1001), Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(dlg.FloatEdit(1001)->selectedText(), "abc");
}

TEST_F(EditTest, RdOption) {
  CFloatEdit e;
  double v = 0;
  e.setText("RD");
  EXPECT_FALSE(e.GetValueOrRD(v));
  EXPECT_DOUBLE_EQ(v, UnsetValue);  // option off: no number, and the edit had none before
  e.SetAcceptRD(true);
  for (const char* t : {"RD", "rd"}) {
    e.setText(t);
    v = 0;
    EXPECT_TRUE(e.GetValueOrRD(v));
    EXPECT_DOUBLE_EQ(v, -1.0);
  }
  e.setText("Rd");  // no RD and no number: what the edit had, RD
  v = 3;
  EXPECT_TRUE(e.GetValueOrRD(v));
  EXPECT_DOUBLE_EQ(v, -1.0);
  e.SetValue(2.5);
  e.setText("Rd");
  EXPECT_TRUE(e.GetValueOrRD(v));
  EXPECT_DOUBLE_EQ(v, 2.5);
  e.setText("");
  EXPECT_FALSE(e.GetValueOrRD(v));
  EXPECT_DOUBLE_EQ(v, UnsetValue);
}

TEST_F(EditTest, IntegerReadingAndWriting) {
  CIntEdit e;
  struct Case {
    const char* text;
    bool result;
    int value;
  } cases[] = {
      {"42", true, 42},       {" -7", true, -7},           {"12abc", false, 99},  // the whole text
      {"1a0", false, 99},     {"1.5", false, 99},
      {"abc", false, 99},     {"", false, 99},             {"2147483647", true, 2147483647},
      {"2147483648", false, 99},  // out of range: not taken
  };
  for (const Case& c : cases) {
    e.setText(c.text);
    int v = 99;
    EXPECT_EQ(e.GetInt(v), c.result) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  SetWindowInt(&e, 0, true);
  EXPECT_EQ(e.text(), "");
  SetWindowInt(&e, 0, false);
  EXPECT_EQ(e.text(), "0");
  SetWindowInt(&e, 1234567, false);
  EXPECT_EQ(e.text(), "1.23457e+06");
  SetWindowInt(&e, 1234567, true);
  EXPECT_EQ(e.text(), "1.23457e+06");
  SetWindowInt(&e, -35, false);
  EXPECT_EQ(e.text(), "-35");
}

TEST_F(EditTest, ReadOnlyEditShowsFlat) {
  CFloatEdit e;
  e.SetReadOnly(true);
  EXPECT_TRUE(e.IsReadOnly());
  EXPECT_TRUE(e.isReadOnly());
  EXPECT_FALSE(e.hasFrame());
  e.SetReadOnly(false);
  EXPECT_FALSE(e.IsReadOnly());
  EXPECT_TRUE(e.hasFrame());
}

TEST_F(EditTest, LabelEditAcceptsLettersDigitsAndEightMarks) {
  TLabelEdit e;
  e.show();
  QTest::keyClicks(&e, "Ab9!#&-/@\\_");
  EXPECT_EQ(e.text(), "Ab9!#&-/@\\_");
  EXPECT_EQ(env.beeps, 0);
  QTest::keyClicks(&e, " .,$%");
  EXPECT_EQ(e.text(), "Ab9!#&-/@\\_");
  EXPECT_EQ(env.beeps, 5);
}

TEST_F(EditTest, UpperCaseEdit) {
  SEdit e;
  e.SetUpperCase(true);
  e.show();
  QTest::keyClicks(&e, "ab1c");
  EXPECT_EQ(e.text(), "AB1C");
}

TEST_F(EditTest, CoordEditReportsAxisKeysAfterTheKeyInsteadOfTypingThem) {
  TCoordEdit e;
  std::vector<int> messages;
  e.SetAxisKeyHandler([&](int m) { messages.push_back(m); });
  e.show();
  QTest::keyClicks(&e, "1x2Y3z");
  EXPECT_EQ(e.text(), "123");
  EXPECT_TRUE(messages.empty());  // posted, not sent
  QApplication::processEvents();
  EXPECT_EQ(messages, (std::vector<int>{1124, 1125, 1126}));
  QTest::keyClick(&e, 'q');
  EXPECT_EQ(e.text(), "123q");  // other keys are typed, the text judged when the edit is left
}

TEST_F(EditTest, WindowStrings) {
  QLineEdit e;
  SetWindowString(&e, "Dichte \xC2\xB0""C");
  EXPECT_EQ(e.text(), QString::fromUtf8("Dichte \xC2\xB0""C"));
  EXPECT_EQ(GetWindowString(&e), "Dichte \xC2\xB0""C");
}

TEST_F(EditTest, HeadingsUseTheHeadingColourAndGrowToTheirText) {
  CGroupHeader h;
  EXPECT_EQ(h.TextColour(), QColor(0, 51, 153));
  EXPECT_DOUBLE_EQ(h.font().pointSizeF(), 11.0);
  const int text_height = QFontMetrics(h.font()).boundingRect("Hg").height();
  EXPECT_GE(h.minimumHeight(), text_height);

  CMainInstruction m;
  EXPECT_EQ(m.TextColour(), QColor(0, 51, 153));
  EXPECT_DOUBLE_EQ(m.font().pointSizeF(), 12.0);

  CColouredStatic s;
  s.SetColours(Qt::red, Qt::yellow);
  EXPECT_EQ(s.palette().color(QPalette::WindowText), QColor(Qt::red));
  EXPECT_EQ(s.palette().color(QPalette::Window), QColor(Qt::yellow));
  EXPECT_TRUE(s.autoFillBackground());
}


// The arrows step the buddy's number toward the upper end (up) or the lower end (down) of the
// range and stop at its ends; a range given from 1000 down to 1 turns the arrows round.
TEST_F(EditTest, SpinButtonStepsItsBuddyWithinTheRange) {
  QWidget w;
  auto* edit = new CIntEdit(&w);
  auto* spin = new CSpinButton(&w);
  spin->SetBuddy(edit);
  struct Case {
    int lower, upper;
    const char* start;
    bool up;
    int clicks;
    const char* result;
  } cases[] = {
      {0, 100, "5", true, 2, "7"},      {0, 100, "5", false, 2, "3"},
      {0, 100, "99", true, 3, "100"},   {0, 100, "1", false, 3, "0"},
      {1000, 1, "28", true, 1, "27"},   {1000, 1, "28", false, 2, "30"},
      {1000, 1, "2", true, 5, "1"},     {1000, 1, "999", false, 4, "1000"},
      {0, 100, "500", true, 1, "100"},  // outside the range: back to its end
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.start);
    spin->SetRange(c.lower, c.upper);
    edit->setText(c.start);
    for (int k = 0; k < c.clicks; ++k) (c.up ? spin->UpArrow() : spin->DownArrow())->click();
    EXPECT_EQ(edit->text().toStdString(), c.result);
  }
  // The Up and Down keys in the buddy step as the arrows do; a text that is not a number steps
  // from the last position.
  spin->SetRange(0, 100);
  edit->setText("10");
  w.show();
  QTest::keyClick(edit, Qt::Key_Up);
  EXPECT_EQ(edit->text(), "11");
  edit->setText("abc");
  QTest::keyClick(edit, Qt::Key_Down);
  EXPECT_EQ(edit->text(), "10");
  edit->setEnabled(false);
  spin->UpArrow()->click();
  EXPECT_EQ(edit->text(), "10");
}

}  // namespace
