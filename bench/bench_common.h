#pragma once
// What the benchmarks share apart from the books: the server they measure,
// and the stock balance and ledger tables as the template declares them, for
// the benchmarks that build a bare database of their own.
#include <cstdlib>
#include <string>

namespace morvantis::bench {

// MORVANTIS_BENCH_PG_URI or MORVANTIS_TEST_PG_URI (for instance from
// scripts/start-test-postgres.sh); empty when neither names a server.
inline std::string server_uri() {
    for (auto* name : {"MORVANTIS_BENCH_PG_URI", "MORVANTIS_TEST_PG_URI"})
        if (const char* uri = std::getenv(name); uri && *uri) return uri;
    return {};
}

inline constexpr const char* kStockTables = R"sql(
create table spdamx (ck varchar(40), xh varchar(30), pp varchar(30), GG varchar(40), SH varchar(20),
  JB varchar(10), DW varchar(10), QCSL numeric(20,2), QCDJ numeric(20,6), qcje numeric(20,2),
  xysl numeric(20,2), xydj numeric(20,6), xyje numeric(20,2), KCXX numeric(20,2), KCSX numeric(20,2),
  GYS varchar(60), BZ varchar(100), sl1 numeric(20,2), je1 numeric(20,2), sl2 numeric(20,2),
  je2 numeric(20,2), rq date, flag varchar(1), id identity);
create table sptz (ck varchar(40), zy varchar(20), dh varchar(20), ydh varchar(20), xh varchar(30),
  sl numeric(20,2), dj numeric(20,6), je numeric(20,2), jcsl numeric(20,2), JCDj numeric(20,6),
  jcje numeric(20,2), xh_id integer, cbdj numeric(20,6), frz integer, id identity);
)sql";

}  // namespace morvantis::bench
