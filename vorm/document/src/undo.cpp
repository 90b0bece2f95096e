#include "vormdoc/undo.hpp"

#include <deque>

namespace vormdoc {

namespace {

struct UndoStep {
  std::string description;
  TDoc snapshot;
};

struct UndoState {
  DocumentHost* host = nullptr;
  int limit = kDefaultUndoLimit;
  std::deque<UndoStep> steps;  // oldest first
};

UndoState& State() {
  static UndoState s;
  return s;
}

void Trim(UndoState& s) {
  while (static_cast<int>(s.steps.size()) > std::max(s.limit, 0)) s.steps.pop_front();
}

}  // namespace

void SetDocumentHost(DocumentHost* host) { State().host = host; }

void SetUndoLimit(int limit) {
  State().limit = limit;
}

int GetUndoLimit() { return State().limit; }

void PushUndo(const std::string& description) {
  UndoState& s = State();
  if (!s.steps.empty() && s.steps.back().description == description) return;
  if (!s.host) return;
  TDoc* doc = s.host->CurrentDocument();
  if (!doc) return;
  s.steps.push_back(UndoStep{description, *doc});
  Trim(s);
}

void PopUndo() {
  UndoState& s = State();
  if (s.steps.empty() || !s.host) return;
  s.host->ReplaceDocument(std::make_unique<TDoc>(s.steps.back().snapshot));
  s.steps.pop_back();
}

std::string GetLastUndoText() {
  const UndoState& s = State();
  return s.steps.empty() ? std::string() : s.steps.back().description;
}

void ClearUndoList() { State().steps.clear(); }

int GetUndoCount() { return static_cast<int>(State().steps.size()); }

}  // namespace vormdoc
