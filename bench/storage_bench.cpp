#include <unistd.h>

#include <filesystem>
#include <string>

#include "bench/Bench.h"
#include "engine/storage/SaveStore.h"

namespace {

// A store with a hundred keys, like a real save, on the temp folder's disk.
static bench::Register r("store", [] {
    namespace fs = std::filesystem;
    const fs::path dir =
        fs::temp_directory_path() / ("deepcast_bench_store_" + std::to_string(getpid()));
    {
        engine::SaveStore store(dir / "progress.db");
        for (int i = 0; i < 100; ++i) store.SetInt("key" + std::to_string(i), i);
        int next = 0;
        bench::Measure("store: SetInt write-through", 2000, [&] { store.SetInt("key50", ++next); });
        volatile int sink = 0;
        bench::Measure("store: GetInt", 1000000, [&] { sink = store.GetInt("key50"); });
    }
    fs::remove_all(dir);
});

}  // namespace
