#pragma once
// The metafile readers (galvora-metafile) this process has started and not
// yet waited for: the tests of a stop while one reads see it run, and see it
// gone afterwards.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace galvora::test {

// True while a reader this process started runs (the system names a process
// by the first 15 bytes of its program's name).
inline bool metafile_reader_running() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line)) continue;
        const size_t open = line.find('('), close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close + 2 > line.size()) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string state;
        long parent = 0;
        rest >> state >> parent;
        if (parent == ::getpid() && line.substr(open + 1, close - open - 1) == "galvora-metafil") return true;
    }
    return false;
}

}  // namespace galvora::test
