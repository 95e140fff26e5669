#pragma once
// An account set for the internal stock documents: two warehouses, goods,
// the stock of 一号库 (A100 10 at 6.00, B200 5 at 4.00, C300 none yet) and
// of 二号库 (D400 only); the internal document windows driven as an
// operator does, with the messages scripted.
#include <gtest/gtest.h>

#include <string>

#include "common/decimal.h"
#include "documents/internal/windows/internal_family.h"
#include "support/windows/document_window_test.h"

namespace morvantis::testing {

class InternalDocumentTest : public DocumentWindowTest {
protected:
    const documents::DocumentFamily& family() const override { return documents::internal_family(); }

    void SetUp() override {
        DocumentWindowTest::SetUp();
        c().execute("insert into ckda (ckbm, CKMC) values ('01', '一号库')");
        c().execute("insert into ckda (ckbm, CKMC) values ('02', '二号库')");
        for (const char* goods : {"A100", "B200", "C300", "D400"})
            c().execute("insert into spda (xh, pp, gg, jb, sh, dw) values (?, '东鹏', '600x600', 'A', '米白', '片')",
                        {std::string(goods)});
        stock("一号库", "A100", "10", "6");
        stock("一号库", "B200", "5", "4");
        stock("一号库", "C300", "0", "0");
        stock("二号库", "D400", "3", "8");
    }

    void stock(const char* warehouse, const char* goods, const char* quantity, const char* cost) {
        Decimal q = Decimal::from(quantity), d = Decimal::from(cost);
        c().execute(
            "insert into spdamx (ck, xh, pp, GG, SH, JB, DW, xysl, xydj, xyje, sl1, je1, sl2, je2) "
            "values (?, ?, '东鹏', '600x600', '米白', 'A', '片', ?, ?, ?, 0, 0, 0, 0)",
            {std::string(warehouse), std::string(goods), q, d, (q * d).rounded(2)});
    }

    // Line `row`: the goods code typed and Enter pressed, then the quantity
    // and the price typed.
    void enter_line(documents::BusinessDocumentWindow& w, int row, const char* code, const char* quantity,
                    const char* price) {
        type_cell(w, row, "型号", code);
        w.enter_in_cell(row, 0);
        type_cell(w, row, "数量", quantity);
        type_cell(w, row, "单价", price);
    }
};

}  // namespace morvantis::testing
