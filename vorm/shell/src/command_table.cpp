#include "vormshell/command_table.hpp"

#include <map>

namespace vormshell {

namespace {

std::map<int, CommandHandler>& Table() {
  static std::map<int, CommandHandler> table;
  return table;
}

}  // namespace

void RegisterCommand(int id, CommandHandler handler) { Table()[id] = std::move(handler); }

void RegisterCommand(int id, std::function<void(CMainFrame&)> run) {
  CommandHandler h;
  h.run = std::move(run);
  RegisterCommand(id, std::move(h));
}

void UnregisterCommand(int id) { Table().erase(id); }

const CommandHandler* FindCommand(int id) {
  const auto it = Table().find(id);
  return it == Table().end() || !it->second.run ? nullptr : &it->second;
}

}  // namespace vormshell
