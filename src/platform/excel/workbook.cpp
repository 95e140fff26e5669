/*
 * Holds the parts of the workbook interface that do not depend on how a workbook is stored.
 * Addresses given as text are parsed and checked here before a sheet's own read_cell or write_cell
 * sees them. It also decides which application the program gets: an installed factory's, else one
 * for xlsx files.
 */
#include "platform/excel/workbook.h"

#include "platform/excel/xlsx_workbook.h"

namespace morvantis::excel {

std::string CellValue::display() const {
    if (auto* t = text_if()) return *t;
    if (auto* n = number_if()) return n->to_string();
    return {};
}

bool CellValue::operator==(const CellValue& other) const {
    // Values of different kinds are never equal, so the text "1" differs from the number 1. Past
    // this line both sides hold the same kind, which the dereferences below need.
    if (data_.index() != other.data_.index()) return false;
    if (auto* n = number_if()) return *n == *other.number_if();
    if (auto* t = text_if()) return *t == *other.text_if();
    return true;
}

namespace {
RangeRef checked_range(std::string_view address) {
    auto range = parse_range(address);
    if (!range) throw WorkbookError("单元格地址不正确：" + std::string(address));
    return *range;
}
CellRef checked_cell(std::string_view address) {
    auto cell = parse_cell(address);
    if (!cell) throw WorkbookError("单元格地址不正确：" + std::string(address));
    return *cell;
}
}  // namespace

CellValue Sheet::value(std::string_view address) const { return read_cell(checked_cell(address)); }

void Sheet::set_value(std::string_view address, const CellValue& value) {
    write_cell(checked_cell(address), value);
}

Range Sheet::range(std::string_view address) { return Range(*this, checked_range(address)); }
Range Sheet::range(const RangeRef& range) { return Range(*this, range); }

void Range::set_value(const CellValue& value) {
    // Checked before the first write, so a refused range leaves no cell changed. A1:CV10000, 100
    // columns by 10000 rows, is exactly at the limit and passes.
    if (ref_.cell_count() > 1000000) throw WorkbookError("区域太大：" + address());
    for (int r = ref_.first.row; r <= ref_.last.row; ++r)
        for (int c = ref_.first.column; c <= ref_.last.column; ++c) sheet_->set_value(CellRef{r, c}, value);
}

void Range::set_all_borders(LineStyle style) {
    for (Edge e : {Edge::Left, Edge::Right, Edge::Top, Edge::Bottom}) set_border(e, style);
}

void Application::close_all_workbooks() {
    for (Workbook* w : workbooks())
        if (!w->closed()) w->close();
}

namespace {
ApplicationFactory& factory_slot() {
    // Built at the first call, so it can be used even while other static objects are being
    // initialised.
    static ApplicationFactory factory;
    return factory;
}
}  // namespace

std::shared_ptr<Application> start_application() {
    if (factory_slot()) return factory_slot()();
    return std::make_shared<XlsxApplication>();
}

void install_application_factory(ApplicationFactory factory) { factory_slot() = std::move(factory); }

}  // namespace morvantis::excel
