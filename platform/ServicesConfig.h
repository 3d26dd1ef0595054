// services.json in the data folder configures the stand-ins of the outside services: the device the game
// believes it runs on, the remote-configuration service and the three ad networks (the analytics
// stand-in reads its own "analytics" member). Every key is optional; a missing file means a plain desktop
// with services that answer at once and networks that fill everything.
//
// A file that is not JSON, or a key of the wrong type or out of range, is named in one log line
// ("services.json: network.admob.interstitial.fillSeconds: ...") and its default is used.
#pragma once
#include <initializer_list>
#include <string>

#include <nlohmann/json.hpp>

class ServicesConfig {
 public:
  // Reads <dataDir>/services.json (a missing file is the empty document).
  static void Load(const std::string& dataDir);
  // Uses `text` as the document (tests); `name` stands for the file in error lines.
  static void LoadText(const std::string& text, const std::string& name = "services.json");
  static void Clear();

  // Reads the services file at `path` into `doc` (an empty object when it is missing, cannot be read or
  // is not a JSON object, which gives false). A fault is logged with `consequence` ("<file>:2:5: ...;
  // <consequence>") once per content of the file: reading it again unchanged, as the analytics stand-in
  // does for its reloadable values, logs nothing more.
  static bool ReadDocument(const std::string& path, nlohmann::json& doc, const std::string& consequence);

  // The document read by Load from `path` (<dataDir>/services.json), or null when the document held is
  // another's (another folder, a text given outright, none): what the analytics stand-in starts from
  // instead of reading the file once more.
  static const nlohmann::json* LoadedFrom(const std::string& path);

  // The member `key` of the document when it is an object, else an empty object (a wrong type is logged).
  static const nlohmann::json& Section(const std::string& key);
  static const std::string& FileName();

  // Typed reads of `obj[key]`; `where` is the dotted path of obj ("network.admob"). A missing key gives the
  // default quietly; a wrong type or a value outside [lo, hi] or outside `allowed` logs one line.
  static bool Bool(const nlohmann::json& obj, const std::string& where, const char* key, bool def);
  static double Number(const nlohmann::json& obj, const std::string& where, const char* key, double def, double lo,
                       double hi);
  static std::string String(const nlohmann::json& obj, const std::string& where, const char* key,
                            const std::string& def, std::initializer_list<const char*> allowed = {});
  static const nlohmann::json& Object(const nlohmann::json& obj, const std::string& where, const char* key);

  // Logs "<file>: <where>.<key>: <what>; the default is used".
  static void Complain(const std::string& where, const char* key, const std::string& what);
};
