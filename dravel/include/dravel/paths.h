// Path texts: splitting at both '\\' and '/', joining, safe components taken
// from names in files and objects, and case-insensitive side-file lookup.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include "sdk/types.h"

inline bool IsPathSeparator(char c) { return c == '/' || c == '\\'; }

// The folder of the running executable, ending in '/' ("" when unknown).
QL_API std::string GetProgramFolder();

// Index of the last '\\' or '/', or npos.
QL_API size_t FindLastSeparator(std::string_view path);
// The path up to and including its last separator ("" when it has none).
QL_API std::string_view GetFolderPart(std::string_view path);
// The text after the last separator.
QL_API std::string_view GetFileNamePart(std::string_view path);
// The extension of the file name without its dot: the text after the last
// '.' of the file name when that dot is not the name's first character
// ("car.qlm" -> "qlm", ".hidden" -> "", "my.dir/scene" -> "").
QL_API std::string_view GetExtension(std::string_view path);
// The path without the file name's extension and its dot.
QL_API std::string_view RemoveExtension(std::string_view path);
// The path with its extension replaced by ext (given without the dot; an
// empty ext removes it).
QL_API std::string ReplaceExtension(std::string_view path, std::string_view ext);
// folder + name with one '/' between them when folder does not already end
// in a separator; an empty folder gives name.
QL_API std::string JoinPath(std::string_view folder, std::string_view name);

// True for a text usable as one file name inside a folder: not empty, not
// "." or "..", no separator, no NUL, no drive prefix ("C:").
QL_API bool IsSafePathComponent(std::string_view name);
// One safe component from a name read from a file or an object: the text is
// cut at its first NUL, a drive prefix is dropped and only what follows the
// last separator is kept ("textures\\car.tga" -> "car.tga", "../x" -> "x",
// "C:\\x" -> "x").  Nothing when that leaves "", "." or "..".
QL_API std::optional<std::string> MakePathComponent(std::string_view name);
// The name made usable as one component by replacing separators, ':', NUL
// and control characters with `replacement` ("a/b" -> "a_b").  Nothing when
// the result is "", "." or "..".
QL_API std::optional<std::string> SanitizePathComponent(std::string_view name, char replacement = '_');

// ASCII case-insensitive equality (file names of the game formats).
QL_API bool EqualsNoCase(std::string_view a, std::string_view b);

// Looks a side file up in folder ("" = current folder): the exact name
// first, then an entry whose name matches ignoring ASCII case (the first in
// byte order when several do).  Returns the full path of the regular file
// found; nothing when name is not a safe component or no file matches.
QL_API std::optional<std::string> FindFileNoCase(std::string_view folder, std::string_view name);
