// Fonts by pixel size and the rasterised text, kept while it is drawn. SDL_ttf behind it; internal to
// platform/render (it names SDL types, declared here as SDL's headers declare them).
#pragma once
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/Math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

class TextCache {
 public:
  // The font files: the body face, the one for characters it lacks (CJK), the display face.
  using Faces = std::array<std::string, 3>;
  static Faces SystemFaces();

  struct Entry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    int64_t lastUsed = 0;
    std::vector<uint32_t> pixels;  // the texture's ARGB8888 pixels, for our own copy loop (empty: not kept)
  };

  explicit TextCache(Faces faces = SystemFaces()) : m_faces(std::move(faces)) {}
  TextCache(const TextCache&) = delete;  // it owns its fonts
  TextCache& operator=(const TextCache&) = delete;
  ~TextCache();
  // The text as a white texture (tinted at draw time): lines broken at '\n' and, with wrapWidth > 0, at
  // that width; each line placed by hAlign inside the block. Null when nothing is visible or fonts fail.
  // `display` sets it in the display face (titles, numbers, buttons) instead of the body face;
  // `keepPixels` keeps a copy of a new entry's pixels (Entry::pixels) for our own copy loop.
  const Entry* Get(SDL_Renderer* r, const std::string& utf8, int pixelSize, int wrapWidth, int hAlign,
                   int64_t frame, bool display = false, bool keepPixels = false);
  // Pixel size of the block at this font size.
  Vec2 Measure(const std::string& utf8, int pixelSize, int wrapWidth, bool display = false);
  // Frees textures not drawn for a while.
  void Trim(int64_t frame);
  void DropTextures();
  size_t Size() const { return m_entries.size(); }

 private:
  TTF_Font* FontFor(std::string_view text, int pixelSize, bool display);
  // Once the display face cannot be opened, what was set or measured in it goes: body text stands in.
  void DropDisplayTexts();
  TTF_Font* Font(int face, int pixelSize);
  // Lines are broken and measured in the face the whole text is set in (FontFor of all of it), which may
  // not be the one a line alone would get.
  void BreakLines(TTF_Font* f, const std::string& utf8, int wrapWidth, std::vector<std::string>& lines);
  static int LineWidth(TTF_Font* f, const std::string& line);

  struct Key {
    std::string text;
    int size, wrap, align;
    bool display = false;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const {
      return std::hash<std::string>()(k.text) ^ (size_t(k.size) * 0x9e3779b1u) ^ (size_t(k.wrap) << 20) ^
             (size_t(k.align) << 28) ^ (size_t(k.display) << 30);
    }
  };
  std::unordered_map<Key, Entry, KeyHash> m_entries;
  std::unordered_map<Key, Vec2, KeyHash> m_measured;  // Measure's answers (align 0)
  Faces m_faces;
  std::map<std::pair<int, int>, TTF_Font*> m_fonts;  // (face, size)
  bool m_ttfReady = false;
  bool m_ttfFailed = false;
  bool m_noDisplayFace = false;  // the display face could not be opened: body text stands in
  Key m_probe;  // reused for lookups
  std::vector<std::string> m_lines;
};
