// Runs the game binary headless on a script from a store seeded with integer keys (and remote values in
// services.json when given), then reads back what the run stored.
#pragma once
#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <string>

#include "GameFixture.h"
#include "platform/PrefStore.h"

struct DouseRun {
  int rc = -1;
  std::string err;
  std::map<std::string, int> ints;          // every integer key stored at the end
  std::map<std::string, std::string> texts;  // every text key
  std::vector<std::string> analytics;       // analytics.jsonl, a line each
};

inline DouseRun PlayDouseStore(const std::string& script, const std::map<std::string, int>& seed,
                               const std::string& remoteValues = "") {
  ScratchDir dir;
  DouseRun run;
  PrefStore::Open(dir.File("data"));
  for (const auto& [key, value] : seed) PrefStore::SetInt(key, value);
  PrefStore::Close();
  PrefStore::OpenInMemory();
  if (!remoteValues.empty())
    dir.Write("data/services.json", "{\"analytics\": {\"ready\": true, \"values\": " + remoteValues + "}}");
  dir.Write("s.txt", script);
  std::string cmd = std::string(DOUSE_BINARY) + " --headless --seed 1 --data-dir " + dir.File("data") +
                    " --script " + dir.File("s.txt") + " 2>" + dir.File("err.txt") + " >/dev/null";
  int rc = std::system(cmd.c_str());
  run.rc = WIFEXITED(rc) ? WEXITSTATUS(rc) : -1;
  std::ifstream e(dir.File("err.txt"));
  run.err.assign(std::istreambuf_iterator<char>(e), {});
  PrefStore::Open(dir.File("data"));
  for (const std::string& key : PrefStore::Keys()) {
    if (PrefStore::GetString(key, "\x01") != "\x01") run.texts[key] = PrefStore::GetString(key);
    else run.ints[key] = PrefStore::GetInt(key);
  }
  PrefStore::Close();
  PrefStore::OpenInMemory();
  run.analytics = dir.Lines("data/analytics.jsonl");
  return run;
}

inline bool HasLine(const DouseRun& run, const std::string& part) {
  for (const std::string& l : run.analytics)
    if (l.find(part) != std::string::npos) return true;
  return false;
}
