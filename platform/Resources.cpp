/*
 * Turns extensionless resource paths into files under one process-wide root folder and reads them
 * as text or JSON. Lookups go through FindRelative, which yields a name relative to the root;
 * callers join it to the root to open the file and pass it to DisplayName for messages, so errors
 * do not reveal where the root lies. JSON text runs through PlacedDomParser, which records the
 * byte of the first error, and LineColumn turns that byte into a line and column. The root starts
 * empty, so SetRoot belongs before the first lookup; until then paths are relative to the working
 * directory.
 */
#include "platform/Resources.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// Returned by reference so that SetRoot can write through it; the string is built on first use,
// which makes it independent of the order in which other statics are initialised.
std::string& RootDir() {
  static std::string root;
  return root;
}

const char* const kExtensions[] = {".json", ".tmj", ".png", ".wav", ".txt"};

// The error_code overload does not throw on a file system error, so an unreachable path simply
// counts as no file.
bool IsFile(const std::string& path) {
  std::error_code ec;
  return fs::is_regular_file(path, ec);
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

// Adds a slash only where one is missing: "data" and "data/" both give "data/x" for "x". An empty
// dir leaves the path as it is, rather than turning it into the absolute "/x".
std::string Join(const std::string& dir, const std::string& path) {
  if (dir.empty()) return path;
  if (dir.back() == '/') return dir + path;
  return dir + "/" + path;
}

// Errors name files as the game sees them, whatever folder the root actually is.
std::string DisplayName(const std::string& relative) { return "Resources/" + relative; }

// Relative name (with extension) of the file for a path, or empty.
std::optional<std::string> FindRelative(const std::string& path) {
  // Without this test an empty path would go on to match a file named just ".json" in the root.
  if (path.empty()) return std::nullopt;
  // The exact name wins over one with an extension added. A folder is not a regular file, so
  // "Table" can still find Table.json beside a folder called Table.
  if (IsFile(Join(RootDir(), path))) return path;
  for (const char* ext : kExtensions) {
    std::string candidate = path + ext;
    if (IsFile(Join(RootDir(), candidate))) return candidate;
  }
  return std::nullopt;
}

// Binary mode keeps the bytes as stored, so the offsets of JSON errors match the file. An empty
// file succeeds with empty text, and out is assigned only on success.
bool ReadFile(const std::string& file, std::string& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  if (in.bad()) return false;
  out = buffer.str();
  return true;
}

// Builds the document like nlohmann's own parser, but keeps the place and text of the first error,
// whatever its kind: a syntax error, or a number beyond the range of a double.
class PlacedDomParser {
 public:
  // The false turns off exceptions in the wrapped builder; errors arrive at parse_error below
  // instead, where their position can be kept.
  explicit PlacedDomParser(nlohmann::json& result) : m_dom(result, false) {}
  bool null() { return m_dom.null(); }
  bool boolean(bool v) { return m_dom.boolean(v); }
  bool number_integer(nlohmann::json::number_integer_t v) { return m_dom.number_integer(v); }
  bool number_unsigned(nlohmann::json::number_unsigned_t v) { return m_dom.number_unsigned(v); }
  bool number_float(nlohmann::json::number_float_t v, const std::string& s) { return m_dom.number_float(v, s); }
  bool string(std::string& v) { return m_dom.string(v); }
  bool binary(nlohmann::json::binary_t& v) { return m_dom.binary(v); }
  bool start_object(std::size_t n) { return m_dom.start_object(n); }
  bool key(std::string& v) { return m_dom.key(v); }
  bool end_object() { return m_dom.end_object(); }
  bool start_array(std::size_t n) { return m_dom.start_array(n); }
  bool end_array() { return m_dom.end_array(); }
  // Returning false makes the parser stop. The error is not passed on to m_dom, so the caller has
  // to ask Failed() and must not use the partly built document.
  bool parse_error(std::size_t byte, const std::string& token, const nlohmann::detail::exception& e) {
    if (!m_failed) {
      m_failed = true;
      // A syntax error is placed at the character that broke it; a number out of range ends there, so
      // it is placed at its first character.
      bool wholeToken = dynamic_cast<const nlohmann::json::out_of_range*>(&e) && token.size() < byte;
      // In {"a": 1e999} the number ends at byte 11 and is 5 characters long, so it is placed at 11
      // - 5 + 1 = 7, the 1-based byte of its first digit.
      m_byte = wholeToken ? byte - token.size() + 1 : byte;
      m_what = Resources::JsonWhat(e);
    }
    return false;
  }
  bool Failed() const { return m_failed; }
  size_t Byte() const { return m_byte; }
  const std::string& What() const { return m_what; }

 private:
  nlohmann::detail::json_sax_dom_parser<nlohmann::json> m_dom;
  bool m_failed = false;
  size_t m_byte = 0;
  std::string m_what;
};

}  // namespace

void Resources::SetRoot(const std::string& dir) { RootDir() = dir; }
const std::string& Resources::Root() { return RootDir(); }

// Unlike NameOf, this returns a path that can be opened, with the root in front and the extension
// found.
std::optional<std::string> Resources::Find(const std::string& path) {
  auto relative = FindRelative(path);
  if (!relative) return std::nullopt;
  return Join(RootDir(), *relative);
}

bool Resources::Exists(const std::string& path) { return FindRelative(path).has_value(); }

// The two messages name different things: a missing file is shown as the caller wrote it, while an
// unreadable one is shown with the extension that was found.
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

// Only ResourceLoadError becomes a false result; other exceptions still reach the caller. On
// failure out keeps its old value, since the assignment happens after LoadJson has returned.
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
  nlohmann::json result;
  PlacedDomParser parser(result);
  bool ok = false;
  try {
    ok = nlohmann::json::sax_parse(text, &parser);
  } catch (const nlohmann::json::exception& e) {
    // An exception that leaves the parser has no recorded byte, so this message carries the name
    // without a line and column.
    throw ResourceLoadError({nameForErrors + ": " + JsonWhat(e)});
  }
  if (!ok || parser.Failed()) {
    // The byte count is of the characters read, so the offending one sits at byte - 1.
    size_t offset = parser.Byte() > 0 ? parser.Byte() - 1 : 0;
    auto [line, column] = LineColumn(text, offset);
    throw ResourceLoadError({nameForErrors + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " +
                             (parser.Failed() ? parser.What() : std::string("not a JSON document"))});
  }
  return result;
}

std::string Resources::JsonWhat(const std::exception& e) {
  // nlohmann's message carries its own prefix ("[json.exception.parse_error.101] parse error at line 1,
  // column 5: ") and position; keep only what went wrong.
  std::string what = e.what();
  // The bracketed prefix has to go first, because the next test looks for "parse error" at the
  // very start of the text.
  if (what.rfind("[json.exception.", 0) == 0) {
    size_t close = what.find("] ");
    if (close != std::string::npos) what = what.substr(close + 2);
  }
  // Limited to parse errors, which carry a position before their first ": ". Other messages may
  // contain a colon of their own and would lose their beginning.
  if (what.rfind("parse error", 0) == 0) {
    size_t colon = what.find(": ");
    if (colon != std::string::npos) what = what.substr(colon + 2);
  }
  return what;
}

bool Resources::ReadOutsideFile(const std::string& path, std::string& text, std::string& error,
                                std::uintmax_t maxBytes) {
  std::error_code ec;
  auto status = fs::status(path, ec);
  // Tested before ec, because a missing file may set ec as well and would then be reported as not
  // a regular file.
  if (status.type() == fs::file_type::not_found) {
    error = path + ": not found";
    return false;
  }
  if (ec || status.type() != fs::file_type::regular) {
    error = path + ": not a regular file";
    return false;
  }
  // The size is checked before the file is read, so an oversized one is not loaded into memory. A
  // file of exactly maxBytes is accepted.
  if (auto size = fs::file_size(path, ec); ec || size > maxBytes) {
    error = path + ": larger than " + std::to_string(maxBytes) + " bytes";
    return false;
  }
  if (!ReadFile(path, text)) {
    error = path + ": cannot be read";
    return false;
  }
  return true;
}

// When no file matches, the path is named as given, so the result can be used in a "not found"
// message too.
std::string Resources::NameOf(const std::string& path) { return DisplayName(FindRelative(path).value_or(path)); }

std::pair<int, int> Resources::LineColumn(const std::string& text, size_t offset) {
  // An error at the end of the input can point past the last byte; it is then placed just after
  // the last character.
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

// The first folder that exists wins. With none the result is empty, which as a root means the
// working directory.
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
      // Resolves "..", so that the root reads plainly; if that fails, the folder is still usable
      // under its unresolved name.
      fs::path normal = fs::weakly_canonical(dir, ec);
      return ec ? dir : normal.string();
    }
  }
  return {};
}
