// The automation dump's keys of coins, powers and the shop:
//   "coins":  {"balance": ..., "level": coins collected in the level}
//   "powers": {"charges": ..., "tapMode": ..., "using": ..., "guide": {"done": ..., "running": ...}, "shown": ...}
//   "shop":   {"open": ..., "page": ..., "prices": [page 1, page 2], "buyCounts": [...], "owned": [ids],
//              "current": id, "roulette": ..., "highlighted": id or 0, "buyInteractable": ...}
#pragma once

class EconomyDump {
 public:
  static void Install();
};
