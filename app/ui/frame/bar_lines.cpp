#include "ui/frame/bar_lines.h"

#include <algorithm>

namespace {

bool IsRowSide(int dockType) { return dockType == 1 || dockType == 3; }

// Where the bar starts across the side and how far it reaches, and where
// it starts along the side.
struct tSpan {
    int from = 0;
    int to = 0;
    int along = 0;
};

tSpan SpanOf(const tBarPlacement& p, bool rows) {
    if (rows) return {p.top, std::max(p.bottom, p.top + 1), p.left};
    return {p.left, std::max(p.right, p.left + 1), p.top};
}

}  // namespace

std::vector<std::vector<int>> StoredBarLines(std::vector<tBarSpot> spots, int dockType) {
    const bool rows = IsRowSide(dockType);
    // The window's edge lies at the top for the top side, at the bottom for
    // the bottom side, and so on: the lines nearest to it come first.
    const bool fromFar = dockType == 2 || dockType == 3;
    std::stable_sort(spots.begin(), spots.end(), [&](const tBarSpot& a, const tBarSpot& b) {
        const tSpan sa = SpanOf(a.placement, rows), sb = SpanOf(b.placement, rows);
        if (sa.from != sb.from) return fromFar ? sa.from > sb.from : sa.from < sb.from;
        return sa.along < sb.along;
    });
    struct tLine {
        tSpan first;
        std::vector<const tBarSpot*> bars;
    };
    std::vector<tLine> lines;
    for (const tBarSpot& spot : spots) {
        const tSpan s = SpanOf(spot.placement, rows);
        auto line = std::find_if(lines.begin(), lines.end(),
                                 [&](const tLine& l) { return s.from >= l.first.from && s.from < l.first.to; });
        if (line == lines.end())
            lines.push_back({s, {&spot}});
        else
            line->bars.push_back(&spot);
    }
    std::vector<std::vector<int>> out;
    for (tLine& line : lines) {
        std::stable_sort(line.bars.begin(), line.bars.end(), [&](const tBarSpot* a, const tBarSpot* b) {
            return SpanOf(a->placement, rows).along < SpanOf(b->placement, rows).along;
        });
        std::vector<int> bars;
        for (const tBarSpot* spot : line.bars) bars.push_back(spot->bar);
        out.push_back(std::move(bars));
    }
    return out;
}

std::vector<std::vector<int>> FlowToolBars(const std::vector<int>& widths, int room, int gap) {
    std::vector<std::vector<int>> rows;
    int used = 0;
    for (size_t i = 0; i < widths.size(); ++i) {
        const int width = std::max(0, widths[i]) + std::max(0, gap);
        if (rows.empty() || (used > 0 && used + width > room)) {
            rows.emplace_back();
            used = 0;
        }
        rows.back().push_back(static_cast<int>(i));
        used += width;
    }
    return rows;
}
