// The small controls of the data-entry windows: statics with their own colours and the two
// heading styles, edit boxes that judge the text typed into them and read and write numbers,
// and the window-text helpers. A number that was not given travels as UnsetValue, so an empty
// number box and an unset number are the same thing.
#pragma once
#include <QColor>
#include <QLabel>
#include <QLineEdit>
#include <functional>
#include <string>

#include "uilib/geometry.hpp"  // UnsetValue, IsUnset

class QAbstractButton;

namespace uilib {

// The warning beep of a refused key. The handler in force is called for each beep (the default
// sounds the system bell); tests install one that counts. Returns the previous handler.
using BeepHandler = std::function<void()>;
BeepHandler SetBeepHandler(BeepHandler handler);
void WarningBeep();

// Colour of group headings, main instruction lines and grid headings: red 0, green 51, blue 153.
QColor HeadingColour();
// How far a text colour stands out from its background: the ratio of their relative luminances
// (each plus 0.05), from 1 (the same) to 21 (black on white).
double Contrast(const QColor& a, const QColor& b);
// Texts below this contrast are hard to read (the least commonly asked of large or bold screen
// texts; pure red on white, the run windows' error lines, stands just above it).
inline constexpr double kLeastReadableContrast = 3.0;
// White or black, whichever stands out more from the background: the colour in which a name is
// written beside a sample of its own colour (colour lists, legends), so that it reads whatever
// that colour is.
QColor TextColourOn(const QColor& background);
// The colour itself where it reads on the background (a contrast of kLeastReadableContrast or
// more), else TextColourOn: a colour map's white pipes and labels on a white view, its black ones
// on a black view.
QColor ReadableOn(const QColor& colour, const QColor& background);
// The readable rule for colours that must stay apart from one another (the bands of a colour
// scale, the highlight of the current item): the colour itself where it reads on the background,
// else the same colour mixed with black or with white, whichever reads with less of it mixed in,
// by as little as makes it read; so red on a light grey turns a darker red, not black.
QColor ReadableShadeOn(const QColor& colour, const QColor& background);

// Window text of a label, edit, button, combo box, group box or window, as UTF-8. Setting the
// text of a drop-down list selects its item of that text (none when there is none).
void SetWindowString(QWidget* w, const std::string& text);
std::string GetWindowString(const QWidget* w);

// A static text with its own text and background colours and font.
class CColouredStatic : public QLabel {
 public:
  explicit CColouredStatic(QWidget* parent = nullptr);
  void SetColours(QColor text, QColor background);
  // Nothing when the colour is the current one.
  void SetBackgroundColour(QColor background);
  void SetLogFont(const QFont& font);
  QColor TextColour() const { return text_; }
  QColor BackgroundColour() const { return background_; }

 protected:
  void UpdateBrush();

 private:
  QColor text_;
  QColor background_;
};

// A group heading: heading colour, 11 points, at least as high as its text.
class CGroupHeader : public CColouredStatic {
 public:
  explicit CGroupHeader(QWidget* parent = nullptr);
};

// A dialog's main instruction line: heading colour, 12 points.
class CMainInstruction : public CColouredStatic {
 public:
  explicit CMainInstruction(QWidget* parent = nullptr);
};

// Edit box of the library. Read-only edits show flat, editable ones framed. An edit that takes
// only some texts (numbers, whole numbers, digits) judges its whole text when it is left, when
// Return is pressed in it and before a dialog's command acts (Settle): a text it does not take
// is refused with a message, and the edit shows the text it had before again. Keys are typed as
// they come, so that nothing typed is dropped without a word ("1a0" never becomes 10).
class SEdit : public QLineEdit {
 public:
  explicit SEdit(QWidget* parent = nullptr);
  virtual void SetReadOnly(bool read_only);
  // The whole text as an integer (blanks around it, an optional sign); false for any other text
  // ("1a0" is no 1) or one beyond the range of int; the output is then unchanged.
  bool GetInt(int& out) const;
  // Focus to the edit with its whole text selected: dialogs point with it at a refused field.
  void FocusAndSelect();
  // Letters typed or pasted appear in upper case.
  void SetUpperCase(bool upper);
  // The edit takes digits alone (an empty text too).
  void SetDigitsOnly(bool digits) { digits_only_ = digits; }
  // The text is one the edit takes: true. Else the text the edit had before is put back, the
  // refusal said (a message over the window) and false returned.
  bool Settle();

 protected:
  // What a key does: typed as usual, refused with the warning beep, or taken without typing.
  enum class KeyVerdict { Pass, Refuse, Swallow };
  void keyPressEvent(QKeyEvent* e) override;
  void focusInEvent(QFocusEvent* e) override;
  void focusOutEvent(QFocusEvent* e) override;
  // The default passes every key.
  virtual KeyVerdict FilterKey(const QKeyEvent& e);
  // Whether the edit takes the text: any text, or digits alone where so set.
  virtual bool Readable(const QString& t) const;
  // The message that refuses a text, with the text the edit keeps.
  virtual std::string RefusalMessage(const std::string& typed, const std::string& kept) const;
  // The last text the edit took: what it shows again for one it does not take.
  const QString& Kept() const { return kept_; }
  void Keep(const QString& t) { kept_ = t; }

 private:
  bool upper_ = false;
  bool digits_only_ = false;
  bool settling_ = false;
  QString kept_;
};

// The text of an integer: empty for 0 when empty_for_zero, else in the default number form
// (so a million and more appear as 1e+06 with six significant digits).
void SetWindowInt(QLineEdit* edit, int value, bool empty_for_zero);

// Number edit: takes an empty text or a number in the notations the fields show (ReadNumber);
// another text is refused as a whole when the edit is left (SEdit::Settle), and meanwhile the
// edit reads as the value it had.
class CFloatEdit : public SEdit {
 public:
  // The mark of a value that differs across the items a group dialog edits; the edit takes it as
  // it takes a number (it reads as not given).
  inline static constexpr const char* kVaryingText = "Varying";
  explicit CFloatEdit(QWidget* parent = nullptr);
  // Empty text: the output becomes 0.0 when zero_if_empty, else UnsetValue, and the result is
  // false. A number: the output takes it and the result is true. Any other text reads as the
  // value the edit had before it (the last number it held when set or left, empty as above),
  // never as a part of the text.
  bool GetValue(double& out, bool zero_if_empty) const;
  // Empty for UnsetValue; else the default number form, trailing zeros of a fraction removed
  // unless keep_zeros.
  void SetValue(double value, bool keep_zeros = false);
  void SetReadOnly(bool read_only) override;
  bool IsReadOnly() const { return read_only_; }
  // With the option on, the exact texts "RD" and "rd" read as -1.0.
  void SetAcceptRD(bool accept) { accept_rd_ = accept; }
  bool GetValueOrRD(double& out) const;

 protected:
  bool Readable(const QString& t) const override;
  std::string RefusalMessage(const std::string& typed, const std::string& kept) const override;

 private:
  bool read_only_ = false;
  bool accept_rd_ = false;
};

// Integer edit: takes an empty text or a whole number (ReadWholeNumber); another text is refused
// as a whole when the edit is left. Read with GetInt, written with SetWindowInt.
class CIntEdit : public SEdit {
 public:
  explicit CIntEdit(QWidget* parent = nullptr);

 protected:
  bool Readable(const QString& t) const override;
};

// Up and down arrows beside an edit, its buddy: each arrow (and the Up and Down keys in the
// buddy) moves the buddy's number one step toward the range's upper end (up) or its lower end
// (down) and rewrites the text; the number stays within the range. A range given with its
// lower end above its upper end turns the arrows round. A text that is not a number steps from
// the last position. The default range is 0 to 100.
class CSpinButton : public QWidget {
 public:
  explicit CSpinButton(QWidget* parent = nullptr);
  void SetBuddy(SEdit* buddy);
  SEdit* Buddy() const { return buddy_; }
  void SetRange(int lower, int upper);
  int Lower() const { return lower_; }
  int Upper() const { return upper_; }
  void StepUp() { Step(+1); }
  void StepDown() { Step(-1); }
  QAbstractButton* UpArrow() const { return up_; }
  QAbstractButton* DownArrow() const { return down_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void Step(int direction);
  SEdit* buddy_ = nullptr;
  QAbstractButton* up_ = nullptr;
  QAbstractButton* down_ = nullptr;
  int lower_ = 0, upper_ = 100;
  int position_ = 0;
};

// Coordinate edit: the X, Y and Z keys (either case, without Ctrl) are not typed but reported to
// the handler (messages 1124, 1125, 1126), after the current event; dialogs move the focus to
// that axis' box. Other keys are typed as in any number edit.
class TCoordEdit : public CFloatEdit {
 public:
  inline static constexpr int kAxisMessageX = 1124;
  explicit TCoordEdit(QWidget* parent = nullptr);
  void SetAxisKeyHandler(std::function<void(int message)> handler) { axis_ = std::move(handler); }

 protected:
  KeyVerdict FilterKey(const QKeyEvent& e) override;

 private:
  std::function<void(int)> axis_;
};

// Edit for names and labels: A-Z, a-z, 0-9 and the marks ! # & - / @ \ _ (no space).
class TLabelEdit : public SEdit {
 public:
  explicit TLabelEdit(QWidget* parent = nullptr);

 protected:
  KeyVerdict FilterKey(const QKeyEvent& e) override;
};

}  // namespace uilib
