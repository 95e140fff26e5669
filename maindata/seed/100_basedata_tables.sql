-- Base data: the twelve master tables that the base-data list windows keep.
-- Each table's columns are its gridoption rows in xh order; ID is the row
-- identity that the lists write back by.

-- 仓库档案
create table ckda (
  ckbm varchar(20),
  CKMC varchar(40),
  dz varchar(100),
  fzr varchar(20),
  dh varchar(30),
  bz varchar(100),
  ID identity
);

-- 供应商档案
create table gysda (
  gysbm varchar(20),
  gysmc varchar(60),
  dq varchar(30),
  lxr varchar(20),
  dh varchar(30),
  cz varchar(30),
  dz varchar(100),
  khyh varchar(60),
  zh varchar(40),
  sh varchar(40),
  bz varchar(100),
  ID identity
);

-- 客户档案
create table khda (
  lb varchar(20),
  khbm varchar(20),
  khmc varchar(60),
  dq varchar(30),
  lxr varchar(20),
  dh varchar(30),
  dz varchar(100),
  khyh varchar(60),
  zh varchar(40),
  sh varchar(40),
  bz varchar(100),
  ID identity
);

-- 部门档案
create table bmda (
  bmbm varchar(20),
  BMMC varchar(40),
  fzr varchar(20),
  dh varchar(30),
  bz varchar(100),
  ID identity
);

-- 员工档案
create table ygda (
  yggh varchar(20),
  ygxm varchar(20),
  xb varchar(4),
  bm varchar(40),
  zw varchar(20),
  dh varchar(30),
  rzrq date,
  bz varchar(100),
  ID identity
);

-- 商品档案
create table spda (
  xh varchar(30),
  pp varchar(30),
  gg varchar(40),
  jb varchar(10),
  sh varchar(20),
  dw varchar(10),
  lb varchar(30),
  gys varchar(60),
  kcxx numeric(20,2),
  kcsx numeric(20,2),
  sj numeric(20,2),
  sj1 numeric(20,2),
  sj2 numeric(20,2),
  sj3 numeric(20,2),
  sj4 numeric(20,2),
  bz varchar(100),
  ID identity
);

-- 商品类别
create table splb (
  bm varchar(20),
  MC varchar(30),
  bz varchar(100),
  ID identity
);

-- 地区资料
create table dq (
  bm varchar(20),
  MC varchar(30),
  bz varchar(100),
  ID identity
);

-- 报价表 (its field rows name it BJB, which the add window compares exactly)
create table bjb (
  khbm varchar(20),
  khmc varchar(60),
  pp varchar(30),
  xh varchar(30),
  dj numeric(20,2),
  rq date,
  bz varchar(100),
  ID identity
);

-- 常用摘要
create table zy (
  bm varchar(20),
  zy varchar(100),
  ID identity
);

-- 期初应收款
create table qcys (
  khbm varchar(20),
  khmc varchar(60),
  je numeric(20,2),
  yffl numeric(20,2),
  ID identity
);

-- 期初应付款
create table qcyf (
  gysbm varchar(20),
  gysmc varchar(60),
  je numeric(20,2),
  yffl numeric(20,2),
  ID identity
);
