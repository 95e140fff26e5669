-- 盘点表: the count sheet. One row per count entry; a warehouse and goods
-- pair may have several rows, which the posting sums. zmsl, zmdj and zmje are
-- the book stock the row is compared against (filled from the stock balance
-- when the row is entered, written again by the posting from the book it
-- actually found); sjsl, sjdj and sjje the counted stock; yksl and ykje the
-- surplus (positive) or loss (negative). ID is copied into sptz.xh_id of the
-- ledger row the posting writes for the row.
-- pzh: the summary voucher that last summed the row; pzjz: 1 once that
-- voucher, closed into the balances, was replaced (never summed again).
create table pdb (
  ck varchar(40),
  pp varchar(30),
  xh varchar(30),
  gg varchar(40),
  sh varchar(20),
  jb varchar(10),
  dw varchar(10),
  zmsl numeric(20,2),
  zmdj numeric(20,6),
  zmje numeric(20,2),
  sjsl numeric(20,2),
  sjdj numeric(20,6),
  sjje numeric(20,2),
  yksl numeric(20,2),
  ykje numeric(20,2),
  rzzt varchar(10),
  rq date,
  zdr varchar(20),
  bz varchar(100),
  ID identity,
  pzh varchar(20),
  pzjz integer
);
-- The list is shown in this order; the posting groups the unposted rows.
create index on pdb (ck, pp, xh);
create index on pdb (rzzt);

-- The list's fields. The lookup on 仓库 fills the warehouse, the goods and
-- the book stock (fields 1 to 10) from the stock balance. The add and modify
-- saves run the formulas in field order: 盈亏数量 = 实盘数量 - 账面数量,
-- 实盘金额 = 实盘数量 x 实盘单价 (left as typed without a unit cost),
-- 盈亏金额 = 实盘金额 - 账面金额. The book, the differences and the posting
-- state are read-only; a new row is "未入帐".
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'pdb','仓库','ck','VARCHAR(40)',1,1,0,0,'spdamx',null,null,null,'select ck as 仓库,pp as 品牌,xh as 型号,GG as 规格,SH as 色号,JB as 等级,DW as 单位,xysl as 账面数量,xydj as 账面单价,xyje as 账面金额 from spdamx order by ck,pp,xh',null,null,'001',null),
(2,null,'pdb','品牌','pp','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'pdb','型号','xh','VARCHAR(30)',1,1,0,0,null,null,null,null,null,null,null,'003',null),
(4,null,'pdb','规格','gg','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(5,null,'pdb','色号','sh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'pdb','等级','jb','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'pdb','单位','dw','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'pdb','账面数量','zmsl','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','200',null),
(9,null,'pdb','账面单价','zmdj','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,'0','010',null),
(10,null,'pdb','账面金额','zmje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','200',null),
(11,null,'pdb','实盘数量','sjsl','NUMERIC(20,2)',1,1,0,0,null,'14=11-08',null,null,null,null,null,'200',null),
(12,null,'pdb','实盘单价','sjdj','NUMERIC(20,6)',1,0,0,0,null,'13=11*12',null,null,null,null,null,'010',null),
(13,null,'pdb','实盘金额','sjje','NUMERIC(20,2)',1,1,0,0,null,'15=13-10',null,null,null,null,null,'200',null),
(14,null,'pdb','盈亏数量','yksl','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','200',null),
(15,null,'pdb','盈亏金额','ykje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','200',null),
(16,null,'pdb','入帐状态','rzzt','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未入帐','000',null),
(17,null,'pdb','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,'#WORKTIME','000',null),
(18,null,'pdb','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000',null),
(19,null,'pdb','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
