/*
 * Keeps a private copy of each saved printout and removes it when its last holder lets go.
 * copy_saved_printout makes the copy and files it under the saved path, printout_copy shares it
 * out, and keep_printout exempts a path from removal. All of them, and the destructor of a copy,
 * share one record behind one mutex.
 */
#include "printing/printout_copy.h"

#include <filesystem>
#include <map>
#include <mutex>
#include <set>

#include "common/own_temp_folder.h"

namespace morvantis::printing {

namespace fs = std::filesystem;

namespace {

struct Copies {
    std::mutex mutex;
    std::map<std::string, std::shared_ptr<const PrintoutCopy>> latest;  // by the path saved
    std::set<std::string> kept;
    int made = 0;
};

// Never deleted, so a copy destroyed late, as the process ends, still finds the mutex and the kept
// paths.
Copies& copies() {
    static auto* all = new Copies;
    return *all;
}

}  // namespace

PrintoutCopy::~PrintoutCopy() {
    {
        Copies& all = copies();
        std::lock_guard<std::mutex> guard(all.mutex);
        // A kept copy leaves its file and folder on disk.
        if (all.kept.count(path_)) return;
    }
    // The copy's folder, made for it alone.
    std::error_code ec;
    fs::remove_all(fs::path(path_).parent_path(), ec);
}

void copy_saved_printout(const std::string& saved_path) {
    Copies& all = copies();
    // Declared outside the locked block: the destructor of the old copy locks the same mutex,
    // which would hang if it ran inside.
    std::shared_ptr<const PrintoutCopy> replaced;
    std::shared_ptr<const PrintoutCopy> made;
    {
        std::lock_guard<std::mutex> guard(all.mutex);
        if (auto found = all.latest.find(saved_path); found != all.latest.end()) {
            // The old copy is withdrawn before the new one is tried, so after a failed copy
            // printout_copy gives nullptr and not an earlier printout.
            replaced = std::move(found->second);
            all.latest.erase(found);
        }
        std::error_code ec;
        if (fs::is_regular_file(saved_path, ec)) {
            try {
                // The file keeps its name, which the spreadsheet program shows.
                const fs::path folder = fs::path(own_handout_folder()) / std::to_string(++all.made);
                // Each copy gets a numbered folder, so copies of the same file name do not
                // collide: report.xlsx goes to 1/report.xlsx, then 2/report.xlsx.
                fs::create_directories(folder, ec);
                const fs::path copy = folder / fs::path(saved_path).filename();
                if (!ec && fs::copy_file(saved_path, copy, fs::copy_options::overwrite_existing, ec) && !ec)
                    made = std::make_shared<const PrintoutCopy>(copy.string());
                else
                    fs::remove_all(folder, ec);
            } catch (const std::exception&) {
                // No temporary folder: no copy.
            }
        }
        if (made) all.latest[saved_path] = made;
    }
    // `replaced` goes here, outside the lock its removal takes.
}

// The caller shares ownership, so the file outlasts a later print for as long as the pointer is
// held.
std::shared_ptr<const PrintoutCopy> printout_copy(const std::string& saved_path) {
    Copies& all = copies();
    std::lock_guard<std::mutex> guard(all.mutex);
    auto found = all.latest.find(saved_path);
    return found == all.latest.end() ? nullptr : found->second;
}

// `path` must be spelled as the copy's own path(), since the destructor compares the strings; it
// has to be entered before the last holder lets go.
void keep_printout(const std::string& path) {
    Copies& all = copies();
    std::lock_guard<std::mutex> guard(all.mutex);
    all.kept.insert(path);
}

}  // namespace morvantis::printing
