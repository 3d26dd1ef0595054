// What every fuzz target shares: the input as text, a quiet log, and a scratch folder of its own.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform/Log.h"

namespace fuzz {

inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }

// Log lines go nowhere (the captured ones are capped), so a long run stays quiet and flat.
inline void QuietLog() {
  Log::SetQuiet(true);
  Log::ClearCaptured();
}

// A folder of this process's own, made once, kept for the run and removed when it ends (libFuzzer
// ends a run by exit(); a crash leaves the folder, beside the input saved).
inline const std::string& ScratchDir() {
  struct Folder {
    std::string path;
    Folder() {
      const char* base = std::getenv("TMPDIR");
      path = std::string(base && *base ? base : "/tmp") + "/douse-fuzz-XXXXXX";
      if (!mkdtemp(path.data())) std::abort();
    }
    ~Folder() {
      std::error_code ec;
      std::filesystem::remove_all(path, ec);
    }
  };
  static const Folder dir;
  return dir.path;
}

// A property the target checks failed: stop as a crash so libFuzzer keeps the input.
[[noreturn]] inline void Broken() { __builtin_trap(); }

}  // namespace fuzz
