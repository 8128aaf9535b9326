#pragma once
// The floor of the embedded engine: a copy of a demo database on which SQLite does the report's
// work without emulating the host's collation. Text is normalised (trailing blanks cut, one case),
// every column compares with SQLite's BINARY collation, and the copy needs no extension function:
// the hand-written native query reads the same rows from it as the component reads from the
// original.
#include <string>

namespace bench {

// The path of the floor copy of `source` ("….floor.db" next to it), made when missing or older
// than the source.
std::string ensureFloorDatabase(const std::string& source);

}  // namespace bench
