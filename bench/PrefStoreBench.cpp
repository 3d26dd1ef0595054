// The cost of a committed set on a real file, of a burst of them (a coin counted up piece by piece, as
// the reward popups do), and of a read.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "platform/Log.h"
#include "platform/PrefStore.h"

namespace {

class ScratchStore {
 public:
  ScratchStore() {
    char pattern[] = "/tmp/douse-prefs-bench-XXXXXX";
    if (mkdtemp(pattern)) m_dir = pattern;
    Log::SetQuiet(true);
    PrefStore::Open(m_dir);
  }
  ~ScratchStore() {
    PrefStore::Close();
    std::filesystem::remove_all(m_dir);
  }

 private:
  std::string m_dir;
};

void BM_PrefStoreSetInt(benchmark::State& state) {
  ScratchStore store;
  int i = 0;
  for (auto _ : state) {
    PrefStore::SetInt("level_" + std::to_string(i % 200), i);
    ++i;
  }
}
BENCHMARK(BM_PrefStoreSetInt);

void BM_PrefStoreSetString(benchmark::State& state) {
  ScratchStore store;
  const std::string value(200, 'x');
  int i = 0;
  for (auto _ : state) PrefStore::SetString("save_" + std::to_string(i++ % 200), value);
}
BENCHMARK(BM_PrefStoreSetString);

// One burst: the coin balance set once per coin, as a counter that counts up does, with a second value
// between. The frame goal is that a whole burst fits well inside one 16 ms frame.
void BM_PrefStoreCoinBurst(benchmark::State& state) {
  ScratchStore store;
  const int coins = int(state.range(0));
  int balance = 0;
  for (auto _ : state) {
    for (int i = 0; i < coins; ++i) PrefStore::SetInt("Coins", ++balance);
    PrefStore::SetInt("CoinsGot", balance);
  }
  state.counters["sets"] = double(coins + 1);
  state.counters["us_per_set"] =
      benchmark::Counter(double(coins + 1) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PrefStoreCoinBurst)->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_PrefStoreGetInt(benchmark::State& state) {
  ScratchStore store;
  for (int i = 0; i < 200; ++i) PrefStore::SetInt("level_" + std::to_string(i), i);
  int i = 0;
  for (auto _ : state) benchmark::DoNotOptimize(PrefStore::GetInt("level_" + std::to_string(i++ % 200)));
}
BENCHMARK(BM_PrefStoreGetInt);

}  // namespace
