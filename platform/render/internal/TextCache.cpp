#include "platform/render/internal/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <utility>

#include "platform/Log.h"

namespace {
// Latin and most symbols come from DejaVu Sans; text with characters it lacks (CJK) from WenQuanYi.
// Display text (titles, numbers, buttons) is set in Comfortaa Bold, a rounded face made for screens; a
// display text with a character Comfortaa lacks is set like body text.
constexpr int kCjkFace = 1, kDisplayFace = 2;
constexpr int64_t kKeepFrames = 120;     // unused text textures go after this many frames
constexpr size_t kMaxEntries = 4000;

// Decodes one UTF-8 code point at i and advances i; malformed bytes read as themselves.
Uint32 NextCodePoint(std::string_view s, size_t& i) {
  unsigned char c = static_cast<unsigned char>(s[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
  Uint32 cp = c & (0x3F >> extra);
  for (int k = 0; k < extra && i < s.size(); k++) cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
  return cp;
}
}  // namespace

TextCache::Faces TextCache::SystemFaces() {
  return {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
          "/usr/share/fonts/truetype/comfortaa/Comfortaa-Bold.ttf"};
}

TextCache::~TextCache() {
  // Textures belong to a renderer that may already be gone at exit: they are dropped, not destroyed.
  // The fonts are this cache's, and so is its start of SDL_ttf (counted: every start has its quit).
  m_entries.clear();
  for (auto& [key, font] : m_fonts)
    if (font) TTF_CloseFont(font);
  m_fonts.clear();
  if (m_ttfReady) TTF_Quit();
}

TTF_Font* TextCache::Font(int face, int pixelSize) {
  if (m_ttfFailed) return nullptr;
  if (!m_ttfReady) {
    if (TTF_Init() != 0) {
      Log::Error(std::string("text: cannot start SDL_ttf: ") + TTF_GetError());
      m_ttfFailed = true;
      return nullptr;
    }
    m_ttfReady = true;
  }
  auto key = std::make_pair(face, pixelSize);
  if (auto it = m_fonts.find(key); it != m_fonts.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(m_faces[size_t(face)].c_str(), pixelSize);
  if (!f) {
    Log::Warning("text: cannot open " + m_faces[size_t(face)] + ": " + TTF_GetError());
    if (face == 0) m_ttfFailed = true;
    if (face == kDisplayFace && !m_noDisplayFace) {
      m_noDisplayFace = true;
      DropDisplayTexts();
    }
  } else {
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  }
  m_fonts[key] = f;
  return f;
}

void TextCache::DropDisplayTexts() {
  std::erase_if(m_measured, [](const auto& kept) { return kept.first.display; });
  std::erase_if(m_entries, [](const auto& kept) {
    if (kept.first.display && kept.second.texture) SDL_DestroyTexture(kept.second.texture);
    return kept.first.display;
  });
}

TTF_Font* TextCache::FontFor(std::string_view text, int pixelSize, bool display) {
  if (display && !m_noDisplayFace) {
    if (TTF_Font* face = Font(kDisplayFace, pixelSize)) {
      bool whole = true;
      for (size_t i = 0; i < text.size() && whole;) {
        Uint32 cp = NextCodePoint(text, i);
        whole = cp < 0x80 || TTF_GlyphIsProvided32(face, cp);
      }
      if (whole) return face;
    }
  }
  TTF_Font* main = Font(0, pixelSize);
  if (!main) return nullptr;
  for (size_t i = 0; i < text.size();) {
    Uint32 cp = NextCodePoint(text, i);
    if (cp < 0x2E80) continue;
    if (!TTF_GlyphIsProvided32(main, cp)) {
      if (TTF_Font* f = Font(kCjkFace, pixelSize)) return f;
      break;
    }
  }
  return main;
}

int TextCache::LineWidth(TTF_Font* f, const std::string& line) {
  int w = 0, h = 0;
  if (line.empty() || TTF_SizeUTF8(f, line.c_str(), &w, &h) != 0) return 0;
  return w;
}

void TextCache::BreakLines(TTF_Font* f, const std::string& utf8, int wrapWidth, std::vector<std::string>& lines) {
  lines.clear();
  size_t start = 0;
  for (;;) {
    size_t nl = utf8.find('\n', start);
    std::string para = utf8.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
    if (!para.empty() && para.back() == '\r') para.pop_back();
    if (wrapWidth <= 0 || LineWidth(f, para) <= wrapWidth) {
      lines.push_back(std::move(para));
    } else {
      // Greedy at spaces; a word longer than the width stays whole on its own line.
      std::string line;
      size_t i = 0;
      while (i < para.size()) {
        size_t sp = para.find(' ', i);
        std::string word = para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
        i = sp == std::string::npos ? para.size() : sp + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        if (!line.empty() && LineWidth(f, candidate) > wrapWidth) {
          lines.push_back(std::move(line));
          line = word;
        } else {
          line = std::move(candidate);
        }
      }
      lines.push_back(std::move(line));
    }
    if (nl == std::string::npos) break;
    start = nl + 1;
  }
}

Vec2 TextCache::Measure(const std::string& utf8, int pixelSize, int wrapWidth, bool display) {
  if (utf8.empty() || pixelSize < 1) return {0, 0};
  // Layout measures the same texts every frame (a best fit tries several sizes): shaping is kept.
  m_probe.text.assign(utf8);
  m_probe.size = pixelSize;
  m_probe.wrap = wrapWidth;
  m_probe.align = 0;
  m_probe.display = display;
  if (auto it = m_measured.find(m_probe); it != m_measured.end()) return it->second;
  TTF_Font* f = FontFor(utf8, pixelSize, display);
  if (!f) return {0, 0};
  BreakLines(f, utf8, wrapWidth, m_lines);
  int w = 0;
  for (auto& l : m_lines) w = std::max(w, LineWidth(f, l));
  int lineSkip = TTF_FontLineSkip(f);
  int h = TTF_FontHeight(f) + lineSkip * int(m_lines.size() - 1);
  constexpr size_t kMaxMeasured = 4096;  // a flood of one-off texts starts the list again
  if (m_measured.size() >= kMaxMeasured) m_measured.clear();
  const Vec2 size{float(w), float(h)};
  m_measured.emplace(m_probe, size);
  return size;
}

const TextCache::Entry* TextCache::Get(SDL_Renderer* r, const std::string& utf8, int pixelSize, int wrapWidth,
                                       int hAlign, int64_t frame, bool display, bool keepPixels) {
  m_probe.text.assign(utf8);  // keeps its capacity: no allocation for a text seen before
  m_probe.size = pixelSize;
  m_probe.wrap = wrapWidth;
  m_probe.align = hAlign;
  m_probe.display = display;
  if (auto it = m_entries.find(m_probe); it != m_entries.end()) {
    it->second.lastUsed = frame;
    return &it->second;
  }
  TTF_Font* f = FontFor(utf8, pixelSize, display);
  if (!f) return nullptr;
  BreakLines(f, utf8, wrapWidth, m_lines);
  std::vector<SDL_Surface*> surfaces;
  int w = 0;
  for (auto& l : m_lines) {
    SDL_Surface* s = l.empty() ? nullptr : TTF_RenderUTF8_Blended(f, l.c_str(), SDL_Color{255, 255, 255, 255});
    surfaces.push_back(s);
    if (s) w = std::max(w, s->w);
  }
  int lineSkip = TTF_FontLineSkip(f);
  int h = TTF_FontHeight(f) + lineSkip * int(m_lines.size() - 1);
  Entry e;
  e.lastUsed = frame;
  if (w > 0 && h > 0) {
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (block) {
      SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
      for (size_t i = 0; i < surfaces.size(); i++) {
        SDL_Surface* s = surfaces[i];
        if (!s) continue;
        int x = hAlign == 1 ? (w - s->w) / 2 : hAlign == 2 ? w - s->w : 0;
        SDL_Rect dst{x, int(i) * lineSkip, s->w, s->h};
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, block, &dst);
      }
      e.texture = SDL_CreateTextureFromSurface(r, block);
      if (e.texture) {
        SDL_SetTextureBlendMode(e.texture, SDL_BLENDMODE_BLEND);
        e.width = w;
        e.height = h;
        if (keepPixels) {
          e.pixels.resize(size_t(w) * size_t(h));
          for (int y = 0; y < h; y++)
            std::memcpy(e.pixels.data() + size_t(y) * size_t(w),
                        static_cast<const uint8_t*>(block->pixels) + size_t(y) * size_t(block->pitch), size_t(w) * 4);
        }
      }
      SDL_FreeSurface(block);
    }
  }
  for (SDL_Surface* s : surfaces)
    if (s) SDL_FreeSurface(s);
  if (m_entries.size() >= kMaxEntries) Trim(frame + kKeepFrames);  // a flood of one-off texts
  return &m_entries.emplace(m_probe, e).first->second;
}

void TextCache::Trim(int64_t frame) {
  for (auto it = m_entries.begin(); it != m_entries.end();) {
    if (frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = m_entries.erase(it);
    } else {
      ++it;
    }
  }
}

void TextCache::DropTextures() {
  for (auto& [k, e] : m_entries)
    if (e.texture) SDL_DestroyTexture(e.texture);
  m_entries.clear();
}
