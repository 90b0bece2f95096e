// The editor's undo list: steps of a description and a complete copy of the document, oldest
// first, at most the program-wide limit. The main frame's current document is reached through a
// small host interface, so the list works (and is tested) without a display.
#pragma once
#include <memory>
#include <string>

#include "vormdoc/document.hpp"

namespace vormdoc {

// What the undo list needs of the main frame.
class DocumentHost {
 public:
  virtual ~DocumentHost() = default;
  // The frame's current document; nullptr when it has none.
  virtual TDoc* CurrentDocument() = 0;
  // Destroys the frame's document and installs `doc` as its document and as the current
  // document of the editing functions.
  virtual void ReplaceDocument(std::unique_ptr<TDoc> doc) = 0;
};

// The main frame (nullptr: none; then PushUndo and PopUndo do nothing).
void SetDocumentHost(DocumentHost* host);

inline constexpr int kDefaultUndoLimit = 20;
void SetUndoLimit(int limit);  // the shell's LoadUndoLimit sets it
int GetUndoLimit();

// Records a step before an edit, unless the newest step has the same description; drops the
// oldest steps beyond the limit.
void PushUndo(const std::string& description);
// Replaces the frame's document by a copy of the newest step and drops that step.
void PopUndo();
// The newest step's description; empty when there is none.
std::string GetLastUndoText();
void ClearUndoList();
int GetUndoCount();

// One action of the user that makes several edits, each of which would record its own step
// (a pipe with the tee it makes at a junction): the scope records its step at once, and the
// steps the edits record while it lasts are left out, so that one Undo takes the whole action
// back. Scopes nest; the outermost one records.
class UndoAction {
 public:
  explicit UndoAction(const std::string& description);
  ~UndoAction();
  UndoAction(const UndoAction&) = delete;
  UndoAction& operator=(const UndoAction&) = delete;
  // The action was given up. A step recorded by this scope is dropped again when no edit asked
  // for one meanwhile; when one did (a label added before the tee dialog was cancelled), the
  // step stays under that edit's description.
  void Abandon();

 private:
  bool recorded_ = false;
  bool outermost_ = false;
};

}  // namespace vormdoc
