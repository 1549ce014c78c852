// Token reading and writing of text files through a CFile.
//
// Reading: a token is a run of characters between blanks (space, tab, CR,
// LF, vertical tab, form feed, NUL).  ReadName / ReadLong / ReadFloat skip
// blanks, take one token and stop on the blank after it without taking it,
// so a ReadLine right after a token skips only the rest of that token's line.
// ReadLine takes everything up to and including the next LF and gives the
// text without the line break (a CR before the LF is dropped), so LF and CRLF
// files read alike.  Every read makes progress or is at the end of the file.
//
// Writing: texts are written unchanged with LineEnd::LF; with LineEnd::CRLF
// every LF not already preceded by CR is written as CR LF (files that belong
// in Windows text form).  An `endLine` argument of 1 ends the line after the
// value.  Numbers are in the C locale (numbers.h): WriteLong plain decimal,
// WriteFloat fixed with at least six decimals and as many as the value needs
// to read back exactly, WriteHexWORD / WriteHexDWORD upper-case hexadecimal
// padded to 4 / 8 digits, no prefix.  Writers on a NULL file do nothing and
// return false.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include "sdk/types.h"

class CFile;

enum class LineEnd { LF, CRLF };

// ---- reading --------------------------------------------------------------

// The next token; false when only blanks remained.  The bounded form stores
// at most size - 1 characters and a NUL (the whole token is still consumed).
QL_API bool ReadName(CFile* file, std::string& name);
QL_API bool ReadName(CFile* file, char* buffer, size_t size);
// Skips the next token.
QL_API bool ReadName(CFile* file);
// The next token as a whole number: optional sign, decimal digits or 0x and
// hexadecimal digits at the token's start; characters after them are
// ignored; values beyond 32 bits clamp.  False (value 0) when the token does
// not begin with a number or there is none.
QL_API bool ReadLong(CFile* file, int32_t& value);
QL_API int32_t ReadLong(CFile* file);
// The next token as a real (dot decimal or exponent form, nan, inf) at the
// token's start, as ReadLong.
QL_API bool ReadFloat(CFile* file, float& value);
QL_API float ReadFloat(CFile* file);
// The rest of the current line; false at the end of the file with nothing read.
QL_API bool ReadLine(CFile* file, std::string& line);
QL_API bool ReadLine(CFile* file, char* buffer, size_t size);
QL_API bool ReadLine(CFile* file);
// True when the position is at or beyond the end (also for a NULL file).
QL_API bool EndOfFile(CFile* file);

// ---- writing --------------------------------------------------------------

QL_API bool WriteName(CFile* file, std::string_view text, LineEnd lineEnd = LineEnd::LF);
// A NULL text writes nothing (texts from lookups that may find none).
QL_API bool WriteName(CFile* file, const char* text, LineEnd lineEnd = LineEnd::LF);
// With endLine the line ends after the text.
QL_API bool WriteName(CFile* file, std::string_view text, bool endLine, LineEnd lineEnd = LineEnd::LF);
QL_API bool WriteName(CFile* file, const char* text, bool endLine, LineEnd lineEnd = LineEnd::LF);
QL_API bool WriteLong(CFile* file, int32_t value, bool endLine = false, LineEnd lineEnd = LineEnd::LF);
QL_API bool WriteFloat(CFile* file, float value, bool endLine = false, LineEnd lineEnd = LineEnd::LF);
QL_API bool WriteHexWORD(CFile* file, WORD value, bool endLine = false, LineEnd lineEnd = LineEnd::LF);
QL_API bool WriteHexDWORD(CFile* file, DWORD value, bool endLine = false, LineEnd lineEnd = LineEnd::LF);
// The label, then the value or text directly after it.
QL_API bool WriteLongWithName(CFile* file, std::string_view label, int32_t value, bool endLine = false,
                              LineEnd lineEnd = LineEnd::LF);
QL_API bool WriteNameWithName(CFile* file, std::string_view label, std::string_view text, bool endLine = false,
                              LineEnd lineEnd = LineEnd::LF);
QL_API bool WriteNameWithName(CFile* file, std::string_view label, const char* text, bool endLine = false,
                              LineEnd lineEnd = LineEnd::LF);

// ---- text helpers ---------------------------------------------------------

// Exact, case-sensitive equality of two texts (NULL counts as "").
QL_API bool CharMatch(const char* a, const char* b);
QL_API bool CharMatch(std::string_view a, std::string_view b);
// Decimal text of value, with its minus sign.  The bounded form stores at
// most size - 1 characters and a NUL and returns the characters stored.
QL_API std::string Int2String(int32_t value);
QL_API size_t Int2String(int32_t value, char* buffer, size_t size);
// The whole number at the start of text after leading blanks (optional
// sign, decimal digits); 0 when there is none (NULL included); values beyond
// 32 bits clamp.
QL_API int32_t String2Int(const char* text);
QL_API int32_t String2Int(std::string_view text);
