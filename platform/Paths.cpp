/*
 * Finds, creates and joins the folders the game uses, with relative fallbacks where the platform
 * cannot name one.
 */
#include "platform/Paths.h"

#include <SDL.h>

#include <filesystem>

std::string Paths::DefaultDataDir() {
  char* p = SDL_GetPrefPath("douse", "douse");
  if (!p) return "douse-data";
  std::string s = p;
  SDL_free(p);
  // SDL's path ends in a separator; this drops it.
  if (!s.empty() && s.back() == '/') s.pop_back();
  return s;
}

bool Paths::EnsureDir(const std::string& dir, std::string& error) {
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec || !std::filesystem::is_directory(dir)) {
    error = dir + ": " + (ec ? ec.message() : "not a folder");
    return false;
  }
  return true;
}

std::string Paths::ExecutableDir() {
  std::error_code ec;
  // Linux links this path to the running binary; an unreadable link yields the current folder.
  auto p = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? "." : p.parent_path().string();
}

std::string Paths::Join(const std::string& a, const std::string& b) {
  return (std::filesystem::path(a) / b).string();
}
