-- The day reports: two rows each, the day's figures and the figures
-- cumulated up to the day, overwritten in place by every refresh. The ID
-- keeps the day row first; the refresh and the grids read in its order.

-- 销售日报表: sales, the credit part of them and two brands the operator picks.
create table xsrbb (
  xm varchar(20),
  je numeric(20,2),
  qkje numeric(20,2),
  osn numeric(20,2),
  flls numeric(20,2),
  ID identity
);
insert into xsrbb (xm,je,qkje,osn,flls) values ('本日',0,0,0,0);
insert into xsrbb (xm,je,qkje,osn,flls) values ('累计',0,0,0,0);

-- The headings of OSN and FLLS are the brands of the last refresh, which
-- rewrites them.
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,show_module) values
(1,null,'XSRBB','项目','xm','VARCHAR(20)',1,0,0,1,'000'),
(2,null,'XSRBB','销售金额','je','NUMERIC(20,2)',1,0,0,1,'000'),
(3,null,'XSRBB','赊销金额','qkje','NUMERIC(20,2)',1,0,0,1,'000'),
(4,null,'XSRBB','品牌一','OSN','NUMERIC(20,2)',1,0,0,1,'000'),
(5,null,'XSRBB','品牌二','FLLS','NUMERIC(20,2)',1,0,0,1,'000');

-- 收支日报表: the cashier journal's balance, receipts and payments; its
-- window reads it through a fixed select, under the cash categories as
-- headings.
create table szrbb (
  xm varchar(20),
  sr1 numeric(20,2),
  sj1 numeric(20,2),
  sj2 numeric(20,2),
  sj3 numeric(20,2),
  zc1 numeric(20,2),
  zc2 numeric(20,2),
  zc3 numeric(20,2),
  zc4 numeric(20,2),
  ye numeric(20,2),
  ID identity
);
insert into szrbb (xm,sr1,sj1,sj2,sj3,zc1,zc2,zc3,zc4,ye) values ('本日',0,0,0,0,0,0,0,0,0);
insert into szrbb (xm,sr1,sj1,sj2,sj3,zc1,zc2,zc3,zc4,ye) values ('累计',0,0,0,0,0,0,0,0,0);
