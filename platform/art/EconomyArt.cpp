// Pictures of the shop and the powers: the fire extinguisher shown over a doused house, the shop's car
// tiles with their selected frame and roulette glow, and the counter's pill.
#include <string>

#include "platform/art/ArtGenerators.h"
#include "platform/art/ArtStyle.h"

static SpriteArt Extinguisher() {
  ArtCanvas c(160, 200);
  const ArtColor ink = ArtStyle::Ink();
  // The hose first, curling from the valve down behind the body and out to a nozzle on the left.
  c.Fill(Capsule({88, 40}, {124, 56}, 7), ink);
  c.Fill(Capsule({124, 56}, {128, 120}, 7), ink);
  c.Fill(Capsule({88, 40}, {124, 56}, 4.5f), ArtHex(0x3a3440));
  c.Fill(Capsule({124, 56}, {128, 120}, 4.5f), ArtHex(0x3a3440));
  const ArtShape body = BoxAt(44, 58, 64, 128, 26);
  c.Shadow(body, {0, 4}, 4, 0.35f);
  c.FillOutlined(body, Linear({44, 0}, ArtHex(0xff7a66), {108, 0}, ArtHex(0xc42a22)), ink, 3.5f);
  c.Fill(BoxAt(54, 70, 10, 100, 5), WithAlpha(ArtHex(0xffffff), 0.35f));
  // The label band.
  c.FillOutlined(BoxAt(46, 104, 60, 34, 4), Vertical(104, ArtHex(0xfff4dc), 138, ArtHex(0xe8dcc0)), ink, 2.5f);
  c.Fill(Union(BoxAt(72, 110, 8, 22, 2), BoxAt(65, 117, 22, 8, 2)), ArtStyle::Red());
  // Neck, valve and lever.
  c.FillOutlined(BoxAt(64, 40, 24, 22, 4), Vertical(40, ArtHex(0xe2e8f0), 62, ArtHex(0x8a96a4)), ink, 2.5f);
  c.FillOutlined(Polygon({{60, 30}, {110, 22}, {112, 30}, {62, 40}}, 3), ArtHex(0x2e2a36), ink, 2);
  c.FillOutlined(Polygon({{60, 40}, {96, 40}, {100, 46}, {62, 48}}, 2), ArtHex(0x5a5462), ink, 2);
  c.FillOutlined(BoxAt(116, 116, 22, 14, 4), Vertical(116, ArtHex(0x5a5462), 130, ArtHex(0x2a2430)), ink, 2);
  return MakeSprite("fire_extinguisher", c);
}

// A rounded square tile, cream like the panels.
static SpriteArt CoinTile() {
  ArtCanvas c(128, 128);
  const ArtShape box = BoxAt(6, 6, 116, 116, 22);
  c.Shadow(box, {0, 3}, 3, 0.3f);
  c.Fill(box, ArtHex(0xd8b88a));
  c.Fill(BoxAt(9, 9, 110, 108, 19), Vertical(9, ArtHex(0xfffaf0), 117, ArtHex(0xf2e2c4)));
  return MakeSprite("shop_tile", c);
}

// The selected car's frame: a thick green rounded ring with a check badge in its corner.
static SpriteArt TileSelect() {
  ArtCanvas c(128, 128);
  const ArtShape ring = Subtract(BoxAt(2, 2, 124, 124, 24), BoxAt(11, 11, 106, 106, 17));
  c.FillOutlined(ring, Vertical(2, ArtHex(0x8fe26a), 126, ArtHex(0x3fa34d)), ArtStyle::Ink(), 2);
  c.FillOutlined(Circle({106, 22}, 15), Vertical(7, ArtHex(0x8fe26a), 37, ArtHex(0x3fa34d)), ArtStyle::Ink(), 2);
  c.Fill(Union(Capsule({99, 22}, {104, 28}, 3), Capsule({104, 28}, {113, 16}, 3)), ArtHex(0xffffff));
  return MakeSprite("shop_tile_select", c);
}

// The roulette's highlight: a warm golden glow round the tile.
static SpriteArt TileGlow() {
  ArtCanvas c(128, 128);
  c.FillSoft(Subtract(BoxAt(0, 0, 128, 128, 26), BoxAt(14, 14, 100, 100, 16)), ArtHex(0xffd23a), 6, 0.9f);
  c.Fill(Subtract(BoxAt(4, 4, 120, 120, 24), BoxAt(10, 10, 108, 108, 18)), ArtHex(0xfff2a0));
  return MakeSprite("shop_tile_glow", c);
}

void AddEconomyArt(ArtJobs& jobs) {
  jobs.push_back([] { return Extinguisher(); });
  jobs.push_back([] { return CoinTile(); });
  jobs.push_back([] { return TileSelect(); });
  jobs.push_back([] { return TileGlow(); });
}
