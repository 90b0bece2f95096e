// The editor's property grid (the Model Data and Display Options panes fill it): a two-column
// tree of named values in groups, without a header, with a description area below that shows
// the current item's name and description.
//
// An item's value is a text. How it can be edited follows from two settings: free editing and a
// choice list. Neither: read-only; a list without free editing: a value can only be picked;
// free editing without a list: typed; both: typed or picked. A click on an item's value opens
// its in-place editor; a value the user commits (Enter, a pick, leaving the editor) that differs
// from the old one is stored and reported by the grid's propertyChanged signal.
//
// Special items: a font item (its "..." button opens the font chooser), a colour item (a list of
// standard colours and "Other...", which opens the colour chooser) and a button item whose "..."
// button hands its command id and the screen position of its in-place window to the command
// handler that the main frame installs. The choosers are replaceable, so tests script them.
#pragma once
#include <QColor>
#include <QFont>
#include <QPoint>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QLabel;
class QTreeWidget;
class QTreeWidgetItem;

namespace vormshell {

class CPropertyGrid;

class CPropertyItem {
 public:
  enum class Kind { Value, Group, Font, Colour, Button };

  CPropertyItem(std::string name, std::string value, std::string description, int data = 0);
  virtual ~CPropertyItem();
  CPropertyItem(const CPropertyItem&) = delete;
  CPropertyItem& operator=(const CPropertyItem&) = delete;

  virtual Kind GetKind() const { return Kind::Value; }
  bool IsGroup() const { return GetKind() == Kind::Group; }

  const std::string& GetName() const { return name_; }
  void SetName(std::string name) {
    name_ = std::move(name);
    Refresh();
  }
  const std::string& GetDescription() const { return description_; }
  const std::string& GetValue() const { return value_; }
  // Shows the value; no change is reported.
  virtual void SetValue(const std::string& value);
  int GetData() const { return data_; }
  void SetData(int data) { data_ = data; }

  // The choice list; an entry already in it is not added again.
  void AddOption(const std::string& option);
  void RemoveAllOptions() { options_.clear(); }
  const std::vector<std::string>& GetOptions() const { return options_; }
  void AllowEdit(bool allow) { allow_edit_ = allow; }
  bool IsAllowEdit() const { return allow_edit_; }
  // Neither free editing nor a choice list (a value item).
  bool IsReadOnly() const { return !allow_edit_ && options_.empty(); }
  void Enable(bool enable);
  bool IsEnabled() const { return enabled_; }

  // Sub-items, in order of creation (groups).
  CPropertyItem* AddSubItem(std::unique_ptr<CPropertyItem> item);
  int GetSubItemsCount() const { return static_cast<int>(sub_items_.size()); }
  // Nullptr when there is no sub-item of that number.
  CPropertyItem* GetSubItem(int index) const;
  CPropertyItem* GetParent() const { return parent_; }
  CPropertyGrid* GetGrid() const { return grid_; }
  QTreeWidgetItem* TreeItem() const { return tree_item_; }

 protected:
  // Writes name, value and colours into the tree item.
  virtual void Refresh();

 private:
  friend class CPropertyGrid;
  void Attach(CPropertyGrid* grid, QTreeWidgetItem* item);

  std::string name_, value_, description_;
  int data_ = 0;
  std::vector<std::string> options_;
  bool allow_edit_ = true;
  bool enabled_ = true;
  std::vector<std::unique_ptr<CPropertyItem>> sub_items_;
  CPropertyItem* parent_ = nullptr;
  CPropertyGrid* grid_ = nullptr;
  QTreeWidgetItem* tree_item_ = nullptr;
};

class CPropertyGroup : public CPropertyItem {
 public:
  explicit CPropertyGroup(std::string name) : CPropertyItem(std::move(name), {}, {}) { AllowEdit(false); }
  Kind GetKind() const override { return Kind::Group; }
};

// An item with its own colours: the key names it to the change handler (-1 for items that are
// only shown); name and value are drawn in the text colour, over the background colour when
// one is given. Free editing starts off.
class SColorProperty : public CPropertyItem {
 public:
  SColorProperty(const QColor& text_colour, std::string name, std::string value, std::string description,
                 int key);
  int GetKey() const { return key_; }
  const QColor& TextColour() const { return text_colour_; }
  // Invalid: none.
  const QColor& BackgroundColour() const { return background_; }
  void SetColours(const QColor& text, const QColor& background);

 protected:
  void Refresh() override;

 private:
  int key_;
  QColor text_colour_;
  QColor background_;
};

// A black, read-only item with a button that runs a main-frame command.
class SButtonProperty : public SColorProperty {
 public:
  SButtonProperty(std::string name, std::string value, std::string description, int key, int command_id);
  Kind GetKind() const override { return Kind::Button; }
  int GetCommandId() const { return command_id_; }
  // Hands the command id and the screen position of the item's in-place window (or of its value
  // cell when none is open) to the command handler, then gives the focus back.
  void OnClickButton();
  bool IsButtonPressed() const { return pressed_; }

 private:
  int command_id_;
  bool pressed_ = false;
};

class CFontProperty : public CPropertyItem {
 public:
  CFontProperty(std::string name, const QFont& font, std::string description, int data = 0);
  Kind GetKind() const override { return Kind::Font; }
  const QFont& GetFont() const { return font_; }
  void SetFont(const QFont& font);
  // "Face, 10pt" (point size), or "Face, 13px" for a font given in pixels.
  static std::string Describe(const QFont& font);

 private:
  QFont font_;
};

class CColourProperty : public CPropertyItem {
 public:
  CColourProperty(std::string name, const QColor& colour, std::string description, int data = 0);
  Kind GetKind() const override { return Kind::Colour; }
  const QColor& GetColour() const { return colour_; }
  void SetColour(const QColor& colour);
  // The list's last entry, which opens the colour chooser ("Other..." by default).
  void EnableOtherButton(const std::string& caption) { other_ = caption; }
  const std::string& OtherCaption() const { return other_; }
  // The colours the list offers before "Other...".
  static const std::vector<QColor>& StandardColours();

 protected:
  void Refresh() override;

 private:
  QColor colour_;
  std::string other_ = "Other...";
};

class CPropertyGrid : public QWidget {
  Q_OBJECT

 public:
  explicit CPropertyGrid(QWidget* parent = nullptr);
  ~CPropertyGrid() override;

  // Adds a group or item at the top level; the grid owns it.
  CPropertyItem* AddProperty(std::unique_ptr<CPropertyItem> item);
  void RemoveAll();
  int GetPropertyCount() const { return static_cast<int>(items_.size()); }
  CPropertyItem* GetProperty(int index) const;

  void EnableHeaderCtrl(bool on);
  void SetColumnTitles(const std::string& name, const std::string& value);
  void EnableDescriptionArea(bool on);
  bool IsDescriptionArea() const;
  // The description area's text: the current item's name, a line break, its description.
  std::string DescriptionText() const;

  void SetCurrentProperty(CPropertyItem* item);
  CPropertyItem* GetCurrentProperty() const;
  // The item shown in the tree row, nullptr for none.
  CPropertyItem* ItemOf(QTreeWidgetItem* row) const;

  // In-place editing: opens the item's editor (nothing for read-only items and groups); the
  // open editor (a line edit, a combo box, or a line with a "..." button); ends editing.
  void BeginEdit(CPropertyItem* item);
  QWidget* InPlaceEditor() const { return editor_; }
  CPropertyItem* EditedItem() const { return edited_; }
  void EndEdit(bool commit);
  // The user's value for the item: stored and reported when it differs from the old one.
  void CommitValue(CPropertyItem* item, const std::string& value);
  // The font or colour the user chose for a font or colour item (stored and reported when new).
  void CommitFont(CFontProperty* item, const QFont& font);
  void CommitColour(CColourProperty* item, const QColor& colour);

  QTreeWidget* Tree() const { return tree_; }
  QLabel* DescriptionArea() const { return description_; }
  // The width the name column takes: as wide as its longest name (groups, which span both
  // columns, aside), but no more than three fifths of the tree, so that the values keep room.
  int FittedNameWidth() const;

 signals:
  void propertyChanged(vormshell::CPropertyItem* item);

 private:
  void ButtonClicked(CPropertyItem* item);
  void UpdateDescription();
  void AttachTree(CPropertyItem* item, QTreeWidgetItem* parent_row);
  void FitNameColumn();
  bool eventFilter(QObject* watched, QEvent* event) override;
  friend class CPropertyItem;
  friend class SButtonProperty;

  QTreeWidget* tree_ = nullptr;
  QLabel* description_ = nullptr;
  std::vector<std::unique_ptr<CPropertyItem>> items_;
  QWidget* editor_ = nullptr;
  CPropertyItem* edited_ = nullptr;
  bool ending_ = false;
};

// The main frame's handler of the button items' commands: command id and screen position.
using PropertyCommandHandler = std::function<void(int command_id, QPoint screen_position)>;
void SetPropertyCommandHandler(PropertyCommandHandler handler);

// Font and colour choosers of the font and colour items; nothing when cancelled. Without one
// installed, the standard Qt dialogs are shown.
using FontChooser = std::function<std::optional<QFont>(QWidget* owner, const QFont& current)>;
using ColourChooser = std::function<std::optional<QColor>(QWidget* owner, const QColor& current)>;
void SetFontChooser(FontChooser chooser);
void SetColourChooser(ColourChooser chooser);

}  // namespace vormshell
