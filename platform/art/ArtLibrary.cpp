/*
 * Generates the sprites, finds them by name and lays them out on a labelled sheet. Generate
 * collects jobs from the Add functions, runs them across threads into preassigned slots and then
 * sorts by name. Find depends on that sort for its binary search, and Get keeps one generated
 * library for the whole process.
 */
#include "platform/art/ArtLibrary.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/art/ArtFont.h"
#include "platform/art/ArtGenerators.h"

SpriteArt MakeSprite(std::string name, const ArtCanvas& canvas, float pivotX, float pivotY, float pixelsPerUnit) {
  SpriteArt s;
  s.name = std::move(name);
  s.image = canvas.ToImage();
  s.pixelsPerUnit = pixelsPerUnit;
  s.pivotX = pivotX;
  s.pivotY = pivotY;
  return s;
}

const ArtLibrary& ArtLibrary::Get() {
  // Initialisation of a local static runs once, and other threads calling in meanwhile wait for it
  // to finish.
  static const ArtLibrary library = Generate();
  return library;
}

ArtLibrary ArtLibrary::Generate() {
  ArtJobs jobs;
  AddTerrainArt(jobs);
  AddHouseArt(jobs);
  AddEffectArt(jobs);
  AddPipeArt(jobs);
  AddPropArt(jobs);
  AddBackgroundArt(jobs);
  AddInterfaceArt(jobs);
  AddIconArt(jobs);
  AddCarArt(jobs);
  AddEconomyArt(jobs);

  // Jobs share nothing, so the result does not depend on which thread ran which job.
  ArtLibrary lib;
  // Sizing the vector before any thread starts gives each job its own element and rules out
  // reallocation while workers write.
  lib.m_sprites.resize(jobs.size());
  std::atomic<size_t> next{0};
  auto worker = [&] {
    // The atomic increment hands each index to exactly one worker, which stops once its index is
    // past the end.
    for (size_t i = next++; i < jobs.size(); i = next++) lib.m_sprites[i] = jobs[i]();
  };
  // hardware_concurrency may return 0 when the count is unknown. The calling thread also works, so
  // a count of 8 starts seven threads.
  const unsigned count = std::clamp(std::thread::hardware_concurrency(), 1u, 16u);
  std::vector<std::thread> threads;
  for (unsigned t = 1; t < count; ++t) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();

  std::sort(lib.m_sprites.begin(), lib.m_sprites.end(),
            [](const SpriteArt& a, const SpriteArt& b) { return a.name < b.name; });
  return lib;
}

const SpriteArt* ArtLibrary::Find(const std::string& name) const {
  auto it = std::lower_bound(m_sprites.begin(), m_sprites.end(), name,
                             [](const SpriteArt& s, const std::string& n) { return s.name < n; });
  // lower_bound yields the first name not less than the request, which may be a different one,
  // hence the equality test.
  return (it != m_sprites.end() && it->name == name) ? &*it : nullptr;
}

std::vector<std::string> ArtLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(m_sprites.size());
  for (const auto& s : m_sprites) names.push_back(s.name);
  return names;
}

Image ArtLibrary::MakeSheet(const ArtLibrary& lib, int columns) {
  columns = std::max(columns, 1);
  const int count = static_cast<int>(lib.m_sprites.size());
  // Rounds up, so 10 sprites in 4 columns give 13 / 4 = 3 rows.
  const int rows = (count + columns - 1) / columns;
  const int cellH = SheetCell + SheetLabel;
  Image sheet(columns * SheetCell, rows * cellH, {58, 52, 66, 255});
  for (int i = 0; i < count; ++i) {
    const SpriteArt& s = lib.m_sprites[i];
    const int cx = (i % columns) * SheetCell, cy = (i / columns) * cellH;
    // Checkerboard so transparency and white sprites stay visible.
    for (int y = 2; y < SheetCell - 2; ++y)
      for (int x = 2; x < SheetCell - 2; ++x)
        sheet.At(cx + x, cy + y) = ((x / 10 + y / 10) % 2) ? Rgba{112, 106, 120, 255} : Rgba{92, 86, 100, 255};
    const int w = s.image.Width(), h = s.image.Height();
    if (w > 0 && h > 0) {
      const int room = SheetCell - 8;
      // The cap at 1 keeps small sprites at their own size. With 152 pixels of room, a 304 by 100
      // sprite gets k = 0.5 and becomes 152 by 50.
      const float k = std::min(1.0f, std::min(static_cast<float>(room) / w, static_cast<float>(room) / h));
      const int dw = std::max(1, static_cast<int>(w * k)), dh = std::max(1, static_cast<int>(h * k));
      const Image fitted = (dw == w && dh == h) ? s.image : s.image.Resized(dw, dh);
      sheet.Blit(fitted, cx + (SheetCell - dw) / 2, cy + (SheetCell - dh) / 2);
    }
    std::string label = s.name;
    // This gives 158 / 6 = 26 characters, at most 155 pixels wide, so a label stays within its
    // cell.
    const int maxChars = (SheetCell - 2) / ArtFont::Advance;
    if (static_cast<int>(label.size()) > maxChars) label.resize(maxChars);
    ArtFont::Draw(sheet, cx + (SheetCell - ArtFont::TextWidth(label)) / 2, cy + SheetCell + 3, label,
                  {240, 236, 226, 255});
  }
  return sheet;
}
