// Plays every row of every level table with the game binary, headless, each row in its own run from a
// fresh store, and prints a line per row: group, row, level id, template, whether its solution won it,
// the win time against the map's par, the water poured against what its pipes can pour and what its
// houses need, which trivial strategies also win it (see gameplay/LevelStrategies.h), whether the map is
// marked gentle, and the mechanics it uses. A row fails when its solution does not win it, wins it after its par, or when a
// trivial strategy wins a row that is not marked gentle; a table fails when more than one row in six is
// gentle (counted over the whole table, whatever --rows plays; a row whose map an earlier row already
// plays stands in for one not drawn yet and is not counted). With --sheet it also writes a contact sheet: every row of table B in its art set beside the
// same row of table A in the other, as each looks right after it is built.
//
//   level_check [--douse BINARY] [--sheet FILE.png] [--groups abc] [--rows FIRST[-LAST]] [--jobs N]
//               [--limit SECONDS] [--no-strategies]
//
// --rows plays only those rows of each table; --jobs (default: one per core) is how many games play side by
// side, the rows of each table dealt out among them.
//
// Exit 0 when every row passes, 1 when one does not, 2 on a bad flag, 4 when the game could not run.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/AttrName.h"
#include "platform/Image.h"
#include "platform/PrefStore.h"
#include "platform/Resources.h"
#include "platform/art/ArtFont.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What a map says of itself: read from the Tiled file, not from the game.
struct MapFacts {
  std::vector<std::string> mechanics;
  int need = 0, supply = 0, strokes = 0;
  float par = 0;  // seconds of game time; 0: none set
  bool gentle = false;
};

struct Row {
  int number = 0;  // 1-based place in its table: the level number that plays it from a fresh store
  int id = 0;
  std::string name, map;
  MapFacts facts;
};

// Long enough for any pipe's water to arrive where a straight cut leads it.
constexpr float kStrategySeconds = 15;
constexpr int kLateFrames = 4;
const std::vector<std::string> kStrategies{"tap", "vertical", "direct", "partial"};

struct Result {
  bool won = false;
  bool lateWon = false;  // the solution started kLateFrames after the build instead of one
  std::vector<std::string> trivialWins;
  int finish = 0, houses = 0, particles = 0;
  double winTime = -1;
  std::string error;
};

const nlohmann::json* Property(const json& object, const std::string& name) {
  if (!object.contains("properties")) return nullptr;
  for (const json& p : object["properties"])
    if (p.value("name", "") == name && p.contains("value")) return &p["value"];
  return nullptr;
}

template <class T>
T PropertyOr(const json& object, const std::string& name, T fallback) {
  const json* v = Property(object, name);
  if (!v) return fallback;
  try {
    return v->get<T>();
  } catch (const json::exception&) {
    return fallback;
  }
}

MapFacts ReadFacts(const std::string& mapResource) {
  MapFacts f;
  json map = Resources::LoadJson(mapResource);
  f.par = PropertyOr<float>(map, "par", 0);
  f.gentle = PropertyOr<bool>(map, "gentle", false);
  struct Box {
    float x, y, w, h;
  };
  std::vector<Box> houses;
  std::map<std::string, int> count;
  std::vector<std::pair<float, int>> pipeKinds;  // life time, count
  bool floating = false, severalExits = false;
  for (const json& layer : map.value("layers", json::array()))
    for (const json& o : layer.value("objects", json::array())) {
      std::string type = o.value("type", o.value("class", ""));
      count[type]++;
      if (type == "House") {
        f.need += PropertyOr<int>(o, "waterToPutOutFire", 0);
        floating |= PropertyOr<bool>(o, "isFloatingHouse", false);
        houses.push_back({o.value("x", 0.0f), o.value("y", 0.0f), o.value("width", 0.0f), o.value("height", 0.0f)});
      } else if (type == "WaterPipe") {
        int poured = PropertyOr<int>(o, "Count", 100);
        f.supply += poured;
        pipeKinds.emplace_back(PropertyOr<float>(o, "LifeTime", 5), poured);
      } else if (type == "PipeEntrance") {
        const json* exits = Property(o, "exitPipes");
        severalExits |= exits && exits->is_string() && exits->get<std::string>().find(',') != std::string::npos;
      } else if (type == "Hint") {
        f.strokes++;
      }
    }
  bool stacked = false;
  for (const Box& a : houses)
    for (const Box& b : houses)
      stacked |= &a != &b && a.x < b.x + b.w && b.x < a.x + a.w && a.y + a.h <= b.y + 1;
  auto add = [&](bool on, const char* what) {
    if (on) f.mechanics.push_back(what);
  };
  add(count["WaterPipe"] > 1, "pipes");
  // Pipes that differ in how long their water lives or how much they pour ask which to use where.
  std::sort(pipeKinds.begin(), pipeKinds.end());
  add(std::unique(pipeKinds.begin(), pipeKinds.end()) - pipeKinds.begin() > 1, "lifetimes");
  add(count["House"] > 1, "houses");
  add(floating, "floating");
  add(stacked, "stacked");
  add(count["Rock"] > 1, "rock");
  add(count["PipeEntrance"] > 0, "entrance");
  add(severalExits, "exits");
  add(count["LevelButton"] > 0, "button");
  add(count["Platform"] > 0, "platform");
  add(count["AnimPlatform"] > 0, "animplatform");
  add(count["WaterTower"] > 0, "tower");
  add(count["Gem"] > 0, "gems");
  return f;
}

std::string Join(const std::vector<std::string>& words, const char* sep) {
  std::string out;
  for (const std::string& w : words) out += (out.empty() ? "" : sep) + w;
  return out;
}

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::vector<Row> ReadTable(char group) {
  std::vector<Row> rows;
  json table = Resources::LoadJson(std::string("Table/LevelTable_LevelDatas_") + group);
  for (const json& r : table.at("LevelDatas")) {
    Row row;
    row.number = int(rows.size()) + 1;
    row.id = r.at("LevelID").get<int>();
    row.name = r.at("Name").get<std::string>();
    json ref = Resources::LoadJson(std::string("Level/") + group + "_LevelRef_" + std::to_string(row.id));
    std::string map = ref.at("Level").get<std::string>();
    row.map = BaseName(map);
    row.facts = ReadFacts(map);
    rows.push_back(row);
  }
  return rows;
}

int GroupIndex(char g) { return g == 'a' ? 0 : g == 'b' ? 1 : 2; }

// The store is one per process: each table's data folder gets its group before the tables play side by side.
void PrepareStore(char group, const fs::path& data) {
  fs::create_directories(data);
  PrefStore::Open(data.string());
  PrefStore::SetInt(AttrName::ABLevel, GroupIndex(group));
  PrefStore::Close();
}

// One game run per row, each from its own fresh store prepared beforehand (RowData), so that what a row
// shows does not hang on the rows played before it: the row built, shot and solved first, then built
// afresh for every trivial strategy.
fs::path RowData(const fs::path& dir, int number) { return dir / ("data_" + std::to_string(number)); }

bool PlayTable(const std::string& douse, char group, const std::vector<Row>& table, float limit, bool strategies,
               const fs::path& dir, std::vector<Result>& results) {
  // Frames are drawn only to be shot; a win opens its popup 3 s later, and the next play waits for it so
  // that the popup does not open over the next build and take its strokes.
  const char* const popup = "wait 3.5\n";
  for (const Row& row : table) {
    const std::string n = std::to_string(row.number);
    const fs::path playFile = dir / ("play_" + n + ".txt"), outFile = dir / ("out_" + n + ".txt");
    std::ofstream script(playFile);
    script << "draw off\nframes 2\n";
    script << "level " << n << "\ndraw on\nframes 1\nshot " << (dir / ("shot_" + n + ".png")).string() << "\ndraw off\n";
    script << "hint\nwaitwin " << limit << "\ndump " << (dir / ("dump_" + n + ".json")).string() << "\n" << popup;
    // A player never starts on the same frame twice: the solution again, a few frames later.
    script << "level " << n << "\nframes " << kLateFrames << "\nhint\nwaitwin " << limit << "\ndump "
           << (dir / ("late_" + n + ".json")).string() << "\n" << popup;
    for (const std::string& s : kStrategies) {
      if (!strategies && s != "tap") continue;
      if (s == "partial" && row.facts.strokes < 2) continue;  // nothing is left of a one-stroke hint
      script << "level " << n << "\nstrategy " << s << "\nwaitwin " << kStrategySeconds << "\ndump "
             << (dir / (s + "_" + n + ".json")).string() << "\n" << popup;
    }
    script.close();
    std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + douse + " --headless --seed 1 --data-dir " +
                      RowData(dir, row.number).string() + " --script " + playFile.string() + " >" + outFile.string() +
                      " 2>&1";
    int rc = std::system(cmd.c_str());
    if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
      std::cerr << "douse failed for group " << group << " row " << n << " (see " << outFile.string() << ")\n";
      return false;
    }
    Result r;
    for (const std::string& s : kStrategies) {
      std::ifstream in(dir / (s + "_" + n + ".json"));
      json a = json::parse(in, nullptr, false);
      if (!a.is_discarded() && a.value("Won", false)) r.trivialWins.push_back(s);
    }
    std::ifstream late(dir / ("late_" + n + ".json"));
    json l = json::parse(late, nullptr, false);
    r.lateWon = !l.is_discarded() && l.value("Won", false);
    std::ifstream in(dir / ("dump_" + n + ".json"));
    json d = json::parse(in, nullptr, false);
    if (d.is_discarded()) {
      r.error = "no dump";
    } else {
      r.won = d.value("Won", false);
      r.finish = d.value("FinishCount", 0);
      r.houses = d.value("FinishNum", 0);
      r.particles = d.value("Poured", 0);
      r.winTime = d.value("WinTime", -1.0);
      r.error = d.value("LevelError", "");
    }
    results.push_back(r);
  }
  return true;
}

Image Thumb(const fs::path& png, int w, int h) {
  auto img = Image::LoadPng(png.string());
  if (!img) return Image(w, h, {90, 40, 40, 255});
  return img->Resized(w, h);
}

// Cells of eight columns; each cell the two looks of one row side by side, labelled under them: the
// title, the map and how the solution did against the par, the water poured against what the houses
// need (and whether the row is gentle or a bonus), then the strategies that beat it and its mechanics,
// wrapped over two lines.
bool WriteSheet(const std::string& file, const std::vector<Row>& rowsB, const std::vector<Row>& rowsA,
                const fs::path& dirB, const fs::path& dirA, const std::vector<Result>& resB) {
  constexpr int kThumbW = 126, kThumbH = 224, kGap = 10, kColumns = 8, kScale = 2, kLine = 9 * kScale;
  constexpr int kLabelLines = 5, kLabel = kLabelLines * kLine + 6;
  constexpr size_t kChars = size_t((2 * kThumbW + 4) / (ArtFont::Advance * kScale));
  const int cellW = 2 * kThumbW + 4 + kGap, cellH = kThumbH + kLabel + kGap;
  const int count = int(rowsB.size());
  const int columns = std::min(kColumns, std::max(count, 1));
  const int lines = (count + columns - 1) / columns;
  Image sheet(columns * cellW + kGap, lines * cellH + kGap, {43, 40, 56, 255});
  for (int i = 0; i < count; i++) {
    const Row& row = rowsB[size_t(i)];
    const Result* r = size_t(i) < resB.size() ? &resB[size_t(i)] : nullptr;
    int x = kGap + (i % columns) * cellW, y = kGap + (i / columns) * cellH;
    std::string n = std::to_string(row.number);
    sheet.Blit(Thumb(dirB / ("shot_" + n + ".png"), kThumbW, kThumbH), x, y);
    if (size_t(i) < rowsA.size()) sheet.Blit(Thumb(dirA / ("shot_" + n + ".png"), kThumbW, kThumbH), x + kThumbW + 4, y);
    const MapFacts& f = row.facts;
    char buf[64];
    std::string sub = row.map;
    if (size_t(i) < rowsA.size() && rowsA[size_t(i)].map != row.map) sub += " a:" + rowsA[size_t(i)].map;
    // The sheet's font has letters, digits and . - _ only.
    if (r && r->won) std::snprintf(buf, sizeof buf, " %.1fs par %.0f", r->winTime, f.par);
    else std::snprintf(buf, sizeof buf, " NOT WON");
    sub += buf;
    std::snprintf(buf, sizeof buf, "water %d of %d", r ? r->particles : 0, f.need);
    std::string water = buf;
    if (f.gentle) water += " gentle";
    std::string facts = Join(f.mechanics, " ");
    if (r && !r->trivialWins.empty()) facts = "easy-" + Join(r->trivialWins, "-") + " " + facts;
    std::string second = facts.size() > kChars ? facts.substr(kChars) : "";
    const Rgba ink{240, 236, 226, 255}, grey{190, 186, 200, 255}, blue{170, 200, 230, 255};
    int ty = y + kThumbH + 5;
    ArtFont::Draw(sheet, x, ty, BaseName(row.name).substr(0, kChars), ink, kScale);
    ArtFont::Draw(sheet, x, ty + kLine, sub.substr(0, kChars), r && r->won ? grey : Rgba{255, 120, 110, 255}, kScale);
    ArtFont::Draw(sheet, x, ty + 2 * kLine, water.substr(0, kChars), grey, kScale);
    ArtFont::Draw(sheet, x, ty + 3 * kLine, facts.substr(0, kChars), blue, kScale);
    ArtFont::Draw(sheet, x, ty + 4 * kLine, second.substr(0, kChars), blue, kScale);
  }
  return sheet.SavePng(file);
}

}  // namespace

int main(int argc, char** argv) {
  std::string douse = DOUSE_BINARY, sheet, groups = "abc";
  float limit = 40;
  bool strategies = true;
  int firstRow = 1, lastRow = 1 << 30;
  int jobs = int(std::max(1u, std::thread::hardware_concurrency()));
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--douse" && more) douse = argv[++i];
    else if (a == "--sheet" && more) sheet = argv[++i];
    else if (a == "--groups" && more) groups = argv[++i];
    else if (a == "--limit" && more) limit = std::strtof(argv[++i], nullptr);
    else if (a == "--no-strategies") strategies = false;
    else if (a == "--rows" && more && std::sscanf(argv[i + 1], "%d-%d", &firstRow, &lastRow) >= 1) {
      if (std::string(argv[++i]).find('-') == std::string::npos) lastRow = firstRow;
    } else if (a == "--jobs" && more && (jobs = std::atoi(argv[++i])) > 0 && jobs <= 256) {
    } else {
      std::cerr << "usage: level_check [--douse BINARY] [--sheet FILE.png] [--groups abc] [--rows FIRST[-LAST]] "
                   "[--jobs N] [--limit SECONDS] [--no-strategies]\n";
      return 2;
    }
  }
  if (!(limit > 0 && limit < 3600)) {
    std::cerr << "level_check: --limit takes seconds between 0 and 3600\n";
    return 2;
  }
  // The sheet shows both art sets: group B's and group A's.
  for (char g : std::string("ab"))
    if (!sheet.empty() && groups.find(g) == std::string::npos) groups += g;
  Resources::SetRoot(Resources::FindDefaultRoot(fs::path(douse).parent_path().string()));

  char pattern[] = "/tmp/douse-levels-XXXXXX";
  if (!mkdtemp(pattern)) return 4;
  fs::path work = pattern;
  std::map<char, std::vector<Row>> rows;
  std::map<char, std::vector<Result>> results;
  // The gentle rule is the whole table's, whichever rows are played: its gentle rows against its length.
  // A row playing a map an earlier row already plays stands in for one not drawn yet and is not counted.
  std::map<char, int> gentleRows, tableRows;
  for (char g : groups) {
    try {
      std::vector<Row> all = ReadTable(g);
      std::set<std::string> seen;
      tableRows[g] = int(all.size());
      for (const Row& r : all) {
        if (seen.insert(r.map).second) gentleRows[g] += r.facts.gentle;
        if (r.number >= firstRow && r.number <= lastRow) rows[g].push_back(r);
      }
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 4;
    }
    results[g];
  }
  // The rows are dealt out to games that play side by side, each from its own fresh store: every table
  // gets a share of the jobs, and each of its games takes every n-th row.
  struct Shard {
    char group;
    std::vector<Row> rows;
    std::vector<Result> results;
    bool ran = false;
  };
  std::vector<Shard> shards;
  const int perGroup = std::max(1, jobs / int(groups.size()));
  for (char g : groups) {
    const int n = std::min(perGroup, std::max(1, int(rows[g].size())));
    for (int k = 0; k < n; k++) {
      Shard s{g, {}, {}};
      for (size_t i = size_t(k); i < rows[g].size(); i += size_t(n)) s.rows.push_back(rows[g][i]);
      shards.push_back(std::move(s));
    }
  }
  std::vector<std::thread> runs;
  for (const Shard& s : shards)
    for (const Row& r : s.rows) PrepareStore(s.group, RowData(work / std::string(1, s.group), r.number));
  for (size_t k = 0; k < shards.size(); k++)
    runs.emplace_back([&, k] {
      Shard& s = shards[k];
      s.ran = PlayTable(douse, s.group, s.rows, limit, strategies, work / std::string(1, s.group), s.results);
    });
  for (auto& t : runs) t.join();
  for (const Shard& s : shards)
    if (!s.ran) return 4;
  // Back into table order.
  for (char g : groups) {
    std::map<int, Result> byNumber;
    for (const Shard& s : shards)
      if (s.group == g)
        for (size_t i = 0; i < s.rows.size(); i++) byNumber[s.rows[i].number] = s.results[i];
    for (const Row& r : rows[g]) results[g].push_back(byNumber[r.number]);
  }

  bool allPass = true;
  std::printf("%-5s %-4s %-4s %-12s %-26s %-7s %6s %5s %15s %-22s %-6s %s\n", "group", "row", "id", "template", "name",
              "result", "win(s)", "par", "poured/max/need", "trivial wins", "gentle", "mechanics");
  for (char g : groups) {
    for (size_t i = 0; i < rows[g].size(); i++) {
      const Row& row = rows[g][i];
      const Result& r = results[g][i];
      const MapFacts& f = row.facts;
      bool overPar = r.won && f.par > 0 && r.winTime > f.par;
      bool tooEasy = !f.gentle && !r.trivialWins.empty();
      allPass &= r.won && !overPar && !tooEasy;
      std::string result = r.won ? (overPar ? "slow" : "won")
                                 : !r.error.empty() ? "broken" : std::to_string(r.finish) + "/" + std::to_string(r.houses);
      std::string water = std::to_string(r.particles) + "/" + std::to_string(f.supply) + "/" + std::to_string(f.need);
      std::string par = f.par > 0 ? std::to_string(int(f.par)) : "-";
      std::string trivial = r.trivialWins.empty() ? "-" : Join(r.trivialWins, ",");
      std::printf("%-5c %-4zu %-4d %-12s %-26s %-7s %6.1f %5s %15s %-22s %-6s %s\n", char(std::toupper(g)), size_t(row.number), row.id,
                  row.map.c_str(), BaseName(row.name).substr(0, 26).c_str(), result.c_str(), r.winTime, par.c_str(),
                  water.c_str(), trivial.c_str(), f.gentle ? "yes" : "no", Join(f.mechanics, " ").c_str());
      if (!r.error.empty()) std::printf("      %s\n", r.error.c_str());
      if (overPar) std::printf("      won after its par of %.0f s\n", f.par);
      if (r.won && !r.lateWon)
        std::printf("      fragile: its solution started %d frames later does not win (give the route more margin)\n",
                    kLateFrames - 1);
      if (tooEasy) std::printf("      not marked gentle, but won without its solution: %s\n", trivial.c_str());
    }
    if (gentleRows[g] * 6 > tableRows[g]) {
      allPass = false;
      std::printf("group %c: %d of the table's %d rows are gentle; at most one in six may be\n", char(std::toupper(g)),
                  gentleRows[g], tableRows[g]);
    }
  }
  if (!sheet.empty()) {
    if (!WriteSheet(sheet, rows['b'], rows['a'], work / "b", work / "a", results['b'])) {
      std::cerr << "could not write " << sheet << "\n";
      return 4;
    }
    std::printf("contact sheet: %s\n", sheet.c_str());
  }
  std::error_code ec;
  fs::remove_all(work, ec);
  return allPass ? 0 : 1;
}
