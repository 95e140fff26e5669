-- The expense and income documents: the expense claim (报销单), the other
-- income (其它收入) and the current-account expenses charged to a supplier
-- (应付往来费用) or a customer (应收往来费用). Each is a header table (one row
-- per document, key dh) and a lines table joined on dh; every table's
-- columns are its gridoption rows in xh order, ID last.
--
-- A line names an account (km_code, its name km_name) and an amount je; the
-- header names the balancing account of the voucher (ZZCODE, ZZNAME) and the
-- total zje summed from the lines. PZZT is the voucher state, 未转入 or
-- 已转入, in the header and in every line. Each save copies the header fields
-- the lines also have (dh, rq, PZZT) into every line, so the monthly limit of
-- an expense account sums the claim lines by their own date.

-- 报销单
create table BXD1 (
  dh varchar(20),
  rq date,
  ZZCODE varchar(20),
  ZZNAME varchar(60),
  zje numeric(20,2),
  PZZT varchar(10),
  jsr varchar(20),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table BXD2 (
  km_code varchar(20),
  km_name varchar(60),
  fylb varchar(30),
  je numeric(20,2),
  bz varchar(100),
  dh varchar(20),
  rq date,
  PZZT varchar(10),
  ID identity
);

-- 其它收入: the receiving account in the header, the income accounts in the lines
create table qtsr1 (
  dh varchar(20),
  rq date,
  ZZCODE varchar(20),
  ZZNAME varchar(60),
  zje numeric(20,2),
  PZZT varchar(10),
  jsr varchar(20),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table qtsr2 (
  km_code varchar(20),
  km_name varchar(60),
  fylb varchar(30),
  je numeric(20,2),
  bz varchar(100),
  dh varchar(20),
  rq date,
  PZZT varchar(10),
  ID identity
);

-- 应付往来费用: the supplier whose payable the total raises
create table WLFY1 (
  dh varchar(20),
  rq date,
  gysbm varchar(20),
  gysmc varchar(60),
  ZZCODE varchar(20),
  ZZNAME varchar(60),
  zje numeric(20,2),
  PZZT varchar(10),
  jsr varchar(20),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table WLFY2 (
  km_code varchar(20),
  km_name varchar(60),
  fylb varchar(30),
  je numeric(20,2),
  bz varchar(100),
  dh varchar(20),
  rq date,
  PZZT varchar(10),
  ID identity
);

-- 应收往来费用: the customer whose receivable the total raises
create table WLFYkh1 (
  dh varchar(20),
  rq date,
  khbm varchar(20),
  khmc varchar(60),
  ZZCODE varchar(20),
  ZZNAME varchar(60),
  zje numeric(20,2),
  PZZT varchar(10),
  jsr varchar(20),
  zdr varchar(20),
  djbz varchar(100),
  ID identity
);
create table WLFYkh2 (
  km_code varchar(20),
  km_name varchar(60),
  fylb varchar(30),
  je numeric(20,2),
  bz varchar(100),
  dh varchar(20),
  rq date,
  PZZT varchar(10),
  ID identity
);

-- A document header's number is unique in its table; lines are read by it.
create unique index on BXD1 (dh);
create index on BXD2 (dh);
create unique index on qtsr1 (dh);
create index on qtsr2 (dh);
create unique index on WLFY1 (dh);
create index on WLFY2 (dh);
create unique index on WLFYkh1 (dh);
create index on WLFYkh2 (dh);
-- The monthly limit sums an account's claim lines over a range of dates.
create index on BXD2 (km_code, rq);
-- A partner's balance and detail read its documents.
create index on WLFY1 (gysbm);
create index on WLFYkh1 (khbm);
