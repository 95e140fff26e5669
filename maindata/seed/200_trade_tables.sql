-- The trade documents: purchase orders, stock-in, sales orders and stock-out,
-- each a header table (one row per document, key dh) and a lines table joined
-- on dh; the daily document counters; the pull mapping between documents;
-- the per-document settings and the further sale-price sources.
-- Every table's columns are its gridoption rows in xh order, ID last.

-- 单据编号计数: 每个单据种类每天一行, xh 为当天最后一个流水号
create table maxdh (
  rq date,
  lb varchar(20),
  xh integer,
  ID identity
);

-- 采购单
create table cgd1 (
  dh varchar(20),
  rq date,
  gysbm varchar(20),
  gysmc varchar(60),
  dq1 varchar(30),
  ck varchar(40),
  jhrq date,
  ywy varchar(20),
  zsl numeric(20,2),
  zje numeric(20,2),
  djzt varchar(10),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table cgd2 (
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
  gysbm varchar(20),
  gysmc varchar(60),
  dq1 varchar(30),
  ck varchar(40),
  djzt varchar(10),
  ID identity
);

-- 进仓单
create table JCD1 (
  dh varchar(20),
  rq date,
  djlx varchar(10),
  jhxs varchar(20),
  gysbm varchar(20),
  gysmc varchar(60),
  dq1 varchar(30),
  ck varchar(40),
  ywy varchar(20),
  zsl numeric(20,2),
  zje numeric(20,2),
  fkje numeric(20,2),
  jsfs varchar(20),
  ccode varchar(20),
  kmmc varchar(60),
  CGDH varchar(20),
  ydh varchar(20),
  rzzt varchar(10),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table JCD2 (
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
  djlx varchar(10),
  jhxs varchar(20),
  gysbm varchar(20),
  gysmc varchar(60),
  dq1 varchar(30),
  ck varchar(40),
  ydh varchar(20),
  rzzt varchar(10),
  ID identity
);

-- 销售订单
create table xsdj1 (
  dh varchar(20),
  rq date,
  khbm varchar(20),
  khmc varchar(60),
  khlb varchar(20),
  dq1 varchar(30),
  ck varchar(40),
  bm varchar(40),
  xsyuan varchar(20),
  jhrq date,
  zsl numeric(20,2),
  zje numeric(20,2),
  djzt varchar(10),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table xsdj2 (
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
  khbm varchar(20),
  khmc varchar(60),
  khlb varchar(20),
  dq1 varchar(30),
  ck varchar(40),
  bm varchar(40),
  xsyuan varchar(20),
  djzt varchar(10),
  ID identity
);

-- 出仓单 (cbje, the cost total that posting writes, is the one hidden header field)
create table CCD1 (
  dh varchar(20),
  rq date,
  djlx varchar(10),
  jhxs varchar(20),
  khbm varchar(20),
  khmc varchar(60),
  khlb varchar(20),
  dq1 varchar(30),
  ck varchar(40),
  bm varchar(40),
  xsyuan varchar(20),
  dq2 varchar(30),
  zsl numeric(20,2),
  zje numeric(20,2),
  fkje numeric(20,2),
  jsfs varchar(20),
  ccode varchar(20),
  kmmc varchar(60),
  GDH varchar(20),
  ydh varchar(20),
  rzzt varchar(10),
  zdr varchar(20),
  djbz varchar(100),
  cbje numeric(20,2),
  ID identity
);
create table CCD2 (
  xh varchar(30),
  pp varchar(30),
  gg varchar(40),
  sh varchar(20),
  jb varchar(10),
  dw varchar(10),
  sl numeric(20,2),
  dj numeric(20,6),
  je numeric(20,2),
  cbdj numeric(20,6),
  jjfs numeric(1,0),
  bz varchar(100),
  cbjemx numeric(20,2),
  dh varchar(20),
  rq date,
  djlx varchar(10),
  jhxs varchar(20),
  khbm varchar(20),
  khmc varchar(60),
  khlb varchar(20),
  dq1 varchar(30),
  dq2 varchar(30),
  ck varchar(40),
  bm varchar(40),
  xsyuan varchar(20),
  ydh varchar(20),
  rzzt varchar(10),
  ID identity
);

-- 调单对照: 一种单据调入另一种单据时, 来源字段到目标字段的对应
create table comparetable (
  tablename varchar(30),
  Ctablename varchar(30),
  xh integer,
  fieldname varchar(20),
  xzfieldname varchar(20),
  Cxh integer,
  cgridcaption varchar(40),
  fieldtype varchar(15),
  SHOW_MODULE varchar(8),
  mr_data varchar(50),
  ID identity
);

-- 单据设定: 每种单据一行, 打印方式与录入选项
create table setting (
  djmc varchar(20),
  print1 varchar(20),
  print2 integer,
  printbz1 varchar(100),
  printbz2 varchar(100),
  printbz3 varchar(100),
  printrow integer,
  pagetotal integer,
  pagetotal1 integer,
  pagetotal2 integer,
  pagetotal3 integer,
  pagetotal4 integer,
  spagetotal1 varchar(4),
  spagetotal2 varchar(4),
  spagetotal3 varchar(4),
  spagetotal4 varchar(4),
  printline integer,
  unitecol integer,
  unitecol1 varchar(4),
  unitecol2 varchar(4),
  unitecol3 varchar(4),
  unitecol4 varchar(4),
  printblankline integer,
  printcaption integer,
  entercopy integer,
  xsjg varchar(40),
  xsjgsql varchar(255),
  djfield varchar(20),
  djcaption varchar(40),
  ID identity
);

-- 其它销售价格来源的名称 (设定窗口在"历史记录"和"客户报价表"之后列出)
create table saleprice (
  pricecaption varchar(40),
  ID identity
);
