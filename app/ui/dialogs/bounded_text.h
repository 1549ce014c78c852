// Bounded copies of UTF-8 text into the fixed buffers callers hand to dialogs.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>

// The longest prefix of text that has at most maxBytes bytes and does not
// end inside a UTF-8 sequence.
std::string_view CutToBytes(std::string_view text, size_t maxBytes);
// Copies at most size - 1 bytes of text (cut as above) and a NUL into
// buffer; nothing for a NULL buffer or size 0.  Returns the bytes copied.
size_t CopyBoundedText(char* buffer, size_t size, std::string_view text);
// The text of a buffer of size bytes that need not hold a NUL.
std::string ReadBoundedText(const char* buffer, size_t size);
