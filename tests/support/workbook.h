#pragma once
// Reading back the workbooks the exports write, with the programs users and scripts read them
// with: openpyxl (Debian's python3-openpyxl, run by /usr/bin/python3) and LibreOffice headless.
#include <string>
#include <vector>

namespace testing_support {

// The facts tests/support/workbook_dump.py prints about the workbook, one per line ("merge\tA1:C1",
// "cell\tA3\tn\tGeneral\t12", …); fails the test when the workbook cannot be read.
std::vector<std::string> dumpWorkbook(const std::string& path);

// The lines of `facts` that start with `prefix`.
std::vector<std::string> factsStartingWith(const std::vector<std::string>& facts, const std::string& prefix);

// The first sheet as LibreOffice converts it to CSV (comma-separated, UTF-8, values as stored,
// not as shown), one vector of fields per line.
std::vector<std::vector<std::string>> convertWithLibreOffice(const std::string& path);

}  // namespace testing_support
