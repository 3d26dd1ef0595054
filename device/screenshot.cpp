/*
 * Polls once per update for a space press or a raised TakeAShot flag, then captures the last
 * frame, enlarges it and writes a PNG. Failures are logged and leave LastShot at the previous
 * successful file.
 */
#include "device/screenshot.h"

#include <algorithm>
#include <filesystem>

#include "platform/Format.h"
#include "platform/Input.h"
#include "platform/Log.h"
#include "platform/PrefStore.h"
#include "platform/Time.h"
#include "platform/TypeRegistry.h"
#include "platform/render/Renderer.h"

DOUSE_COMPONENT(screenshot) {
  t.Field("TakeAShot", &screenshot::TakeAShot, "Screenshot");
  t.Field("Folder", &screenshot::Folder);
}

void screenshot::Update() {
  const auto& keys = Input::FrameKeys();
  bool space = std::find(keys.begin(), keys.end(), Key::Space) != keys.end();
  if (!space && !TakeAShot) return;
  // Cleared before the attempt, so a capture that fails is not retried on every later update.
  TakeAShot = false;
  Take();
}

void screenshot::Take() {
  std::string folder = Folder;
  // Folder wins, then the directory holding the preference store. A store path without a directory
  // part leaves this empty, and the working directory is used.
  if (folder.empty() && !PrefStore::Path().empty())
    folder = std::filesystem::path(PrefStore::Path()).parent_path().string();
  if (folder.empty()) folder = ".";
  std::string file = (std::filesystem::path(folder) / ("shot_" + ToString(Time::GameTime()) + ".png")).string();
  Image frame = Renderer::Get().CaptureFrame();
  if (frame.Empty()) {
    Log::Warning("screenshot: no frame has been drawn yet");
    return;
  }
  // Twice the screen's size, as a capture for the store page wants it.
  Image big = frame.Resized(frame.Width() * 2, frame.Height() * 2);
  if (!big.SavePng(file)) {
    Log::Warning(file + ": cannot write the screenshot");
    return;
  }
  m_lastShot = file;
  Log::Info("screenshot: " + file);
}
