#include "platform/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string& RootDir() {
  static std::string root;
  return root;
}

const char* const kExtensions[] = {".json", ".tmj", ".png", ".wav", ".txt"};

bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

std::string Join(const std::string& dir, const std::string& path) {
  if (dir.empty()) return path;
  if (dir.back() == '/') return dir + path;
  return dir + "/" + path;
}

// Errors name files as the game sees them, whatever folder the root actually is.
std::string DisplayName(const std::string& relative) { return "Resources/" + relative; }

// Relative name (with extension) of the file for a path, or empty.
std::optional<std::string> FindRelative(const std::string& path) {
  if (path.empty()) return std::nullopt;
  if (IsFile(Join(RootDir(), path))) return path;
  for (const char* ext : kExtensions) {
    std::string candidate = path + ext;
    if (IsFile(Join(RootDir(), candidate))) return candidate;
  }
  return std::nullopt;
}

bool ReadFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  out = buffer.str();
  return true;
}

// nlohmann's message carries its own prefix and position; keep only what went wrong.
std::string WhatOf(const nlohmann::json::parse_error& e) {
  std::string what = e.what();
  size_t at = what.find("parse error");
  if (at != std::string::npos) {
    size_t colon = what.find(": ", at);
    if (colon != std::string::npos) return what.substr(colon + 2);
  }
  return what;
}

}  // namespace

void Resources::SetRoot(const std::string& dir) { RootDir() = dir; }
const std::string& Resources::Root() { return RootDir(); }

std::optional<std::string> Resources::Find(const std::string& path) {
  auto relative = FindRelative(path);
  if (!relative) return std::nullopt;
  return Join(RootDir(), *relative);
}

bool Resources::Exists(const std::string& path) { return FindRelative(path).has_value(); }

std::string Resources::ReadText(const std::string& path) {
  auto relative = FindRelative(path);
  if (!relative) throw ResourceLoadError({DisplayName(path) + ": not found"});
  std::string text;
  if (!ReadFile(Join(RootDir(), *relative), text)) {
    throw ResourceLoadError({DisplayName(*relative) + ": cannot be read"});
  }
  return text;
}

nlohmann::json Resources::LoadJson(const std::string& path) {
  auto relative = FindRelative(path);
  if (!relative) throw ResourceLoadError({DisplayName(path) + ": not found"});
  std::string text;
  if (!ReadFile(Join(RootDir(), *relative), text)) {
    throw ResourceLoadError({DisplayName(*relative) + ": cannot be read"});
  }
  return ParseJson(text, DisplayName(*relative));
}

bool Resources::TryLoadJson(const std::string& path, nlohmann::json& out, ResourceError& error) {
  try {
    out = LoadJson(path);
    return true;
  } catch (const ResourceLoadError& e) {
    error = e.Error();
    return false;
  }
}

nlohmann::json Resources::ParseJson(const std::string& text, const std::string& nameForErrors) {
  try {
    return nlohmann::json::parse(text);
  } catch (const nlohmann::json::parse_error& e) {
    // byte counts the characters read, so the offending one sits at byte - 1.
    size_t offset = e.byte > 0 ? e.byte - 1 : 0;
    auto [line, column] = LineColumn(text, offset);
    throw ResourceLoadError(
        {nameForErrors + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + WhatOf(e)});
  }
}

std::pair<int, int> Resources::LineColumn(const std::string& text, size_t offset) {
  if (offset > text.size()) offset = text.size();
  int line = 1, column = 1;
  for (size_t i = 0; i < offset; ++i) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '\n') {
      ++line;
      column = 1;
    } else if ((c & 0xC0) != 0x80) {  // UTF-8 continuation bytes belong to the previous character
      ++column;
    }
  }
  return {line, column};
}

std::string Resources::FindDefaultRoot(const std::string& exeDir) {
  std::string candidates[] = {
      Join(exeDir, "Resources"),
      Join(exeDir, "../Resources"),
#ifdef DOUSE_SOURCE_DIR
      std::string(DOUSE_SOURCE_DIR) + "/Resources",
#endif
  };
  for (const std::string& dir : candidates) {
    if (IsDirectory(dir)) {
      std::error_code ec;
      fs::path normal = fs::weakly_canonical(dir, ec);
      return ec ? dir : normal.string();
    }
  }
  return {};
}
