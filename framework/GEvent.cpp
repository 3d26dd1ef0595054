/*
 * Keeps the program-wide list of event classes in function-local statics, created on first use, so
 * static declarations in other files can add to it in any order.
 */
#include "framework/GEvent.h"

#include <algorithm>

namespace {
std::vector<GEventClass>& Table() {
  static std::vector<GEventClass> table;
  return table;
}
int& NextId() {
  static int id = 1;
  return id;
}
}  // namespace

int GEventRegistry::Add(GEventClass c) {
  // The counter is separate from the table size, so removal never frees an id for reuse.
  c.Id = NextId()++;
  Table().push_back(std::move(c));
  return Table().back().Id;
}

void GEventRegistry::Remove(int id) {
  auto& t = Table();
  t.erase(std::remove_if(t.begin(), t.end(), [id](const GEventClass& c) { return c.Id == id; }), t.end());
}

const std::vector<GEventClass>& GEventRegistry::Classes() { return Table(); }
