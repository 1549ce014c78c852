/*
 * Joins a writer's reason and the system's error text, with a line break between them when both
 * have text.
 */
#include "filtercommon/write_failure.h"

std::string WriteFailureReason(const char* reason, const std::string& systemError) {
    std::string text = reason ? reason : "";
    if (!systemError.empty()) text += (text.empty() ? "" : "\n") + systemError;
    return text;
}
