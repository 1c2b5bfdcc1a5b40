// The preferences store opening whatever file it finds: read, written to and closed, as a
// run does. A file it cannot use is moved aside or left alone, never a crash.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/Preferences.h"
#include "fuzz/FuzzSupport.h"

namespace {
namespace fs = std::filesystem;

const fs::path& Folder() {
    static const fs::path folder = [] {
        std::string pattern = (fs::temp_directory_path() / "hideseek-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        // Every input ends with the store closed, so nothing is open here any more.
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return fs::path(pattern);
    }();
    return folder;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::Quiet();
    const fs::path& folder = Folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        fs::remove_all(entry.path(), ec);
    std::ofstream(folder / Engine::Preferences::kFileName, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Engine::Preferences::Open(folder);
    Engine::Preferences::GetString("model");
    Engine::Preferences::SetInt("LastOpen", Engine::Preferences::GetInt("LastOpen") + 1);
    Engine::Preferences::Save();
    Engine::Preferences::Close();
    // What an input logged goes with it: libFuzzer looks for leaks whenever an input leaves
    // more allocated than it found, and that look costs more than the input.
    Engine::LogConsole::Clear();
    return 0;
}
