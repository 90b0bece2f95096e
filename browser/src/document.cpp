#include "document.hpp"

#include <QFileSystemWatcher>
#include <QTimer>

#include "plat/ui_services.hpp"

namespace browser {

CBrowser2Doc::CBrowser2Doc() : watcher_(new QFileSystemWatcher(this)) {
  // A rewrite comes as a burst of changes; reload once it has settled.
  auto* settle = new QTimer(this);
  settle->setSingleShot(true);
  settle->setInterval(300);
  connect(watcher_, &QFileSystemWatcher::fileChanged, settle, qOverload<>(&QTimer::start));
  connect(settle, &QTimer::timeout, this, [this] { ReloadIfChanged(); });
}

CBrowser2Doc::~CBrowser2Doc() = default;

bool CBrowser2Doc::Open(const std::string& path, const std::function<void(int)>& progress) {
  file_.Open(path, kWindow);
  if (!file_.IsOpen()) return false;
  path_ = file_.FileName();
  longestLine = file_.BuildIndex(progress);
  Watch();
  return true;
}

void CBrowser2Doc::Watch() {
  if (!watcher_->files().isEmpty()) watcher_->removePaths(watcher_->files());
  watcher_->addPath(QString::fromStdString(path_));
}

bool CBrowser2Doc::ReloadIfChanged() {
  if (path_.empty() || (file_.IsOpen() && !file_.Changed())) return false;
  // Reopen silently; a listing that is gone or empty for the moment shows one empty line.
  plat::ScriptedUiServices quiet;
  {
    plat::ScopedUiServices use(quiet);
    file_.Open(path_, kWindow);
  }
  if (file_.IsOpen()) {
    longestLine = file_.BuildIndex();
  } else {
    file_.lines.assign(1, LineRecord{0, 0, 1});
    file_.pageStarts = {0, 0};
    longestLine = 0;
    // Gone for the moment (a rerun deletes before it writes): look again shortly.
    if (!retryPending_) {
      retryPending_ = true;
      QTimer::singleShot(2000, this, [this] {
        retryPending_ = false;
        ReloadIfChanged();
      });
    }
  }
  Watch();
  emit reloaded();
  return true;
}

}  // namespace browser
