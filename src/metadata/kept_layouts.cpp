#include "metadata/kept_layouts.h"

#include <map>
#include <memory>
#include <string>

#include "common/text.h"
#include "platform/db/kept_rows.h"

namespace morvantis::metadata {
namespace {

// The layouts a connection keeps, by the table's name trimmed and in lower
// case, read since gridoption's rows mark they were made sure of by.
class KeptLayouts final : public db::KeptUnderMark {
public:
    KeptLayouts() : KeptUnderMark("gridoption") {}
    std::map<std::string, Layout> layouts;

protected:
    void forget() override { layouts.clear(); }
};

// The address that owns what a connection keeps here.
const char kOwner = 0;

KeptLayouts* keeper(db::Connection& connection) {
    return db::keeper_of<KeptLayouts>(connection, &kOwner, "gridoption",
                                      [] { return std::make_unique<KeptLayouts>(); });
}

std::string key_of(std::string_view table) { return ascii_lower(trim(table)); }

}  // namespace

std::optional<Layout> kept_layout(db::Connection& connection, std::string_view table) {
    KeptLayouts* kept = keeper(connection);
    if (!kept || !kept->layouts.count(key_of(table))) return std::nullopt;
    // A check asked for and not answered yet: its answer first (a read of a
    // layout not kept would have carried it).
    kept->await_check(connection);
    auto found = kept->layouts.find(key_of(table));
    if (found == kept->layouts.end()) return std::nullopt;
    return found->second;
}

bool kept_layout_known(db::Connection& connection, std::string_view table) {
    KeptLayouts* kept = keeper(connection);
    return kept && kept->layouts.count(key_of(table));
}

void keep_layout(db::Connection& connection, std::string_view table, const Layout& layout) {
    KeptLayouts* kept = keeper(connection);
    if (kept && kept->may_keep()) kept->layouts[key_of(table)] = layout;
}

void forget_kept_layouts(db::Connection& connection) {
    if (KeptLayouts* kept = keeper(connection)) kept->layouts.clear();
}

}  // namespace morvantis::metadata
