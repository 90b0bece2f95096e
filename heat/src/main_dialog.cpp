#include "heat/main_dialog.hpp"

#include <QApplication>
#include <QStackedLayout>
#include <QHeaderView>
#include <QLayout>
#include <QMenuBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "heat/analysis_dialog.hpp"
#include "heat/heat_input.hpp"
#include "heat/heat_job.hpp"
#include "heat/job_file.hpp"
#include "heat/pages.hpp"
#include "plat/version.hpp"
#include "uilib/help.hpp"
#include "uiwidgets/controls.hpp"
#include "uiwidgets/one_call.hpp"

namespace heat {
namespace {

constexpr char kAppName[] = "heat";
constexpr char kJobFilter[] = "TALV Heat data (*.TLH)|*.TLH|";
constexpr char kInputFilter[] = "TALV input files (*.INP)|*.INP|";

const uilib::DialogTemplate kTemplate{102, kMainTitle, {
    {CHeatDlg::kTree, uilib::Kind::Placeholder},
    {-1, uilib::Kind::NextColumn},
    {CHeatDlg::kPages, uilib::Kind::Placeholder},
    {kCmdRun, uilib::Kind::DialogButton, "Run analysis"},
    {uilib::kIdClose, uilib::Kind::DialogButton, "Close"}}};

const char* const kCategories[kPageCount] = {
    "Analysis parameters", "Pipe descriptions", "Fluid descriptions", "Fluid transient data",
    "Arbitrary fluid transient data", "Arbitrary fluid velocity data", "Insulation data",
    "Initial temperature profiles", "Time data", "Run data", "Discontinuity pairs"};

// Characters of a UTF-8 text.
int CharacterCount(const std::string& s) {
  int n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

}  // namespace

CHeatDlg::CHeatDlg() : CBaseDialog(kTemplate, nullptr), recent_(std::make_unique<uilib::CPreviousJobs>("RAVU")) {
  setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  tree_ = new QTreeWidget;
  tree_->setHeaderHidden(true);
  tree_->setRootIsDecorated(false);
  tree_->setMinimumWidth(220);
  Attach(kTree, tree_);

  // The pages lie on top of each other; the holder is as large as the largest. Until a page
  // shows, it shows the dialog's heading, in whose place every page stands with its own.
  auto* holder = new QWidget;
  stack_ = new QStackedLayout(holder);
  stack_->setContentsMargins(0, 0, 0, 0);
  auto* lead = new QWidget;
  auto* lead_layout = new QVBoxLayout(lead);
  lead_layout->setContentsMargins(0, 0, 0, 0);
  header_ = new uilib::CMainInstruction(lead);
  header_->setText("Input data");
  lead_layout->addWidget(header_);
  lead_layout->addStretch(1);
  stack_->addWidget(lead);
  pages_ = {new CParamsDlg(holder),      new CPipeDlg(holder),         new CFluidDlg(holder),
            new CFluidTransientDlg(holder), new CArbFluidTransDlg(holder), new CArbFluidVelDlg(holder),
            new CInsulationDlg(holder),  new CInitialTempDlg(holder),  new CTimeDlg(holder),
            new CRunDlg(holder),         new CDiscDlg(holder)};
  for (CBtnDlg* p : pages_) stack_->addWidget(p);
  Attach(kPages, holder);
  BuildMenu();
  MapCommand(kCmdRun, [this] { OnRun(); });
  connect(tree_, &QTreeWidget::itemSelectionChanged, this, [this] { OnTreeSelection(); });
}

CHeatDlg::~CHeatDlg() = default;

void CHeatDlg::BuildMenu() {
  menu_ = new QMenuBar(this);
  layout()->setMenuBar(menu_);
  auto add = [this](QMenu* m, const char* text, int id) {
    QAction* a = m->addAction(QString::fromUtf8(text));
    connect(a, &QAction::triggered, this, [this, id] { SendCommand(id); });
    return a;
  };
  QMenu* file = menu_->addMenu("&File");
  add(file, "&New", kCmdNew);
  add(file, "&Open...", kCmdOpen);
  add(file, "&Save", kCmdSave);
  add(file, "Save &As...", kCmdSaveAs);
  add(file, "&Import...", kCmdImport);
  file->addSeparator();
  for (int i = 0; i < 5; ++i) recent_actions_[static_cast<std::size_t>(i)] = add(file, "", kCmdRecent1 + i);
  file->addSeparator();
  add(file, "E&xit", kCmdExit);
  QMenu* analysis = menu_->addMenu("&Analysis");
  add(analysis, "&Run", kCmdRun);
  QMenu* help = menu_->addMenu("&Help");
  add(help, "&Contents", kCmdContents);
  add(help, "&About Heat...", kCmdAbout);
}

bool CHeatDlg::OnInitDialog() {
  uilib::SetHelpFile("heat");
  UpdateRecentMenu();
  tree_->clear();
  for (int i = 0; i < kPageCount; ++i) {
    auto* item = new QTreeWidgetItem(tree_, QStringList(QString::fromUtf8(kCategories[i])));
    item->setData(0, Qt::UserRole, i);
  }
  for (CBtnDlg* p : pages_) {
    p->Open();
    p->setEnabled(false);
    p->Refresh();  // laid out with the job's data, as every page is when one shows
  }
  return true;
}

// A page hidden in the stack does not pass changes of its controls' sizes up to its own size, so
// the stack would take the room of the pages shown so far and the window would grow and move up
// at the first taller page (or at the first click in the tree). Each page made the stack's
// current one in turn, its layout brought up to date, the room is that of the largest page from
// the start.
void CHeatDlg::FitPagesRoom() {
  QWidget* const on_show = stack_->currentWidget();
  QWidget* holder = Control(kPages);
  QSize largest;
  for (CBtnDlg* p : pages_) {
    stack_->setCurrentWidget(p);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    if (QLayout* l = p->layout()) l->activate();
    largest = largest.expandedTo(p->sizeHint());
  }
  if (on_show) stack_->setCurrentWidget(on_show);
  const QSize room = holder->minimumSize().expandedTo(largest);
  if (room != holder->minimumSize()) holder->setMinimumSize(room);
}

void CHeatDlg::SendCommand(int id) {
  switch (id) {
    case kCmdNew: return OnNew();
    case kCmdOpen: return OnOpen();
    case kCmdSave: return OnSave();
    case kCmdSaveAs: return OnSaveAs();
    case kCmdImport: return OnImport();
    case kCmdExit: return OnCancel();
    case kCmdAbout: return OnAbout();
    case kCmdContents: return uilib::ShowHelpTopic(this, "introduction");
    default: break;
  }
  if (id >= kCmdRecent1 && id < kCmdRecent1 + 5) {
    const int n = id - kCmdRecent1;
    if (n < recent_->GetCount()) OpenJob(recent_->GetEntry(n).GetFullName());
    return;
  }
  CBaseDialog::SendCommand(id);
}

std::array<std::string, 5> CHeatDlg::RecentMenuTexts() const {
  std::array<std::string, 5> t;
  for (int i = 0; i < 5; ++i) t[static_cast<std::size_t>(i)] = recent_actions_[static_cast<std::size_t>(i)]->text().toStdString();
  return t;
}

void CHeatDlg::UpdateRecentMenu() {
  for (int i = 0; i < 5; ++i) {
    const std::string path = i < recent_->GetCount() ? recent_->GetEntry(i).GetFullName() : std::string();
    recent_actions_[static_cast<std::size_t>(i)]->setText(QString::fromStdString("&" + std::to_string(i + 1) + ". " + path));
  }
}

void CHeatDlg::SetTitleFor(const std::string& path) {
  setWindowTitle(QString::fromStdString(std::string(kMainTitle) + " - " + path));
}

void CHeatDlg::SelectTreeItem(int position) {
  const QSignalBlocker block(tree_);
  tree_->setCurrentItem(tree_->topLevelItem(position));
}

void CHeatDlg::showEvent(QShowEvent* e) {
  CBaseDialog::showEvent(e);
  // Only a shown window brings the layouts of its hidden pages up to date: the room is fitted
  // again as the window shows, before it is placed on the screen.
  FitPagesRoom();
  if (QLayout* l = layout()) l->activate();
}

void CHeatDlg::resizeEvent(QResizeEvent* e) {
  CBaseDialog::resizeEvent(e);
  if (isVisible()) KeepInsideWorkArea();
}

void CHeatDlg::ShowPage(int position) {
  if (position < 0 || position >= kPageCount) return;
  CBtnDlg* page = pages_[static_cast<std::size_t>(position)];
  stack_->setCurrentWidget(page);
  for (CBtnDlg* p : pages_) {
    p->setEnabled(p == page);
    p->Refresh();
  }
  FitPagesRoom();
  // The page on show is the one a later tree change stores and checks.
  current_ = page;
  shown_ = position;
}

void CHeatDlg::ChooseCategory(int position) {
  if (position >= 0 && position < kPageCount) tree_->setCurrentItem(tree_->topLevelItem(position));
}

void CHeatDlg::OnTreeSelection() {
  QTreeWidgetItem* item = tree_->currentItem();
  if (!item) return;
  const int position = item->data(0, Qt::UserRole).toInt();
  if (position == shown_) return;
  if (current_ && current_->HasDataOnShow()) {
    current_->Store();
    if (!current_->Validate()) {
      // A failed check keeps its page.
      SelectTreeItem(shown_);
      return;
    }
  }
  ShowPage(position);
}

// An edit being typed in stores its record when it loses the focus; commands that save, run
// or close take the focus first, so that what was typed is in the job.
void CHeatDlg::FlushEdit() {
  if (QWidget* f = QApplication::focusWidget(); f && isAncestorOf(f)) f->clearFocus();
}

void CHeatDlg::AfterNewJob() {
  for (CBtnDlg* p : pages_) p->ResetForNewJob();
  SelectTreeItem(0);
  ShowPage(0);
}

void CHeatDlg::OnNew() {
  Job().Clear();
  imported_ = false;
  AfterNewJob();
}

std::optional<std::string> CHeatDlg::AskPath(const plat::FileDialogRequest& req) {
  for (;;) {
    auto path = plat::Ui().ChooseFile(this, req);
    if (!path || path->empty()) return std::nullopt;
    if (CharacterCount(uilib::FileName(*path).GetName()) > kMaxFileNameLength) {
      plat::Ui().MessageBox(this, "Filename too long", kAppName, plat::MB_OK);
      continue;
    }
    return path;
  }
}

void CHeatDlg::OnOpen() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Open;
  req.filter = kJobFilter;
  req.default_ext = ".TLH";
  req.must_exist = true;
  if (auto path = AskPath(req)) OpenJob(*path);
}

void CHeatDlg::OpenJob(const std::string& path) {
  recent_->AddJob(path);
  UpdateRecentMenu();
  const std::string problem = ReadHeatJob(Job(), path);
  imported_ = false;
  SetTitleFor(path);
  AfterNewJob();
  if (!problem.empty()) plat::Ui().MessageBox(this, problem, "Open Job", plat::MB_OK | plat::MB_ICONERROR);
}

void CHeatDlg::SaveJob(const std::string& path) {
  if (!WriteHeatJob(Job(), path)) {
    plat::Ui().MessageBox(this, "Unable to save " + path, "Save Job", plat::MB_OK | plat::MB_ICONERROR);
    return;
  }
  plat::Ui().MessageBox(this, path + " saved.", "Save Job", plat::MB_OK | plat::MB_ICONINFORMATION);
  recent_->AddJob(path);
  UpdateRecentMenu();
  SetTitleFor(path);
}

void CHeatDlg::OnSave() {
  FlushEdit();
  HeatJob& job = Job();
  if (job.path.GetName().empty() && job.path.GetExtension().empty()) job.path.Parse(job.calculation);
  // A job imported from an input file is never saved over that file.
  if (imported_ || job.path.GetName().empty() || job.path.GetFolder().empty()) return OnSaveAs();
  SaveJob(job.path.GetFullName());
}

void CHeatDlg::OnSaveAs() {
  FlushEdit();
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Save;
  req.filter = kJobFilter;
  req.default_ext = ".TLH";
  req.overwrite_prompt = true;
  const auto path = AskPath(req);
  if (!path) return;
  SaveJob(*path);
  if (!Job().modified) {
    // Saved: the new name is the job's from now on.
    Job().path.Parse(*path);
    imported_ = false;
  }
}

void CHeatDlg::OnImport() {
  plat::FileDialogRequest req;
  req.kind = plat::FileDialogRequest::Kind::Open;
  req.filter = kInputFilter;
  req.default_ext = ".INP";
  req.must_exist = true;
  const auto path = AskPath(req);
  if (!path) return;
  ImportHeatInput(Job(), *path);
  imported_ = true;
  SetTitleFor(*path);
  AfterNewJob();
}

void CHeatDlg::OnRun() {
  FlushEdit();
  CAnalysisDlg dlg(this);
  dlg.DoModal();
}

void CHeatDlg::OnAbout() {
  uilib::ShowAboutBox(this, "About TALV-RAVU", "TALV-RAVU " + plat::GetVersionText(), plat::GetLegalCopyright());
}

void CHeatDlg::OnCancel() {
  FlushEdit();
  if (Job().modified) {
    // Cancel, Escape and the question's close box keep the program open with its data.
    const int answer =
        plat::Ui().MessageBox(this, "Save data?", "TALV-RAVU", plat::MB_YESNOCANCEL | plat::MB_ICONQUESTION);
    if (answer == plat::IDYES)
      OnSaveAs();
    else if (answer != plat::IDNO)
      return;
  }
  EndDialog(plat::IDCANCEL);
}

}  // namespace heat
