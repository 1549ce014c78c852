/*
 * Reads and writes text tokens, lines and numbers on a CFile, one byte at a time when reading. The
 * public readers go through ReadToken or ReadRestOfLine and then convert or copy the result; the
 * writers end in WriteRaw, with WriteText adapting line breaks inside a text and WriteValue adding
 * the optional line end. A null file makes reads and writes fail instead of being dereferenced.
 * The file position is the state shared between calls, so reads must follow the order in which the
 * items were written.
 */
#include "dravel/textfile.h"

#include <cstring>
#include <limits>

#include "dravel/file.h"
#include "dravel/numbers.h"
#include "dravel/text_chars.h"

namespace {

bool GetChar(CFile* file, char& c) { return file->Read(&c, 1) == 1; }

// Skips blanks and reads one token; the blank after it stays unread.
bool ReadToken(CFile* file, std::string& token) {
    token.clear();
    if (!file) return false;
    char c = 0;
    do {
        if (!GetChar(file, c)) return false;
    } while (IsBlank(c, kCSpaceAndNul));
    token += c;
    while (GetChar(file, c)) {
        if (IsBlank(c, kCSpaceAndNul)) {
            // Stepping back one byte keeps a line break after the token in the file, so a
            // following ReadLine gets the rest of this line and not the next one.
            file->Seek(-1, CFile::current);
            break;
        }
        token += c;
    }
    return true;
}

// Reads to the end of the line (LF taken, CR before it dropped).
bool ReadRestOfLine(CFile* file, std::string* line) {
    if (line) line->clear();
    if (!file) return false;
    char c = 0;
    // Tells an empty line from the end of the file: a lone LF returns true with an empty line,
    // while false means that no byte could be read.
    bool any = false;
    while (GetChar(file, c)) {
        any = true;
        if (c == '\n') break;
        if (line) *line += c;
    }
    if (line && !line->empty() && line->back() == '\r') line->pop_back();
    return any;
}

// Cuts the text to size - 1 characters and always terminates it; a null or zero-sized buffer is
// left alone, which also keeps size - 1 from wrapping around.
void CopyBounded(std::string_view text, char* buffer, size_t size) {
    if (!buffer || size == 0) return;
    const size_t n = text.size() < size - 1 ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
}

// Saturates instead of wrapping: 3000000000 gives 2147483647.
int32_t ClampToInt32(int64_t v) {
    if (v < std::numeric_limits<int32_t>::min()) return std::numeric_limits<int32_t>::min();
    if (v > std::numeric_limits<int32_t>::max()) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
}

bool WriteRaw(CFile* file, std::string_view text) {
    if (!file) return false;
    // Empty text counts as success without a call to Write.
    return text.empty() || file->Write(text.data(), text.size());
}

bool WriteText(CFile* file, std::string_view text, LineEnd lineEnd) {
    if (!file) return false;
    // In LF mode the text goes out unchanged, including CRs it already holds.
    if (lineEnd == LineEnd::LF) return WriteRaw(file, text);
    std::string out;
    out.reserve(text.size() + 8);
    for (size_t i = 0; i < text.size(); ++i) {
        // A CR is added just where one is lacking, so "a\nb\r\n" becomes "a\r\nb\r\n" and text
        // that already has CRLF is not doubled.
        if (text[i] == '\n' && (i == 0 || text[i - 1] != '\r')) out += '\r';
        out += text[i];
    }
    return WriteRaw(file, out);
}

bool WriteValue(CFile* file, std::string_view text, bool endLine, LineEnd lineEnd) {
    if (!WriteRaw(file, text)) return false;
    if (!endLine) return true;
    return WriteRaw(file, lineEnd == LineEnd::CRLF ? "\r\n" : "\n");
}

}  // namespace

bool ReadName(CFile* file, std::string& name) { return ReadToken(file, name); }

// The whole token is consumed even if the buffer holds just part of it, so the next read starts
// after the token. On failure the buffer becomes an empty string.
bool ReadName(CFile* file, char* buffer, size_t size) {
    std::string token;
    const bool ok = ReadToken(file, token);
    CopyBounded(token, buffer, size);
    return ok;
}

bool ReadName(CFile* file) {
    std::string token;
    return ReadToken(file, token);
}

bool ReadLong(CFile* file, int32_t& value) {
    value = 0;
    std::string token;
    if (!ReadToken(file, token)) return false;
    int64_t v = 0;
    // The token has been consumed by now, so after this failure the next read continues behind it;
    // value stays 0.
    if (ParseInt64Prefix(token, v) == 0) return false;
    value = ClampToInt32(v);
    return true;
}

// Returns 0 on failure as well as for a stored 0; callers that must tell them apart need the
// overload returning bool.
int32_t ReadLong(CFile* file) {
    int32_t v = 0;
    ReadLong(file, v);
    return v;
}

bool ReadFloat(CFile* file, float& value) {
    value = 0;
    std::string token;
    if (!ReadToken(file, token)) return false;
    float v = 0;
    if (ParseFloatPrefix(token, v) == 0) return false;
    value = v;
    return true;
}

float ReadFloat(CFile* file) {
    float v = 0;
    ReadFloat(file, v);
    return v;
}

bool ReadLine(CFile* file, std::string& line) { return ReadRestOfLine(file, &line); }

bool ReadLine(CFile* file, char* buffer, size_t size) {
    std::string line;
    const bool ok = ReadRestOfLine(file, &line);
    CopyBounded(line, buffer, size);
    return ok;
}

bool ReadLine(CFile* file) { return ReadRestOfLine(file, nullptr); }

// Compares positions only, so trailing blanks still count as data: this can return false and the
// next ReadName still fail. A null file is at its end, which stops read loops.
bool EndOfFile(CFile* file) { return !file || file->GetPosition() >= file->GetLength(); }

bool WriteName(CFile* file, std::string_view text, LineEnd lineEnd) { return WriteText(file, text, lineEnd); }

bool WriteName(CFile* file, const char* text, LineEnd lineEnd) {
    return WriteText(file, text ? std::string_view(text) : std::string_view(), lineEnd);
}

bool WriteName(CFile* file, std::string_view text, bool endLine, LineEnd lineEnd) {
    // The text passes through WriteText for its inner breaks; the empty value then adds just the
    // line end, if one is wanted.
    return WriteText(file, text, lineEnd) && WriteValue(file, {}, endLine, lineEnd);
}

bool WriteName(CFile* file, const char* text, bool endLine, LineEnd lineEnd) {
    return WriteName(file, text ? std::string_view(text) : std::string_view(), endLine, lineEnd);
}

bool WriteLong(CFile* file, int32_t value, bool endLine, LineEnd lineEnd) {
    return WriteValue(file, FormatInt(value), endLine, lineEnd);
}

bool WriteFloat(CFile* file, float value, bool endLine, LineEnd lineEnd) {
    return WriteValue(file, FormatFloat(value), endLine, lineEnd);
}

bool WriteHexWORD(CFile* file, WORD value, bool endLine, LineEnd lineEnd) {
    return WriteValue(file, FormatHex(value, 4), endLine, lineEnd);
}

bool WriteHexDWORD(CFile* file, DWORD value, bool endLine, LineEnd lineEnd) {
    return WriteValue(file, FormatHex(value, 8), endLine, lineEnd);
}

bool WriteLongWithName(CFile* file, std::string_view label, int32_t value, bool endLine, LineEnd lineEnd) {
    // A failed label stops the value from being written, but a failed value leaves the label in
    // the file.
    return WriteText(file, label, lineEnd) && WriteLong(file, value, endLine, lineEnd);
}

bool WriteNameWithName(CFile* file, std::string_view label, std::string_view text, bool endLine, LineEnd lineEnd) {
    return WriteText(file, label, lineEnd) && WriteText(file, text, lineEnd) && WriteValue(file, {}, endLine, lineEnd);
}

bool WriteNameWithName(CFile* file, std::string_view label, const char* text, bool endLine, LineEnd lineEnd) {
    return WriteNameWithName(file, label, text ? std::string_view(text) : std::string_view(), endLine, lineEnd);
}

bool CharMatch(const char* a, const char* b) {
    // The explicit string_view arguments select the other overload; plain pointers would call this
    // function again without end. Null compares equal to an empty string.
    return CharMatch(std::string_view(a ? a : ""), std::string_view(b ? b : ""));
}

bool CharMatch(std::string_view a, std::string_view b) { return a == b; }

std::string Int2String(int32_t value) { return FormatInt(value); }

// Returns the count of characters stored, without the terminator: 12345 into a buffer of 4 stores
// "123" and returns 3.
size_t Int2String(int32_t value, char* buffer, size_t size) {
    const std::string text = FormatInt(value);
    CopyBounded(text, buffer, size);
    return size == 0 || !buffer ? 0 : (text.size() < size - 1 ? text.size() : size - 1);
}

int32_t String2Int(const char* text) { return String2Int(std::string_view(text ? text : "")); }

int32_t String2Int(std::string_view text) {
    text = TrimStart(text, kCSpace);
    // Decimal only (as atoi): "0x10" reads as 0.
    size_t digits = 0;
    size_t start = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    while (start + digits < text.size() && text[start + digits] >= '0' && text[start + digits] <= '9') ++digits;
    if (digits == 0) return 0;
    int64_t v = 0;
    // Only the sign and the digits are passed on: for " -42abc" the trimmed text has start = 1 and
    // digits = 2, so "-42" is parsed.
    ParseInt64Prefix(text.substr(0, start + digits), v);
    return ClampToInt32(v);
}
