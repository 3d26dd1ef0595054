// Art sheet: every generated sprite, labelled with its name, fitted to the screen.
//
//   example_art_sheet                                   a window
//   example_art_sheet --headless --script demo.txt --screenshot screenshot.png
//   example_art_sheet --sheet sheet.png                 the full-size labelled sheet, written and done
#include <string>

#include "platform/RunLoop.h"
#include "platform/SceneObject.h"
#include "platform/art/ArtLibrary.h"
#include "platform/render/Renderer.h"

namespace {
// Draws the sheet over the whole reference screen, keeping its proportions.
class SheetView : public Component {
 public:
  void Awake() override {
    Image sheet = ArtLibrary::MakeSheet(ArtLibrary::Get(), 10);
    m_size = {float(sheet.Width()), float(sheet.Height())};
    m_sprite = Renderer::Get().CreateSprite("example_art_sheet", sheet);
  }
  void LateUpdate() override {
    Renderer::Get().Submit(DrawPass::Screen, 0, [this] {
      Renderer& r = Renderer::Get();
      r.DrawRect({0, 0, 1080, 1920}, Color::Hex(0x2b2838));
      float scale = std::min(1080.0f / m_size.x, 1920.0f / m_size.y);
      Vec2 size = m_size * scale;
      r.DrawSpriteRect(m_sprite, {(1080 - size.x) / 2, (1920 - size.y) / 2, size.x, size.y}, Color::White(), false);
    });
  }

 private:
  const Sprite* m_sprite = nullptr;
  Vec2 m_size;
};
}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--sheet")
    return ArtLibrary::MakeSheet(ArtLibrary::Get(), 10).SavePng(argv[2]) ? 0 : 4;
  return RunLoop::Main(argc, argv,
                       RunLoop::Example("art_sheet", [] { SceneObject::Create("Sheet")->AddComponent<SheetView>(); }));
}
