// CI compiles each target's sources in batches of 16 as one file (DOUSE_UNITY), so the private names of
// one source (anonymous namespaces and the enumerators of their unscoped enums, `static` functions and
// variables, namespace-scope constants) meet
// those of the other sources of its batch, what the headers those include declare in the global
// namespace (classes, free functions, variables), the names of the namespaces they open (`using
// namespace pieces;`) and the macros they leave defined. A private name that another source of the
// target also defines, or that such a header, namespace or macro has, builds alone but fails in CI once
// the two land in one batch. This check reads every source as text (nothing compiled) and names each
// such clash, wherever the batches happen to fall.
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct PrivateName {
  std::string name;
  int line;
  std::string params = {};  // of a function: its parameters' types, "(const Shape &,float)"; else empty
};

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

struct Directive {
  std::string text;  // from the `#`, with its continued lines
  int line;
};

// The text with comments, string and character literals and preprocessor lines blanked out; line
// breaks are kept, so lines still count. The preprocessor lines go to `directives` when given.
std::string CodeOnly(const std::string& s, std::vector<Directive>* directives = nullptr) {
  std::string out = s;
  const size_t n = s.size();
  auto blank = [&](size_t from, size_t to) {
    for (size_t k = from; k < to && k < n; k++)
      if (out[k] != '\n') out[k] = ' ';
  };
  bool lineStart = true;
  int line = 1;         // of s[counted]
  size_t counted = 0;
  size_t i = 0;
  while (i < n) {
    const char c = s[i];
    if (c == '\n') {
      lineStart = true;
      i++;
      continue;
    }
    if (lineStart && c == '#') {  // a directive, with its continued lines
      size_t j = i;
      while (j < n && !(s[j] == '\n' && s[j - 1] != '\\')) j++;
      if (directives) {
        line += int(std::count(s.begin() + long(counted), s.begin() + long(i), '\n'));
        counted = i;
        directives->push_back({s.substr(i, j - i), line});
      }
      blank(i, j);
      i = j;
      continue;
    }
    if (!std::isspace(static_cast<unsigned char>(c))) lineStart = false;
    if (c == '/' && i + 1 < n && s[i + 1] == '/') {
      size_t j = s.find('\n', i);
      if (j == std::string::npos) j = n;
      blank(i, j);
      i = j;
    } else if (c == '/' && i + 1 < n && s[i + 1] == '*') {
      size_t j = s.find("*/", i + 2);
      j = j == std::string::npos ? n : j + 2;
      blank(i, j);
      i = j;
    } else if (c == 'R' && i + 1 < n && s[i + 1] == '"' && (i == 0 || !IsWordChar(s[i - 1]) || s[i - 1] == '8' ||
                                                             s[i - 1] == 'u' || s[i - 1] == 'U' || s[i - 1] == 'L')) {
      const size_t open = s.find('(', i + 2);
      if (open == std::string::npos) break;
      const std::string close = ")" + s.substr(i + 2, open - i - 2) + "\"";
      size_t j = s.find(close, open);
      j = j == std::string::npos ? n : j + close.size();
      blank(i, j);
      i = j;
    } else if (c == '"' || (c == '\'' && (i == 0 || !std::isxdigit(static_cast<unsigned char>(s[i - 1]))))) {
      size_t j = i + 1;  // a digit before ' makes it a digit separator (1'000)
      while (j < n && s[j] != c && s[j] != '\n') j += s[j] == '\\' ? 2 : 1;
      blank(i, j + 1);
      i = j + 1;
    } else {
      i++;
    }
  }
  return out;
}

struct Token {
  std::string text;
  int line;
};

std::vector<Token> Tokens(const std::string& code) {
  std::vector<Token> out;
  int line = 1;
  for (size_t i = 0; i < code.size();) {
    const char c = code[i];
    if (c == '\n') line++;
    if (std::isspace(static_cast<unsigned char>(c))) {
      i++;
    } else if (IsWordChar(c)) {
      size_t j = i;
      while (j < code.size() && (IsWordChar(code[j]) || code[j] == '.')) j++;  // 1.5f stays one token
      out.push_back({code.substr(i, j - i), line});
      i = j;
    } else if (c == ':' && i + 1 < code.size() && code[i + 1] == ':') {
      out.push_back({"::", line});
      i += 2;
    } else {
      out.push_back({std::string(1, c), line});
      i++;
    }
  }
  return out;
}

bool IsMacroName(const std::string& s) {  // TEST, TEST_F, DOUSE_COMPONENT: what they define is generated
  return s.size() > 2 && std::none_of(s.begin(), s.end(), [](char c) { return std::islower(static_cast<unsigned char>(c)); });
}

bool IsIdentifier(const std::string& s) {
  static const std::set<std::string> kKeywords = {
      "auto",     "bool",     "char",     "class",    "const",        "constexpr", "decltype", "double",
      "enum",     "final",    "float",    "inline",   "int",          "long",      "mutable",  "noexcept",
      "operator", "override", "short",    "signed",   "static",       "struct",    "template", "thread_local",
      "typename", "union",    "unsigned", "void",     "volatile"};
  return !s.empty() && (std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_') && !kKeywords.count(s);
}

// A name that is not spelt like a macro: where a declaration may be a macro's use (`TEST(Pipe, Runs) {`),
// an all-caps word is taken for one.
bool IsName(const std::string& s) { return IsIdentifier(s) && !IsMacroName(s); }

bool Has(const std::vector<Token>& h, const char* word) {
  return std::any_of(h.begin(), h.end(), [&](const Token& t) { return t.text == word; });
}

// A declaration's tokens without its template head and attributes.
std::vector<Token> WithoutDecoration(const std::vector<Token>& head) {
  std::vector<Token> h;
  for (size_t i = 0; i < head.size(); i++) {
    if (head[i].text == "template" && i + 1 < head.size() && head[i + 1].text == "<") {
      for (int depth = 0; i < head.size(); i++) {
        if (head[i].text == "<") depth++;
        if (head[i].text == ">" && --depth == 0) break;
      }
    } else if (head[i].text == "[" && i + 1 < head.size() && head[i + 1].text == "[") {
      while (i + 1 < head.size() && !(head[i].text == "]" && head[i + 1].text == "]")) i++;
      i++;
    } else {
      h.push_back(head[i]);
    }
  }
  return h;
}

bool IsTypeHead(const std::vector<Token>& h) {
  return !h.empty() && (h[0].text == "struct" || h[0].text == "class" || h[0].text == "union" || h[0].text == "enum");
}

// Whether a namespace-scope declaration that reaches a `{` is a function (the body ends it) rather than
// a type or an initializer (a `;` ends it).
bool IsFunctionHead(const std::vector<Token>& head) {
  const std::vector<Token> h = WithoutDecoration(head);
  return !IsTypeHead(h) && Has(h, "(") && !Has(h, "=");
}

// The parameters' types of the list that opens at h[open], without their names and defaults:
// "(float,const ArtShape &)". Two functions of one name whose lists differ are overloads, not a clash.
std::string ParameterTypes(const std::vector<Token>& h, size_t open) {
  std::string out = "(";
  std::vector<std::string> param;
  bool inDefault = false;
  auto flush = [&] {
    if (param.size() > 1 && IsName(param.back())) param.pop_back();  // its name
    for (size_t i = 0; i < param.size(); i++) out += (i ? " " : "") + param[i];
    param.clear();
    inDefault = false;
  };
  for (size_t k = open + 1, depth = 1; k < h.size(); k++) {
    const std::string& t = h[k].text;
    if (t == "(" || t == "<" || t == "[" || t == "{") depth++;
    if (t == ")" || t == ">" || t == "]" || t == "}") depth--;
    if (depth == 0) break;
    if (depth == 1 && t == ",") {
      flush();
      out += ",";
    } else if (depth == 1 && t == "=") {
      inDefault = true;
    } else if (!inDefault) {
      param.push_back(t);
    }
  }
  flush();
  return out + ")";
}

// The names with internal linkage one namespace-scope declaration introduces. `head` runs from the
// declaration's start to its `;`, or to its `{` when it has a `body` (braces inside it left out);
// `function` when that body is a function's. (`const T k(1);` is taken for a constant, not a function declaration.)
void NamesOf(const std::vector<Token>& head, bool inAnonymous, bool body, bool function,
             std::vector<PrivateName>& out) {
  const std::vector<Token> h = WithoutDecoration(head);
  if (h.empty()) return;
  const std::string& first = h[0].text;
  if (first == "using" || first == "typedef" || first == "friend" || first == "static_assert" ||
      first == "extern" || first == "namespace")
    return;
  // A type: `struct Name {`, `enum class Name : int {`; `struct Name;` declares nothing new.
  if (IsTypeHead(h)) {
    size_t k = 1;
    while (k < h.size() && (h[k].text == "class" || h[k].text == "struct")) k++;
    if (inAnonymous && (body || k + 1 < h.size()) && k < h.size() && IsIdentifier(h[k].text))
      out.push_back({h[k].text, h[k].line});
    return;
  }
  // Where the first declarator ends: at the first `=` outside parentheses, or at the end.
  size_t end = h.size();
  for (size_t k = 0, depth = 0; k < h.size(); k++) {
    if (h[k].text == "(") depth++;
    if (h[k].text == ")") depth--;
    if (depth == 0 && h[k].text == "=") {
      end = k;
      break;
    }
  }
  // Namespace-scope constants are private too (unless inline): `constexpr`, `const T k`, `T* const k`,
  // but not `const T* k` or `const T& k`.
  bool constant = Has(h, "constexpr");
  if (!constant) {
    size_t lastIndirection = h.size();
    for (size_t k = 0; k < end; k++)
      if (h[k].text == "*" || h[k].text == "&") lastIndirection = k;
    constant = lastIndirection == h.size() ? Has(h, "const")
                                           : lastIndirection + 1 < end && h[lastIndirection + 1].text == "const";
  }
  constant = constant && !Has(h, "inline");
  // A function, or an object built with parentheses: the name just before the first `(`. Spelt like a
  // macro, it is one's use when nothing comes before it (`TEST(Pipe, Runs) {`), a name after a type
  // (`int CLAMP(int v) {`), which a macro of another source spelt the same meets.
  for (size_t k = 1; k < end; k++) {
    if (h[k].text != "(") continue;
    const std::string& name = h[k - 1].text;
    const bool qualified = k >= 2 && (h[k - 2].text == "::" || h[k - 2].text == "operator");
    if ((k >= 2 ? IsIdentifier(name) : IsName(name)) && !qualified &&
        (inAnonymous || Has(h, "static") || (constant && !function)))
      out.push_back({name, h[k - 1].line, ParameterTypes(h, k)});
    return;
  }
  if (!(inAnonymous || Has(h, "static") || constant)) return;
  // Variables: `const char* const kNames[] = ...`, `constexpr int kA = 1, kB = 2;`.
  auto nameBefore = [&](size_t k) {
    while (k > 0 && h[k - 1].text == "]") {  // kNames[] or kGrid[3][4]
      while (k > 0 && h[k - 1].text != "[") k--;
      if (k > 0) k--;
    }
    if (k > 0 && IsIdentifier(h[k - 1].text) && (k < 2 || h[k - 2].text != "::"))
      out.push_back({h[k - 1].text, h[k - 1].line});
  };
  nameBefore(end);
  // Further declarators follow top-level commas (angle brackets count in the type, before any `=`).
  int depth = 0;
  bool inType = true;
  for (size_t k = end; k < h.size(); k++) {
    const std::string& x = h[k].text;
    if (x == "(" || x == "[" || (inType && x == "<")) depth++;
    if (x == ")" || x == "]" || (inType && x == ">")) depth--;
    if (x == "=" && depth == 0) inType = false;
    if (x == "," && depth == 0) {
      size_t j = k + 1;
      while (j < h.size() && (h[j].text == "*" || h[j].text == "&" || h[j].text == "const")) j++;
      size_t stop = j;
      while (stop < h.size() && h[stop].text != "=" && h[stop].text != "," && h[stop].text != "{") stop++;
      if (j < h.size()) nameBefore(stop);
      inType = true;
    }
  }
}

// The private names a source file defines at namespace scope, in order of appearance; with `every`, the
// names of all it declares there (functions, classes, constants).
// With `globalOnly` too, only those outside every named namespace.
std::vector<PrivateName> PrivateNames(const std::string& source, bool every = false, bool globalOnly = false) {
  const std::vector<Token> tokens = Tokens(CodeOnly(source));
  std::vector<PrivateName> out;
  std::vector<bool> anonymous = {false};  // the open namespaces, innermost last
  std::vector<Token> head;                // the declaration being read
  bool taken = false;                     // its names are taken; skip to its `;`
  int parens = 0;
  auto skipBraces = [&](size_t& i) {  // from a `{` to its `}`
    for (int depth = 0; i < tokens.size(); i++) {
      if (tokens[i].text == "{") depth++;
      if (tokens[i].text == "}" && --depth == 0) return;
    }
  };
  auto inAnonymous = [&] { return std::find(anonymous.begin(), anonymous.end(), true) != anonymous.end(); };
  auto taking = [&] { return !globalOnly || std::find(anonymous.begin() + 1, anonymous.end(), false) == anonymous.end(); };
  for (size_t i = 0; i < tokens.size(); i++) {
    const std::string& t = tokens[i].text;
    if (t == "(") parens++;
    if (t == ")") parens--;
    if (t == "{" && parens > 0) {  // a lambda among an initializer's arguments
      skipBraces(i);
    } else if (t == ";" && parens == 0) {
      if (!taken && taking()) NamesOf(head, every || inAnonymous(), false, false, out);
      head.clear();
      taken = false;
    } else if (t == "{" && !taken && !head.empty() &&
               (head[0].text == "namespace" || head[0].text == "extern" ||
                (head[0].text == "inline" && head.size() > 1 && head[1].text == "namespace"))) {
      anonymous.push_back(head.back().text == "namespace");  // extern "C" { is a named scope here
      head.clear();
    } else if (t == "{") {
      const bool function = IsFunctionHead(head);
      if (!taken && taking()) NamesOf(head, every || inAnonymous(), true, function, out);
      // The enumerators of an enum that is not scoped belong to the namespace around it: `kNone`.
      const std::vector<Token> h = WithoutDecoration(head);
      if (!taken && taking() && (every || inAnonymous()) && !h.empty() && h[0].text == "enum" &&
          !(h.size() > 1 && (h[1].text == "class" || h[1].text == "struct")))
        for (size_t k = i + 1, depth = 0; k < tokens.size() && !(depth == 0 && tokens[k].text == "}"); k++) {
          const std::string& x = tokens[k].text;
          if (x == "(" || x == "{" || x == "[") depth++;
          if (x == ")" || x == "}" || x == "]") depth--;
          if (depth == 0 && IsIdentifier(x) && (tokens[k - 1].text == "{" || tokens[k - 1].text == ","))
            out.push_back({x, tokens[k].line});
        }
      skipBraces(i);
      taken = !function;
      if (function) head.clear();
    } else if (t == "}") {
      head.clear();
      taken = false;
      if (anonymous.size() > 1) anonymous.pop_back();
    } else if (!taken) {
      head.push_back(tokens[i]);
    }
  }
  return out;
}

std::string ReadSourceText(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// The sources compiled into one target: the .cpp files under its folders but those under `except`,
// and its `files`.
struct BuildTarget {
  std::string name;
  std::vector<std::string> folders;
  std::vector<std::string> except;
  std::vector<std::string> files;
  bool Has(const std::string& file) const {
    auto under = [&](const std::string& f) { return file == f || file.rfind(f + "/", 0) == 0; };
    return std::find(files.begin(), files.end(), file) != files.end() ||
           (std::any_of(folders.begin(), folders.end(), under) && std::none_of(except.begin(), except.end(), under));
  }
};

// The game's targets, and the fuzz targets, which tests/fuzz/CMakeLists.txt may build from a few of the
// game's sources: `douse_fuzz_target(list_text SOURCES ${S}/platform/Log.cpp ...)`.
std::vector<BuildTarget> Targets(const std::string& fuzzCMakeLists) {
  std::vector<BuildTarget> out = {
      {"douse_platform", {"platform"}, {}, {}},
      {"douse_game",
       {"framework", "data", "gameplay", "screens", "economy", "ads", "analytics", "device", "app"},
       {"app/main.cpp"},
       {}},
      {"douse_tests", {"tests"}, {"tests/slow", "tests/fuzz"}, {}},
      {"douse_slow_tests", {"tests/slow"}, {}, {}},
      {"douse_bench", {"bench"}, {}, {}},
  };
  const std::string call = "douse_fuzz_target(";
  for (size_t at = fuzzCMakeLists.find(call); at != std::string::npos; at = fuzzCMakeLists.find(call, at + 1)) {
    const size_t from = at + call.size();
    std::istringstream words(fuzzCMakeLists.substr(from, fuzzCMakeLists.find(')', from) - from));
    BuildTarget t;
    words >> t.name;
    if (t.name.empty() || !std::isalpha(static_cast<unsigned char>(t.name[0]))) continue;  // the definition
    t.files.push_back("tests/fuzz/" + t.name + ".cpp");
    for (std::string w; words >> w;)
      if (w.rfind("${S}/", 0) == 0) t.files.push_back(w.substr(5));
    t.name = "fuzz_" + t.name;
    out.push_back(t);
  }
  return out;
}

using SourceTexts = std::map<std::string, std::string>;  // path from the source root -> text

// The files that CMakeLists.txt keeps out of the batches (DOUSE_UNITY_SKIP).
std::set<std::string> CompiledAlone(const std::string& cmakeLists) {
  std::set<std::string> out;
  const size_t from = cmakeLists.find("set(DOUSE_UNITY_SKIP");
  if (from == std::string::npos) return out;
  std::istringstream list(cmakeLists.substr(from + 20, cmakeLists.find(')', from) - from - 20));
  for (std::string file; list >> file;) out.insert(file);
  return out;
}

// What a header declares in the global namespace, which a source's private name of the same name meets
// in a batch where another source includes the header: its classes (written at the start of a line, as
// here), free functions and variables (those of a named namespace are not met unqualified):
// name -> where ("header:line") and, for a function, its parameters' types.
struct HeaderGlobal {
  std::string place, params;
};
std::multimap<std::string, HeaderGlobal> HeaderGlobals(const SourceTexts& sources) {
  static const std::regex kClass(R"(^(?:template\s*<[^>]*>\s*)?(?:class|struct)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+))");
  std::multimap<std::string, HeaderGlobal> out;
  for (const auto& [file, text] : sources) {
    if (file.size() < 2 || file.compare(file.size() - 2, 2, ".h") != 0) continue;
    std::istringstream lines(CodeOnly(text));
    int n = 0;
    int depth = 0;  // of braces, at the start of the line
    std::set<std::string> classes;
    for (std::string line; std::getline(lines, line);) {
      n++;
      std::smatch m;
      if (depth == 0 && std::regex_search(line, m, kClass) && classes.insert(m[1]).second)
        out.emplace(m[1], HeaderGlobal{file + ":" + std::to_string(n), ""});
      depth += int(std::count(line.begin(), line.end(), '{')) - int(std::count(line.begin(), line.end(), '}'));
    }
    for (const PrivateName& p : PrivateNames(text, true, true))
      if (!p.params.empty() || !classes.count(p.name))  // a class is found above
        out.emplace(p.name, HeaderGlobal{file + ":" + std::to_string(p.line), p.params});
  }
  return out;
}

// What the header declares directly in its `namespace ns { ... }` blocks: name -> line.
std::map<std::string, int> NamespaceNames(const std::string& header, const std::string& ns) {
  const std::string code = CodeOnly(header);
  static const std::regex kOpen(R"(namespace\s+(\w+)\s*\{)");
  std::map<std::string, int> out;
  for (auto it = std::sregex_iterator(code.begin(), code.end(), kOpen); it != std::sregex_iterator(); ++it) {
    if ((*it)[1] != ns) continue;
    const size_t from = size_t(it->position(0) + it->length(0));
    size_t to = from;
    for (int depth = 1; to < code.size() && depth > 0; to++) depth += code[to] == '{' ? 1 : code[to] == '}' ? -1 : 0;
    const int before = int(std::count(code.begin(), code.begin() + long(from), '\n'));
    for (const PrivateName& p : PrivateNames(code.substr(from, to - from - 1), true)) out.emplace(p.name, before + p.line);
  }
  return out;
}

// The macros a source defines and leaves defined at its end, which in a batch reach every source after
// it: a second definition there, or a private name spelt the same, no longer compiles.
std::vector<PrivateName> LeakedMacros(const std::string& source) {
  std::vector<Directive> directives;
  CodeOnly(source, &directives);
  std::map<std::string, int> defined;
  for (const Directive& d : directives) {
    std::istringstream words(d.text.substr(1));  // after the `#`
    std::string verb, name;
    words >> verb;
    if (verb != "define" && verb != "undef") continue;
    std::getline(words >> std::ws, name);
    name = name.substr(0, size_t(std::find_if_not(name.begin(), name.end(), IsWordChar) - name.begin()));
    if (name.empty()) continue;
    if (verb == "define") defined[name] = d.line;
    else defined.erase(name);
  }
  std::vector<PrivateName> out;
  for (const auto& [name, line] : defined) out.push_back({name, line});
  return out;
}

// The namespaces a source opens to unqualified lookup at file scope (`using namespace pieces;`), which
// in a batch opens them to every source after it too.
std::set<std::string> UsedNamespaces(const std::string& source) {
  static const std::regex kUsing(R"(^using\s+namespace\s+(\w+)\s*;)");
  std::set<std::string> out;
  std::istringstream lines(CodeOnly(source));
  for (std::string line; std::getline(lines, line);) {
    std::smatch m;
    if (std::regex_search(line, m, kUsing)) out.insert(m[1]);
  }
  return out;
}

// One line per private name (or macro left defined) that two sources of one target define, "NAME in
// TARGET: a.cpp:12, b.cpp:40", and per private name that hides what a header declares globally, which
// another source of the batch may include ("NAME in TARGET: a.cpp:12 hides platform/Scene.h:9").
std::vector<std::string> Clashes(const std::vector<BuildTarget>& targets, const SourceTexts& sources,
                                 const std::set<std::string>& alone) {
  std::map<std::string, std::vector<PrivateName>> names;
  for (const auto& [file, text] : sources)
    if (!alone.count(file) && file.size() > 4 && file.compare(file.size() - 4, 4, ".cpp") == 0) {
      names[file] = PrivateNames(text);
      for (PrivateName& macro : LeakedMacros(text)) names[file].push_back(std::move(macro));
    }
  const auto globals = HeaderGlobals(sources);
  std::vector<std::string> out;
  for (const BuildTarget& target : targets) {
    std::map<std::string, std::vector<std::string>> where;  // name -> "file:line", one per file
    std::map<std::string, std::string> hidden;              // name -> the header global it meets
    for (const auto& [file, found] : names) {
      if (!target.Has(file)) continue;
      std::set<std::string> seen;
      for (const PrivateName& p : found) {
        if (seen.insert(p.name).second) where[p.name].push_back(file + ":" + std::to_string(p.line));
        // platform/ sees no game header; a function meets only a function of the same parameters.
        const auto [from, to] = globals.equal_range(p.name);
        for (auto g = from; g != to && !hidden.count(p.name); ++g)
          if ((target.name != "douse_platform" || g->second.place.rfind("platform/", 0) == 0) &&
              (p.params.empty() || g->second.params.empty() || p.params == g->second.params))
            hidden[p.name] = g->second.place;
      }
    }
    // The names of the namespaces its sources open: in a batch they meet the private names of every
    // source after the one that opens them.
    std::map<std::string, std::string> opened;  // name -> "ns::name of header:line"
    std::set<std::string> used;
    for (const auto& [file, text] : sources)
      if (target.Has(file)) used.merge(UsedNamespaces(text));
    for (const std::string& ns : used)
      for (const auto& [file, text] : sources)
        if (file.size() > 2 && file.compare(file.size() - 2, 2, ".h") == 0)
          for (const auto& [name, line] : NamespaceNames(text, ns))
            opened.emplace(name, ns + "::" + name + " of " + file + ":" + std::to_string(line));
    for (const auto& [name, places] : where) {
      std::string line = name + " in " + target.name + ":";
      for (size_t i = 0; i < places.size(); i++) line += (i ? ", " : " ") + places[i];
      if (hidden.count(name))
        out.push_back(line + " hides " + hidden[name]);
      else if (opened.count(name))
        out.push_back(line + " meets " + opened[name]);
      else if (places.size() > 1) out.push_back(line);
    }
  }
  return out;
}

SourceTexts ReadSources(const std::string& root) {
  SourceTexts sources;
  std::error_code ec;
  for (const char* top : {"platform", "framework", "data", "gameplay", "screens", "economy", "ads", "analytics",
                          "device", "app", "tests", "bench"})
    for (auto it = std::filesystem::recursive_directory_iterator(root + "/" + top, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
      if (it->path().extension() == ".cpp" || it->path().extension() == ".h")
        sources[std::filesystem::relative(it->path(), root).generic_string()] = ReadSourceText(it->path());
  return sources;
}

std::string Joined(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += "\n  " + l;
  return s;
}

TEST(PrivateNames, NoTwoSourcesOfATargetShareOne) {
  const SourceTexts sources = ReadSources(DOUSE_SOURCE_DIR);
  // The walk found the tree: a check over no files would pass whatever the code does.
  for (const char* file : {"gameplay/LevelMap.cpp", "platform/Log.cpp", "tests/PrivateNamesTest.cpp", "tests/slow/LevelPlaythroughTest.cpp"})
    EXPECT_TRUE(sources.count(file)) << file << " not read";
  const std::string root = DOUSE_SOURCE_DIR;
  const auto clashes = Clashes(Targets(ReadSourceText(root + "/tests/fuzz/CMakeLists.txt")), sources,
                               CompiledAlone(ReadSourceText(root + "/CMakeLists.txt")));
  EXPECT_TRUE(clashes.empty()) << clashes.size()
                               << " private name(s) that another of its target's sources defines, or a header "
                                  "declares, which break CI's unity build when they meet in a batch (rename one, or "
                                  "share one in a header):"
                               << Joined(clashes);
}

TEST(PrivateNames, EachKindOfDeclarationIsReadRight) {
  struct Case {
    const char* source;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      {"namespace {\nvoid SetShown(Node* n, bool on) { n->shown = on; }\nstruct Row { int a; };\n"
       "enum class Mode : int { A, B };\nusing Rows = std::vector<Row>;\n"
       "constexpr int MAX_DEPTH = 4;\nint HALF(int v) { return v / 2; }\n"
       "enum Step { kSet, kDone = Twice(2, 3) };\nenum : int8_t { kLeft = 0, kRight };\n}  // namespace",
       {"SetShown", "Row", "Mode", "MAX_DEPTH", "HALF", "Step", "kSet", "kDone", "kLeft", "kRight"}},
      {"namespace douse {\nstatic int Clamp(int v) { return v < 0 ? 0 : v; }\nint Public(int v) { return v; }\n"
       "constexpr float kGravity = 9.8f;\nconst char* const kNames[] = {\"a\", \"b\"};\n"
       "constexpr int kA = 1, kB = kA + 1;\ninline constexpr int kShared = 3;\nextern const int kElsewhere;\n}",
       {"Clamp", "kGravity", "kNames", "kA", "kB"}},
      // Members, locals, out-of-line definitions and what macros generate are no file's private names.
      {"namespace douse {\nclass Pipe {\n  static int Count();\n  const int kMax = 3;\n};\n"
       "int Pipe::Count() { static const int kLocal = 2; return kLocal; }\n"
       "const std::string& Name() { static std::string s; return s; }\nstruct Later;\n"
       "DOUSE_COMPONENT(Pipe) { t.Field(\"max\"); }\n}\n"
       "namespace {\nTEST(Pipe, Counts) { EXPECT_EQ(Pipe::Count(), 2); }\n}",
       {}},
      // Comments, strings and directives are not code; a lambda's body is not namespace scope.
      {"// namespace { void Commented(); }\n#define HIDE(x) namespace { int x; }\n"
       "const char* kText = \"namespace { int InString; }\";\nauto kRaw = R\"x(namespace { int Raw; })x\";\n"
       "namespace {\nconst auto kMake = [](int n) { int inner = n; return inner; };\n"
       "static const bool kRegistered = Register(\"x\", [] { return 1'000; });\n"
       "template <typename T>\nT Twice(T v) { return v + v; }\n[[maybe_unused]] int Unused() { return 0; }\n}",
       {"kMake", "kRegistered", "Twice", "Unused"}},
  };
  for (const Case& c : cases) {
    std::vector<std::string> names;
    for (const PrivateName& p : PrivateNames(c.source)) names.push_back(p.name);
    EXPECT_EQ(names, c.names) << c.source;
  }
}

TEST(PrivateNames, AClashIsNamedWithBothPlacesInItsTargetOnly) {
  // platform/ and the game are two targets, but the fuzz target compiles Log.cpp with LevelRef.cpp.
  const auto targets = Targets(
      "function(douse_fuzz_target name)\n  add_executable(fuzz_${name} ${name}.cpp)\nendfunction()\n"
      "douse_fuzz_target(level_table\n  SOURCES ${S}/data/LevelRef.cpp ${S}/platform/Log.cpp)\n"
      "douse_fuzz_target(script LIBS douse_game douse_platform)\n");
  const SourceTexts sources = {
      {"screens/FailScreen.cpp", "namespace {\n\nvoid SetShown(Node*, bool) {}\n}"},
      {"economy/Shop.cpp", "namespace douse {\nnamespace {\nvoid SetShown(Node*, bool) {}\n}\n}"},
      {"platform/ui/Button.cpp", "namespace {\nvoid SetShown(Node*, bool) {}\n}"},
      {"tests/ShopTest.cpp", "namespace {\nvoid SetShown(Node*, bool) {}\nconstexpr int kCoins = 3;\n}"},
      {"tests/slow/PlayTest.cpp", "static constexpr int kCoins = 3;"},
      {"bench/ShopBench.cpp", "namespace {\nint Helper() { return 1; }\n}"},
      {"bench/PipeBench.cpp", "namespace {\nint Helper() { return 2; }\n}"},
      {"platform/Log.cpp", "namespace {\nint Helper() { return 3; }\nconst int kLevels = 60;\n}"},
      {"data/LevelRef.cpp", "namespace douse {\nconstexpr int kLevels = 60;\n}"},
      {"tests/fuzz/level_table.cpp", "static int Helper() { return 4; }"},
      // A private class named like a header's meets it in a batch where another source includes it;
      // platform/ includes no game header.
      {"platform/Scene.h", "#pragma once\nclass Scene {\n};\nnamespace Draw {\nstruct Target {};\n}"},
      {"tests/PrefabTest.cpp", "namespace {\nstruct Target {\n};\n}"},
      {"gameplay/Gem.h", "class Gem;"},
      {"tests/PoolTest.cpp", "namespace {\nstruct Scene {\n};\n}"},
      // A game header's declaration of the same class does not stand for platform/'s own.
      {"gameplay/Pool.h", "class Scene;"},
      {"platform/ui/Pool.cpp", "namespace {\nstruct Scene {\n};\n}"},
      {"platform/art/PropArt.cpp", "namespace {\nShape Gem() { return {}; }\n}"},
      // A source that opens a header's namespace meets, in a batch, the private names of the next.
      {"tests/LevelPieces.h", "namespace pieces {\ninline json Obj(int id) { return {}; }\n}"},
      {"tests/PipeTest.cpp", "using namespace pieces;\nnamespace {\nTEST(Pipe, Runs) { Obj(1); }\n}"},
      {"tests/MapTest.cpp", "namespace {\njson& Obj(json& map, int i) { return map[i]; }\n}"},
      // A header's global function or variable is met as its class would be; one in a namespace is not.
      // A function of other parameters is an overload.
      {"platform/Math.h", "#pragma once\ninline float Lerp(float a, float b, float t = 0.5f) { return a + (b - a) * t; }\n"
                          "float Clamp(float v, float lo, float hi);\nnamespace art {\ninline float Mix(float a) { return a; }\n}"},
      {"gameplay/Fire.cpp", "static float Lerp(float from, float, float t) { return from + t; }\n"
                            "namespace {\nfloat Mix(float a) { return a; }\nint Clamp(int v) { return v; }\n}"},
      // A macro left defined reaches every source after it in the batch; one undefined again does not.
      {"screens/WinScreen.cpp", "#define POPUP_SECONDS 3\n#define SCRATCH(x) x\nint a = SCRATCH(1);\n#undef SCRATCH"},
      {"screens/ShopScreen.cpp", "#  define POPUP_SECONDS \\\n  4\n#define SCRATCH(x) x\n#undef SCRATCH"},
      // An enumerator of an enum that is not scoped is a name of the namespace around it.
      {"platform/terrain/Tracer.cpp", "namespace {\nenum : signed char { kNone = -1, kLeft };\n}"},
      {"platform/terrain/Cells.cpp", "namespace {\nconstexpr int kNone = 0;\n}"},
      // A macro meets a private name of another source spelt the same, all in capitals too.
      {"ads/Banner.cpp", "#define MAX_COINS 10\n#define CLAMP(v) (v)\n"},
      {"economy/Coins.cpp", "namespace {\nconstexpr int MAX_COINS = 9;\nint CLAMP(int v) { return v; }\n}"},
  };
  EXPECT_EQ(Clashes(targets, sources, {}),
            (std::vector<std::string>{"Scene in douse_platform: platform/ui/Pool.cpp:2 hides platform/Scene.h:2",
                                      "kNone in douse_platform: platform/terrain/Cells.cpp:2, platform/terrain/Tracer.cpp:2",
                                      "CLAMP in douse_game: ads/Banner.cpp:2, economy/Coins.cpp:3",
                                      "Lerp in douse_game: gameplay/Fire.cpp:1 hides platform/Math.h:2",
                                      "MAX_COINS in douse_game: ads/Banner.cpp:1, economy/Coins.cpp:2",
                                      "POPUP_SECONDS in douse_game: screens/ShopScreen.cpp:1, screens/WinScreen.cpp:1",
                                      "SetShown in douse_game: economy/Shop.cpp:3, screens/FailScreen.cpp:3",
                                      "Obj in douse_tests: tests/MapTest.cpp:2 meets pieces::Obj of tests/LevelPieces.h:2",
                                      "Scene in douse_tests: tests/PoolTest.cpp:2 hides gameplay/Pool.h:1",
                                      "Helper in douse_bench: bench/PipeBench.cpp:2, bench/ShopBench.cpp:2",
                                      "Helper in fuzz_level_table: platform/Log.cpp:2, tests/fuzz/level_table.cpp:1",
                                      "kLevels in fuzz_level_table: data/LevelRef.cpp:2, platform/Log.cpp:3"}));
  // A file that CMakeLists.txt compiles alone meets no other.
  EXPECT_EQ(Clashes(targets, sources,
                    CompiledAlone("set(DOUSE_UNITY_SKIP\n  screens/FailScreen.cpp\n  bench/ShopBench.cpp\n"
                                  "  platform/Log.cpp\n  tests/PoolTest.cpp\n  tests/MapTest.cpp\n  gameplay/Fire.cpp\n"
                                  "  screens/WinScreen.cpp\n  platform/ui/Pool.cpp\n  ads/Banner.cpp\n  platform/terrain/Cells.cpp\n)")),
            std::vector<std::string>{});
}

}  // namespace
