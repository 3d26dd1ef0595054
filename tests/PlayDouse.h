// Runs the game binary headless on a script from a fresh store, with the player put in an A/B group
// (0 A, 1 B, 2 C) beforehand; returns the exit code and collects standard error.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "GameFixture.h"
#include "data/AttrName.h"
#include "platform/PrefStore.h"

inline int PlayDouse(const std::string& script, int group, std::string& err) {
  ScratchDir dir;
  PrefStore::Open(dir.File("data"));
  PrefStore::SetInt(AttrName::ABLevel, group);
  PrefStore::Close();
  PrefStore::OpenInMemory();
  dir.Write("s.txt", script);
  std::string cmd = std::string(DOUSE_BINARY) + " --headless --seed 1 --data-dir " + dir.File("data") +
                    " --script " + dir.File("s.txt") + " 2>" + dir.File("err.txt") + " >/dev/null";
  int rc = std::system(cmd.c_str());
  std::ifstream e(dir.File("err.txt"));
  err.assign(std::istreambuf_iterator<char>(e), {});
  return WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
}
