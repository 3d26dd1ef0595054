// Game data under the Resources/ folder, addressed by a path without extension ("Table/Levels").
#pragma once
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

#include <nlohmann/json.hpp>

// One line naming the file and what went wrong: "Resources/Table/x.json:12:5: <what>" or
// "Resources/Table/x: not found".
struct ResourceError {
  std::string message;
};

class ResourceLoadError : public std::runtime_error {
 public:
  explicit ResourceLoadError(const ResourceError& error) : std::runtime_error(error.message), m_error(error) {}
  const ResourceError& Error() const { return m_error; }

 private:
  ResourceError m_error;
};

class Resources {
 public:
  static void SetRoot(const std::string& dir);
  static const std::string& Root();

  // The file for a path: the path as given, then with .json, .tmj, .png, .wav, .txt, in that order.
  static std::optional<std::string> Find(const std::string& path);
  static bool Exists(const std::string& path);

  // Both throw ResourceLoadError.
  static std::string ReadText(const std::string& path);
  static nlohmann::json LoadJson(const std::string& path);
  // The same without throwing: false with the error filled in.
  static bool TryLoadJson(const std::string& path, nlohmann::json& out, ResourceError& error);

  // Parses text from anywhere (services.json, scripts). Every failure, a syntax error or a number beyond
  // the range of a double alike, throws ResourceLoadError "<nameForErrors>:line:column: <what>".
  static nlohmann::json ParseJson(const std::string& text, const std::string& nameForErrors);

  // Runs a reader of a parsed document; a JSON exception it lets out (a value of the wrong type read
  // with get or value) becomes ResourceLoadError "<source>: <what>".
  template <class F>
  static auto Reading(const std::string& source, F&& read) -> decltype(read()) {
    try {
      return read();
    } catch (const nlohmann::json::exception& e) {
      throw ResourceLoadError({source + ": " + JsonWhat(e)});
    }
  }
  // The text of a JSON exception without nlohmann's prefix and position.
  static std::string JsonWhat(const std::exception& e);

  // Reads a file that comes from outside the game (services.json): false with error set to "<path>: <why>"
  // when it is missing ("not found"), not a regular file (a folder, a pipe or a device, which could block
  // the start for ever or never end) or larger than maxBytes.
  static bool ReadOutsideFile(const std::string& path, std::string& text, std::string& error,
                              std::uintmax_t maxBytes = 1 << 20);

  // How errors name a resource file: "Resources/" and the path under the root, with the extension of
  // the file found ("Resources/Level/Maps/level_1.tmj"), whatever folder the root actually is.
  static std::string NameOf(const std::string& path);

  // exeDir/Resources, then exeDir/../Resources, then the source tree's Resources; empty when none exists.
  static std::string FindDefaultRoot(const std::string& exeDir);

  // The 1-based line and column (in characters) of a 0-based byte offset into text.
  static std::pair<int, int> LineColumn(const std::string& text, size_t offset);
};
