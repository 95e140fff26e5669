-- The rebate work tables, for each of the three kinds of rebate (supplier,
-- home-decoration company, distributor): the daily sums of the lines, the
-- accumulators (one per rate key), the result (one row per region, partner
-- name, brand and model) and the totals (one row per partner name). Each is
-- dropped and re-created from its gridoption rows at every run, without ID,
-- and filled by inserts without a column list: the rows' xh order is the
-- column order the inserts rely on.
--
-- The totals' footer sums the five amount columns (show_module "2..."): the
-- result window has six footer pairs, so at most six may be marked.

-- ===== 供应商返利 =====
-- 供应商返利: daily sums of the lines, deliveries and returns apart
create table gysflJCD (
  flag integer,
  rq date,
  dq varchar(30),
  gysbm varchar(20),
  gysmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  je numeric(20,2)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'gysflJCD','标志','flag','INT',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'gysflJCD','日期','rq','DATETIME',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'gysflJCD','地区','dq','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'gysflJCD','供应商编码','gysbm','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'gysflJCD','供应商名称','gysmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'gysflJCD','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'gysflJCD','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'gysflJCD','金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- 供应商返利: accumulators, one per rate key
create table gysfllJCD (
  flag integer,
  rq1 date,
  rq2 date,
  dq varchar(30),
  gysbm varchar(20),
  gysmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  je numeric(20,2),
  fdl numeric(20,6),
  FLJE numeric(20,2)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'gysfllJCD','标志','flag','INT',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'gysfllJCD','开始日期','rq1','DATETIME',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'gysfllJCD','结束日期','rq2','DATETIME',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'gysfllJCD','地区','dq','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'gysfllJCD','供应商编码','gysbm','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'gysfllJCD','供应商名称','gysmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'gysfllJCD','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'gysfllJCD','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'gysfllJCD','累计金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(10,null,'gysfllJCD','返利率','fdl','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(11,null,'gysfllJCD','返利金额','FLJE','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- 供应商返利: result, one row per region, partner name, brand and model
create table gysfl (
  dq varchar(30),
  gysmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  jhje numeric(20,2),
  fdl numeric(20,6),
  je numeric(20,2),
  bz varchar(100)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'gysfl','地区','dq','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'gysfl','供应商名称','gysmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'gysfl','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'gysfl','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'gysfl','进货金额','jhje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'gysfl','返利率','fdl','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'gysfl','返利金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'gysfl','备注','bz','VARCHAR(100)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- 供应商返利: totals, one row per partner name
create table gysfltj (
  gysmc varchar(60),
  qcfl numeric(20,2),
  jhje numeric(20,2),
  je numeric(20,2),
  jsje numeric(20,2),
  yfje numeric(20,2),
  bz varchar(100)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'gysfltj','供应商名称','gysmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'gysfltj','期初返利','qcfl','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(3,null,'gysfltj','进货金额','jhje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(4,null,'gysfltj','返利金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(5,null,'gysfltj','已结返利','jsje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(6,null,'gysfltj','应付返利','yfje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(7,null,'gysfltj','备注','bz','VARCHAR(100)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- ===== 家装公司返利 =====
-- 家装公司返利: daily sums of the lines, deliveries and returns apart
create table fgsflCCD (
  flag integer,
  rq date,
  dq1 varchar(30),
  dq2 varchar(30),
  khbm varchar(20),
  khmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  je numeric(20,2)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'fgsflCCD','标志','flag','INT',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'fgsflCCD','日期','rq','DATETIME',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'fgsflCCD','地区1','dq1','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'fgsflCCD','地区2','dq2','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'fgsflCCD','客户编码','khbm','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'fgsflCCD','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'fgsflCCD','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'fgsflCCD','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'fgsflCCD','金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- 家装公司返利: accumulators, one per rate key
create table fgsfllCCD (
  flag integer,
  rq1 date,
  rq2 date,
  dq varchar(30),
  khbm varchar(20),
  khmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  je numeric(20,2),
  fdl numeric(20,6),
  FLJE numeric(20,2)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'fgsfllCCD','标志','flag','INT',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'fgsfllCCD','开始日期','rq1','DATETIME',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'fgsfllCCD','结束日期','rq2','DATETIME',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'fgsfllCCD','地区','dq','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'fgsfllCCD','客户编码','khbm','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'fgsfllCCD','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'fgsfllCCD','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'fgsfllCCD','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'fgsfllCCD','累计金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(10,null,'fgsfllCCD','返利率','fdl','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(11,null,'fgsfllCCD','返利金额','FLJE','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- 家装公司返利: result, one row per region, partner name, brand and model
create table fgsfl (
  dq varchar(30),
  khmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  chje numeric(20,2),
  fdl numeric(20,6),
  je numeric(20,2),
  bz varchar(100)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'fgsfl','地区','dq','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'fgsfl','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'fgsfl','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'fgsfl','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'fgsfl','出货金额','chje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'fgsfl','返利率','fdl','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'fgsfl','返利金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'fgsfl','备注','bz','VARCHAR(100)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- 家装公司返利: totals, one row per partner name
create table fgsfltj (
  khmc varchar(60),
  qcfl numeric(20,2),
  chje numeric(20,2),
  je numeric(20,2),
  jsje numeric(20,2),
  yfje numeric(20,2),
  bz varchar(100)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'fgsfltj','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'fgsfltj','期初返利','qcfl','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(3,null,'fgsfltj','出货金额','chje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(4,null,'fgsfltj','返利金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(5,null,'fgsfltj','已结返利','jsje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(6,null,'fgsfltj','应收返利','yfje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(7,null,'fgsfltj','备注','bz','VARCHAR(100)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- ===== 分销商返利 =====
-- 分销商返利: daily sums of the lines, deliveries and returns apart
create table jxsflCCD (
  flag integer,
  rq date,
  dq1 varchar(30),
  dq2 varchar(30),
  khbm varchar(20),
  khmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  je numeric(20,2)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'jxsflCCD','标志','flag','INT',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'jxsflCCD','日期','rq','DATETIME',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'jxsflCCD','地区1','dq1','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'jxsflCCD','地区2','dq2','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'jxsflCCD','客户编码','khbm','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'jxsflCCD','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'jxsflCCD','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'jxsflCCD','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'jxsflCCD','金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- 分销商返利: accumulators, one per rate key
create table jxsfllCCD (
  flag integer,
  rq1 date,
  rq2 date,
  dq varchar(30),
  khbm varchar(20),
  khmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  je numeric(20,2),
  fdl numeric(20,6),
  FLJE numeric(20,2)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'jxsfllCCD','标志','flag','INT',0,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'jxsfllCCD','开始日期','rq1','DATETIME',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'jxsfllCCD','结束日期','rq2','DATETIME',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'jxsfllCCD','地区','dq','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'jxsfllCCD','客户编码','khbm','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'jxsfllCCD','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'jxsfllCCD','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'jxsfllCCD','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'jxsfllCCD','累计金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(10,null,'jxsfllCCD','返利率','fdl','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(11,null,'jxsfllCCD','返利金额','FLJE','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- 分销商返利: result, one row per region, partner name, brand and model
create table jxsfl (
  dq varchar(30),
  khmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  chje numeric(20,2),
  fdl numeric(20,6),
  je numeric(20,2),
  bz varchar(100)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'jxsfl','地区','dq','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'jxsfl','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'jxsfl','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'jxsfl','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'jxsfl','出货金额','chje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'jxsfl','返利率','fdl','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'jxsfl','返利金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'jxsfl','备注','bz','VARCHAR(100)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

-- 分销商返利: totals, one row per partner name
create table jxsfltj (
  khmc varchar(60),
  qcfl numeric(20,2),
  chje numeric(20,2),
  je numeric(20,2),
  jsje numeric(20,2),
  yfje numeric(20,2),
  bz varchar(100)
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'jxsfltj','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'jxsfltj','期初返利','qcfl','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(3,null,'jxsfltj','出货金额','chje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(4,null,'jxsfltj','返利金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(5,null,'jxsfltj','已结返利','jsje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(6,null,'jxsfltj','应收返利','yfje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'200',null),
(7,null,'jxsfltj','备注','bz','VARCHAR(100)',1,0,0,1,null,null,null,null,null,null,null,'000',null);

