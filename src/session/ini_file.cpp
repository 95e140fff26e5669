#include "session/ini_file.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "common/program_folder.h"
#include "common/text.h"
#include "platform/ui/messages.h"

namespace fs = std::filesystem;

namespace morvantis::session {
namespace {

constexpr const char* kAppTitle = "Morvantis";

class CharReader {
public:
    explicit CharReader(std::string text) : text_(std::move(text)) {}
    bool at_end() const { return pos_ >= text_.size(); }
    char get() { return text_[pos_++]; }
    char peek() const { return text_[pos_]; }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

// Reads the rest of the current line, consuming its line end.
std::string rest_of_line(CharReader& in) {
    std::string line;
    while (!in.at_end()) {
        char c = in.get();
        if (c == '\n') break;
        if (c == '\r') {
            if (!in.at_end() && in.peek() == '\n') in.get();
            break;
        }
        line += c;
    }
    return line;
}

}  // namespace

std::string ini_path() { return program_folder() + "/" + kIniFileName; }

namespace {

// One read of the file: the value, or nullopt when the file ends before the
// key (the section missing included). The file cannot be opened: "节点未找到".
struct ReadAttempt {
    bool file_opened = false;
    std::optional<std::string> value;
};

ReadAttempt read_once(const std::string& path, const std::string& section, const std::string& key) {
    std::ifstream file(path, std::ios::binary);
    if (!file) return {};
    std::stringstream buffer;
    buffer << file.rdbuf();
    CharReader in(buffer.str());

    // Section scan: a name between "[" and "]".
    bool found = false;
    while (!in.at_end() && !found) {
        if (in.get() != '[') continue;
        std::string name;
        while (!in.at_end()) {
            char c = in.get();
            if (c == ']') break;
            name += c;
        }
        if (name == section) {
            found = true;
            // The line end after "]": CR LF, or a lone LF; a blank before it
            // stays part of the next key name, as the format demands.
            for (int i = 0; i < 2 && !in.at_end(); ++i) {
                char c = in.get();
                if (c == '\n') break;
            }
        }
    }
    // Key scan: the characters up to "=" are a key name, line ends included,
    // so a line without "=" joins the next one.
    while (found && !in.at_end()) {
        std::string name;
        bool equals = false;
        while (!in.at_end()) {
            char c = in.get();
            if (c == '=') {
                equals = true;
                break;
            }
            name += c;
        }
        if (!equals) break;
        if (name == key) return {true, rest_of_line(in)};
        rest_of_line(in);
    }
    return {true, std::nullopt};
}

}  // namespace

std::string read_ini_value(const std::string& path, const std::string& section, const std::string& key) {
    for (;;) {
        ReadAttempt attempt = read_once(path, section, key);
        if (!attempt.file_opened) {
            ui::messages().plain("节点未找到", kAppTitle);
            return {};
        }
        if (attempt.value) return *attempt.value;
        // The key is not there. Retry and Ignore read on: the key is found
        // when the operator has mended the file meanwhile, otherwise the
        // box comes back. Abort (closing the box is Abort) gives up with an
        // empty value, so the operator always has a way out.
        ui::Answer answer = ui::messages().show({"错误信息", "在文件中没有找到所要查找的字段", ui::Icon::None,
                                                 ui::Buttons::AbortRetryIgnore, std::nullopt});
        if (answer != ui::Answer::Retry && answer != ui::Answer::Ignore) return {};
    }
}

void write_ini_value(const std::string& path, const std::string& section, const std::string& key,
                     const std::string& value) {
    std::ifstream file(path, std::ios::binary);
    if (!file) throw std::runtime_error("无法打开配置文件: " + path);
    std::vector<std::string> lines;
    std::string line;
    while (std::getline(file, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    if (file.bad()) throw std::runtime_error("无法读取配置文件: " + path);
    file.close();

    const std::string wanted_section = trim(section);
    const std::string wanted_key = trim(key);
    std::string out;
    auto put_line = [&](const std::string& l) { out += l + "\r\n"; };
    for (std::size_t i = 0; i < lines.size(); ++i) {
        put_line(lines[i]);
        std::string t = trim(lines[i]);
        if (t.find('[') == std::string::npos || t.find(wanted_section) == std::string::npos) continue;
        // The section line: copy until the line that holds the key, which
        // is replaced.
        std::size_t j = i + 1;
        for (; j < lines.size(); ++j) {
            if (trim(lines[j]).find(wanted_key) != std::string::npos) break;
            put_line(lines[j]);
        }
        put_line(key + "=" + value);
        i = j;  // the key line (or the end) is consumed
    }

    fs::path target(path);
    fs::path temporary = target.parent_path() / "xj.tmp";
    {
        std::FILE* tmp = std::fopen(temporary.c_str(), "wb");
        if (!tmp) throw std::runtime_error("无法写入临时文件: " + temporary.string());
        bool ok = std::fwrite(out.data(), 1, out.size(), tmp) == out.size();
        ok = std::fflush(tmp) == 0 && ok;
        ok = ::fsync(fileno(tmp)) == 0 && ok;
        ok = std::fclose(tmp) == 0 && ok;
        if (!ok) {
            fs::remove(temporary);
            throw std::runtime_error("写入临时文件失败: " + temporary.string());
        }
    }
    std::error_code ec;
    fs::rename(temporary, target, ec);
    if (ec) {
        fs::remove(temporary);
        throw std::runtime_error("无法更新配置文件: " + path + ": " + ec.message());
    }
}

}  // namespace morvantis::session
