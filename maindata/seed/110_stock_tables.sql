-- The stock balance and the stock ledger.

-- 库存余额: 每个仓库和型号一行, 期初数在期初库存窗口录入
create table spdamx (
  ck varchar(40),
  xh varchar(30),
  pp varchar(30),
  GG varchar(40),
  SH varchar(20),
  JB varchar(10),
  DW varchar(10),
  QCSL numeric(20,2),
  QCDJ numeric(20,6),
  qcje numeric(20,2),
  xysl numeric(20,2),
  xydj numeric(20,6),
  xyje numeric(20,2),
  KCXX numeric(20,2),
  KCSX numeric(20,2),
  GYS varchar(60),
  BZ varchar(100),
  sl1 numeric(20,2),
  je1 numeric(20,2),
  sl2 numeric(20,2),
  je2 numeric(20,2),
  rq date,
  flag varchar(1),
  id identity
);

-- 库存台帐: 每笔进出一行, id 为记帐顺序. cbdj is the unit cost at which
-- the movement moved the balance (an issue at cost, a split's product, a
-- cost adjustment: the unit cost it set; an issue at its amount: amount per
-- unit); frz is 1 on the rows an unposting appended. The replay of a
-- balance applies each row by them (posting/stock_balance.h).
create table sptz (
  ck varchar(40),
  zy varchar(20),
  dh varchar(20),
  ydh varchar(20),
  xh varchar(30),
  sl numeric(20,2),
  dj numeric(20,6),
  je numeric(20,2),
  jcsl numeric(20,2),
  JCDj numeric(20,6),
  jcje numeric(20,2),
  xh_id integer,
  cbdj numeric(20,6),
  frz integer,
  id identity
);
