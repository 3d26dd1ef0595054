// Runs the game binary headless on a script from a fresh store, with the player put in an A/B group
// (0 A, 1 B, 2 C) beforehand; returns the exit code and collects standard error.
#pragma once
#include <string>

#include "RunProgram.h"
#include "ScratchDir.h"
#include "data/AttrName.h"
#include "platform/PrefStore.h"

inline int PlayDouse(const std::string& script, int group, std::string& err) {
  ScratchDir dir;
  PrefStore::Open(dir.File("data"));
  PrefStore::SetInt(AttrName::ABLevel, group);
  PrefStore::Close();
  PrefStore::OpenInMemory();
  ProgramRun run = RunDouse({"--headless", "--seed", "1", "--data-dir", dir.File("data"), "--script",
                             dir.Write("s.txt", script)});
  err = run.err;
  return run.code;
}
