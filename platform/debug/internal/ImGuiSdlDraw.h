// Draws Dear ImGui's output with an SDL_Renderer (triangles through SDL_RenderGeometryRaw), into
// whatever target the renderer has set. The library we build against has SDL's event side but no
// drawing side for SDL_Renderer, so the console brings its own. Platform code only.
#pragma once
#include <SDL.h>

struct ImDrawData;

class ImGuiSdlDraw {
 public:
  // Uploads the current ImGui context's font atlas for this renderer (again after the atlas changed or
  // the renderer was replaced). False when the texture cannot be made.
  static bool UploadFonts(SDL_Renderer* renderer);
  static void DropFonts();
  static SDL_Renderer* FontsRenderer();
  // Draws in output pixels of the current target, from the draw data's display origin.
  static void Render(SDL_Renderer* renderer, ImDrawData* data);
};
