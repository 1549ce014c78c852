// Name forms of procedures, menu folders, labels and language keys.
//
//   GetValidProcName(name)   the export prefix: name without blanks (space,
//                            tab) and dots ("Move Object..." -> "MoveObject").
//   GetValidName(name)       the display name: surrounding blanks trimmed,
//                            control characters inside turned into blanks.
//   GetNameString(text)      the language key of a menu text or label: every
//                            '&' dropped (mnemonic markers and their "&&"
//                            escapes alike, so the form stays idempotent),
//                            the accelerator part from the first tab on cut,
//                            surrounding blanks trimmed, '\\' turned into '/'
//                            so the key stays one menu level.
//   GetValidFolderName(path) a menu folder: its '\\'-separated levels each
//                            through GetNameString, empty levels dropped, a
//                            trailing '\\' kept when the path had one
//                            ("&Tools\\ &Modify\\" -> "Tools\\Modify\\").
// All forms are idempotent.
#pragma once
#include <cstddef>
#include <string>
#include <string_view>
#include "sdk/types.h"

QL_API std::string GetValidProcName(std::string_view name);
QL_API std::string GetValidName(std::string_view name);
QL_API std::string GetNameString(std::string_view text);
QL_API std::string GetValidFolderName(std::string_view folder);

// Copies text into a fixed buffer of size bytes: at most size - 1
// characters and a NUL.  Returns the characters copied.
QL_API size_t CopyName(char* buffer, size_t size, std::string_view text);
