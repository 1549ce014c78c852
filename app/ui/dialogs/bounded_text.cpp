/*
 * Cuts by bytes, but only at character borders: CopyBoundedText leaves room for the NUL and lets
 * CutToBytes shorten the rest.
 */
#include "ui/dialogs/bounded_text.h"

#include <cstring>

namespace {
// Continuation bytes have the form 10xxxxxx.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
}  // namespace

std::string_view CutToBytes(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    // text[n] is in range, as the text is longer than maxBytes; cutting the two bytes of é to 1
    // gives 0.
    size_t n = maxBytes;
    // Back off to the start of the sequence the cut falls into.
    while (n > 0 && IsContinuation(text[n])) --n;
    return text.substr(0, n);
}

size_t CopyBoundedText(char* buffer, size_t size, std::string_view text) {
    if (!buffer || size == 0) return 0;
    const std::string_view kept = CutToBytes(text, size - 1);
    std::memcpy(buffer, kept.data(), kept.size());
    buffer[kept.size()] = '\0';
    return kept.size();
}

std::string ReadBoundedText(const char* buffer, size_t size) {
    if (!buffer) return std::string();
    const void* end = std::memchr(buffer, '\0', size);
    const size_t n = end ? static_cast<size_t>(static_cast<const char*>(end) - buffer) : size;
    return std::string(buffer, n);
}
