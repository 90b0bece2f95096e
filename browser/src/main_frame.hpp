// The browser's multiple-document main window: menus, toolbar, status bar, the settings
// record, and the commands that are not one view's own (open, find, jump, font, margins,
// highlight texts, EOF line, tile, help).
#pragma once
#include <QMainWindow>
#include <QPointer>
#include <memory>
#include <string>

#include "cli.hpp"
#include "dialogs.hpp"
#include "logic.hpp"
#include "settings.hpp"

class QLabel;
class QMdiArea;
class QMdiSubWindow;
class QProgressBar;
class QAction;
class QMenu;

namespace browser {

class CBrowser2Doc;
class CBrowser2View;
class CJumpDialog;
class CFindDialog;

class CMainFrame : public QMainWindow {
  Q_OBJECT
 public:
  explicit CMainFrame(const CBrowser2CLI& cli);
  ~CMainFrame() override;

  BrowserSettings& Settings() { return settings_; }
  const CBrowser2CLI& Cli() const { return cli_; }
  int openDocuments = 0;

  // Opens the listing in a new child window; false when it could not be opened.
  bool OpenListing(const std::string& path);
  // A second window on the active view's listing.
  void NewWindow();
  // The five listings opened last, newest first.
  std::vector<std::string> RecentFiles() const;
  // Splits the active child window into two, then four views of its listing.
  void Split();
  // The active child window's view, nullptr without one.
  CBrowser2View* ActiveView() const;
  QMdiArea* Mdi() const { return mdi_; }

  // Commands.
  void OnFileOpen();
  void OnFind();
  // One find-next request as the find dialog makes it.
  void OnFindNext(const std::string& text, bool matchCase, bool down);
  void OnFindClosed();
  void OnJump();
  void OnJumpTo(JumpKind kind, std::int64_t number);
  void OnHighlight();
  void OnMargins();
  void OnColours();
  void OnPrintEOF();
  void OnFont();
  void OnTile();
  void OnHelpTopics();
  void OnAbout();
  void OnPrint(bool direct);
  void OnPreview();
  // Page setup for printing; the orientation chosen is stored in the settings.
  void OnPrintSetup();

  CFindDialog* FindDialog() const { return findDialog_; }
  CJumpDialog* JumpDialog() const { return jumpDialog_.get(); }
  QString StatusLine() const;
  QString StatusPage() const;
  // Writes the Windows and Settings sections (closing and session end).
  void SaveOnClose();

 protected:
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildMenus();
  void UpdateMenus();
  void PositionDisplay(CBrowser2View* view);
  QMdiSubWindow* AddChild(std::shared_ptr<CBrowser2Doc> doc);

  const CBrowser2CLI& cli_;
  BrowserSettings settings_;
  QMdiArea* mdi_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* lineLabel_ = nullptr;
  QLabel* pageLabel_ = nullptr;
  QPointer<CFindDialog> findDialog_;
  std::unique_ptr<CJumpDialog> jumpDialog_;
  std::vector<QAction*> docActions_;  // shown only while a listing is open
  QAction* eofAction_ = nullptr;
  QMenu* recentMenu_ = nullptr;
  void FillRecentMenu();
  QAction* findAction_ = nullptr;
};

}  // namespace browser
