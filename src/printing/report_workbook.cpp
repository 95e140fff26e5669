#include "printing/report_workbook.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <filesystem>
#include <thread>

#include "common/program_folder.h"
#include "common/text.h"
#include "platform/excel/workbook.h"
#include "platform/ui/messages.h"
#include "printing/printout_copy.h"

namespace morvantis::printing {

namespace fs = std::filesystem;

namespace {

std::string strip_workbook_extension(const std::string& name) {
    for (std::string_view extension : {".xlsx", ".xls"}) {
        if (name.size() > extension.size() &&
            iequals(std::string_view(name).substr(name.size() - extension.size()), extension))
            return name.substr(0, name.size() - extension.size());
    }
    return name;
}

bool same_file(const fs::path& a, const fs::path& b) {
    std::error_code ec;
    return fs::exists(a, ec) && fs::exists(b, ec) && fs::equivalent(a, b, ec);
}

// In use: a spreadsheet program holds it open (its lock file lies beside
// it), it is write-protected, or it is the file being printed from.
bool report_in_use(const fs::path& target, const excel::Workbook& workbook) {
    std::error_code ec;
    fs::path folder = target.parent_path();
    std::string name = target.filename().string();
    if (fs::exists(folder / (".~lock." + name + "#"), ec) || fs::exists(folder / ("~$" + name), ec)) return true;
    if (fs::exists(target, ec) && ::access(target.c_str(), W_OK) != 0) return true;
    return same_file(target, workbook.path());
}

// The program folder held for the save of a printout and its copy, which
// take milliseconds; where the folder cannot be locked, or another process
// holds it for seconds, the save goes on without.
class ProgramFolderTurn {
public:
    explicit ProgramFolderTurn(const fs::path& folder)
        : descriptor_(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC)) {
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (descriptor_ >= 0 && ::flock(descriptor_, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK &&
               std::chrono::steady_clock::now() < limit)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ~ProgramFolderTurn() {
        if (descriptor_ >= 0) ::close(descriptor_);
    }
    ProgramFolderTurn(const ProgramFolderTurn&) = delete;
    ProgramFolderTurn& operator=(const ProgramFolderTurn&) = delete;

private:
    int descriptor_;
};

}  // namespace

std::optional<std::string> find_template(const std::string& name) {
    std::string text = name;
    std::replace(text.begin(), text.end(), '\\', '/');
    fs::path given(text);
    std::string wanted = strip_workbook_extension(given.filename().string()) + ".xlsx";
    fs::path folder = program_folder();
    std::error_code ec;
    if (given.has_parent_path() && given.parent_path() != "/" && fs::is_directory(given.parent_path(), ec))
        folder = given.parent_path();

    std::vector<fs::path> matches;
    for (auto it = fs::directory_iterator(folder, ec); !ec && it != fs::directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file(ec)) continue;
        if (iequals(it->path().filename().string(), wanted)) matches.push_back(it->path());
    }
    if (matches.empty()) return std::nullopt;
    // The exact spelling first, then a fixed order, so the choice never
    // depends on the order of the folder.
    std::sort(matches.begin(), matches.end());
    for (auto& m : matches)
        if (m.filename() == wanted) return m.string();
    return matches.front().string();
}

TemplateSheet open_template_sheet(excel::Application& application, const std::string& template_name) {
    auto template_path = find_template(template_name);
    if (!template_path) throw excel::WorkbookError("找不到打印模板：" + template_name);
    auto& workbook = application.open_workbook(*template_path);
    auto* sheet = workbook.sheet("sheet1");
    if (!sheet) throw excel::WorkbookError("打印模板中没有工作表 sheet1：" + *template_path);
    workbook.activate(*sheet);
    return {workbook, *sheet};
}

namespace {

// report.xlsx, or the first free reportN.xlsx when it is in use, saved and
// copied in the program folder's turn; empty when no name is free.
fs::path save_in_turn(excel::Workbook& workbook, const fs::path& folder) {
    ProgramFolderTurn turn(folder);
    for (int n = 0; n <= 99; ++n) {
        fs::path path = folder / (n == 0 ? std::string(kReportName) : "report" + std::to_string(n) + ".xlsx");
        if (report_in_use(path, workbook)) continue;
        workbook.save_as(path.string());
        copy_saved_printout(path.string());
        return path;
    }
    return {};
}

}  // namespace

std::string save_report(excel::Workbook& workbook) {
    fs::path folder = program_folder();
    fs::path target = folder / kReportName;
    fs::path saved = save_in_turn(workbook, folder);
    if (saved.empty()) throw excel::WorkbookError("无法保存打印结果：" + target.string() + " 正在使用中");
    if (saved != target)
        ui::messages().info("文件 " + target.string() + " 正在使用中，本次打印结果保存为：" + saved.string());
    return saved.string();
}

void show_print_error() { ui::messages().plain(kPrintErrorText); }

}  // namespace morvantis::printing
