// One open listing: its file with the line index, the longest line, and reloading when the
// file changes on disk (an analysis rerun rewrites its listing while it is shown).
#pragma once
#include <QObject>
#include <functional>
#include <memory>
#include <string>

#include "listing_file.hpp"

class QFileSystemWatcher;

namespace browser {

class CBrowser2Doc : public QObject {
  Q_OBJECT
 public:
  static constexpr std::uint32_t kWindow = 8000000;
  CBrowser2Doc();
  ~CBrowser2Doc() override;

  // Opens and indexes the listing; progress gets the percentages. False when the listing could
  // not be opened (its message has been shown).
  bool Open(const std::string& path, const std::function<void(int)>& progress = {});
  // Builds the index again when the file on disk changed; true when it did.
  bool ReloadIfChanged();

  ListingFile& File() { return file_; }
  const std::string& Path() const { return path_; }
  std::int32_t longestLine = 0;

 signals:
  void reloaded();

 private:
  void Watch();
  ListingFile file_;
  std::string path_;
  QFileSystemWatcher* watcher_ = nullptr;
  bool retryPending_ = false;
};

}  // namespace browser
