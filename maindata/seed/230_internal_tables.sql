-- The internal stock documents: damage, assembly, split and transfer, each a
-- header table (one row per document, key dh) and a lines table joined on
-- dh; and the cost adjustment list. Every table's columns are its gridoption
-- rows in xh order, ID last.
--
-- The lines begin with the goods columns that posting reads by position
-- (型号 xh, 品牌 pp, 规格 gg, 色号 sh, 等级 jb, 单位 dw), then 数量 sl, 单价 dj,
-- 金额 je. Each save copies the header fields the lines also have (dh, rq,
-- the warehouses, ydh, rzzt) into every line, so the ledger rows that
-- posting inserts from the lines carry them.

-- 破损单
create table PSD1 (
  dh varchar(20),
  rq date,
  ck varchar(40),
  zsl numeric(20,2),
  zje numeric(20,2),
  ydh varchar(20),
  rzzt varchar(10),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table PSD2 (
  xh varchar(30),
  pp varchar(30),
  gg varchar(40),
  sh varchar(20),
  jb varchar(10),
  dw varchar(10),
  sl numeric(20,2),
  dj numeric(20,6),
  je numeric(20,2),
  bz varchar(100),
  dh varchar(20),
  rq date,
  ck varchar(40),
  ydh varchar(20),
  rzzt varchar(10),
  ID identity
);

-- 组装单: the lines are the components, the header names the product made
create table ZZD1 (
  dh varchar(20),
  rq date,
  ck varchar(40),
  ZZXH varchar(30),
  zzpp varchar(30),
  zzsh varchar(20),
  zzjb varchar(10),
  zzgg varchar(40),
  ZZDw varchar(10),
  DWCB numeric(20,6),
  ZZSL numeric(20,2),
  ZJE numeric(20,2),
  ydh varchar(20),
  rzzt varchar(10),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table ZZD2 (
  xh varchar(30),
  pp varchar(30),
  gg varchar(40),
  sh varchar(20),
  jb varchar(10),
  dw varchar(10),
  sl numeric(20,2),
  dj numeric(20,6),
  je numeric(20,2),
  bz varchar(100),
  dh varchar(20),
  rq date,
  ck varchar(40),
  ydh varchar(20),
  rzzt varchar(10),
  ID identity
);

-- 拆分单: the header names the product taken apart, the lines its parts
create table CFD1 (
  dh varchar(20),
  rq date,
  ck varchar(40),
  ZZXH varchar(30),
  zzpp varchar(30),
  zzsh varchar(20),
  zzjb varchar(10),
  zzgg varchar(40),
  ZZDw varchar(10),
  DWCB numeric(20,6),
  ZZSL numeric(20,2),
  ZJE numeric(20,2),
  ydh varchar(20),
  rzzt varchar(10),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table CFD2 (
  xh varchar(30),
  pp varchar(30),
  gg varchar(40),
  sh varchar(20),
  jb varchar(10),
  dw varchar(10),
  sl numeric(20,2),
  dj numeric(20,6),
  je numeric(20,2),
  bz varchar(100),
  dh varchar(20),
  rq date,
  ck varchar(40),
  ydh varchar(20),
  rzzt varchar(10),
  ID identity
);

-- 调拨单: ck1 the warehouse the goods leave (调出库), ck2 the one they enter (调入库)
create table dbd1 (
  dh varchar(20),
  rq date,
  ck1 varchar(40),
  ck2 varchar(40),
  zsl numeric(20,2),
  zje numeric(20,2),
  rzzt varchar(10),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table dbd2 (
  xh varchar(30),
  pp varchar(30),
  gg varchar(40),
  sh varchar(20),
  jb varchar(10),
  dw varchar(10),
  sl numeric(20,2),
  dj numeric(20,6),
  je numeric(20,2),
  bz varchar(100),
  dh varchar(20),
  rq date,
  ck1 varchar(40),
  ck2 varchar(40),
  rzzt varchar(10),
  ID identity
);

-- 成本调整: one row per goods item and warehouse whose unit cost changes.
-- xysl and ydj are the stock's quantity and unit cost when the row was
-- entered, xydj the new unit cost; cjdj (xydj - ydj) and tzje (the change of
-- the stock amount) are computed. tzje is the eleventh column of the list.
-- pzh: the summary voucher that last summed the row; pzjz: 1 once that
-- voucher, closed into the balances, was replaced (never summed again).
create table cbtz (
  ck varchar(40),
  pp varchar(30),
  xh varchar(30),
  gg varchar(40),
  sh varchar(20),
  jb varchar(10),
  dw varchar(10),
  xysl numeric(20,2),
  ydj numeric(20,6),
  xydj numeric(20,6),
  tzje numeric(20,2),
  cjdj numeric(20,6),
  rzzt varchar(10),
  rq date,
  zdr varchar(20),
  bz varchar(100),
  ID identity,
  pzh varchar(20),
  pzjz integer
);

-- A document header's number is unique in its table; lines are read by it.
create unique index on PSD1 (dh);
create index on PSD2 (dh);
create unique index on ZZD1 (dh);
create index on ZZD2 (dh);
create unique index on CFD1 (dh);
create index on CFD2 (dh);
create unique index on dbd1 (dh);
create index on dbd2 (dh);
-- The cost adjustment list is shown in this order.
create index on cbtz (ck, pp, xh);
