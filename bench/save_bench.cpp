// Cost of saving and of the design tables: one facility-level write with its own transaction (WAL,
// synchronous FULL, so it includes the sync to disk; the goal is under 2 ms), and reading all four
// shipped tables from their files and building the look-up maps (the goal is under 5 ms).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/core/GamePaths.h"
#include "game/core/VariableManager.h"
#include "game/data/DataManager.h"
#include "game/data/UserDataManager.h"

namespace {

std::string TempFolder() {
    std::string pattern = (std::filesystem::temp_directory_path() / "bathhouse-bench-XXXXXX").string();
    return mkdtemp(pattern.data()) ? pattern : std::string();
}

void BM_SetFacilityLvWrite(benchmark::State& state) {
    const std::string dir = TempFolder();
    GamePaths::Set(GamePaths::ContentDir(), dir);
    {
        engine::Scene scene;
        scene.CreateObject("Variables")->AddComponent<VariableManager>();
        UserDataManager* data = scene.CreateObject("UserData")->AddComponent<UserDataManager>();
        scene.Begin();
        data->Load({});
        // A stage record of a well-advanced game, about as large as it gets.
        for (int no :
             {1000, 1001, 2001, 2002, 2011, 2012, 2013, 2014, 2015, 3000, 3001, 3002, 3003, 4000, 4001})
            data->SetFacilityLv(no, 3);
        int lv = 0;
        for (auto _ : state) {
            // A changed value every time: an identical one would write nothing.
            data->SetFacilityLv(4004, ++lv);
        }
        state.counters["writes"] = static_cast<double>(data->Store().WriteCount());
    }
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_SetFacilityLvWrite)->Unit(benchmark::kMillisecond);

void BM_LoadAllTables(benchmark::State& state) {
    engine::Log::SetConsole(false);
    engine::Scene scene;
    DataManager* data = scene.CreateObject("Data")->AddComponent<DataManager>();
    const std::string content = BATHHOUSE_CONTENT_DIR;
    for (auto _ : state) {
        std::string error;
        if (!data->LoadTables(content, error)) state.SkipWithError(error.c_str());
        data->Load({});
        benchmark::DoNotOptimize(data->GetFacilityInfo(1000, 1));
    }
}
BENCHMARK(BM_LoadAllTables)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
