-- 付款单 fkd and 收款单 skd: the payment and receipt registers. One row is one
-- complete payment to a supplier or receipt from a customer; there are no
-- lines and no posting state. The columns are the gridoption rows of the
-- table in xh order, ID and the voucher cover columns last.
--
-- jsfs is the settlement kind; the partner balances read it to count a row
-- as settled, offset or rebate. ccode is the row's own account (the cash or
-- bank account that pays or receives), skkm the second account; a voucher
-- template written "#ccode" or "#skkm" takes them. The summary voucher (F001
-- for payments, S001 for receipts) groups the whole table by jsfs, ccode and
-- skkm.
-- pzh: the summary voucher that last summed the row; pzjz: 1 once that
-- voucher, closed into the balances, was replaced (never summed again).
create table fkd (
  dh varchar(20),
  rq date,
  gysbm varchar(20),
  gysmc varchar(60),
  je numeric(20,2),
  jsfs varchar(20),
  ccode varchar(20),
  kmmc varchar(60),
  skkm varchar(20),
  skkmmc varchar(60),
  pjh varchar(30),
  jbr varchar(20),
  zdr varchar(20),
  bz varchar(100),
  ID identity,
  pzh varchar(20),
  pzjz integer
);
create table skd (
  dh varchar(20),
  rq date,
  khbm varchar(20),
  khmc varchar(60),
  je numeric(20,2),
  jsfs varchar(20),
  ccode varchar(20),
  kmmc varchar(60),
  skkm varchar(20),
  skkmmc varchar(60),
  pjh varchar(30),
  jbr varchar(20),
  zdr varchar(20),
  bz varchar(100),
  ID identity,
  pzh varchar(20),
  pzjz integer
);
-- A payment's or receipt's number is unique in its table; the partner
-- balances and details read the rows of one supplier or customer.
create unique index on fkd (dh);
create index on fkd (gysbm);
create unique index on skd (dh);
create index on skd (khbm);
