#pragma once

#include "platform/art/ArtColor.h"

// Shared palette so every generator draws in the same friendly, warm hand.
struct ArtStyle {
  static ArtColor Ink() { return ArtHex(0x4a2c3a); }  // outline for world objects
  static ArtColor Cream() { return ArtHex(0xfff4dc); }
  static ArtColor Glass() { return ArtHex(0x9fdcf5); }
  static ArtColor LitGlass() { return ArtHex(0xffd56a); }
  static ArtColor Wood() { return ArtHex(0xb0703c); }
  static ArtColor Metal() { return ArtHex(0x9aa6b4); }
  static ArtColor Gold() { return ArtHex(0xffc83a); }
  static ArtColor Red() { return ArtHex(0xe8493f); }
};
