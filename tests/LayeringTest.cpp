// The layering rule of docs/ARCHITECTURE.md, checked on the includes of every source file (read as
// text, nothing compiled):
//   - game code (framework/ data/ gameplay/ screens/ economy/ ads/ analytics/ device/ app/) includes no
//     SDL, Box2D, SQLite or ImGui header, no platform header in an internal/ folder, and no platform
//     header that hands one of those on (directly or through other platform headers);
//   - platform/ and examples/ include no game code.
// nlohmann/json and the standard library are open to everyone; tests/, bench/ and tools/ are free.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Include {
  int line;
  std::string target;  // as written: "platform/Engine.h", "SDL.h"
};
using Sources = std::map<std::string, std::vector<Include>>;  // path from the source root -> includes

const char* const kGameFolders[] = {"framework", "data", "gameplay", "screens", "economy",
                                    "ads",       "analytics", "device", "app"};

std::string TopFolder(const std::string& path) { return path.substr(0, path.find('/')); }

bool IsGame(const std::string& path) {
  const std::string top = TopFolder(path);
  return std::any_of(std::begin(kGameFolders), std::end(kGameFolders), [&](const char* f) { return top == f; });
}
bool IsPlatform(const std::string& path) { return TopFolder(path) == "platform"; }
bool IsInternal(const std::string& path) { return IsPlatform(path) && path.find("/internal/") != std::string::npos; }

bool IsThirdParty(const std::string& target) {
  static const std::regex kThirdParty(R"(^(SDL2?/.*|SDL[A-Za-z0-9_]*\.h|box2d/.*|sqlite3\.h|imgui[A-Za-z0-9_./]*|backends/imgui.*)$)");
  return std::regex_match(target, kThirdParty);
}

std::vector<Include> ReadIncludes(const std::filesystem::path& file) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*[<"]([^>"]+)[>"])");
  std::vector<Include> out;
  std::ifstream in(file);
  int n = 0;
  for (std::string line; std::getline(in, line);) {
    n++;
    std::smatch m;
    if (std::regex_search(line, m, kInclude)) out.push_back({n, m[1]});
  }
  return out;
}

Sources ReadTree(const std::string& root) {
  Sources sources;
  for (const char* top : {"framework", "data", "gameplay", "screens", "economy", "ads", "analytics", "device", "app",
                          "platform", "examples"}) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root + "/" + top, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      const std::string ext = it->path().extension().string();
      if (ext != ".h" && ext != ".cpp") continue;
      sources[std::filesystem::relative(it->path(), root).generic_string()] = ReadIncludes(it->path());
    }
  }
  return sources;
}

// Why a platform header may not be seen by game code ("" when it may): it is internal, includes a
// third-party header, or includes a platform header that is closed for one of these reasons.
std::string ClosedBecause(const Sources& sources, const std::string& header, std::set<std::string>& seen) {
  if (IsInternal(header)) return header + " is internal";
  if (!seen.insert(header).second) return "";
  auto it = sources.find(header);
  if (it == sources.end()) return "";
  for (const Include& inc : it->second) {
    if (IsThirdParty(inc.target)) return header + ":" + std::to_string(inc.line) + " includes " + inc.target;
    if (IsPlatform(inc.target)) {
      std::string why = ClosedBecause(sources, inc.target, seen);
      if (!why.empty()) return header + ":" + std::to_string(inc.line) + " includes " + inc.target + ", and " + why;
    }
  }
  return "";
}

// One line per forbidden edge: "file:line: includes X: why".
std::vector<std::string> ForbiddenEdges(const Sources& sources) {
  std::vector<std::string> out;
  for (const auto& [file, includes] : sources) {
    for (const Include& inc : includes) {
      const std::string where = file + ":" + std::to_string(inc.line) + ": includes " + inc.target + ": ";
      if (IsGame(file)) {
        if (IsThirdParty(inc.target)) {
          out.push_back(where + "only platform/ uses SDL, Box2D, SQLite and ImGui");
        } else if (IsPlatform(inc.target)) {
          std::set<std::string> seen;
          std::string why = ClosedBecause(sources, inc.target, seen);
          if (!why.empty()) out.push_back(where + "game code sees only platform's own interfaces (" + why + ")");
        }
      } else if ((IsPlatform(file) || TopFolder(file) == "examples") && IsGame(inc.target)) {
        out.push_back(where + "platform/ and the examples depend on no game code");
      }
    }
  }
  return out;
}

std::string Lines(const std::vector<std::string>& v) {
  std::string s;
  for (const auto& l : v) s += "\n  " + l;
  return s;
}

TEST(Layering, NoSourceFileIncludesAcrossTheLayers) {
  const Sources sources = ReadTree(DOUSE_SOURCE_DIR);
  // The walk found the tree: a check over no files would pass whatever the code does.
  for (const char* top : {"gameplay", "platform", "app", "examples"})
    EXPECT_TRUE(std::any_of(sources.begin(), sources.end(), [&](const auto& s) { return TopFolder(s.first) == top; }))
        << "no sources read under " << top << "/";
  const auto edges = ForbiddenEdges(sources);
  EXPECT_TRUE(edges.empty()) << edges.size() << " forbidden include(s):" << Lines(edges);
}

TEST(Layering, EachKindOfForbiddenEdgeIsFound) {
  const Sources sources = {
      {"platform/render/Renderer.h", {{3, "platform/Math.h"}}},
      {"platform/render/internal/RendererBackend.h", {{5, "SDL.h"}}},
      {"platform/water/Solver.h", {{11, "box2d/box2d.h"}}},
      {"platform/water/Spawner.h", {{4, "platform/water/Solver.h"}}},
      {"platform/Engine.cpp", {{2, "gameplay/GamePlay.h"}, {3, "SDL.h"}}},
      {"examples/clips/main.cpp", {{9, "screens/UIManager.h"}, {10, "platform/render/internal/RendererBackend.h"}}},
      {"gameplay/House.cpp",
       {{1, "gameplay/House.h"}, {2, "platform/render/Renderer.h"}, {3, "nlohmann/json.hpp"}, {4, "SDL_mixer.h"}}},
      {"screens/Popup.cpp", {{7, "platform/render/internal/RendererBackend.h"}, {8, "imgui.h"}}},
      {"data/Store.cpp", {{2, "sqlite3.h"}}},
      {"device/Pour.cpp", {{6, "platform/water/Spawner.h"}}},
      {"app/main.cpp", {{1, "app/App.h"}, {2, "platform/RunLoop.h"}}},
  };
  const std::vector<std::string> expected = {
      "data/Store.cpp:2: includes sqlite3.h",
      "device/Pour.cpp:6: includes platform/water/Spawner.h",  // hands box2d on
      "examples/clips/main.cpp:9: includes screens/UIManager.h",
      "gameplay/House.cpp:4: includes SDL_mixer.h",
      "platform/Engine.cpp:2: includes gameplay/GamePlay.h",
      "screens/Popup.cpp:7: includes platform/render/internal/RendererBackend.h",
      "screens/Popup.cpp:8: includes imgui.h",
  };
  const auto edges = ForbiddenEdges(sources);
  ASSERT_EQ(edges.size(), expected.size()) << Lines(edges);
  for (size_t i = 0; i < edges.size(); i++) EXPECT_EQ(edges[i].rfind(expected[i], 0), 0u) << edges[i];
  EXPECT_NE(edges[1].find("platform/water/Solver.h:11 includes box2d/box2d.h"), std::string::npos) << edges[1];
}

}  // namespace
