// The machine's load average (1, 5 and 15 minutes, from /proc/loadavg), which
// the benchmarks print beside their figures: on a shared machine a figure
// means little without it.
#pragma once
#include <cstdio>
#include <string>

namespace benchsteady {

inline std::string LoadAverage() {
    std::string text = "?";
    if (FILE* f = std::fopen("/proc/loadavg", "r")) {
        double a = 0, b = 0, c = 0;
        if (std::fscanf(f, "%lf %lf %lf", &a, &b, &c) == 3) {
            char line[64];
            std::snprintf(line, sizeof line, "%.2f %.2f %.2f", a, b, c);
            text = line;
        }
        std::fclose(f);
    }
    return text;
}

}  // namespace benchsteady
