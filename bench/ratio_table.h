// The closing table of a benchmark of many rows: for each direction, how
// many rows lie within the target multiple of their baselines, those rows
// and the rest, each with its ratio, in ascending order; then a line for
// every row that gave no ratio and why.  Markdown, so that it goes into a
// page as printed.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct RatioTableColumn {
    std::string what;                                  // "exports (plain encoding + atomic write)"
    std::vector<std::pair<std::string, double>> rows;  // each row's name and ratio
};

// "a 1.03, b 1.24" for the rows of `rows` from `begin` to `end`.
inline std::string RatioList(const std::vector<std::pair<std::string, double>>& rows, size_t begin, size_t end) {
    std::string text;
    char ratio[32];
    for (size_t i = begin; i < end; ++i) {
        std::snprintf(ratio, sizeof ratio, " %.2f", rows[i].second);
        text += (i > begin ? ", " : "") + rows[i].first + ratio;
    }
    return text;
}

// "<n> of <m>: <within>; the rest <lowest> to <highest>: <beyond>".
inline std::string RatioCell(std::vector<std::pair<std::string, double>> rows, double target) {
    std::stable_sort(rows.begin(), rows.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    // A row is within the target when its ratio as printed is.
    const auto beyond = [&](const auto& r) { return std::round(r.second * 100.0) > std::round(target * 100.0); };
    const size_t within = size_t(std::find_if(rows.begin(), rows.end(), beyond) - rows.begin());
    std::string text = std::to_string(within) + " of " + std::to_string(rows.size());
    if (within > 0) text += ": " + RatioList(rows, 0, within);
    if (within < rows.size()) {
        char span[96];
        std::snprintf(span, sizeof span, "%.2f (%s) to %.2f (%s)", rows[within].second, rows[within].first.c_str(),
                      rows.back().second, rows.back().first.c_str());
        text += std::string(within > 0 ? "; the rest " : ": ") + span + ": " + RatioList(rows, within, rows.size());
    }
    return text;
}

// The table, headed "rows within <target>x"; `missing` holds the rows that
// gave no ratio and why.
inline void PrintRatioTable(double target, const std::vector<RatioTableColumn>& columns,
                            const std::vector<std::pair<std::string, std::string>>& missing, const std::string& load) {
    const size_t text = load.find_first_not_of(' ');
    std::printf("\n| rows within %.1fx | this run %s |\n|---|---|\n", target,
                text == std::string::npos ? "" : load.c_str() + text);
    for (const RatioTableColumn& c : columns)
        std::printf("| %s | %s |\n", c.what.c_str(), RatioCell(c.rows, target).c_str());
    for (const auto& [name, why] : missing) std::printf("| %s | no row: %s |\n", name.c_str(), why.c_str());
}
