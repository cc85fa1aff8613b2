#pragma once
// The process's resident memory and its peak, read from /proc/self/status;
// the peak can be reset, so that each step of a run shows its own.
#include <fstream>
#include <string>

namespace bench {

inline double StatusFieldMB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    const std::string key = std::string(field) + ":";
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0) return std::stod(line.substr(key.size())) / 1024.0;  // kB
    return 0.0;
}

inline double ResidentMB() { return StatusFieldMB("VmRSS"); }
inline double PeakResidentMB() { return StatusFieldMB("VmHWM"); }

// From here on the peak counts afresh.
inline void ResetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace bench
