/*
 * Maps each internal document kind to the constants that its save, goods lookup and posting steps
 * read. The table is built once, on the first lookup, and later calls answer from it.
 */
#include "documents/internal/internal_kinds.h"

#include "documents/family_steps.h"

namespace morvantis::documents {

namespace {

constexpr std::string_view kEnterWarehouseMessage = "请先输入仓库信息！";

FamilySteps<InternalSteps> make_internal_steps() {
    FamilySteps<InternalSteps> steps;
    steps["FRMPSD"] = {"ck", kEnterWarehouseMessage};
    InternalSteps assembly{"ck", kEnterWarehouseMessage};
    assembly.checks_brands = true;
    steps["FRMZZD"] = assembly;
    InternalSteps split{"ck", kEnterWarehouseMessage};
    split.checks_brands = true;
    split.spread_amount_column = "zje";
    split.spread_amount_name = "总金额";
    split.product_column = "ZZXH";
    steps["FRMCFD"] = split;
    // Line goods are looked up in ck1; ck2 comes into play at posting, where either column left
    // empty gives this same message.
    InternalSteps transfer{"ck1", "请先选择仓库名称"};
    transfer.target_warehouse_column = "ck2";
    steps["FRMDBD"] = transfer;
    return steps;
}

}  // namespace

const InternalSteps* internal_steps(const kinds::DocumentKind& kind) {
    static const FamilySteps<InternalSteps> steps = make_internal_steps();
    return find_family_steps(steps, kinds::WindowFamily::Internal, kind);
}

}  // namespace morvantis::documents
