// Preference store costs: a read and a write (both served from memory), the
// end-of-frame flush of 30 dirty keys to the SQLite file in one transaction,
// and that flush while another program holds the file's write lock (it must
// not wait: the keys stay dirty for a later frame).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/core/log.h"
#include "platform/device/preference_store.h"

namespace {

namespace fs = std::filesystem;

// Thirty keys of the game's kind: the resource counters and the quest state.
std::vector<std::string> keys() {
  std::vector<std::string> k = {"barrels", "cloth", "bottle", "metal",  "food",   "grass",      "leaves", "medic",
                                "crates",  "wood",  "oil",    "bush",   "plank",  "gameplayed", "Start",  "build",
                                "Value",   "Quests", "Hammar", "Spear", "Hammart", "speart",    "RewardWacthed"};
  for (int i = 0; k.size() < 30; ++i) k.push_back("extra" + std::to_string(i));
  return k;
}

void fill(tw::PreferenceStore& store, const std::vector<std::string>& k) {
  for (std::size_t i = 0; i < k.size(); ++i) store.setInt(k[i], static_cast<std::int32_t>(i));
  store.flush();
}

void BM_Read(benchmark::State& state) {
  const std::vector<std::string> k = keys();
  tw::PreferenceStore store(":memory:");
  fill(store, k);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(store.getInt(k[i]));
    i = (i + 1) % k.size();
  }
}
BENCHMARK(BM_Read);

void BM_Write(benchmark::State& state) {
  const std::vector<std::string> k = keys();
  tw::PreferenceStore store(":memory:");
  fill(store, k);
  std::size_t i = 0;
  std::int32_t v = 0;
  for (auto _ : state) {
    store.setInt(k[i], ++v);
    i = (i + 1) % k.size();
  }
}
BENCHMARK(BM_Write);

// The file lives in a fresh temporary folder, removed afterwards.
void BM_FlushThirtyDirtyKeys(benchmark::State& state) {
  tw::Log::setEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("tw-bench-store-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::vector<std::string> k = keys();
  {
    tw::PreferenceStore store((dir / "prefs.db").string());
    if (!store.persistent()) state.SkipWithError("the store could not open its file");
    fill(store, k);
    std::int32_t v = 0;
    for (auto _ : state) {
      ++v;
      for (const std::string& key : k) store.setInt(key, v);
      store.flush();
    }
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(k.size()));
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_FlushThirtyDirtyKeys)->Unit(benchmark::kMicrosecond);

void BM_FlushWhileLocked(benchmark::State& state) {
  tw::Log::setEcho(false);
  const fs::path dir = fs::temp_directory_path() / ("tw-bench-locked-" + std::to_string(getpid()));
  fs::remove_all(dir);
  const std::vector<std::string> k = keys();
  {
    tw::PreferenceStore store((dir / "prefs.db").string());
    fill(store, k);
    sqlite3* other = nullptr;
    sqlite3_open((dir / "prefs.db").c_str(), &other);
    if (sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK)
      state.SkipWithError("the lock could not be taken");
    std::int32_t v = 0;
    for (auto _ : state) {
      store.setInt(k[0], ++v);
      store.flush();
    }
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(other);
  }
  fs::remove_all(dir);
}
BENCHMARK(BM_FlushWhileLocked)->Unit(benchmark::kMicrosecond);

}  // namespace
