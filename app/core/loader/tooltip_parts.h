// The tooltips of a toolbar's tool buttons from its comment: the texts
// before each line break, in order; when they run out a button gets an empty
// tip and the next one starts again with the first part
// ("Cube\nSphere\n": "Cube", "Sphere", "", "Cube", ...).
#pragma once
#include <string>
#include <string_view>
#include <vector>

std::vector<std::string> SplitTooltipParts(std::string_view comment);
// The tip of the n-th tool button (counted from 0).
std::string TooltipPart(const std::vector<std::string>& parts, size_t n);
