/*
 * Collects pictures in memory and writes them as one Word document at the end. The order of calls
 * is Open, any number of AppendPicture, then Quit; until Quit the file on disk is not touched, and
 * Abandon drops the work. Open refuses a file that another program seems to hold and may load the
 * existing pictures for appending. A small dialog without buttons of its own shows the progress.
 */
#include "oxel/reports/word_wrapper.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <QByteArray>
#include <QImage>
#include <QImageWriter>
#include <QLabel>
#include <QSaveFile>
#include <fstream>
#include <iterator>

#include "plat/ui_services.hpp"
#include "uilib/filename.hpp"

namespace oxrep {

namespace {

// True when some open file description holds a record lock that a write lock over the whole
// file would meet (open file description locks see the locks of this process too).
bool HasRecordLock(const std::string& path) {
  // Reading access is enough to ask about locks. A file that cannot be opened counts as not locked
  // here.
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  // Zeroed because F_OFD_GETLK requires l_pid to be 0.
  struct flock probe {};
  // A write lock conflicts with read locks as well as write locks, so either kind is found. Length
  // 0 means up to the end of the file.
  probe.l_type = F_WRLCK;
  probe.l_whence = SEEK_SET;
  probe.l_start = 0;
  probe.l_len = 0;
  // The call overwrites probe with a conflicting lock, or sets its type to F_UNLCK when there is
  // none.
  const bool held = ::fcntl(fd, F_OFD_GETLK, &probe) == 0 && probe.l_type != F_UNLCK;
  ::close(fd);
  return held;
}

std::string LockFileOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  // For /tmp/a.docx this gives /tmp/.~lock.a.docx#, in the same folder as the document.
  return folder + ".~lock." + name + "#";
}

bool FolderWritable(const std::string& path) {
  const std::string folder = uilib::FolderOfPath(path);
  // A result equal to the path is taken as no folder and means the current one; an empty result
  // means the root.
  const std::string dir = folder == path ? std::string(".") : folder.empty() ? std::string("/") : folder;
  return ::access(dir.c_str(), W_OK) == 0;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

}  // namespace

// One sign is enough, since programs differ in how they mark an open document. A lock file left
// behind therefore also counts as open.
bool IsDocumentOpenElsewhere(const std::string& path) {
  return uilib::IsFileLocked(path) || HasRecordLock(path) || uilib::FileExists(LockFileOf(path));
}

CWordWrapper::~CWordWrapper() { Abandon(); }

// Being connected means no more than that Qt can write PNG, the format of the stored pictures.
bool CWordWrapper::Connect() {
  connected_ = QImageWriter::supportedImageFormats().contains(QByteArray("png"));
  return connected_;
}

bool CWordWrapper::Open(const std::string& path, bool ask) {
  if (!connected_) Connect();
  path_ = path;
  // The state of an earlier document is dropped first, so a failed Open leaves nothing attached.
  attached_ = false;
  pictures_.clear();
  if (uilib::FileExists(path)) {
    if (IsDocumentOpenElsewhere(path)) {
      plat::Ui().MessageBox(nullptr, "This document is already open.\nPlease close it and try again.", "OXEL",
                            plat::MB_OK);
      return false;
    }
    if (ask && plat::Ui().MessageBox(nullptr, "File exists. Click Yes to append, or No to overwrite",
                                     "Append to existing file?", plat::MB_YESNO | plat::MB_ICONQUESTION) ==
                   plat::IDYES) {
      // Appending keeps the pages of a document this writer made; any other file is refused.
      std::string bytes, reason;
      // A file that cannot be read back is not overwritten after the user chose to append; Open
      // fails instead.
      if (!ReadWholeFile(path, bytes) || !ReadWordPackage(bytes, pictures_, reason)) {
        pictures_.clear();
        return false;
      }
    }
    // No (or not asked): a new document, which replaces the old file only when it is written.
  }
  // Tested before any picture is made, because QSaveFile needs to create its temporary file beside
  // the target.
  if (!FolderWritable(path)) {
    pictures_.clear();
    return false;
  }
  attached_ = true;
  return true;
}

bool CWordWrapper::AppendPicture(const QImage& picture) {
  if (!IsDocumentAttached()) return false;
  WordPicture p;
  if (!MakeWordPicture(picture, p)) return false;
  pictures_.push_back(std::move(p));
  return true;
}

// Returns true when there was nothing to write.
bool CWordWrapper::Quit() {
  bool written = true;
  if (IsDocumentAttached()) {
    std::string package;
    written = MakeWordPackage(pictures_, package);
    if (written) {
      QSaveFile file(QString::fromStdString(path_));
      // QSaveFile replaces the target only on commit, so a failed or short write leaves the old
      // document in place.
      written = file.open(QIODevice::WriteOnly) &&
                file.write(package.data(), static_cast<qint64>(package.size())) == static_cast<qint64>(package.size()) &&
                file.commit();
    }
  }
  // Runs after a failure too, so the pictures are gone and a new attempt has to begin with Open.
  Abandon();
  return written;
}

void CWordWrapper::Abandon() {
  attached_ = false;
  // Makes the next Open check for PNG support again.
  connected_ = false;
  pictures_.clear();
}

namespace {

using uilib::Kind;

// Id 1061 is the line that SetProgressText and ProgressText address; the three must stay in step.
const uilib::DialogTemplate kWordTemplate{154, "Save To Word....", {
    {-1, Kind::Static, "Saving to Word document:"},
    {1061, Kind::Static, "Label: ", 0, 0, 40}}};

}  // namespace

// Not modal, so the dialog does not block the other windows while it is shown.
CWordDlg::CWordDlg(QWidget* parent) : CTableDialog(kWordTemplate, parent) { setModal(false); }

CWordDlg::~CWordDlg() = default;

void CWordDlg::SetProgressText(const std::string& text) {
  SetText(1061, text);
  // repaint draws at once, whereas update would wait for the event loop, which may not run while
  // the document is being made.
  if (QLabel* line = Static(1061)) line->repaint();
  repaint();
}

std::string CWordDlg::ProgressText() const { return GetText(1061); }

}  // namespace oxrep
