// The editor's own controls: a push button with a picture above its text, and a combo box
// whose items show in their own colours.
#pragma once
#include <QColor>
#include <QComboBox>
#include <QImage>
#include <QPushButton>
#include <string>
#include <vector>

namespace uilib {
class CTableDialog;
}

namespace vormshell {

// A push button whose face is a picture centred in the area above its text, the text centred
// below it. The pictures carry a transparent background, so no colour is replaced.
class SButton : public QPushButton {
 public:
  explicit SButton(QWidget* parent = nullptr);
  // Takes the place of the dialog's button `id` (its text, size and command) and builds the
  // face from the picture; false when the dialog has no such button.
  bool Setup(int id, uilib::CTableDialog& dialog, const QImage& picture);
  // The face as last built (transparent where neither picture nor text is).
  const QImage& Face() const { return face_; }
  // Builds the face for the button's present size and text.
  void BuildFace();
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  QImage picture_;
  QImage face_;
  QString caption_;
};

// A combo box whose entries each have a colour: list items are drawn in it on the window
// colour; the selection field too, except while the combo box has the focus.
class SComboBox : public QComboBox {
 public:
  struct Entry {
    std::string text;
    QColor colour;
  };
  explicit SComboBox(QWidget* parent = nullptr);
  // Adds the entry and its item (item i of the control is entry i).
  void AddEntry(const std::string& text, const QColor& colour);
  void ClearEntries();
  const std::vector<Entry>& Entries() const { return entries_; }
  // The colour item `index` is drawn in: its entry's colour, or the palette's text colour for
  // the selection field while the box has the focus; invalid beyond the entries.
  QColor ItemColour(int index, bool selection_field) const;
  static constexpr int kItemHeight = 15;

 protected:
  void paintEvent(QPaintEvent* e) override;

 private:
  std::vector<Entry> entries_;
};

}  // namespace vormshell
