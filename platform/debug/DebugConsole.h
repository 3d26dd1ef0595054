// The in-game debug console: an overlay window over the game that lists an options object's properties
// as editable fields and its operations as buttons, grouped by category. F1, the backquote key or a
// three-finger tap opens and closes it. While it is open game time stands still (Time::Hold).
//
// The window itself is drawn with Dear ImGui in the overlay pass, only while a renderer runs. The model
// below (categories, items, values, running operations) works without one, for tests and tools.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/TypeRegistry.h"

class DebugConsole {
 public:
  static constexpr int kModuleOrder = 950;  // before the renderer, which draws what it submits
  static constexpr const char* kDefaultCategory = "General";

  // Plugs the console into the frame loop (toggling, drawing) and the window's events.
  static void Install();
  static void Uninstall();  // closes it and lets the ImGui side go

  static bool IsOpen();
  static void SetOpen(bool open);
  static void Toggle();

  // The object whose registered fields and operations the console lists (nullptr for none). Held by
  // reference: a destroyed object simply disappears from the console.
  static void SetOptions(Component* options);
  static Component* Options();
  // Buttons that are not an operation of the options object.
  static void AddOperation(const std::string& category, const std::string& displayName, std::function<void()> run);
  static void ClearOperations();

  struct Item {
    enum class Type { Field, Operation };
    Type type;
    std::string name;         // the field's or operation's registered name (the display name for added ones)
    std::string displayName;
    FieldKind kind = FieldKind::Json;  // fields only
  };
  // Categories in the order they first appear: the options' fields, its operations, the added operations.
  // A field or operation without a category is under kDefaultCategory.
  static std::vector<std::string> Categories();
  static std::vector<Item> Items(const std::string& category);

  // Reading, editing and pressing an item, found by its category and display name.
  static nlohmann::json FieldValue(const std::string& category, const std::string& displayName);
  static bool SetFieldValue(const std::string& category, const std::string& displayName, const nlohmann::json& value,
                            std::string& error);
  static bool RunOperation(const std::string& category, const std::string& displayName);

  // Open and the pointer is over the console's window: the interface should not act on the pointer.
  static bool WantsPointer();
  static bool WantsPointerAt(Vec2 referencePosition);
  // The console's window on the reference screen (1080 x 1920, y down); where it was last drawn.
  static Rect WindowRect();
  static void SetWindowRect(Rect r);
  // Where an item's widget was last drawn on the reference screen (false before it was drawn), so a
  // script or a test can press it with the pointer.
  static bool ItemScreenRect(const std::string& category, const std::string& displayName, Rect& out);
  static void NoteItemScreenRect(const std::string& category, const std::string& displayName, Rect r);
};
