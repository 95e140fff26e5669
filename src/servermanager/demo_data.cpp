/*
 * Fills a freshly made account-set database with a small, connected set of sample rows: master
 * data first, then prices, opening balances, stock, ledger openings, company details and rebate
 * rates. It all runs in one transaction, and a database that already has goods is left alone.
 * Tables refer to each other largely by repeated names and codes, and the ledger figures are sums
 * of the opening rows, so a change in one table usually has to be carried into others. Small
 * lambdas supply the columns that are the same in each row of a table.
 */
#include "servermanager/demo_data.h"

#include <string>
#include <vector>

#include "common/decimal.h"
#include "platform/db/bind_marks.h"
#include "platform/db/connection.h"

namespace morvantis::servermanager {

namespace {

// Builds one insert statement from the column list and executes it once per row. Each row must
// hold its values in the order of `columns` and in the same number, because they are matched by
// position alone.
void insert_rows(db::Connection& connection, const std::string& table, const std::vector<std::string>& columns,
                 const std::vector<db::Params>& rows) {
    std::string names;
    for (auto& column : columns) names += (names.empty() ? "" : ",") + column;
    // Table and column names are joined into the SQL as they stand, so they must be fixed
    // identifiers from this code; the values go through bind marks.
    const std::string sql = "insert into " + table + " (" + names + ") values (" + db::bind_marks(columns.size()) + ")";
    for (auto& row : rows) connection.execute(sql, row);
}

// The parse result is dereferenced unchecked, so the text must be a valid decimal literal. Pass
// only constants written here, not input.
db::Value money(const char* text) { return *Decimal::parse(text); }

}  // namespace

void load_demo_data(db::Connection& connection) {
    // Goods rows alone decide whether the data is loaded. This relies on the single transaction:
    // were the steps committed one by one, a failure after the spda insert would leave the later
    // tables empty and this test would block another try.
    if (!connection.query("select xh from spda").rows.empty()) return;
    db::Transaction transaction(connection);
    // The region names, not their codes, are what gysda, khda and the rebate rows repeat in their
    // dq column.
    insert_rows(connection, "dq", {"bm", "MC", "bz"},
                {{"01", "华东", ""}, {"02", "华南", ""}, {"03", "华北", ""}});
    insert_rows(connection, "splb", {"bm", "MC", "bz"},
                {{"01", "瓷砖", ""}, {"02", "卫浴", ""}, {"03", "地板", ""}});
    // The stock rows below name their warehouse by CKMC, so a renamed warehouse must be renamed
    // there too.
    insert_rows(connection, "ckda", {"ckbm", "CKMC", "dz", "fzr", "dh", "bz"},
                {{"01", "主仓库", "城东工业园3号", "王建国", "0571-86001001", ""},
                 {"02", "门市仓", "建设路88号", "李海燕", "0571-86001002", ""},
                 {"03", "工程仓", "城西物流中心", "陈志强", "0571-86001003", ""}});
    insert_rows(connection, "bmda", {"bmbm", "BMMC", "fzr", "dh", "bz"},
                {{"01", "门市零售部", "李海燕", "0571-86002001", ""},
                 {"02", "分销部", "赵明", "0571-86002002", ""},
                 {"03", "工程部", "陈志强", "0571-86002003", ""},
                 {"04", "家装部", "孙丽", "0571-86002004", ""},
                 {"05", "财务部", "周敏", "0571-86002005", ""}});
    // Here bm holds the department's name as written in bmda, although in other tables a column of
    // that name holds a code.
    insert_rows(connection, "ygda", {"yggh", "ygxm", "xb", "bm", "zw", "dh", "rzrq", "bz"},
                {{"0001", "王建国", "男", "门市零售部", "仓库主管", "13900000001", "2021-03-01", ""},
                 {"0002", "李海燕", "女", "门市零售部", "店长", "13900000002", "2020-07-15", ""},
                 {"0003", "赵明", "男", "分销部", "经理", "13900000003", "2019-05-20", ""},
                 {"0004", "周敏", "女", "财务部", "会计", "13900000004", "2022-01-10", ""}});
    insert_rows(connection, "gysda", {"gysbm", "gysmc", "dq", "lxr", "dh", "dz", "bz"},
                {{"G001", "恒远陶瓷有限公司", "华南", "黄志勇", "0757-82001001", "佛山市陶瓷产业园", ""},
                 {"G002", "雅石卫浴制品厂", "华东", "吴涛", "0574-87002002", "宁波市北仑区", ""},
                 {"G003", "森本木业有限公司", "华北", "郑宏", "022-83003003", "天津市武清区", ""}});
    // The customer classes are those the rebates and the sales reports read:
    // 经销商 (分销商返利, 分销商业绩表) and 门市 (门市业绩表, by the shop's
    // department); the sales documents carry a customer's class into their lines.
    insert_rows(connection, "khda", {"lb", "khbm", "khmc", "dq", "lxr", "dh", "dz", "bz"},
                {{"经销商", "K001", "城北建材商行", "华东", "钱进", "13800000101", "城北路12号", ""},
                 {"经销商", "K002", "南湖装饰材料店", "华东", "冯亮", "13800000102", "南湖大道56号", ""},
                 {"工程客户", "K003", "明达建设集团", "华东", "蒋伟", "13800000103", "滨江区江南大道", ""},
                 {"家装公司", "K004", "美居家装设计", "华东", "韩雪", "13800000104", "文三路199号", ""},
                 {"门市", "K005", "门市散客", "华东", "李海燕", "0571-86002001", "建设路88号", ""}});
    // This order must match the sixteen values the goods lambda returns.
    std::vector<std::string> goods_columns = {"xh", "pp", "gg", "jb", "sh", "dw", "lb", "gys", "kcxx", "kcsx",
                                              "sj", "sj1", "sj2", "sj3", "sj4", "bz"};
    // The arguments leave out jb, kcxx, kcsx and bz, which are the same for all goods. All are
    // plain strings, so two swapped arguments would compile and land in the wrong columns.
    auto goods = [](const char* xh, const char* pp, const char* gg, const char* sh, const char* dw, const char* lb,
                    const char* gys, const char* sj, const char* sj1, const char* sj2, const char* sj3,
                    const char* sj4) {
        return db::Params{xh, pp, gg, "优等品", sh, dw, lb, gys, money("10"), money("500"), money(sj), money(sj1),
                          money(sj2), money(sj3), money(sj4), ""};
    };
    // The lb and gys texts repeat names from splb and gysda exactly.
    insert_rows(connection, "spda", goods_columns,
                {goods("HY8001", "恒远", "800x800", "米白", "片", "瓷砖", "恒远陶瓷有限公司", "68.00", "60.00",
                       "52.00", "55.00", "58.00"),
                 goods("HY8002", "恒远", "800x800", "浅灰", "片", "瓷砖", "恒远陶瓷有限公司", "72.00", "64.00",
                       "55.00", "58.00", "61.00"),
                 goods("HY6001", "恒远", "600x600", "象牙白", "片", "瓷砖", "恒远陶瓷有限公司", "45.00", "40.00",
                       "34.00", "36.00", "38.00"),
                 goods("YS2101", "雅石", "连体座便器", "白色", "套", "卫浴", "雅石卫浴制品厂", "1280.00", "1150.00",
                       "980.00", "1020.00", "1080.00"),
                 goods("YS3105", "雅石", "台上盆", "白色", "个", "卫浴", "雅石卫浴制品厂", "360.00", "320.00",
                       "270.00", "285.00", "300.00"),
                 goods("SB1201", "森本", "1210x165x12", "柚木色", "平方米", "地板", "森本木业有限公司", "158.00",
                       "140.00", "118.00", "125.00", "132.00")});
    // Each price lies between the model's sj2 and sj3 in spda: 53.00 for HY8001, for instance,
    // between 52.00 and 55.00.
    insert_rows(connection, "BJB", {"khbm", "khmc", "pp", "xh", "dj", "rq", "bz"},
                {{"K001", "城北建材商行", "恒远", "HY8001", money("53.00"), "2024-01-02", ""},
                 {"K001", "城北建材商行", "恒远", "HY8002", money("56.00"), "2024-01-02", ""},
                 {"K003", "明达建设集团", "雅石", "YS2101", money("1000.00"), "2024-01-02", ""}});
    insert_rows(connection, "zy", {"bm", "zy"},
                {{"01", "提取现金"}, {"02", "支付货款"}, {"03", "收到货款"}, {"04", "报销费用"}, {"05", "支付工资"}});
    // The je amounts add up to the 98500.00 opened on account 113 below; change them together.
    insert_rows(connection, "qcys", {"khbm", "khmc", "je", "yffl"},
                {{"K001", "城北建材商行", money("12500.00"), money("0.00")},
                 {"K003", "明达建设集团", money("86000.00"), money("1200.00")}});
    // Likewise 35000.00 + 18600.00 must stay equal to the 53600.00 opened on account 202.
    insert_rows(connection, "qcyf", {"gysbm", "gysmc", "je", "yffl"},
                {{"G001", "恒远陶瓷有限公司", money("35000.00"), money("800.00")},
                 {"G002", "雅石卫浴制品厂", money("18600.00"), money("0.00")}});
    // The amount je is passed in, not computed, so it has to be kept equal to sl times dj by hand:
    // 400 x 38.5 = 15400.00. The seven zeros fill xysl through je2.
    auto stock = [](const char* ck, const char* xh, const char* pp, const char* gg, const char* sh, const char* dw,
                    const char* sl, const char* dj, const char* je) {
        return db::Params{ck, xh, pp, gg, sh, "优等品", dw, money("10"), money("500"), money(sl), money(dj),
                          money(je), money("0"), money("0"), money("0"), money("0"), money("0"), money("0"),
                          money("0"), "0"};
    };
    // HY6001 with 8 lies below its KCXX of 10, and the two quantities of 520 lie above their KCSX
    // of 500, so the sample has rows outside both limits.
    insert_rows(connection, "spdamx",
                {"ck", "xh", "pp", "GG", "SH", "JB", "DW", "KCXX", "KCSX", "QCSL", "QCDJ", "qcje", "xysl", "xydj",
                 "xyje", "sl1", "je1", "sl2", "je2", "flag"},
                {stock("主仓库", "HY8001", "恒远", "800x800", "米白", "片", "400", "38.5", "15400.00"),
                 stock("主仓库", "HY8002", "恒远", "800x800", "浅灰", "片", "520", "41", "21320.00"),
                 stock("主仓库", "HY6001", "恒远", "600x600", "象牙白", "片", "8", "28", "224.00"),
                 stock("门市仓", "HY8001", "恒远", "800x800", "米白", "片", "60", "38.5", "2310.00"),
                 stock("主仓库", "YS2101", "雅石", "连体座便器", "白色", "套", "25", "760", "19000.00"),
                 stock("门市仓", "YS3105", "雅石", "台上盆", "白色", "个", "18", "210", "3780.00"),
                 stock("工程仓", "SB1201", "森本", "1210x165x12", "柚木色", "平方米", "520", "92", "47840.00")});
    // The ledger opens with what the rows above hold, so that the first
    // balance sheet balances and its 存货 is the stock list's value:
    //   库存商品 123: the opening stock, 55 944.00 (主仓库) + 6 090.00 (门市仓)
    //                 + 47 840.00 (工程仓) = 109 874.00
    //   应收帐款 113: K001 12 500.00 + K003 86 000.00 = 98 500.00
    //   应付帐款 202: G001 35 000.00 + G002 18 600.00 = 53 600.00
    //   现金 101 5 226.00 and 工商银行 102001 140 000.00, against 实收资本 301
    //   300 000.00: debits and credits both 353 600.00.
    // The opening rebates (yffl) are the rebate computations' own figures,
    // not the ledger's.
    auto opening = [&connection](const char* code, const char* debit, const char* credit) {
        // An update, not an insert: the account codes must already be in km_code1. A code that is
        // absent matches no row and raises no error, which would leave the opening figures out of
        // balance.
        connection.execute("update km_code1 set x1=?, x2=? where ccode=?", {money(debit), money(credit), code});
    };
    // Debits are 5226 + 140000 + 98500 + 109874 = 353600, credits 53600 + 300000 = 353600. A
    // changed figure needs a matching change on another account.
    opening("101", "5226.00", "0");
    opening("102001", "140000.00", "0");
    opening("113", "98500.00", "0");
    opening("123", "109874.00", "0");
    opening("202", "0", "53600.00");
    opening("301", "0", "300000.00");
    // Without a where clause this sets whatever rows company holds; it adds none, so the row has
    // to be there already.
    connection.execute("update company set gsmc=?, dz=?, dh=?, cz=?, yb=?, khyh=?, zh=?, sh=?, lxr=?",
                       {"杭州明居建材贸易有限公司", "杭州市城东工业园3号", "0571-86001000", "0571-86001009", "310000",
                        "中国工商银行杭州城东支行", "1202020109000123456", "913301007040123456", "周敏"});
    // Rebate rates: a brand of a supplier in two brackets, one model of
    // another supplier, and a brand for the home-decoration company and for
    // a distributor; an empty region or model stands for any.
    auto rate = [](const char* dq, const char* code, const char* name, const char* pp, const char* xh,
                   const char* low, const char* high, const char* fdl) {
        // Both dates are shared by all rates. The values are positional, which lets one lambda
        // serve three tables whose column names differ but whose column order is the same.
        return db::Params{"2024-01-01", "2026-12-31", dq, code, name, pp, xh, money(low), money(high), money(fdl)};
    };
    // The two brackets of one brand meet to the cent without overlapping: the first ends at
    // 49999.99 and the second starts at 50000.
    insert_rows(connection, "gysfll", {"rq1", "rq2", "dq", "gysbm", "gysmc", "pp", "xh", "jhje1", "jhje2", "fdl"},
                {rate("", "G001", "恒远陶瓷有限公司", "恒远", "", "0", "49999.99", "0.01"),
                 rate("", "G001", "恒远陶瓷有限公司", "恒远", "", "50000", "9999999.99", "0.02"),
                 rate("华东", "G002", "雅石卫浴制品厂", "雅石", "YS2101", "0", "9999999.99", "0.03")});
    insert_rows(connection, "fgsfll", {"rq1", "rq2", "dq", "khbm", "khmc", "pp", "xh", "chje1", "chje2", "fdl"},
                {rate("", "K004", "美居家装设计", "恒远", "", "0", "9999999.99", "0.02"),
                 rate("", "K004", "美居家装设计", "雅石", "YS3105", "0", "9999999.99", "0.03")});
    // The same pattern with the step at 20000: 19999.99 belongs to the 0.01 row, 20000.00 to the
    // 0.015 row.
    insert_rows(connection, "jxsfll", {"rq1", "rq2", "dq", "khbm", "khmc", "pp", "xh", "chje1", "chje2", "fdl"},
                {rate("", "K001", "城北建材商行", "恒远", "", "0", "19999.99", "0.01"),
                 rate("", "K001", "城北建材商行", "恒远", "", "20000", "9999999.99", "0.015"),
                 rate("华东", "K002", "南湖装饰材料店", "森本", "SB1201", "0", "9999999.99", "0.02")});
    // An exception in any insert or update above skips this line, so no partial sample is
    // committed.
    transaction.commit();
}

}  // namespace morvantis::servermanager
