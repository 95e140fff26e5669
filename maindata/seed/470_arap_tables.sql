-- The partner balances: the payables statistic yfktj (one row per supplier)
-- and the receivables statistic ysktj (one row per customer), and the
-- running-balance detail of one supplier (yfkmx) or one customer (yskmx).
-- No document writes them: the balance rebuild and the partner detail drop
-- each table and create it again from its field rows below, without an
-- identity column, so every table is here with its rows from the start.
--
-- jcje is the opening amount, js1 what was paid or received, js2 the
-- returns (positive), js3 the offsets, zj1 the posted stock-in or stock-out
-- documents, zj2 the current-account expenses, and
-- ye = jcje - js1 - js2 - js3 + zj1 + zj2. In a detail ye is the balance
-- after the row; ID keeps the rows in the order they were written (opening
-- row, posted documents, settling payments or receipts, returns, offsets,
-- current-account expenses; by number within each), which the balance runs
-- down and the detail window lists by; named ID, it is also the key by
-- which the detail window writes a typed value back to its row.
create table yfktj (
  gysbm varchar(20),
  gysmc varchar(60),
  jcje numeric(20,2),
  js1 numeric(20,2),
  js2 numeric(20,2),
  js3 numeric(20,2),
  zj1 numeric(20,2),
  zj2 numeric(20,2),
  ye numeric(20,2)
);
create table ysktj (
  khbm varchar(20),
  KHMC varchar(60),
  jcje numeric(20,2),
  js1 numeric(20,2),
  js2 numeric(20,2),
  js3 numeric(20,2),
  zj1 numeric(20,2),
  zj2 numeric(20,2),
  ye numeric(20,2)
);
create table yfkmx (
  dh varchar(20),
  gysbm varchar(20),
  gysmc varchar(60),
  jcje numeric(20,2),
  js1 numeric(20,2),
  js2 numeric(20,2),
  js3 numeric(20,2),
  zj1 numeric(20,2),
  zj2 numeric(20,2),
  ye numeric(20,2),
  ID integer
);
create table yskmx (
  dh varchar(20),
  khbm varchar(20),
  khmc varchar(60),
  jcje numeric(20,2),
  js1 numeric(20,2),
  js2 numeric(20,2),
  js3 numeric(20,2),
  zj1 numeric(20,2),
  zj2 numeric(20,2),
  ye numeric(20,2),
  ID integer
);

-- The statistics: the partner code first (the detail is opened for the code
-- of the grid's first column), then the name, then the seven amounts, each
-- with a footer total.
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'yfktj','供应商编码','gysbm','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'yfktj','供应商名称','gysmc','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'yfktj','期初应付','jcje','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(4,null,'yfktj','已付款','js1','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(5,null,'yfktj','退货金额','js2','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(6,null,'yfktj','冲减金额','js3','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(7,null,'yfktj','入库金额','zj1','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(8,null,'yfktj','往来费用','zj2','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(9,null,'yfktj','应付余额','ye','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'ysktj','客户编码','khbm','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'ysktj','客户名称','KHMC','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'ysktj','期初应收','jcje','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(4,null,'ysktj','已收款','js1','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(5,null,'ysktj','退货金额','js2','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(6,null,'ysktj','冲减金额','js3','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(7,null,'ysktj','出库金额','zj1','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(8,null,'ysktj','往来费用','zj2','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(9,null,'ysktj','应收余额','ye','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null);

-- The details: the ten columns in the order the detail writes them, then
-- the hidden order of the rows.
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'yfkmx','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'yfkmx','供应商编码','gysbm','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(3,null,'yfkmx','供应商名称','gysmc','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'yfkmx','期初应付','jcje','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(5,null,'yfkmx','已付款','js1','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'yfkmx','退货金额','js2','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'yfkmx','冲减金额','js3','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'yfkmx','入库金额','zj1','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(9,null,'yfkmx','往来费用','zj2','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(10,null,'yfkmx','余额','ye','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(11,null,'yfkmx','顺序号','ID','INT',0,0,0,1,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'yskmx','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'yskmx','客户编码','khbm','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(3,null,'yskmx','客户名称','khmc','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'yskmx','期初应收','jcje','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(5,null,'yskmx','已收款','js1','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'yskmx','退货金额','js2','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'yskmx','冲减金额','js3','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'yskmx','出库金额','zj1','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(9,null,'yskmx','往来费用','zj2','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(10,null,'yskmx','余额','ye','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(11,null,'yskmx','顺序号','ID','INT',0,0,0,1,null,null,null,null,null,null,null,'000',null);
