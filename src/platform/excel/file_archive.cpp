/*
 * Writes a single file into a new zip through libzip; each checked step that fails releases what
 * it holds and throws a WorkbookError with the reason.
 */
#include "platform/excel/file_archive.h"

#include <zip.h>

#include <filesystem>

#include "platform/excel/workbook.h"

namespace morvantis::excel {

void pack_file_into_zip(const std::string& source, const std::string& archive) {
    auto failed = [&](const std::string& why) {
        return WorkbookError("无法写入压缩文件：" + archive + (why.empty() ? "" : "（" + why + "）"));
    };
    std::error_code ec;
    if (!std::filesystem::is_regular_file(source, ec)) throw failed("找不到文件 " + source);
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!zip) {
        zip_error_t reason;
        zip_error_init_with_code(&reason, error);
        std::string why = zip_error_strerror(&reason);
        zip_error_fini(&reason);
        throw failed(why);
    }
    // This only describes the source: its contents are read during zip_close, so the file must
    // stay in place until then.
    zip_source_t* file = zip_source_file(zip, source.c_str(), 0, -1);
    if (!file) {
        std::string why = zip_strerror(zip);
        zip_discard(zip);
        throw failed(why);
    }
    const std::string name = std::filesystem::path(source).filename().string();
    zip_int64_t index = zip_file_add(zip, name.c_str(), file, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    if (index < 0) {
        std::string why = zip_strerror(zip);
        // zip_file_add takes over the source only when it succeeds, so after a failure it must be
        // freed separately.
        zip_source_free(file);
        zip_discard(zip);
        throw failed(why);
    }
    zip_set_file_compression(zip, static_cast<zip_uint64_t>(index), ZIP_CM_DEFLATE, 6);
    if (zip_close(zip) != 0) {
        std::string why = zip_strerror(zip);
        // A failed zip_close leaves the handle allocated, so it still has to be discarded.
        zip_discard(zip);
        throw failed(why);
    }
}

}  // namespace morvantis::excel
