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
  int open_actions = 0;        // UndoAction scopes now open
  std::string asked_within;    // the first step asked for inside the outermost scope
};

UndoState& State() {
  static UndoState s;
  return s;
}

void Trim(UndoState& s) {
  while (static_cast<int>(s.steps.size()) > std::max(s.limit, 0)) s.steps.pop_front();
}

// True when a step was added (and kept by the limit).
bool Record(UndoState& s, const std::string& description) {
  if (!s.steps.empty() && s.steps.back().description == description) return false;
  if (!s.host) return false;
  TDoc* doc = s.host->CurrentDocument();
  if (!doc) return false;
  s.steps.push_back(UndoStep{description, *doc});
  Trim(s);
  return !s.steps.empty();
}

}  // namespace

void SetDocumentHost(DocumentHost* host) { State().host = host; }

void SetUndoLimit(int limit) {
  State().limit = limit;
}

int GetUndoLimit() { return State().limit; }

void PushUndo(const std::string& description) {
  UndoState& s = State();
  if (s.open_actions > 0) {
    if (s.asked_within.empty()) s.asked_within = description;
    return;
  }
  Record(s, description);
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

UndoAction::UndoAction(const std::string& description) {
  UndoState& s = State();
  outermost_ = s.open_actions == 0;
  if (outermost_) {
    s.asked_within.clear();
    recorded_ = Record(s, description);
  }
  ++s.open_actions;
}

UndoAction::~UndoAction() {
  UndoState& s = State();
  --s.open_actions;
  if (outermost_) s.asked_within.clear();
}

void UndoAction::Abandon() {
  UndoState& s = State();
  if (!outermost_ || !recorded_ || s.steps.empty()) return;
  recorded_ = false;
  if (s.asked_within.empty()) {
    s.steps.pop_back();
  } else {
    s.steps.back().description = s.asked_within;
  }
}

}  // namespace vormdoc
