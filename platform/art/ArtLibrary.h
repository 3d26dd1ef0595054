#pragma once

#include <string>
#include <vector>

#include "platform/art/SpriteArt.h"

// Every generated sprite, by name. Built once on first use, deterministically.
class ArtLibrary {
 public:
  static constexpr int SheetCell = 160;   // square cell each sprite is fitted into
  static constexpr int SheetLabel = 14;   // strip under the cell holding the name

  static const ArtLibrary& Get();
  // Runs every generator now (Get() caches one of these).
  static ArtLibrary Generate();

  const SpriteArt* Find(const std::string& name) const;
  std::vector<std::string> Names() const;  // sorted
  const std::vector<SpriteArt>& Sprites() const { return m_sprites; }

  // Grid of `columns` cells, each sprite scaled down to fit its cell with its name below.
  static Image MakeSheet(const ArtLibrary& lib, int columns);

 private:
  std::vector<SpriteArt> m_sprites;  // sorted by name
};
