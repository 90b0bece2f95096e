#include "uiwidgets/controls.hpp"

#include <gtest/gtest.h>

#include <QTest>
#include <clocale>
#include <cmath>

#include "uiwidgets/dialog_testing.hpp"

namespace {

using namespace uilib;
using dlgtest::DialogTestEnv;

class EditTest : public ::testing::Test {
 protected:
  DialogTestEnv env;
};

TEST_F(EditTest, FloatEditReadsTheLeadingNumberOrGivesUnsetWhenEmpty) {
  CFloatEdit e;
  struct Case {
    const char* text;
    bool zero_if_empty;
    double start;
    double value;
    bool result;
  } cases[] = {
      {"", false, 7.0, UnsetValue, false},
      {"", true, 7.0, 0.0, false},
      {"abc", false, 7.0, 7.0, true},   // nothing converted: output kept, still true
      {"12.5", false, 0.0, 12.5, true},
      {"-0.25", false, 0.0, -0.25, true},
      {"  3e2", false, 0.0, 300.0, true},  // leading blanks skipped as the scan does
      {"4.5kg", false, 0.0, 4.5, true},    // the leading number
      {"nan", false, 7.0, 7.0, true},      // not a number: output kept
      {"1e999", false, 7.0, 7.0, true},    // overflow to infinity: output kept
  };
  for (const Case& c : cases) {
    e.setText(QString::fromLatin1(c.text));
    double v = c.start;
    EXPECT_EQ(e.GetValue(v, c.zero_if_empty), c.result) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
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

TEST_F(EditTest, FloatEditKeyFilter) {
  CFloatEdit e;
  e.show();
  QTest::keyClicks(&e, "-12.5");
  EXPECT_EQ(e.text(), "-12.5");
  EXPECT_EQ(env.beeps, 0);

  // A second point is refused, even when the whole text is selected.
  e.selectAll();
  QTest::keyClick(&e, '.');
  EXPECT_EQ(e.text(), "-12.5");
  EXPECT_EQ(env.beeps, 1);

  // A minus only at the start.
  e.setText("15");
  e.setCursorPosition(1);
  QTest::keyClick(&e, '-');
  EXPECT_EQ(e.text(), "15");
  EXPECT_EQ(env.beeps, 2);
  e.setCursorPosition(0);
  QTest::keyClick(&e, '-');
  EXPECT_EQ(e.text(), "-15");

  // Letters, exponent marks and plus are refused; Backspace passes.
  for (char c : {'e', 'E', '+', 'a', ' '}) QTest::keyClick(&e, c);
  EXPECT_EQ(e.text(), "-15");
  EXPECT_EQ(env.beeps, 7);
  e.end(false);
  QTest::keyClick(&e, Qt::Key_Backspace);
  EXPECT_EQ(e.text(), "-1");

  // With Ctrl held the filter stays out of the way (paste of unfiltered text).
  e.setText("abc");
  QTest::keyClick(&e, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(e.selectedText(), "abc");
  EXPECT_EQ(env.beeps, 7);
}

TEST_F(EditTest, RdOption) {
  CFloatEdit e;
  double v = 0;
  e.setText("RD");
  e.GetValueOrRD(v);
  EXPECT_DOUBLE_EQ(v, 0.0);  // option off: read as a number, none found
  e.SetAcceptRD(true);
  for (const char* t : {"RD", "rd"}) {
    e.setText(t);
    v = 0;
    EXPECT_TRUE(e.GetValueOrRD(v));
    EXPECT_DOUBLE_EQ(v, -1.0);
  }
  e.setText("Rd");
  v = 3;
  EXPECT_TRUE(e.GetValueOrRD(v));
  EXPECT_DOUBLE_EQ(v, 3.0);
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
      {"42", true, 42},       {" -7", true, -7},           {"12abc", true, 12},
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
  EXPECT_EQ(env.beeps, 1);  // other keys go through the number filter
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


// Only digits can be typed into a digits-only edit; other characters beep; Ctrl keys pass.
TEST_F(EditTest, DigitsOnlyEditTakesDigitsAlone) {
  CIntEdit e;
  e.SetDigitsOnly(true);
  e.show();
  QTest::keyClicks(&e, "-1a2.3 4");
  EXPECT_EQ(e.text(), "1234");
  EXPECT_EQ(env.beeps, 4);  // "-", "a", "." and " "
  QTest::keyClick(&e, Qt::Key_Backspace);
  EXPECT_EQ(e.text(), "123");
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
