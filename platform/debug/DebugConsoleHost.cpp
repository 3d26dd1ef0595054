/*
 * Draws the debug console with Dear ImGui and turns what the user does in it into queued work.
 * Draw brings the context, the window hookup and the fonts up to date, feeds in the pointer,
 * builds the window from DebugConsole's categories and items, and renders through ImGuiSdlDraw.
 * Widgets change nothing themselves: they queue closures that TakeActions hands over after the
 * frame. HandleEvent decides from what ImGui wanted in the last drawn frame whether an event is
 * kept from the game. All of this shares one HostState, which Shutdown resets.
 */
#include "platform/debug/DebugConsoleHost.h"

#include <SDL.h>
#include <imgui.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui_stdlib.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <filesystem>

#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/internal/PlatformRuntimeBackend.h"
#include "platform/Time.h"
#include "platform/debug/DebugConsole.h"
#include "platform/debug/internal/ImGuiSdlDraw.h"
#include "platform/render/internal/RendererBackend.h"

namespace {
// Neither file is required: LoadFonts falls back to ImGui's built-in font without the first and
// leaves the Chinese glyphs out without the second.
constexpr const char* kLatinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr const char* kChineseFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
constexpr float kBaseFontPixels = 18.0f;  // at the default 960-pixel-high output

// Everything kept between frames sits here, so Shutdown can forget it all with a single
// assignment. A null sdlWindow means there is no window to take events from, and fontPixels 0
// means no atlas has been built yet.
struct HostState {
  bool context = false;
  SDL_Window* sdlWindow = nullptr;  // ImGui's SDL event side is set up for this window
  int fontPixels = 0;
  ImGuiStyle baseStyle;
  bool wantsMouse = false;
  bool wantsKeyboard = false;
  bool pressCaptured = false;  // the mouse button went down over the console: its release is ours too
  bool touchActive = false, touchDown = false;
  SDL_FingerID touchFinger = 0;
  ImVec2 touchPos{-FLT_MAX, -FLT_MAX};
  bool releaseNextFrame = false;  // offscreen: a press and release in one frame still clicks
  std::vector<std::function<void()>> actions;
  // Beyond the common Chinese set, the atlas holds every character the console's labels use.
  std::string labels;      // the labels seen last frame
  std::string fontText;    // text whose characters the atlas was built with
  // A std::vector, not an ImVector: resetting the state copies it, and ImVector's copy passes a null
  // buffer to memcpy when it is empty.
  std::vector<ImWchar> ranges;
};
HostState& H() {
  static HostState h;
  return h;
}

Renderer::Backend& Out() { return Renderer::Get().Impl(); }

// Window points to the content target's pixels.
ImVec2 WindowToOutput(float x, float y) {
  // Window points and renderer pixels differ on high-density displays, and the content may not
  // start at the corner. With a window 400 points wide, 800 pixels of output and content.x 50, x =
  // 100 becomes 100 * 2 - 50 = 150. A zero window size falls back to a scale of 1 instead of
  // dividing by it.
  Renderer::Backend& b = Out();
  int ww = 0, wh = 0, rw = 0, rh = 0;
  SDL_GetWindowSize(b.window, &ww, &wh);
  SDL_GetRendererOutputSize(b.sdl, &rw, &rh);
  float sx = ww > 0 ? float(rw) / float(ww) : 1.0f, sy = wh > 0 ? float(rh) / float(wh) : 1.0f;
  return {x * sx - float(b.content.x), y * sy - float(b.content.y)};
}

// The reference screen is 1080 x 1920, so on a 540 x 960 output the point (1080, 480) lands on
// (540, 240). OutputToReference is the inverse.
ImVec2 ReferenceToOutput(Vec2 p) {
  Renderer::Backend& b = Out();
  return {p.x * float(b.outputWidth) / kReferenceWidth, p.y * float(b.outputHeight) / kReferenceHeight};
}

Vec2 OutputToReference(ImVec2 p) {
  // Divides by the output size, which Draw has checked to be above zero before the window is
  // built.
  Renderer::Backend& b = Out();
  return {p.x * kReferenceWidth / float(b.outputWidth), p.y * kReferenceHeight / float(b.outputHeight)};
}

// Every label the window shows, one after another.
std::string Labels() {
  std::string text;
  for (auto& c : DebugConsole::Categories()) {
    text += c;
    for (auto& item : DebugConsole::Items(c)) text += item.displayName;
  }
  return text;
}

// Code points of UTF-8 text (malformed bytes are skipped).
std::vector<unsigned> CodePoints(const std::string& s) {
  std::vector<unsigned> out;
  for (size_t i = 0; i < s.size();) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte tell how many bytes follow. For E4 B8 AD, 0xE4 >> 4 is 14, so
    // two follow; the mask 0x3F >> 2 keeps 4, and adding six bits from each of the others gives
    // 0x138, then 0x4E2D.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0 || i + size_t(extra) >= s.size()) {  // not a lead byte, or cut short
      i++;
      continue;
    }
    unsigned cp = extra == 0 ? c : c & (0x3Fu >> extra);
    for (int k = 1; k <= extra; k++) cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3Fu);
    out.push_back(cp);
    i += size_t(extra) + 1;
  }
  return out;
}

// Looks only in the first font, which is enough because the Chinese glyphs are merged into it.
// ASCII is taken as present, and code points above 0xFFFF are passed over because they do not fit
// ImGui's default 16-bit ImWchar.
bool FontsMissAny(const std::string& text) {
  ImFontAtlas* atlas = ImGui::GetIO().Fonts;
  if (atlas->Fonts.empty()) return true;
  for (unsigned cp : CodePoints(text))
    if (cp >= 0x80 && cp <= 0xFFFF && !atlas->Fonts[0]->FindGlyphNoFallback(ImWchar(cp))) return true;
  return false;
}

// Rebuilds the atlas from nothing at the given size. The Latin or built-in font has to be added
// first, since a merged font joins the one added before it.
void LoadFonts(int pixels) {
  ImGuiIO& io = ImGui::GetIO();
  io.Fonts->Clear();
  ImFontGlyphRangesBuilder ranges;
  ranges.AddRanges(io.Fonts->GetGlyphRangesChineseSimplifiedCommon());
  ranges.AddText(H().fontText.c_str());
  ImVector<ImWchar> built;
  ranges.BuildRanges(&built);
  // ImGui keeps a pointer to the ranges until the atlas is built and does not copy them, so they
  // must live in the host state and stay unchanged until Build() below.
  H().ranges.assign(built.begin(), built.end());
  bool latin = std::filesystem::exists(kLatinFont);
  if (latin) {
    io.Fonts->AddFontFromFileTTF(kLatinFont, float(pixels), nullptr, io.Fonts->GetGlyphRangesDefault());
  } else {
    ImFontConfig cfg;
    cfg.SizePixels = float(pixels);
    io.Fonts->AddFontDefault(&cfg);
    Log::Warning(std::string("debug console: ") + kLatinFont + " is missing; using the built-in font");
  }
  if (std::filesystem::exists(kChineseFont)) {
    ImFontConfig cfg;
    cfg.MergeMode = true;  // Chinese glyphs join the Latin font, so mixed labels need no font switch
    cfg.FontNo = 0;
    io.Fonts->AddFontFromFileTTF(kChineseFont, float(pixels), &cfg, H().ranges.data());
  } else {
    Log::Warning(std::string("debug console: ") + kChineseFont + " is missing; Chinese labels will not show");
  }
  io.Fonts->Build();
  // Scaling starts from the unscaled base style each time, because ScaleAllSizes multiplies what
  // is already there and repeated rebuilds would add up. At 36 pixels the factor is 36 / 18 = 2.
  ImGuiStyle style = H().baseStyle;
  style.ScaleAllSizes(float(pixels) / kBaseFontPixels);
  ImGui::GetStyle() = style;
}

// Brings the context in line with the output: the event side for the window, fonts sized to the output,
// the font texture on the current renderer.
bool PrepareImGui(SDL_Renderer* sdl, SDL_Window* window, int outputHeight) {
  HostState& h = H();
  if (!h.context) {
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // the console keeps no layout file in the working folder
    io.LogFilename = nullptr;
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.BackendRendererName = "douse_sdl_renderer";
    ImGui::StyleColorsDark();
    ImGui::GetStyle().WindowRounding = 6;
    ImGui::GetStyle().FrameRounding = 4;
    // Saved before any scaling; LoadFonts derives every later style from it.
    h.baseStyle = ImGui::GetStyle();
    h.context = true;
  }
  // The event side serves one window at a time, so the old one is shut down before the new one is
  // set up. If the setup fails, sdlWindow stays null and the next Draw tries again.
  if (h.sdlWindow != window) {
    if (h.sdlWindow) ImGui_ImplSDL2_Shutdown();
    h.sdlWindow = nullptr;
    if (window && ImGui_ImplSDL2_InitForSDLRenderer(window)) h.sdlWindow = window;
  }
  // The font follows the output height: 1920 gives 18 * 1920 / 960 = 36 pixels, while 480 would
  // give 9 and is raised to 12.
  int pixels = std::clamp(int(std::lround(kBaseFontPixels * float(outputHeight) / 960.0f)), 12, 48);
  bool rebuild = pixels != h.fontPixels;
  // Glyphs are looked up only when the labels change. A character that no font has therefore
  // causes one rebuild and not one per frame. fontText only grows until Shutdown, so going back to
  // earlier labels finds their characters already requested.
  if (std::string labels = Labels(); labels != h.labels) {
    h.labels = labels;
    if (!h.fontPixels || FontsMissAny(labels)) {
      h.fontText += labels;
      rebuild = true;
    }
  }
  if (rebuild) {
    // Dropping the texture also clears FontsRenderer(), which makes the check below upload the new
    // atlas even though the renderer is the same.
    ImGuiSdlDraw::DropFonts();
    LoadFonts(pixels);
    h.fontPixels = pixels;
  }
  // Also true when the renderer has been replaced. After a failed upload FontsRenderer() stays
  // null, so this frame is skipped and the next one tries again.
  if (ImGuiSdlDraw::FontsRenderer() != sdl && !ImGuiSdlDraw::UploadFonts(sdl)) {
    Log::Warning(std::string("debug console: cannot upload its fonts: ") + SDL_GetError());
    return false;
  }
  return true;
}

// Must run after ImGui_ImplSDL2_NewFrame, whose mouse position is in window coordinates, and
// before ImGui::NewFrame, which reads the result. With a window and no touch only the position is
// replaced; the buttons stay as the SDL side set them.
void FeedPointer(ImGuiIO& io, SDL_Window* window) {
  HostState& h = H();
  if (window) {
    if (h.touchActive) {
      io.MousePos = h.touchPos;
      io.MouseDown[0] = h.touchDown;
      // The release is shown to ImGui for one frame at the finger's last position; after that the
      // mouse takes over again.
      if (!h.touchDown) h.touchActive = false;
      return;
    }
    int mx = 0, my = 0;
    SDL_GetMouseState(&mx, &my);
    io.MousePos = SDL_GetMouseFocus() == window ? WindowToOutput(float(mx), float(my)) : ImVec2(-FLT_MAX, -FLT_MAX);
    return;
  }
  // Offscreen: the pointer the script drives.
  io.MousePos = ReferenceToOutput(Input::PointerPosition());
  bool down = Input::PointerHeld(), pressed = false;
  for (auto& e : Input::FrameEvents())
    if (e.phase == PointerPhase::Down) pressed = true;
  // ImGui needs to see the button down in one frame and up in a later one to count a click. A
  // press and release within frame N are reported as down in N and up in N + 1.
  if (h.releaseNextFrame) {
    io.MouseDown[0] = false;
    h.releaseNextFrame = false;
  } else if (pressed && !down) {
    io.MouseDown[0] = true;
    h.releaseNextFrame = true;
  } else {
    io.MouseDown[0] = down;
  }
}

void Queue(std::function<void()> f) { H().actions.push_back(std::move(f)); }

// The closure owns copies, since the caller's category and item are gone when it runs. A rejected
// value is only logged; FieldWidget reads the field anew each frame, so the widget goes back to
// the stored value.
void QueueSet(const std::string& category, const std::string& name, nlohmann::json value) {
  Queue([category, name, value] {
    std::string error;
    if (!DebugConsole::SetFieldValue(category, name, value, error)) Log::Warning("debug console: " + error);
  });
}

// Gives the default for a missing or non-numeric component. A color stored as [1, 0.5, 0] is thus
// shown with alpha 1, and editing it writes back four numbers.
float Num(const nlohmann::json& j, size_t i, float def = 0) {
  return j.is_array() && i < j.size() && j[i].is_number() ? j[i].get<float>() : def;
}

// ImGui edits a local copy of the current value and returns true in a frame where it changed,
// which is when the new value is queued. A value of an unexpected JSON type shows as zero, false
// or empty.
void FieldWidget(const std::string& category, const DebugConsole::Item& item) {
  nlohmann::json v = DebugConsole::FieldValue(category, item.displayName);
  const char* label = item.displayName.c_str();
  switch (item.kind) {
    case FieldKind::Int:
    case FieldKind::Enum: {
      int x = v.is_number() ? v.get<int>() : 0;
      if (ImGui::InputInt(label, &x)) QueueSet(category, item.displayName, x);
      break;
    }
    case FieldKind::Float: {
      float x = v.is_number() ? v.get<float>() : 0.0f;
      if (ImGui::InputFloat(label, &x, 0.1f, 1.0f, "%.3f")) QueueSet(category, item.displayName, x);
      break;
    }
    case FieldKind::Bool: {
      bool x = v.is_boolean() && v.get<bool>();
      if (ImGui::Checkbox(label, &x)) QueueSet(category, item.displayName, x);
      break;
    }
    case FieldKind::String: {
      std::string x = v.is_string() ? v.get<std::string>() : "";
      if (ImGui::InputText(label, &x)) QueueSet(category, item.displayName, x);
      break;
    }
    case FieldKind::Vec2: {
      float x[2] = {Num(v, 0), Num(v, 1)};
      // The braces make a JSON array, the same form Num reads above.
      if (ImGui::InputFloat2(label, x)) QueueSet(category, item.displayName, {x[0], x[1]});
      break;
    }
    case FieldKind::Vec3: {
      float x[3] = {Num(v, 0), Num(v, 1), Num(v, 2)};
      if (ImGui::InputFloat3(label, x)) QueueSet(category, item.displayName, {x[0], x[1], x[2]});
      break;
    }
    case FieldKind::Color: {
      float x[4] = {Num(v, 0, 1), Num(v, 1, 1), Num(v, 2, 1), Num(v, 3, 1)};
      if (ImGui::ColorEdit4(label, x)) QueueSet(category, item.displayName, {x[0], x[1], x[2], x[3]});
      break;
    }
    default:  // references, lists, raw data: shown, not edited here
      ImGui::TextDisabled("%s: %s", label, v.dump().c_str());
      break;
  }
}

void BuildWindow() {
  Rect r = DebugConsole::WindowRect();
  ImVec2 pos = ReferenceToOutput({r.x, r.y});
  ImVec2 end = ReferenceToOutput({r.x + r.w, r.y + r.h});
  // Placed on every frame, so the window follows WindowRect and the output size.
  ImGui::SetNextWindowPos(pos, ImGuiCond_Always);
  ImGui::SetNextWindowSize({end.x - pos.x, end.y - pos.y}, ImGuiCond_Always);
  ImGui::SetNextWindowBgAlpha(0.92f);
  bool open = true;
  if (ImGui::Begin("Debug console", &open, ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoResize |
                                               ImGuiWindowFlags_NoCollapse | ImGuiWindowFlags_NoSavedSettings)) {
    Component* options = DebugConsole::Options();
    const ComponentType* type = options ? TypeRegistry::Of(*options) : nullptr;
    if (type) ImGui::TextDisabled("%s", type->name.c_str());
    auto categories = DebugConsole::Categories();
    if (categories.empty()) ImGui::TextDisabled("Nothing to show.");
    for (auto& category : categories) {
      // The category and the item name together form the widget's ID, so equal labels in different
      // categories do not share state.
      ImGui::PushID(category.c_str());
      if (ImGui::CollapsingHeader(category.c_str(), ImGuiTreeNodeFlags_DefaultOpen)) {
        for (auto& item : DebugConsole::Items(category)) {
          ImGui::PushID(item.name.c_str());
          if (item.type == DebugConsole::Item::Type::Field) {
            FieldWidget(category, item);
          } else if (ImGui::Button(item.displayName.c_str(), ImVec2(-FLT_MIN, 0))) {
            Queue([category, name = item.displayName] { DebugConsole::RunOperation(category, name); });
          }
          // Refers to the widget submitted last, so this has to stay right after it. Items of a
          // collapsed category are not drawn and note no rectangle that frame.
          ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
          Vec2 ra = OutputToReference(a), rb = OutputToReference(b);
          DebugConsole::NoteItemScreenRect(category, item.displayName, {ra.x, ra.y, rb.x - ra.x, rb.y - ra.y});
          ImGui::PopID();
        }
      }
      ImGui::PopID();
    }
  }
  // ImGui requires End() even when Begin() returned false.
  ImGui::End();
  if (!open) Queue([] { DebugConsole::SetOpen(false); });
}
}  // namespace

void DebugConsoleHost::Draw() {
  SDL_Renderer* sdl = PlatformRuntimeBackend::SdlRenderer();
  Renderer::Backend& b = Out();
  if (!sdl || b.outputWidth <= 0 || b.outputHeight <= 0) return;
  SDL_Window* window = PlatformRuntimeBackend::Window();
  if (!PrepareImGui(sdl, window, b.outputHeight)) return;

  ImGuiIO& io = ImGui::GetIO();
  if (H().sdlWindow) ImGui_ImplSDL2_NewFrame();
  // The console draws into the game's 9:16 content, in its pixels, whatever the window's shape.
  io.DisplaySize = ImVec2(float(b.outputWidth), float(b.outputHeight));
  io.DisplayFramebufferScale = ImVec2(1, 1);
  // Unscaled, because game time stands still while the console is open; the minimum is there
  // because ImGui does not accept a zero time step.
  io.DeltaTime = std::max(Time::UnscaledDeltaTime(), 0.001f);
  FeedPointer(io, H().sdlWindow);

  ImGui::NewFrame();
  BuildWindow();
  ImGui::Render();
  ImGuiSdlDraw::Render(sdl, ImGui::GetDrawData());
  // Kept for HandleEvent and WantsMouse, which are asked outside the frame.
  H().wantsMouse = io.WantCaptureMouse;
  H().wantsKeyboard = io.WantCaptureKeyboard;
}

std::vector<std::function<void()>> DebugConsoleHost::TakeActions() {
  // Swapping empties the queue before anything runs, so no action is handed out twice and one that
  // queues another adds to a fresh list.
  std::vector<std::function<void()>> out;
  out.swap(H().actions);
  return out;
}

void DebugConsoleHost::Shutdown() {
  HostState& h = H();
  if (!h.context) return;
  // The order matters: the texture and the SDL event side both reach into the context, so it is
  // destroyed last. The reset also discards actions that were not taken.
  ImGuiSdlDraw::DropFonts();
  if (h.sdlWindow) ImGui_ImplSDL2_Shutdown();
  ImGui::DestroyContext();
  h = HostState{};
}

bool DebugConsoleHost::Live() { return H().context; }
bool DebugConsoleHost::WantsMouse() { return H().context && H().wantsMouse; }

bool DebugConsoleHost::HandleEvent(const SDL_Event& e) {
  HostState& h = H();
  // Forgets a press or touch still held when the console closes, so the later mouse release goes
  // to the game.
  if (!h.context || !DebugConsole::IsOpen()) {
    h.pressCaptured = false;
    h.touchActive = h.touchDown = false;
    return false;
  }
  if (h.sdlWindow) ImGui_ImplSDL2_ProcessEvent(&e);
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // SDL also reports touches as mouse events under this ID; the finger cases below handle them
      // instead.
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      h.pressCaptured = h.wantsMouse;
      return h.pressCaptured;
    case SDL_MOUSEBUTTONUP: {
      if (e.button.which == SDL_TOUCH_MOUSEID) return false;
      bool ours = h.pressCaptured;
      h.pressCaptured = false;
      return ours;
    }
    case SDL_MOUSEMOTION:
      // Motion is withheld only during a drag that began on the console.
      return e.motion.which != SDL_TOUCH_MOUSEID && h.pressCaptured;
    case SDL_MOUSEWHEEL:
      return h.wantsMouse;
    // Touches drive the console's pointer and still reach the game, which counts fingers (a three-finger
    // tap closes the console) and asks DebugConsole::WantsPointer before acting on a press.
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
      // One finger at a time acts as the pointer; the others are ignored here until it lifts.
      if (e.type == SDL_FINGERDOWN && h.touchActive && h.touchDown) return false;  // a second finger
      if (e.type != SDL_FINGERDOWN && (!h.touchActive || e.tfinger.fingerId != h.touchFinger)) return false;
      int ww = 0, wh = 0;
      SDL_GetWindowSize(Out().window, &ww, &wh);
      // SDL gives finger positions as fractions of the window, so 0.5 across 400 points is 200
      // before the conversion to output pixels.
      ImVec2 p = WindowToOutput(e.tfinger.x * float(ww), e.tfinger.y * float(wh));
      if (e.type == SDL_FINGERDOWN) {
        h.touchActive = true;
        h.touchDown = true;
        h.touchFinger = e.tfinger.fingerId;
      }
      if (e.type == SDL_FINGERUP) h.touchDown = false;
      h.touchPos = p;
      return false;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      // F1 always reaches the game, which is what closes the console again.
      return h.wantsKeyboard && e.key.keysym.scancode != SDL_SCANCODE_F1;
    default:
      return false;
  }
}
