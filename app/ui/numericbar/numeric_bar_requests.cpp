/*
 * Picks one bar out of a span by an optional number or index, then writes a value and label to it
 * or reads its value back. Both pickers fall back to index 0, which is why their callers must turn
 * away an empty span first. A null entry in the span is skipped on writing and read as 0.
 */
#include "ui/numericbar/numeric_bar_requests.h"

#include "ui/numericbar/numeric_bar_model.h"

using qlm::CNumericBarModel;

int NumericBarIndexFromNumber(const int* number, int barCount) {
    if (!number || *number == 0 || barCount <= 0) return 0;
    // The magnitude as an unsigned number: the most negative int has no
    // positive int of the same size.
    const unsigned n = *number < 0 ? 0u - static_cast<unsigned>(*number) : static_cast<unsigned>(*number);
    // With 3 bars, 2 and -2 both give index 1, while 4 gives 0.
    return n <= static_cast<unsigned>(barCount) ? static_cast<int>(n) - 1 : 0;
}

int NumericBarIndexFromIndex(const int* index, int barCount) {
    if (!index || *index < 0 || *index >= barCount) return 0;
    return *index;
}

void ApplySetBarRequest(CNumericBarModel& bar, const char* label, const int* value) {
    if (!value) {
        bar.Enable(0);
        return;
    }
    bar.SetValue(*value);
    bar.SetLabelOnButton(*value < 0 ? 1 : 0);
    bar.SetLabel(label);
}

void SetBarRequest(std::span<CNumericBarModel* const> bars, const char* label, const int* value, const int* number) {
    if (bars.empty()) return;
    CNumericBarModel* bar = bars[NumericBarIndexFromNumber(number, static_cast<int>(bars.size()))];
    if (bar) ApplySetBarRequest(*bar, label, value);
}

int GetBarValueRequest(std::span<CNumericBarModel* const> bars, const int* index) {
    if (bars.empty()) return 0;
    const CNumericBarModel* bar = bars[NumericBarIndexFromIndex(index, static_cast<int>(bars.size()))];
    return bar ? bar->Value() : 0;
}
