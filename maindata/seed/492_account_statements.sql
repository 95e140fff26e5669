-- The result tables of the statements made of one row per account of the
-- chart: the expense statement, the non-operating statement, the other
-- receivables and payables, the general and the detail ledger (with the
-- detail ledger's totals row) and the aging analysis. Each refresh empties
-- its table and writes it again in one transaction, its rows in the order of
-- the hidden `ID`. Amounts are kept as the formulas give them, unformatted
-- (four decimals); only the total boxes show "0.00". A formula column has
-- room for an item, its type letter and a 20-character account code.

-- 费用表: one row per account under 517, 551, 555 and 556, formula E1K + code.
create table 费用表 (
  项目 varchar(60),
  科目代码 varchar(20),
  金额 numeric(20,4),
  金额公式 varchar(30),
  ID identity
);

-- 营业外收支表: one row per account under 571 and 575; an income row has no
-- expense formula and an expense row no income formula (empty text).
create table 营业外收支表 (
  项目 varchar(60),
  营业外收入 numeric(20,4),
  营业外支出 numeric(20,4),
  收入公式 varchar(30),
  支出公式 varchar(30),
  ID identity
);

-- qtysk and qtyfk: one row per account under 129 (receivables) and 211
-- (payables): the opening amount, what raised and what lowered the balance
-- in the period, the balance je0 + je1 - je2, and the three formulas.
create table qtysk (
  khmc varchar(60),
  je0 numeric(20,4),
  je1 numeric(20,4),
  je2 numeric(20,4),
  ye numeric(20,4),
  bz varchar(100),
  je0gs varchar(30),
  je1gs varchar(30),
  je2gs varchar(30),
  ID identity
);
create table qtyfk (
  khmc varchar(60),
  je0 numeric(20,4),
  je1 numeric(20,4),
  je2 numeric(20,4),
  ye numeric(20,4),
  bz varchar(100),
  je0gs varchar(30),
  je1gs varchar(30),
  je2gs varchar(30),
  ID identity
);

-- The formulas stay in the table, out of the grid: the first five shown
-- columns are the name and the four amounts.
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'QTYSK','科目名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'QTYSK','期初余额','je0','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'QTYSK','本期增加','je1','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'QTYSK','本期减少','je2','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'QTYSK','期末余额','ye','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'QTYSK','备注','bz','VARCHAR(100)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'QTYSK','期初公式','je0gs','VARCHAR(30)',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'QTYSK','增加公式','je1gs','VARCHAR(30)',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'QTYSK','减少公式','je2gs','VARCHAR(30)',0,0,0,1,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'QTYFK','科目名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'QTYFK','期初余额','je0','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'QTYFK','本期增加','je1','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'QTYFK','本期减少','je2','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'QTYFK','期末余额','ye','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'QTYFK','备注','bz','VARCHAR(100)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'QTYFK','期初公式','je0gs','VARCHAR(30)',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'QTYFK','增加公式','je1gs','VARCHAR(30)',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'QTYFK','减少公式','je2gs','VARCHAR(30)',0,0,0,1,null,null,null,null,null,null,null,'000',null);

-- zflz (level-1 accounts) and mxflz (every account): the opening balance as
-- a side word (借, 平, 贷) and its size, the debit and credit movement of the
-- period, the closing balance as a side word and its size.
create table zflz (
  km_code varchar(20),
  j3 varchar(60),
  je1 varchar(4),
  je2 numeric(20,4),
  je3 numeric(20,4),
  je4 numeric(20,4),
  je5 varchar(4),
  je6 numeric(20,4),
  ID identity
);
create table mxflz (
  km_code varchar(20),
  j3 varchar(60),
  je1 varchar(4),
  je2 numeric(20,4),
  je3 numeric(20,4),
  je4 numeric(20,4),
  je5 varchar(4),
  je6 numeric(20,4),
  ID identity
);

-- The detail ledger's totals over its level-1 rows, the balances signed
-- (debit positive): opening balance, debit, credit, closing balance. One row.
create table mxflzhj (
  hj1 numeric(20,4),
  hj2 numeric(20,4),
  hj3 numeric(20,4),
  hj4 numeric(20,4),
  ID identity
);
insert into mxflzhj (hj1,hj2,hj3,hj4) values (0,0,0,0);

-- The general ledger's footer sums its four amount columns ("2..."), each a
-- sum of sizes whatever their side; the detail ledger's totals are its own.
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'ZFLZ','科目代码','km_code','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'ZFLZ','科目名称','j3','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'ZFLZ','期初方向','je1','VARCHAR(4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'ZFLZ','期初余额','je2','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(5,null,'ZFLZ','本期借方','je3','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(6,null,'ZFLZ','本期贷方','je4','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(7,null,'ZFLZ','期末方向','je5','VARCHAR(4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'ZFLZ','期末余额','je6','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'200',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'MXFLZ','科目代码','km_code','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'MXFLZ','科目名称','j3','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'MXFLZ','期初方向','je1','VARCHAR(4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'MXFLZ','期初余额','je2','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'MXFLZ','本期借方','je3','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'MXFLZ','本期贷方','je4','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'MXFLZ','期末方向','je5','VARCHAR(4)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'MXFLZ','期末余额','je6','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- zlfx: the aging analysis of the receivables, one row per partner with the
-- amounts by age. Nothing computes it yet; it holds what the template gives.
create table zlfx (
  khmc varchar(60),
  je30 numeric(20,4),
  je60 numeric(20,4),
  je90 numeric(20,4),
  je91 numeric(20,4),
  hj numeric(20,4),
  ID identity
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'zlfx','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'zlfx','30天以内','je30','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(3,null,'zlfx','31至60天','je60','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(4,null,'zlfx','61至90天','je90','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(5,null,'zlfx','90天以上','je91','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(6,null,'zlfx','合计','hj','NUMERIC(20,4)',1,0,0,1,null,null,null,null,null,null,null,'200',null);
