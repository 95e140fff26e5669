-- The result tables of the business reports: the gross-margin pivot, the
-- three sales performance pivots and the slow-moving stock list. Each has a
-- hidden ID (no gridoption row) by which its display keeps the order the
-- refresh wrote the rows in.
--
-- The pivots are re-created by every refresh with one "M" column per
-- department or brand found in the posted stock-out lines; what stands here
-- is the empty table the first display shows, with the gridoption rows the
-- refresh writes (formname 我的报表, login_id the table: a table group of its
-- own). M合计 has no gridoption row, as the refresh writes none.

-- 毛利表: brand rows by department
create table 毛利表 (
  M类别 varchar(20),
  M品牌 varchar(40),
  M合计 numeric(20,4),
  ID identity
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,show_module,login_id) values
(1,'我的报表','毛利表','M类别','M类别','VARCHAR(20)',1,1,1,1,'10','毛利表'),
(2,'我的报表','毛利表','M品牌','M品牌','VARCHAR(40)',1,1,1,1,'10','毛利表');

-- 分销商业绩表: distributor rows by brand
create table 分销商业绩表 (
  M分销商 varchar(30),
  M合计 numeric(20,2),
  ID identity
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,show_module,login_id) values
(1,'我的报表','分销商业绩表','M分销商','M分销商','VARCHAR(30)',1,1,1,1,'10','分销商业绩表');

-- 门市业绩表: shop (department) rows by brand
create table 门市业绩表 (
  M门市 varchar(30),
  M合计 numeric(20,2),
  ID identity
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,show_module,login_id) values
(1,'我的报表','门市业绩表','M门市','M门市','VARCHAR(30)',1,1,1,1,'10','门市业绩表');

-- 工程部业绩表: project customer rows by brand
create table 工程部业绩表 (
  M工程部 varchar(30),
  M合计 numeric(20,2),
  ID identity
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,show_module,login_id) values
(1,'我的报表','工程部业绩表','M工程部','M工程部','VARCHAR(30)',1,1,1,1,'10','工程部业绩表');

-- jyb: the stock of the warehouse 积压仓 by goods model, with its share of
-- the model's stock in all warehouses; the columns stand in the order the
-- refresh fills them.
create table jyb (
  pp varchar(30),
  xh varchar(30),
  sh varchar(20),
  jb varchar(10),
  gg varchar(40),
  dw varchar(10),
  sl numeric(20,2),
  dj numeric(20,6),
  je numeric(20,2),
  bzhong numeric(20,2),
  clyj varchar(100),
  ID identity
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'JYB','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'JYB','型号','xh','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'JYB','色号','sh','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'JYB','等级','jb','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'JYB','规格','gg','VARCHAR(40)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,null,'JYB','单位','dw','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,null,'JYB','数量','sl','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(8,null,'JYB','单价','dj','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'JYB','金额','je','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(10,null,'JYB','比重','bzhong','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(11,null,'JYB','处理意见','clyj','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
