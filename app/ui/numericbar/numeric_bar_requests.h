// What the request service does with the numeric bars (SR_SET_BAR 151 and
// SR_GET_BAR_VALUE 150), on the bars' models.
#pragma once
#include <span>

namespace qlm {
class CNumericBarModel;
}  // namespace qlm

// SR_SET_BAR's bar number (a5): counted from 1, its sign ignored; NULL, 0 or
// a number beyond the bars picks the first bar.  Returns the index.
int NumericBarIndexFromNumber(const int* number, int barCount);
// SR_GET_BAR_VALUE's bar index (a4): from 0; NULL or an index that is no
// bar's picks the first bar.
int NumericBarIndexFromIndex(const int* index, int barCount);

// SR_SET_BAR on one bar: without a value the bar is disabled; otherwise the
// value is set, the label goes on the button for a negative value and on the
// static otherwise, and the label is set.
void ApplySetBarRequest(qlm::CNumericBarModel& bar, const char* label, const int* value);
// The whole request over the frame's bars (nothing without bars).
void SetBarRequest(std::span<qlm::CNumericBarModel* const> bars, const char* label, const int* value,
                   const int* number);
// The value SR_GET_BAR_VALUE returns (0 without bars).
int GetBarValueRequest(std::span<qlm::CNumericBarModel* const> bars, const int* index);
