/*
 * Keeps one services document for the whole process and hands out typed values from it, giving the
 * caller's default when a member is absent, null or unusable. Load and LoadText replace the
 * document through the same parser; the readers then take an object out of it together with its
 * dotted path, so a complaint can name the full key. Section and Object return references into the
 * held document, so a later Load, LoadText or Clear leaves earlier ones dangling.
 */
#include "platform/ServicesConfig.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace {
struct ServicesState {
  nlohmann::json doc = nlohmann::json::object();
  std::string name = "services.json";
  bool fromFile = false;  // doc is what Load read from the file `name`
};
ServicesState& TheServices() {
  static ServicesState s;
  return s;
}
// One static object, so readers that return a reference have something lasting to refer to when a
// member is absent.
const nlohmann::json& Empty() {
  static const nlohmann::json empty = nlohmann::json::object();
  return empty;
}
// Members at the top level have an empty `where`, which must not add a leading dot: "" and
// "network" give "network", "network" and "admob" give "network.admob".
std::string Dotted(const std::string& where, const char* key) { return where.empty() ? key : where + "." + key; }

// Per file, the fault last logged of it: its text, or why it could not be read. Forgotten once the
// file reads well, so that a fault coming back is logged again.
std::map<std::string, std::string>& Reported() {
  static std::map<std::string, std::string> reported;
  return reported;
}
void ReportOnce(const std::string& name, const std::string& fault, const std::string& line) {
  // try_emplace leaves an existing entry as it was, so the old fault can still be compared with
  // the new one. Only `fault` decides whether to log; `line` is just what gets printed.
  auto [it, fresh] = Reported().try_emplace(name, fault);
  if (!fresh && it->second == fault) return;
  it->second = fault;
  Log::Error(line);
}

bool ParseDocument(const std::string& text, const std::string& name, nlohmann::json& doc,
                   const std::string& consequence) {
  // Emptied before anything can fail, so a caller that gets false holds an empty object and not
  // the previous document.
  doc = nlohmann::json::object();
  // Blank text counts as an empty document and succeeds, where the JSON parser would report a
  // syntax error.
  if (text.find_first_not_of(" \t\r\n") == std::string::npos) {
    Reported().erase(name);
    return true;
  }
  try {
    nlohmann::json parsed = Resources::ParseJson(text, name);
    if (!parsed.is_object()) {
      // The whole text serves as the fault, so an edited file that is still wrong is logged again,
      // while the same content stays quiet.
      ReportOnce(name, text, name + ": the document is not an object; " + consequence);
      return false;
    }
    doc = std::move(parsed);
  } catch (const std::exception& e) {
    ReportOnce(name, text, std::string(e.what()) + "; " + consequence);
    return false;
  }
  Reported().erase(name);
  return true;
}

const char* const kEveryServiceKeepsItsDefaults = "every service keeps its defaults";
}  // namespace

bool ServicesConfig::ReadDocument(const std::string& path, nlohmann::json& doc, const std::string& consequence) {
  // A pipe or a device in its place would block the start for ever; such a file is refused.
  std::string text, error;
  if (!Resources::ReadOutsideFile(path, text, error)) {
    doc = nlohmann::json::object();
    std::error_code ec;
    // A missing file is quiet, but a link to a missing target is a fault: exists follows the link
    // and gives false, is_symlink looks at the link itself. The error_code forms keep a failed
    // query from throwing.
    if (std::filesystem::exists(path, ec) || std::filesystem::is_symlink(path, ec))
      ReportOnce(path, error, error + "; " + consequence);
    else
      Reported().erase(path);
    return false;
  }
  return ParseDocument(text, path, doc, consequence);
}

void ServicesConfig::Load(const std::string& dataDir) {
  ServicesState& s = TheServices();
  s.name = (std::filesystem::path(dataDir) / "services.json").string();
  ReadDocument(s.name, s.doc, kEveryServiceKeepsItsDefaults);
  // Set even when the read gave false, so for a missing file LoadedFrom returns the empty object
  // rather than null.
  s.fromFile = true;
}

void ServicesConfig::LoadText(const std::string& text, const std::string& name) {
  ServicesState& s = TheServices();
  s.name = name;
  s.fromFile = false;
  Reported().erase(name);  // a document given outright is judged afresh
  ParseDocument(text, name, s.doc, kEveryServiceKeepsItsDefaults);
}

void ServicesConfig::Clear() {
  TheServices().doc = nlohmann::json::object();
  TheServices().name = "services.json";
  TheServices().fromFile = false;
}

const nlohmann::json* ServicesConfig::LoadedFrom(const std::string& path) {
  const ServicesState& s = TheServices();
  // Paths are compared as text, so `path` must be spelled just as Load joined it;
  // "./data/services.json" does not match "data/services.json".
  return s.fromFile && s.name == path ? &s.doc : nullptr;
}

const std::string& ServicesConfig::FileName() { return TheServices().name; }

const nlohmann::json& ServicesConfig::Section(const std::string& key) { return Object(TheServices().doc, "", key.c_str()); }

void ServicesConfig::Complain(const std::string& where, const char* key, const std::string& what) {
  Log::Error(TheServices().name + ": " + Dotted(where, key) + ": " + what + "; the default is used");
}

const nlohmann::json& ServicesConfig::Object(const nlohmann::json& obj, const std::string& where, const char* key) {
  if (!obj.is_object()) return Empty();
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return Empty();
  if (!it->is_object()) {
    Complain(where, key, "not an object");
    return Empty();
  }
  return *it;
}

bool ServicesConfig::Bool(const nlohmann::json& obj, const std::string& where, const char* key, bool def) {
  if (!obj.is_object()) return def;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return def;
  if (!it->is_boolean()) {
    Complain(where, key, "not true or false");
    return def;
  }
  return it->get<bool>();
}

double ServicesConfig::Number(const nlohmann::json& obj, const std::string& where, const char* key, double def,
                              double lo, double hi) {
  if (!obj.is_object()) return def;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return def;
  if (!it->is_number()) {
    Complain(where, key, "not a number");
    return def;
  }
  double v = it->get<double>();
  // Both bounds are allowed, and the negated form also refuses a NaN. With 0 to 1, a value of 1
  // passes and 1.5 logs "out of range 0 to 1".
  if (!(v >= lo && v <= hi)) {
    std::ostringstream range;
    range << "out of range " << lo << " to " << hi;
    Complain(where, key, range.str());
    return def;
  }
  return v;
}

std::string ServicesConfig::String(const nlohmann::json& obj, const std::string& where, const char* key,
                                   const std::string& def, std::initializer_list<const char*> allowed) {
  if (!obj.is_object()) return def;
  auto it = obj.find(key);
  if (it == obj.end() || it->is_null()) return def;
  if (!it->is_string()) {
    Complain(where, key, "not a string");
    return def;
  }
  std::string v = it->get<std::string>();
  // An empty `allowed` accepts every string. Otherwise the match is exact, case included, and the
  // loop collects the choices for the complaint as it goes.
  if (allowed.size() == 0) return v;
  std::string list;
  for (const char* a : allowed) {
    if (v == a) return v;
    list += list.empty() ? "" : ", ";
    list += a;
  }
  Complain(where, key, "\"" + v + "\" is not one of " + list);
  return def;
}
