// Plays every row of every level table with the game binary, headless, each from a fresh store, and
// prints a line per row: group, row, level id, template, whether it was won, the win time and the water
// poured. A row also fails when it is won without its solution (one tap, then 12 s). With --sheet it also writes a contact sheet: every row of table B in its art set beside the same
// row of table A in the other, as each looks right after it is built.
//
//   level_check [--douse BINARY] [--sheet FILE.png] [--groups abc] [--limit SECONDS]
//
// Exit 0 when every row was won, 1 when one was not, 2 on a bad flag, 4 when the game could not run.
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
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

struct Row {
  int id = 0;
  std::string name, map;
};

constexpr float kAloneSeconds = 12;

struct Result {
  bool won = false, wonAlone = false;
  int finish = 0, houses = 0, particles = 0;
  double winTime = -1;
  std::string error;
};

std::string BaseName(const std::string& path) { return path.substr(path.find_last_of('/') + 1); }

std::vector<Row> ReadTable(char group) {
  std::vector<Row> rows;
  json table = Resources::LoadJson(std::string("Table/LevelTable_LevelDatas_") + group);
  for (const json& r : table.at("LevelDatas")) {
    Row row;
    row.id = r.at("LevelID").get<int>();
    row.name = r.at("Name").get<std::string>();
    json ref = Resources::LoadJson(std::string("Level/") + group + "_LevelRef_" + std::to_string(row.id));
    row.map = BaseName(ref.at("Level").get<std::string>());
    rows.push_back(row);
  }
  return rows;
}

int GroupIndex(char g) { return g == 'a' ? 0 : g == 'b' ? 1 : 2; }

// One game run for a whole table: each row built afresh by its level number, shot, solved, dumped.
bool PlayTable(const std::string& douse, char group, size_t rows, float limit, const fs::path& dir,
               std::vector<Result>& results) {
  fs::create_directories(dir / "data");
  PrefStore::Open((dir / "data").string());
  PrefStore::SetInt(AttrName::ABLevel, GroupIndex(group));
  PrefStore::Close();
  std::ofstream script(dir / "play.txt");
  script << "frames 2\n";
  for (size_t i = 0; i < rows; i++) {
    std::string n = std::to_string(i + 1);
    // First left alone: one tap where there is nothing to dig, which starts the pipes.
    script << "level " << n << "\ndown 60 260\nup 60 260\nwaitwin " << kAloneSeconds << "\ndump "
           << (dir / ("alone_" + n + ".json")).string() << "\n";
    script << "level " << n << "\nframes 1\nshot " << (dir / ("shot_" + n + ".png")).string() << "\n";
    script << "hint\nwaitwin " << limit << "\ndump " << (dir / ("dump_" + n + ".json")).string() << "\n";
  }
  script.close();
  std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + douse + " --headless --seed 1 --data-dir " +
                    (dir / "data").string() + " --script " + (dir / "play.txt").string() + " >" +
                    (dir / "out.txt").string() + " 2>&1";
  int rc = std::system(cmd.c_str());
  if (!WIFEXITED(rc) || WEXITSTATUS(rc) != 0) {
    std::cerr << "douse failed for group " << group << " (see " << (dir / "out.txt").string() << ")\n";
    return false;
  }
  for (size_t i = 0; i < rows; i++) {
    Result r;
    std::ifstream alone(dir / ("alone_" + std::to_string(i + 1) + ".json"));
    json a = json::parse(alone, nullptr, false);
    r.wonAlone = !a.is_discarded() && a.value("Won", false);
    std::ifstream in(dir / ("dump_" + std::to_string(i + 1) + ".json"));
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

// Cells of five columns; each cell the two looks of one row side by side, labelled under them.
bool WriteSheet(const std::string& file, const std::vector<Row>& rowsB, const std::vector<Row>& rowsA,
                const fs::path& dirB, const fs::path& dirA, const std::vector<Result>& resB) {
  constexpr int kThumbW = 180, kThumbH = 320, kGap = 12, kLabel = 40, kColumns = 5, kScale = 2;
  const int cellW = 2 * kThumbW + 4 + kGap, cellH = kThumbH + kLabel + kGap;
  const int count = int(rowsB.size());
  const int columns = std::min(kColumns, std::max(count, 1));
  const int lines = (count + columns - 1) / columns;
  Image sheet(columns * cellW + kGap, lines * cellH + kGap, {43, 40, 56, 255});
  for (int i = 0; i < count; i++) {
    int x = kGap + (i % columns) * cellW, y = kGap + (i / columns) * cellH;
    std::string n = std::to_string(i + 1);
    sheet.Blit(Thumb(dirB / ("shot_" + n + ".png"), kThumbW, kThumbH), x, y);
    if (size_t(i) < rowsA.size()) sheet.Blit(Thumb(dirA / ("shot_" + n + ".png"), kThumbW, kThumbH), x + kThumbW + 4, y);
    std::string title = BaseName(rowsB[size_t(i)].name);
    std::string sub = rowsB[size_t(i)].map + (size_t(i) < resB.size() && resB[size_t(i)].won ? "" : " not won");
    if (size_t(i) < rowsA.size() && rowsA[size_t(i)].map != rowsB[size_t(i)].map) sub += " a " + rowsA[size_t(i)].map;
    Rgba ink{240, 236, 226, 255};
    ArtFont::Draw(sheet, x, y + kThumbH + 5, title.substr(0, size_t(2 * kThumbW / (ArtFont::Advance * kScale))), ink, kScale);
    ArtFont::Draw(sheet, x, y + kThumbH + 5 + 9 * kScale, sub, {190, 186, 200, 255}, kScale);
  }
  return sheet.SavePng(file);
}

}  // namespace

int main(int argc, char** argv) {
  std::string douse = DOUSE_BINARY, sheet, groups = "abc";
  float limit = 40;
  for (int i = 1; i < argc; i++) {
    std::string a = argv[i];
    bool more = i + 1 < argc;
    if (a == "--douse" && more) douse = argv[++i];
    else if (a == "--sheet" && more) sheet = argv[++i];
    else if (a == "--groups" && more) groups = argv[++i];
    else if (a == "--limit" && more) limit = std::stof(argv[++i]);
    else {
      std::cerr << "usage: level_check [--douse BINARY] [--sheet FILE.png] [--groups abc] [--limit SECONDS]\n";
      return 2;
    }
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
  bool allWon = true;
  std::printf("%-5s %-4s %-4s %-12s %-28s %-7s %8s %7s\n", "group", "row", "id", "template", "name", "result",
              "win (s)", "poured");
  for (char g : groups) {
    try {
      rows[g] = ReadTable(g);
    } catch (const std::exception& e) {
      std::cerr << e.what() << "\n";
      return 4;
    }
    if (!PlayTable(douse, g, rows[g].size(), limit, work / std::string(1, g), results[g])) return 4;
    for (size_t i = 0; i < rows[g].size(); i++) {
      const Row& row = rows[g][i];
      const Result& r = results[g][i];
      allWon &= r.won && !r.wonAlone;
      std::string result = r.won ? "won" : !r.error.empty() ? "broken" : std::to_string(r.finish) + "/" + std::to_string(r.houses);
      std::printf("%-5c %-4zu %-4d %-12s %-28s %-7s %8.1f %7d\n", char(std::toupper(g)), i + 1, row.id, row.map.c_str(),
                  BaseName(row.name).c_str(), result.c_str(), r.winTime, r.particles);
      if (!r.error.empty()) std::printf("      %s\n", r.error.c_str());
      if (r.wonAlone) std::printf("      won without its solution: a tap alone puts every fire out\n");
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
  return allWon ? 0 : 1;
}
