// What the benchmarks that time whole runs read and sum up: the median of a
// set of figures, and a process's own sizes from /proc/<pid>/status.
#pragma once
#include <sys/types.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace benchsteady {

// The middle value of `values` (the mean of the middle two for an even
// count); 0 for none.
inline double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// A size field of the status of process `pid` (0: this process), as
// "VmHWM:" or "VmRSS:", in kB; 0 when the field or the process is not there.
inline uint64_t StatusKb(const char* field, pid_t pid = 0) {
    const std::string path = "/proc/" + (pid ? std::to_string(pid) : std::string("self")) + "/status";
    FILE* f = std::fopen(path.c_str(), "r");
    if (!f) return 0;
    char line[256];
    uint64_t kb = 0;
    const size_t length = std::strlen(field);
    while (std::fgets(line, sizeof line, f))
        if (std::strncmp(line, field, length) == 0) kb = std::strtoull(line + length, nullptr, 10);
    std::fclose(f);
    return kb;
}

}  // namespace benchsteady
