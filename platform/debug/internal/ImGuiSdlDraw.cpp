/*
 * Renders ImGui's draw lists with SDL's geometry call and owns the font texture they sample.
 * UploadFonts makes the texture for one renderer and gives the atlas its handle; DropFonts undoes
 * both. Render then draws each command with its own clip rectangle and texture, and puts the
 * renderer's clip and blend mode back afterwards. The upload has to come before the frame that
 * uses the texture.
 */
#include "platform/debug/internal/ImGuiSdlDraw.h"

#include <imgui.h>

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "platform/internal/PlatformRuntimeBackend.h"

namespace {
SDL_Texture* g_fonts = nullptr;
// The renderer the texture belongs to; null together with g_fonts when nothing is uploaded.
SDL_Renderer* g_fontsRenderer = nullptr;
}  // namespace

bool ImGuiSdlDraw::UploadFonts(SDL_Renderer* renderer) {
  // Releases the previous texture first, so a failed creation below leaves no texture and a null
  // FontsRenderer().
  DropFonts();
  ImGuiIO& io = ImGui::GetIO();
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  io.Fonts->GetTexDataAsRGBA32(&pixels, &w, &h);
  // RGBA bytes in memory, whatever the host's byte order.
  g_fonts = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
  if (!g_fonts) return false;
  // The pitch is four bytes per pixel: a 512-pixel-wide atlas has rows of 2048 bytes.
  SDL_UpdateTexture(g_fonts, nullptr, pixels, w * 4);
  SDL_SetTextureBlendMode(g_fonts, SDL_BLENDMODE_BLEND);
  SDL_SetTextureScaleMode(g_fonts, SDL_ScaleModeLinear);
  io.Fonts->SetTexID(static_cast<ImTextureID>(g_fonts));
  g_fontsRenderer = renderer;
  return true;
}

void ImGuiSdlDraw::DropFonts() {
  // A texture of a renderer that has been replaced went with it.
  if (g_fonts && g_fontsRenderer == PlatformRuntimeBackend::SdlRenderer()) SDL_DestroyTexture(g_fonts);
  g_fonts = nullptr;
  g_fontsRenderer = nullptr;
  // Clears the handle so that the atlas does not keep pointing at a texture that is gone. Without
  // a context there is no atlas to clear.
  if (ImGui::GetCurrentContext()) ImGui::GetIO().Fonts->SetTexID(nullptr);
}

SDL_Renderer* ImGuiSdlDraw::FontsRenderer() { return g_fontsRenderer; }

void ImGuiSdlDraw::Render(SDL_Renderer* renderer, ImDrawData* data) {
  if (!data || data->CmdListsCount == 0) return;
  SDL_Rect oldClip;
  SDL_bool hadClip = SDL_RenderIsClipEnabled(renderer);
  SDL_RenderGetClipRect(renderer, &oldClip);
  SDL_BlendMode oldBlend;
  SDL_GetRenderDrawBlendMode(renderer, &oldBlend);

  int outW = 0, outH = 0;
  // Clipping needs the size of what is being drawn to: the target texture if one is set, otherwise
  // the renderer's output.
  if (SDL_Texture* t = SDL_GetRenderTarget(renderer)) SDL_QueryTexture(t, nullptr, nullptr, &outW, &outH);
  else SDL_GetRendererOutputSize(renderer, &outW, &outH);

  // The console's display starts at (0, 0) of the target (no multi-viewport), so ImGui's coordinates are
  // the target's pixels as they are.
  for (int n = 0; n < data->CmdListsCount; n++) {
    const ImDrawList* list = data->CmdLists[n];
    const ImDrawVert* verts = list->VtxBuffer.Data;
    const ImDrawIdx* indices = list->IdxBuffer.Data;
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a function, so it must not be
        // called. It needs no work here, as clip and texture are given for each command.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      // Limits the clip to the target and skips commands with nothing visible. A clip from x = -5
      // to 40.5 becomes 0 with width 41, rounded up to keep the partly covered pixel.
      float x0 = std::max(0.0f, cmd.ClipRect.x), y0 = std::max(0.0f, cmd.ClipRect.y);
      float x1 = std::min(float(outW), cmd.ClipRect.z), y1 = std::min(float(outH), cmd.ClipRect.w);
      if (x1 <= x0 || y1 <= y0) continue;
      SDL_Rect clip{int(x0), int(y0), int(std::ceil(x1 - x0)), int(std::ceil(y1 - y0))};
      SDL_RenderSetClipRect(renderer, &clip);
      // A command's indices count from its own VtxOffset, which lets 16-bit indices serve a list
      // of more than 65,536 vertices. The vertex count shrinks to match: 70,000 vertices at offset
      // 65,000 leave 5,000.
      const ImDrawVert* base = verts + cmd.VtxOffset;
      SDL_RenderGeometryRaw(renderer, static_cast<SDL_Texture*>(cmd.GetTexID()),
                            reinterpret_cast<const float*>(reinterpret_cast<const char*>(base) + offsetof(ImDrawVert, pos)),
                            int(sizeof(ImDrawVert)),
                            reinterpret_cast<const SDL_Color*>(reinterpret_cast<const char*>(base) + offsetof(ImDrawVert, col)),
                            int(sizeof(ImDrawVert)),
                            reinterpret_cast<const float*>(reinterpret_cast<const char*>(base) + offsetof(ImDrawVert, uv)),
                            int(sizeof(ImDrawVert)), list->VtxBuffer.Size - int(cmd.VtxOffset),
                            indices + cmd.IdxOffset, int(cmd.ElemCount), int(sizeof(ImDrawIdx)));
    }
  }
  // A null rectangle turns clipping off, which is how it was if hadClip is false.
  SDL_RenderSetClipRect(renderer, hadClip ? &oldClip : nullptr);
  SDL_SetRenderDrawBlendMode(renderer, oldBlend);
}
