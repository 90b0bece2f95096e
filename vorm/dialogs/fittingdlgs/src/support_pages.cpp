// The tabbed list box, the detail pages of the support dialog and the user-definable support
// dialog.
#include <QComboBox>
#include <QLabel>
#include <QPainter>

#include "editops/editops.hpp"
#include "fittingdlgs/support_dialogs.hpp"
#include "vormrules/support_rules.hpp"
#include "libfiles/common.hpp"
#include "uilib/help.hpp"
#include "uilib/text.hpp"
#include "units/units.hpp"
#include "uiwidgets/controls.hpp"
#include "vormbase/message_catalogue.hpp"
#include "dialog_helpers.hpp"

namespace fittingdlgs {

using uilib::Kind;
using vormdoc::CSupport;
using vormdoc::UnsetValue;

namespace {

// An unset value gives an empty string, so the grid shows a blank cell instead of the UnsetValue
// marker.
std::string Number(double v) { return Given(v) ? uilib::DoubleToString(v) : std::string(); }

}  // namespace

// ---- CMyListBox

ListItemLook LookOfItem(const std::string& text) {
  // One trailing '$' is a colour flag, not part of the text: "10$" is shown as "10" in blue. The
  // empty check comes first because back() needs at least one character.
  if (!text.empty() && text.back() == '$') return {text.substr(0, text.size() - 1), true};
  return {text, false};
}

// Returns running totals, so each stop is the right edge of its column: widths {30, 50, 20} give
// stops {30, 80, 100}.
std::vector<int> TabStops(const std::vector<int>& widths) {
  std::vector<int> stops;
  int sum = 0;
  for (int w : widths) stops.push_back(sum += w);
  return stops;
}

// Draws each row of the list box as tab-separated fields lined up under the owner's sample texts.
// The owner is also the QObject parent, which deletes the delegate with the list, since
// setItemDelegate takes no ownership.
class CMyListBox::Delegate : public QStyledItemDelegate {
 public:
  explicit Delegate(CMyListBox* owner) : QStyledItemDelegate(owner), owner_(owner) {}
  void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The pen and the composition mode change below. Without the matching restore they would carry
    // over into whatever the view paints next with this painter.
    p->save();
    p->fillRect(option.rect, Qt::white);
    const ListItemLook look = LookOfItem(index.data().toString().toStdString());
    p->setPen(look.blue ? QColor(0, 0, 255) : QColor(0, 0, 0));
    std::vector<int> widths;
    // The samples are measured at each paint with the font in use, so the columns follow a font
    // change without stored positions.
    for (const std::string& s : owner_->Samples())
      widths.push_back(option.fontMetrics.horizontalAdvance(QString::fromStdString(s)));
    const std::vector<int> stops = TabStops(widths);
    const std::vector<std::string> fields = uilib::SplitText(look.text + "\t", '\t');
    // Field i starts at tab stop i - 1; past the samples' stops, a default stop of eight average
    // characters after the previous field's text.
    int x = option.rect.left();
    for (std::size_t i = 0; i < fields.size(); ++i) {
      const QString field = QString::fromStdString(fields[i]);
      if (i > 0) {
        // With stops {30, 80}, fields 0, 1 and 2 start at offsets 0, 30 and 80. Field 3 has no
        // stop, so it is placed from x, which still holds the start of field 2.
        x = i - 1 < stops.size() ? option.rect.left() + stops[i - 1]
                                 : x + option.fontMetrics.horizontalAdvance(QString::fromStdString(fields[i - 1])) +
                                       8 * option.fontMetrics.averageCharWidth();
      }
      // The width is held at zero when a field starts beyond the right edge, which would otherwise
      // give a negative rectangle.
      p->drawText(QRect(x, option.rect.top(), std::max(0, option.rect.right() - x), option.rect.height()),
                  Qt::AlignLeft | Qt::AlignVCenter, field);
    }
    if (option.state & QStyle::State_HasFocus) {
      p->setPen(QPen(Qt::black, 1, Qt::DotLine));
      p->drawRect(option.rect.adjusted(0, 0, -1, -1));
    }
    // Selection inverts the finished row, so this must come after the text and the focus frame.
    // XOR with white turns black on white into white on black, and blue text into yellow.
    if (option.state & QStyle::State_Selected) {
      p->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
      p->fillRect(option.rect, Qt::white);
    }
    p->restore();
  }

 private:
  CMyListBox* owner_;
};

// The delegate reads Samples() from this list at paint time, so it gets the list itself rather
// than a copy of the widths.
CMyListBox::CMyListBox(QWidget* parent) : QListWidget(parent) { setItemDelegate(new Delegate(this)); }

// Takes the texts whose widths set the tab stops; it adds no rows, which come in through addItem.
// The repaint is needed because existing rows pick up new stops only when drawn again. Passing the
// list's own samples skips the copy and just repaints.
void CMyListBox::SetItems(const std::vector<std::string>& samples) {
  if (&samples != &samples_) samples_ = samples;
  viewport()->update();
}

// ---- CSupportPage

CSupportPage::CSupportPage(const uilib::DialogTemplate& t, QWidget* parent, CSupport* record)
    : TErrDialog(t, parent, vormshell::kPlaceByOwner), record_(record) {}

// ---- TConstantDlg

namespace {

// The template is built on the first call and kept for the life of the program, so the returned
// reference stays valid.
const uilib::DialogTemplate& ConstantTemplate() {
  static const uilib::DialogTemplate t{28, "", {{TConstantDlg::kLoad, Kind::FloatEdit, "Load:"}}};
  return t;
}

}  // namespace

TConstantDlg::TConstantDlg(QWidget* parent, CSupport* record) : CSupportPage(ConstantTemplate(), parent, record) {}

bool TConstantDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  AppendUnitsToLabel(kLoad, vormshell::kPointForce);
  if (record_) FloatEdit(kLoad)->SetValue(record_->d1);
  return true;
}

void TConstantDlg::Refresh() { FloatEdit(kLoad)->SetValue(record_->d1); }

// The load goes straight into d1 of the record. When the edit yields no value, the message is
// shown and false tells the caller that the page was not accepted.
bool TConstantDlg::Apply() {
  if (!FloatEdit(kLoad)->GetValue(record_->d1, false)) {
    vormshell::ShowCatalogueMessage(this, 89, "");
    return false;
  }
  return true;
}

// ---- CSpringDlg

namespace {

const uilib::DialogTemplate& SpringTemplate() {
  using D = CSpringDlg;
  static const uilib::DialogTemplate t{30, "", {
      {-1, Kind::Static, "Spring rate is:"},
      {D::kUserRate, Kind::Radio, "User-specified", 0, uilib::kGroupStart},
      {D::kLibraryRate, Kind::Radio, "From the Support library"},
      {D::kManufacturer, Kind::DropList, "Manufacturer:"},
      {D::kType, Kind::DropList, "Support type:"},
      {D::kSize, Kind::DropList, "Support size:"},
      {D::kDisplayTable, Kind::Button, "Display Table"},
      {-1, Kind::Separator},
      {D::kRateLabel, Kind::Static, "Spring rate:"},
      {D::kRate, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {-1, Kind::Static, "Preset:"},
      {D::kPresetLoad, Kind::Radio, "&Load:", 0, uilib::kGroupStart},
      {D::kLoad, Kind::FloatEdit, "", 0, uilib::kSameRow},
      {D::kPresetDeflection, Kind::Radio, "&Deflection:"},
      {D::kDeflection, Kind::FloatEdit, "", 0, uilib::kSameRow}}};
  return t;
}

}  // namespace

// Ties the controls to their handlers. Type and size share one handler because the catalogue rate
// depends on both, and each pair of radio buttons shares one because the handler reads the checked
// state itself.
CSpringDlg::CSpringDlg(QWidget* parent, CSupport* record) : CSupportPage(SpringTemplate(), parent, record) {
  MapCommand(kDisplayTable, &CSpringDlg::OnDisplayTable);
  MapChange(kRate, &CSpringDlg::OnRateChange);
  MapChange(kDeflection, &CSpringDlg::OnDeflectionChange);
  MapChange(kLoad, &CSpringDlg::OnLoadChange);
  MapChange(kPresetLoad, &CSpringDlg::OnPresetKindClick);
  MapChange(kPresetDeflection, &CSpringDlg::OnPresetKindClick);
  MapChange(kManufacturer, &CSpringDlg::OnManufacturerChange);
  MapChange(kType, &CSpringDlg::OnTypeOrSizeChange);
  MapChange(kSize, &CSpringDlg::OnTypeOrSizeChange);
  MapChange(kUserRate, &CSpringDlg::OnRateSourceClick);
  MapChange(kLibraryRate, &CSpringDlg::OnRateSourceClick);
}

// The manufacturer list must be filled before Refresh, which selects the record's manufacturer by
// searching that list.
bool CSpringDlg::OnInitDialog() {
  TErrDialog::OnInitDialog();
  std::vector<std::string> names;
  GetManufacturerNames(names);
  for (const std::string& n : names) Combo(kManufacturer)->addItem(QString::fromStdString(n));
  // QComboBox makes the first item added to an empty box current, so the selection is cleared to
  // avoid showing a manufacturer nobody chose.
  Combo(kManufacturer)->setCurrentIndex(-1);
  AppendUnitsToLabel(kRateLabel, vormshell::kSupportSpringRate);
  AppendUnitsToLabel(kPresetDeflection, vormshell::kSupportDisplacement);
  SetLoadLabel(false);
  Refresh();
  return true;
}

// Runs the whole single-spring setup first, then replaces two labels. SetText drops the unit that
// the base class appended to the rate label, so it has to be appended again.
bool CTwinSpringDlg::OnInitDialog() {
  CSpringDlg::OnInitDialog();
  SetText(kRateLabel, "Individual spring rate:");
  AppendUnitsToLabel(kRateLabel, vormshell::kSupportSpringRate);
  SetLoadLabel(true);
  return true;
}

// Takes the force unit out of the spring rate unit, so the load is labelled in the same force as
// the rate. If the force part is N, the label reads "Load (N):" or "Load per spring (N):".
void CSpringDlg::SetLoadLabel(bool per_spring) {
  std::string force, length;
  int p1 = 0, p2 = 0;
  units::ParseUnitExpression(editops::GetUnitText(vormshell::kSupportSpringRate), force, length, p1, p2);
  SetText(kPresetLoad, std::string(per_spring ? "Load per spring (" : "Load (") + force + "):");
}

// Only the chosen preset can be typed in; the other edit shows the value worked out from it and
// the rate.
void CSpringDlg::EnablePresetEdits() {
  const bool deflection = IsChecked(kPresetDeflection);
  Enable(kDeflection, deflection);
  Enable(kLoad, !deflection);
}

// Loads the record into the controls in a fixed order: manufacturer, type and size, rate, then
// preset. Each step can clear or overwrite what the later ones set, so moving one up would lose
// values. A record that is not a spring, or no record, just gets the default radio buttons.
void CSpringDlg::Refresh() {
  if (!record_ || !talv::is_spring(record_->kind())) {
    SetChecked(kPresetLoad, true);
    SetChecked(kLibraryRate, true);
  } else {
    // An empty manufacturer is how the record marks a rate entered by the user.
    SetChecked(record_->manufacturer.str().empty() ? kUserRate : kLibraryRate, true);
    SelectTrimmed(Combo(kManufacturer), record_->manufacturer.str());
    // Fills the type and size lists for this manufacturer; until then there is nothing for the two
    // selections below to find.
    OnManufacturerChange();
    SelectTrimmed(Combo(kType), record_->catalogue_type.str());
    SelectTrimmed(Combo(kSize), record_->catalogue_size.str());
    OnTypeOrSizeChange();
    // The record's own rate replaces the catalogue rate just looked up, so a stored value survives
    // even where the two differ.
    guard_ = true;
    FloatEdit(kRate)->SetValue(record_->d1);
    guard_ = false;
    // i2 tells what d2 holds: 1 means a load, anything else a deflection. The explicit handler
    // call then works out the other value from the rate, as it is not stored.
    if (record_->i2 == 1) {
      FloatEdit(kLoad)->SetValue(record_->d2);
      SetChecked(kPresetLoad, true);
      OnLoadChange();
    } else {
      FloatEdit(kDeflection)->SetValue(record_->d2);
      SetChecked(kPresetDeflection, true);
      OnDeflectionChange();
    }
  }
  EnablePresetEdits();
}

// Both presets belong to the old rate, so they are emptied rather than left inconsistent with the
// new one. This handler ignores guard_, which is why Refresh sets the rate before the preset.
void CSpringDlg::OnRateChange() {
  SetText(kLoad, "");
  SetText(kDeflection, "");
}

// Works out the load from the rate and the deflection, through the document so that its units are
// taken into account. Nothing is written until both inputs are known. OnLoadChange is the reverse.
void CSpringDlg::OnDeflectionChange() {
  if (guard_) return;
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  double rate = UnsetValue, deflection = UnsetValue;
  FloatEdit(kRate)->GetValue(rate, false);
  FloatEdit(kDeflection)->GetValue(deflection, false);
  if (!doc || !Given(rate) || !Given(deflection)) return;
  // Keeps the write to the load edit from coming back through OnLoadChange, which would
  // recalculate the deflection the user is typing.
  guard_ = true;
  FloatEdit(kLoad)->SetValue(doc->ScaleByUnitRatio(rate, deflection));
  guard_ = false;
}

// Mirror of OnDeflectionChange: gets the deflection from the load and the rate, with the same
// guard against the two handlers calling each other.
void CSpringDlg::OnLoadChange() {
  if (guard_) return;
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  double rate = UnsetValue, load = UnsetValue;
  FloatEdit(kRate)->GetValue(rate, false);
  FloatEdit(kLoad)->GetValue(load, false);
  if (!doc || !Given(rate) || !Given(load)) return;
  guard_ = true;
  FloatEdit(kDeflection)->SetValue(doc->DivideByUnitRatio(rate, load));
  guard_ = false;
}

void CSpringDlg::OnPresetKindClick() { EnablePresetEdits(); }

// Choosing a user rate also clears the three selections. Apply then stores an empty manufacturer,
// which Refresh reads back as user-specified.
void CSpringDlg::OnRateSourceClick() {
  const bool user = IsChecked(kUserRate);
  for (int id : {kManufacturer, kType, kSize}) {
    Enable(id, !user);
    if (user) Combo(id)->setCurrentIndex(-1);
  }
}

// Types and sizes belong to one manufacturer, so both lists and the rate are emptied before
// anything else. With no manufacturer selected they stay empty.
void CSpringDlg::OnManufacturerChange() {
  Combo(kType)->clear();
  Combo(kSize)->clear();
  SetText(kRate, "");
  const std::string m = SelectedText(Combo(kManufacturer));
  if (m.empty()) return;
  std::vector<std::string> names;
  GetSupportCodeNames(m, names);
  for (const std::string& n : names) Combo(kType)->addItem(QString::fromStdString(n));
  GetSizeCodeNames(m, names);
  for (const std::string& n : names) Combo(kSize)->addItem(QString::fromStdString(n));
  // Undoes the automatic selection of the first item, so no catalogue rate is looked up until the
  // user has picked both a type and a size.
  Combo(kType)->setCurrentIndex(-1);
  Combo(kSize)->setCurrentIndex(-1);
}

// Looks up the rate once all three selections are made; an incomplete choice leaves the rate edit
// as it is. A combination the catalogue lacks blanks the rate, so that one from an earlier choice
// does not remain.
void CSpringDlg::OnTypeOrSizeChange() {
  const std::string m = SelectedText(Combo(kManufacturer)), t = SelectedText(Combo(kType)), s = SelectedText(Combo(kSize));
  if (m.empty() || t.empty() || s.empty()) return;
  bool found = false;
  const double rate = GetCatalogueSpringRate(m, t, s, &found);
  if (!found) {
    SetText(kRate, "");
    return;
  }
  // The catalogue rate is taken as N/mm and scaled to the unit in which the edit shows spring
  // rates.
  FloatEdit(kRate)->SetValue(rate * units::UnitExpressionFactor(editops::GetUnitText(vormshell::kSupportSpringRate), "N/mm"));
}

// The table dialog starts from the current selection and its result is read back from the same
// three strings. OnManufacturerChange has to run before type and size are selected, because it
// rebuilds their lists. Cancel leaves the page as it was.
void CSpringDlg::OnDisplayTable() {
  std::string m = SelectedText(Combo(kManufacturer)), t = SelectedText(Combo(kType)), s = SelectedText(Combo(kSize));
  CSpringSelectDlg dlg(this, m, t, s);
  if (dlg.DoModal() != uilib::kIdOk) return;
  SelectTrimmed(Combo(kManufacturer), m);
  OnManufacturerChange();
  SelectTrimmed(Combo(kType), t);
  SelectTrimmed(Combo(kSize), s);
  OnTypeOrSizeChange();
}

// Stores the selection, the rate and one preset, with names cut to 63, 15 and 15 characters. Only
// the preset chosen by the radio button is kept in d2, and i2 records which it is, so Refresh can
// derive the other.
bool CSpringDlg::Apply() {
  record_->manufacturer = SelectedText(Combo(kManufacturer)).substr(0, 63);
  record_->catalogue_type = SelectedText(Combo(kType)).substr(0, 15);
  record_->catalogue_size = SelectedText(Combo(kSize)).substr(0, 15);
  if (!FloatEdit(kRate)->GetValue(record_->d1, false)) {
    vormshell::ShowCatalogueMessage(this, 48, "");
    return false;
  }
  const bool load = IsChecked(kPresetLoad);
  record_->i2 = load ? 1 : 0;
  if (!FloatEdit(load ? kLoad : kDeflection)->GetValue(record_->d2, false)) {
    vormshell::ShowCatalogueMessage(this, 49, "");
    return false;
  }
  return true;
}

// ---- CDefinableSupportDlg

namespace {

const uilib::DialogTemplate& DefinableTemplate() {
  static const uilib::DialogTemplate t{331, "", {
      {-1, Kind::Static, "Definable supports are specified in terms of TALV constraint data.", 0, uilib::kWrap},
      {-1, Kind::Static, "Constraint data:"},
      {CDefinableSupportDlg::kList, Kind::Placeholder},
      {CDefinableSupportDlg::kEdit, Kind::Button, "Edit"}}};
  return t;
}

}  // namespace

// The constraint lines are shared with the caller through the pointer, so edits made here are seen
// by every holder. The list box is created without a parent and then given to the dialog, which
// owns it from there.
CDefinableSupportDlg::CDefinableSupportDlg(QWidget* parent, CSupport* record,
                                           std::shared_ptr<vormdoc::TUserSupport> lines)
    : CSupportPage(DefinableTemplate(), parent, record), lines_(std::move(lines)), list_(new CMyListBox) {
  list_->setParent(this);
  MapCommand(kEdit, &CDefinableSupportDlg::OnEdit);
}

bool CDefinableSupportDlg::OnInitDialog() {
  Attach(kList, list_);
  TErrDialog::OnInitDialog();
  return true;
}

// A definable support has its lines read from the document. Any other kind is converted into
// equivalent lines using the current point and the vertical axis. With no document open, record
// and list stay untouched.
void CDefinableSupportDlg::Refresh() {
  const vormdoc::TDoc* doc = editops::CurrentDocument();
  if (!doc) return;
  if (record_->kind() == talv::SupportKind::Definable) {
    doc->GetUserSupport(talv::definable_item(*record_), *lines_);
  } else {
    const int message = ConvertSupport(*doc, editops::GetCurrentPoint(), editops::GetVerticalAxis(), *record_, *lines_);
    // A message from the conversion is only shown; the record still changes type and the list is
    // filled with the lines as they stand.
    if (message != 0) vormshell::ShowCatalogueMessage(this, message, "");
    // Set after the conversion, which needs the record with its previous type.
    record_->type = 8;
  }
  FillList();
}

// The editor gets the lines by reference and the shared pointer as well, which keeps them alive as
// long as the dialog. It changes them only on OK, so the list needs no refill after Cancel.
void CDefinableSupportDlg::OnEdit() {
  CUserSupportDlg dlg(this, *lines_, lines_);
  if (dlg.DoModal() == uilib::kIdOk) FillList();
}

// The samples set the tab stops for the rows added after them, so both must have the same column
// order.
void CDefinableSupportDlg::FillList() {
  list_->clear();
  list_->SetItems(DefinableListSamples());
  for (const std::string& item : DefinableListItems(*lines_)) list_->addItem(QString::fromStdString(item));
}

// ---- CUserSupportDlg

namespace {

const uilib::DialogTemplate& UserSupportTemplate() {
  static const uilib::DialogTemplate t{343, "User-definable Support", {
      {CUserSupportDlg::kGrid, Kind::Placeholder},
      {CUserSupportDlg::kOneWayNote, Kind::Static, "", 0, uilib::kWrap},
      {CUserSupportDlg::kLink, Kind::Static, "<a href=\"help\">What do these fields mean in detail?</a>"},
      {uilib::kIdOk, Kind::DialogButton, "OK", 0, uilib::kDefault},
      {uilib::kIdCancel, Kind::DialogButton, "Cancel"}}};
  return t;
}

}  // namespace

// Puts the sign convention in terms of the model's vertical axis: with "Z", a rest under the pipe
// is described as U in direction -Z.
std::string OneWayDirectionNote(const std::string& vertical) {
  return "U and RU act one way: their direction is the one in which the pipe bears on the support. A rest under "
         "the pipe is U in direction -" + vertical + ": the pipe bears down on it and may lift off; U in direction " +
         vertical + " only holds the pipe down.";
}

namespace {

// Reduces a drop list text to its code, as "RU - Rotational unidirectional" to "RU". Blank text
// gives an empty string.
std::string FirstWord(const std::string& text) {
  const std::vector<std::string> words = uilib::SplitWords(text);
  return words.empty() ? std::string() : words.front();
}

}  // namespace

// lines_ is a reference to the caller's data, and share_ keeps that data alive when the caller
// passes its pointer. The grid's signals are routed to the two handlers by column and row.
CUserSupportDlg::CUserSupportDlg(QWidget* parent, vormdoc::TUserSupport& lines,
                                 std::shared_ptr<vormdoc::TUserSupport> share)
    : TErrDialog(UserSupportTemplate(), parent), lines_(lines), share_(std::move(share)), grid_(new uilib::SGrid) {
  grid_->setParent(this);
  QObject::connect(grid_, &uilib::SGrid::dropListRequested, this,
                   [this](int column, int, int, std::vector<uilib::DropItem>* items) {
                     if (items) OnListRequest(column, *items);
                   });
  QObject::connect(grid_, &uilib::SGrid::cellChanged, this,
                   [this](int, int column, int row) { OnCellChanged(column, row); });
}

bool CUserSupportDlg::OnInitDialog() {
  grid_->SubclassDlgItem(kGrid, this);
  TErrDialog::OnInitDialog();
  QLabel* link = Static(kLink);
  link->setTextFormat(Qt::RichText);
  QObject::connect(link, &QLabel::linkActivated, this, [this] { uilib::ShowHelpTopic(this, "constraint_fields"); });
  SetText(kOneWayNote, OneWayDirectionNote(editops::GetVerticalAxis()));
  SetupGrid();
  FillGrid();
  return true;
}

// Defines the nine columns. FillGrid, OnListRequest, OnCellChanged and OnOK address them by
// number, so a column added or moved here must be changed there too.
void CUserSupportDlg::SetupGrid() {
  const std::string stiffness = editops::GetUnitText(vormshell::kSupportSpringRate);
  const std::string deflection = editops::GetUnitText(vormshell::kSupportDisplacement);
  struct Column {
    std::string heading;
    int drop, kind, width, left;
  };
  // The columns with drop set to 1 are 0, 1 and 5, the ones for which OnListRequest supplies
  // items. A heading starting with a line break puts its text on the second line, level with the
  // two-line headings.
  const Column columns[9] = {{"\nType", 1, 2, 54, 1},
                             {"Global\nDirection", 1, 2, 54, 0},
                             {"\nX ratio", 0, 1, 54, 0},
                             {"\nY ratio", 0, 1, 54, 0},
                             {"\nZ ratio", 0, 1, 54, 0},
                             {"\nLoadcase", 1, 2, 85, 0},
                             {"Stiffness\n(" + stiffness + ")", 0, 1, 72, 0},
                             {"+Deflection\n(" + deflection + "/deg)", 0, 1, 72, 0},
                             {"-Deflection\n(" + deflection + "/deg)", 0, 1, 72, 0}};
  std::vector<uilib::ColumnDescription> d;
  for (const Column& c : columns) {
    uilib::ColumnDescription cd;
    cd.heading = uilib::Utf8ToWide(c.heading);
    cd.drop_down = c.drop;
    cd.kind = c.kind;
    cd.width = c.width;
    cd.left_aligned = c.left;
    d.push_back(cd);
  }
  grid_->Setup(9, vormdoc::kMaxUserSupportLines, 0, 30, {}, d);
  grid_->FitWindow();
}

void CUserSupportDlg::FillGrid() {
  // Bounded by the row limit as well as the count, since the grid has only kMaxUserSupportLines
  // rows.
  for (int i = 0; i < lines_.count && i < vormdoc::kMaxUserSupportLines; ++i) {
    const vormdoc::TUserSupportLine& l = lines_.lines[static_cast<std::size_t>(i)];
    grid_->SetCellText(0, i, l.type.str(), false);
    grid_->SetCellText(1, i, l.direction.str(), false);
    for (int c = 0; c < 3; ++c) grid_->SetCellText(2 + c, i, Number(l.ratios[static_cast<std::size_t>(c)]), false);
    grid_->SetCellText(5, i, l.loadcase.str(), false);
    // The line stores flexibility but the user edits stiffness, so the reciprocal is shown: 0.5
    // appears as 2. An unset flexibility leaves the cell blank.
    grid_->SetCellText(6, i, Given(l.flexibility) ? uilib::DoubleToString(1.0 / l.flexibility) : std::string(), false);
    grid_->SetCellText(7, i, Number(l.positive), false);
    grid_->SetCellText(8, i, Number(l.negative), false);
  }
}

// The first word of each type text is the code that OnCellChanged keeps, so it must stay at the
// front. Columns other than type, direction and loadcase get no items.
void CUserSupportDlg::OnListRequest(int column, std::vector<uilib::DropItem>& items) const {
  const uilib::Colour black = uilib::Rgb(0, 0, 0);
  if (column == 0) {
    const char* const texts[] = {"T  - Translational", "R  - Rotational", "U  - Unidirectional",
                                 "RU - Rotational unidirectional", "L  - Limit stop", "RL - Rotational limit stop"};
    for (int i = 0; i < 6; ++i) items.push_back({texts[i], black, i});
  } else if (column == 1) {
    const char* const texts[] = {"X", "Y", "Z", "-X", "-Y", "-Z"};
    for (int i = 0; i < 6; ++i) items.push_back({texts[i], black, i});
  } else if (column == 5) {
    // OnCellChanged recognises this entry by its leading "*". It takes number 0, so the loadcases
    // are numbered from 1.
    items.push_back({"* (list all cases)", uilib::SysColour::WindowText, 0});
    int n = 1;
    for (const std::string& name : editops::GetStaticLoadcaseNames()) items.push_back({name, black, n++});
  }
}

// Turns a picked list text into cell contents. Trimming the type twice does no harm, as the first
// word of "RU" is again "RU".
void CUserSupportDlg::OnCellChanged(int column, int row) {
  if (column == 0) {
    grid_->SetCellText(0, row, FirstWord(grid_->GetCellText(0, row)), true);
  } else if (column == 5 && FirstWord(grid_->GetCellText(5, row)) == "*") {
    // Writes one loadcase per row, starting with the row that held the "*". Chosen in row 2 with
    // three cases, it fills rows 2, 3 and 4, replacing loadcases already there; names that do not
    // fit above the grid's end are dropped.
    int r = row;
    for (const std::string& name : editops::GetStaticLoadcaseNames()) {
      if (r >= grid_->GetRowCount()) break;
      grid_->SetCellText(5, r++, name, true);
    }
  }
}

// Checks all rows before changing anything: valid lines collect in a local list, and lines_ is
// written only when no row has failed. A fault leaves the dialog open with the caller's data
// unchanged.
void CUserSupportDlg::OnOK() {
  // Brings a cell still being edited into the grid; otherwise its new text would be missed by the
  // loop below.
  grid_->CommitEdit();
  const std::vector<std::string> loadcases = editops::GetStaticLoadcaseNames();
  std::vector<vormdoc::TUserSupportLine> list;
  for (int row = 0; row < grid_->GetRowCount() && row < vormdoc::kMaxUserSupportLines; ++row) {
    ConstraintLine l;
    l.kind = grid_->GetCellText(0, row).substr(0, 7);
    l.direction = grid_->GetCellText(1, row).substr(0, 7);
    for (int c = 0; c < 3; ++c) grid_->GetCellDouble(2 + c, row, l.ratios[c]);
    l.loadcase = grid_->GetCellText(5, row).substr(0, 11);
    grid_->GetCellDouble(6, row, l.stiffness);
    grid_->GetCellDouble(7, row, l.plus);
    grid_->GetCellDouble(8, row, l.minus);
    if (IsLineEmpty(l)) continue;
    const LineFault f = ValidateLine(l, loadcases);
    if (f.message != 0) {
      vormshell::ShowCatalogueMessage(this, f.message, "");
      // Moves to the faulty cell so that the user can correct it. Checking stops here, so one
      // fault is reported per press of OK.
      grid_->SelectCell(f.column, row, false);
      return;
    }
    list.push_back(StoredLine(l));
  }
  for (std::size_t i = 0; i < list.size(); ++i) lines_.lines[i] = list[i];
  // Only the first count entries are meaningful; entries past a shorter list keep their old
  // contents. An empty grid is accepted and gives a count of zero.
  lines_.count = static_cast<int>(list.size());
  EndDialog(uilib::kIdOk);
}

}  // namespace fittingdlgs
