/*
 * Cuts a toolbar comment into tooltips and deals them out to the buttons in a repeating cycle.
 */
#include "core/loader/tooltip_parts.h"

std::vector<std::string> SplitTooltipParts(std::string_view comment) {
    std::vector<std::string> parts;
    // Text after the last line break is dropped: "Cube\nSphere" yields only "Cube".
    for (size_t start = 0, end; (end = comment.find('\n', start)) != std::string_view::npos; start = end + 1)
        parts.emplace_back(comment.substr(start, end - start));
    return parts;
}

std::string TooltipPart(const std::vector<std::string>& parts, size_t n) {
    // The extra step is the empty tip; it also keeps the divisor at 1 when there are no parts.
    const size_t cycle = n % (parts.size() + 1);
    return cycle < parts.size() ? parts[cycle] : std::string();
}
