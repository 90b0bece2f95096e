// The word-processor wrapper of "Save all to Word" and its progress window. The wrapper writes
// the document itself (word_document.hpp) instead of driving a word processor: Connect, Open
// (new, appended or replaced), one picture a page, Quit writes the file through a temporary
// file and a rename, so an old document is never left half written.
#pragma once
#include <string>
#include <vector>

#include "oxel/reports/word_document.hpp"
#include "uiwidgets/dialog.hpp"

class QImage;

namespace oxrep {

// True when another program holds the document: it cannot be opened for reading and writing
// for us alone (a held flock), a record lock (fcntl) is held on it, or a word processor's lock
// file ".~lock.<name>#" lies beside it.
bool IsDocumentOpenElsewhere(const std::string& path);

class CWordWrapper {
 public:
  CWordWrapper() = default;
  // A document still attached is dropped unwritten: only Quit writes.
  virtual ~CWordWrapper();
  CWordWrapper(const CWordWrapper&) = delete;
  CWordWrapper& operator=(const CWordWrapper&) = delete;

  // False when pictures cannot be written (no PNG encoder).
  bool Connect();
  // Prepares the document at the path: a missing file gives a new document; a file open
  // elsewhere the box "This document is already open..." and false; an existing file with `ask`
  // the question whether to append (Yes: its pages are kept; false when it is not a document
  // of this writer) or to replace it (No); without `ask` it is replaced. False too when the
  // document's folder cannot be written.
  bool Open(const std::string& path, bool ask);
  // Adds the picture as the next page; false when not connected, no document is attached or
  // the picture cannot be encoded.
  bool AppendPicture(const QImage& picture);
  // Writes the document and ends; false when a document was attached and could not be written
  // (an old file at the path is then unchanged).
  bool Quit();
  // Ends without writing anything.
  void Abandon();

  bool IsConnected() const { return connected_; }
  bool IsDocumentAttached() const { return connected_ && attached_; }
  const std::string& DocumentPath() const { return path_; }
  std::size_t PictureCount() const { return pictures_.size(); }

 private:
  bool connected_ = false;
  bool attached_ = false;
  std::string path_;
  std::vector<WordPicture> pictures_;
};

// "Save To Word....": the modeless progress window over the main window.
class CWordDlg : public uilib::CTableDialog {
 public:
  explicit CWordDlg(QWidget* parent = nullptr);
  ~CWordDlg() override;
  // Shows the text in the progress line and redraws it at once.
  void SetProgressText(const std::string& text);
  std::string ProgressText() const;
};

}  // namespace oxrep
