-- Rebate rates: one table per kind of rebate. A row is one bracket of one
-- rate key (validity dates, region, partner, brand, model); the add window
-- stores a rate once per goods item of the entered brand and model, so the
-- brand and model rows are shown and the shown rows are numbered 1..n with
-- no hidden row among them. No row carries a footer total.

-- 供应商返利率
create table gysfll (
  rq1 date,
  rq2 date,
  dq varchar(30),
  gysbm varchar(20),
  gysmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  jhje1 numeric(20,2),
  jhje2 numeric(20,2),
  fdl numeric(20,4),
  ID identity
);

-- 家装公司返利率
create table fgsfll (
  rq1 date,
  rq2 date,
  dq varchar(30),
  khbm varchar(20),
  khmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  chje1 numeric(20,2),
  chje2 numeric(20,2),
  fdl numeric(20,4),
  ID identity
);

-- 经销商返利率
create table jxsfll (
  rq1 date,
  rq2 date,
  dq varchar(30),
  khbm varchar(20),
  khmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  chje1 numeric(20,2),
  chje2 numeric(20,2),
  fdl numeric(20,4),
  ID identity
);

insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'gysfll','开始日期','rq1','DATETIME',1,1,0,0,null,null,null,'#WORKTIME','000',null,null),
(2,'gysfll','结束日期','rq2','DATETIME',1,1,0,0,null,null,null,'#WORKTIME','000',null,null),
(3,'gysfll','地区','dq','VARCHAR(30)',1,0,0,0,'dq','select MC as 地区名称 from dq order by MC',null,null,'000',null,null),
(4,'gysfll','供应商编码','gysbm','VARCHAR(20)',1,1,0,0,'gysda','select gysbm as 供应商编码,gysmc as 供应商名称 from gysda order by gysbm','select gysbm as 供应商编码,gysmc as 供应商名称 from gysda where gysbm',null,'001',null,null),
(5,'gysfll','供应商名称','gysmc','VARCHAR(60)',1,1,0,0,null,null,null,null,'000',null,null),
(6,'gysfll','品牌','pp','VARCHAR(30)',1,0,0,0,'spda','select distinct pp as 品牌 from spda order by pp',null,null,'002',null,null),
(7,'gysfll','型号','xh','VARCHAR(30)',1,0,0,0,'spda','select xh as 型号 from spda order by xh',null,null,'003',null,null),
(8,'gysfll','进货金额下限','jhje1','NUMERIC(20,2)',1,1,0,0,null,null,null,null,'000',null,null),
(9,'gysfll','进货金额上限','jhje2','NUMERIC(20,2)',1,1,0,0,null,null,null,null,'000',null,null),
(10,'gysfll','返点率','fdl','NUMERIC(20,4)',1,1,0,0,null,null,null,null,'000',null,null);

insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'fgsfll','开始日期','rq1','DATETIME',1,1,0,0,null,null,null,'#WORKTIME','000',null,null),
(2,'fgsfll','结束日期','rq2','DATETIME',1,1,0,0,null,null,null,'#WORKTIME','000',null,null),
(3,'fgsfll','地区','dq','VARCHAR(30)',1,0,0,0,'dq','select MC as 地区名称 from dq order by MC',null,null,'000',null,null),
(4,'fgsfll','客户编码','khbm','VARCHAR(20)',1,1,0,0,'khda','select khbm as 客户编码,khmc as 客户名称 from khda order by khbm','select khbm as 客户编码,khmc as 客户名称 from khda where khbm',null,'001',null,null),
(5,'fgsfll','客户名称','khmc','VARCHAR(60)',1,1,0,0,null,null,null,null,'000',null,null),
(6,'fgsfll','品牌','pp','VARCHAR(30)',1,0,0,0,'spda','select distinct pp as 品牌 from spda order by pp',null,null,'002',null,null),
(7,'fgsfll','型号','xh','VARCHAR(30)',1,0,0,0,'spda','select xh as 型号 from spda order by xh',null,null,'003',null,null),
(8,'fgsfll','出货金额下限','chje1','NUMERIC(20,2)',1,1,0,0,null,null,null,null,'000',null,null),
(9,'fgsfll','出货金额上限','chje2','NUMERIC(20,2)',1,1,0,0,null,null,null,null,'000',null,null),
(10,'fgsfll','返点率','fdl','NUMERIC(20,4)',1,1,0,0,null,null,null,null,'000',null,null);

insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'jxsfll','开始日期','rq1','DATETIME',1,1,0,0,null,null,null,'#WORKTIME','000',null,null),
(2,'jxsfll','结束日期','rq2','DATETIME',1,1,0,0,null,null,null,'#WORKTIME','000',null,null),
(3,'jxsfll','地区','dq','VARCHAR(30)',1,0,0,0,'dq','select MC as 地区名称 from dq order by MC',null,null,'000',null,null),
(4,'jxsfll','客户编码','khbm','VARCHAR(20)',1,1,0,0,'khda','select khbm as 客户编码,khmc as 客户名称 from khda order by khbm','select khbm as 客户编码,khmc as 客户名称 from khda where khbm',null,'001',null,null),
(5,'jxsfll','客户名称','khmc','VARCHAR(60)',1,1,0,0,null,null,null,null,'000',null,null),
(6,'jxsfll','品牌','pp','VARCHAR(30)',1,0,0,0,'spda','select distinct pp as 品牌 from spda order by pp',null,null,'002',null,null),
(7,'jxsfll','型号','xh','VARCHAR(30)',1,0,0,0,'spda','select xh as 型号 from spda order by xh',null,null,'003',null,null),
(8,'jxsfll','出货金额下限','chje1','NUMERIC(20,2)',1,1,0,0,null,null,null,null,'000',null,null),
(9,'jxsfll','出货金额上限','chje2','NUMERIC(20,2)',1,1,0,0,null,null,null,null,'000',null,null),
(10,'jxsfll','返点率','fdl','NUMERIC(20,4)',1,1,0,0,null,null,null,null,'000',null,null);
