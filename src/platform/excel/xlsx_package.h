#pragma once
// The parts of an .xlsx file: a zip archive of XML texts and other files,
// kept in memory in the archive's order so that a saved workbook holds every
// part it was opened with.
#include <string>
#include <utility>
#include <vector>

namespace morvantis::excel {

class XlsxPackage {
public:
    // Throws WorkbookError when the file is missing or not a zip archive.
    static XlsxPackage read(const std::string& path);

    bool has(const std::string& name) const;
    // Throws WorkbookError when the part is missing.
    const std::string& get(const std::string& name) const;
    void put(const std::string& name, std::string data);
    void remove(const std::string& name);
    std::vector<std::string> names() const;

    // Writes the archive beside `path` under a temporary name and then moves
    // it over `path`, so a failed write leaves any earlier file untouched.
    void write(const std::string& path) const;

private:
    std::vector<std::pair<std::string, std::string>> parts_;
};

}  // namespace morvantis::excel
