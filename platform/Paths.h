// Where the game keeps its files.
#pragma once
#include <string>

class Paths {
 public:
  static std::string DefaultDataDir();               // the per-user data folder the platform reports
  static bool EnsureDir(const std::string& dir, std::string& error);  // creates it and its parents
  static std::string ExecutableDir();
  static std::string Join(const std::string& a, const std::string& b);
};
