/*
 * Reads a zip archive fully into memory as a list of named parts, lets callers look up, replace,
 * add and remove parts, and writes the list out as a new archive. The archive is closed again once
 * reading ends, so later calls work on the list alone. Lookups walk the list from the front, and
 * its order is also the order of the entries in the written file. Failures surface as
 * WorkbookError with the path or part name in the text.
 */
#include "platform/excel/xlsx_package.h"

#include <zip.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

#include "platform/excel/workbook.h"

namespace morvantis::excel {

namespace {
// A workbook of the system is a few megabytes at most; this keeps a damaged
// or hostile file from exhausting memory.
constexpr zip_uint64_t kMaxPartSize = 256ull * 1024 * 1024;
constexpr zip_uint64_t kMaxPackageSize = 512ull * 1024 * 1024;

// Discards instead of closing, since zip_close would try to write changes back. Every throw in
// read passes through here, so the archive is released on each way out.
struct ZipCloser {
    void operator()(zip_t* z) const {
        if (z) zip_discard(z);
    }
};
}  // namespace

XlsxPackage XlsxPackage::read(const std::string& path) {
    int error = 0;
    std::unique_ptr<zip_t, ZipCloser> archive(zip_open(path.c_str(), ZIP_RDONLY, &error));
    if (!archive) {
        // A file that is absent or can't be opened gets its own message; the other errors mean
        // that the content is no readable zip.
        if (error == ZIP_ER_NOENT || error == ZIP_ER_OPEN)
            throw WorkbookError("无法打开工作簿文件：" + path);
        throw WorkbookError("文件不是有效的工作簿：" + path);
    }
    XlsxPackage package;
    zip_uint64_t total = 0;
    zip_int64_t count = zip_get_num_entries(archive.get(), 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        if (zip_stat_index(archive.get(), i, 0, &st) != 0 || !(st.valid & ZIP_STAT_NAME))
            throw WorkbookError("工作簿文件已损坏：" + path);
        std::string name = st.name;
        if (!name.empty() && name.back() == '/') continue;
        // The sizes are the unpacked ones, checked before memory is taken. With 300 MB read so
        // far, a part of 250 MB passes the first limit but brings the total to 550 MB and is
        // refused.
        if (!(st.valid & ZIP_STAT_SIZE) || st.size > kMaxPartSize || (total += st.size) > kMaxPackageSize)
            throw WorkbookError("工作簿文件太大或已损坏：" + path);
        std::string data(st.size, '\0');
        zip_file_t* file = zip_fopen_index(archive.get(), i, 0);
        if (!file) throw WorkbookError("工作簿文件已损坏：" + path);
        // An empty part is kept without a read. Fewer bytes than the directory promised count as
        // damage.
        zip_int64_t got = st.size ? zip_fread(file, data.data(), st.size) : 0;
        zip_fclose(file);
        if (got < 0 || static_cast<zip_uint64_t>(got) != st.size)
            throw WorkbookError("工作簿文件已损坏：" + path);
        package.parts_.emplace_back(std::move(name), std::move(data));
    }
    return package;
}

bool XlsxPackage::has(const std::string& name) const {
    for (auto& [n, d] : parts_)
        if (n == name) return true;
    return false;
}

// The reference points into the list, so don't hold it across a put or remove.
const std::string& XlsxPackage::get(const std::string& name) const {
    for (auto& [n, d] : parts_)
        if (n == name) return d;
    throw WorkbookError("工作簿缺少组成部分：" + name);
}

// A known name keeps its place in the order; a new one goes to the end.
void XlsxPackage::put(const std::string& name, std::string data) {
    for (auto& [n, d] : parts_)
        if (n == name) {
            d = std::move(data);
            return;
        }
    parts_.emplace_back(name, std::move(data));
}

void XlsxPackage::remove(const std::string& name) {
    std::erase_if(parts_, [&](auto& p) { return p.first == name; });
}

std::vector<std::string> XlsxPackage::names() const {
    std::vector<std::string> out;
    for (auto& [n, d] : parts_) out.push_back(n);
    return out;
}

void XlsxPackage::write(const std::string& path) const {
    namespace fs = std::filesystem;
    fs::path target(path);
    fs::path folder = target.has_parent_path() ? target.parent_path() : fs::path(".");
    // The temporary file lies in the target's own folder because a rename can't cross file
    // systems.
    std::string pattern = (folder / ("." + target.filename().string() + ".XXXXXX")).string();
    std::vector<char> temp(pattern.begin(), pattern.end());
    temp.push_back('\0');
    int fd = ::mkstemp(temp.data());
    if (fd < 0) throw WorkbookError("无法写入文件：" + path + "（" + std::strerror(errno) + "）");
    ::close(fd);
    std::string temp_path(temp.data());
    auto fail = [&](const std::string& why) {
        std::error_code ignored;
        fs::remove(temp_path, ignored);
        throw WorkbookError("无法写入文件：" + path + (why.empty() ? "" : "（" + why + "）"));
    };

    int error = 0;
    zip_t* archive = zip_open(temp_path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!archive) fail("");
    for (auto& [name, data] : parts_) {
        // The 0 leaves the buffer with parts_: libzip neither copies nor frees it, so the data
        // must stay unchanged until zip_close has read it.
        zip_source_t* source = zip_source_buffer(archive, data.data(), data.size(), 0);
        if (!source) {
            zip_discard(archive);
            fail("");
        }
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        // The archive takes over the source only when the add succeeds; after a failure it must be
        // freed here.
        if (index < 0) {
            zip_source_free(source);
            zip_discard(archive);
            fail("");
        }
        zip_set_file_compression(archive, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    }
    // The data is compressed and written only now. A failed close leaves the archive open, so its
    // error text is copied before the discard frees it.
    if (zip_close(archive) != 0) {
        std::string why = zip_strerror(archive);
        zip_discard(archive);
        fail(why);
    }
    // mkstemp made the file readable by its owner only; a saved workbook is
    // an ordinary file of the folder.
    std::error_code ec;
    fs::permissions(temp_path,
                    fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                        fs::perms::others_read,
                    fs::perm_options::replace, ec);
    fs::rename(temp_path, target, ec);
    if (ec) fail(ec.message());
}

}  // namespace morvantis::excel
