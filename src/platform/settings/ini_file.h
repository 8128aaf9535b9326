#pragma once
// Reading one key of an INI settings file, with the rules of the Windows profile-file service:
//
//   [Section]
//   key=value
//
// - Section and key names are compared without regard to the case of A-Z and are trimmed of
//   blanks and tabs; a line's leading blanks are ignored (an indented line is never a
//   continuation of the line before).
// - A line whose first non-blank character is ';' is a comment. Everything after the first '='
//   belongs to the value: ';', '#' and ':' there are ordinary characters, not comments or
//   separators. Lines without '=' that are not section headers are ignored.
// - The value is trimmed of blanks and tabs at both ends; a value enclosed in a matching pair
//   of double or single quotes loses the two quotes.
// - When a section or key appears more than once, the first occurrence of the key counts.
// - A missing or unreadable file, section or key gives an empty text.
#include <cstddef>
#include <string>

namespace platform {

// The value of `key` in `section` of the INI file at `path`, as the profile service copies it
// into a caller's buffer of `bufferSize` bytes: at most bufferSize - 1 bytes of code page 936
// (the terminating zero takes the last one), cut without splitting a character.
std::string readIniValue(const std::string& path, const std::string& section, const std::string& key,
                         std::size_t bufferSize = 255);

}  // namespace platform
