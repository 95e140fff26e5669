-- The general ledger's vouchers: one header row per voucher (number j1) and
-- its lines (number j0), both carrying the voucher state in flag: 未审核,
-- 审核通过, 审核未通过, 已登帐 or 已结转. The currencies a line may carry, and
-- the voucher templates through which business documents become vouchers.

-- 记帐凭证
-- ywjz: 1 once a business close took away register rows this summary voucher
-- sums (F001, S001); their amounts are then in this voucher alone, so no run
-- replaces it and no one deletes it before it is closed (已结转).
-- djbd: 1 once a register row this summary voucher holds (F001, S001, G001)
-- was deleted or changed in what it sums; it is then neither approved,
-- posted nor closed until a run makes it again (a new header, unmarked).
create table jzpz1 (
  j1 varchar(20),
  j2 date,
  LB varchar(20),
  j3 integer,
  j4 varchar(20),
  j5 varchar(20),
  j6 varchar(20),
  J7 numeric(20,4),
  J8 numeric(20,4),
  flag varchar(10),
  ID identity,
  ywjz integer,
  djbd integer
);
create table jzpz2 (
  j0 varchar(20),
  flag varchar(10),
  rq date,
  km_code varchar(20),
  j3 varchar(60),
  j2 varchar(100),
  j28 numeric(20,4),
  j29 numeric(20,4),
  sl numeric(20,4),
  dj numeric(20,6),
  j4 varchar(20),
  j5 numeric(20,6),
  ysje numeric(20,4),
  ID identity
);

-- 币种
create table hbzd (
  mc varchar(20),
  zsl numeric(20,6),
  ID identity
);

-- 凭证模板: 单据种类 form_name 与情形 djlb 的借贷科目; 以 # 开头的科目取单据的字段
create table jzpzgs (
  form_name varchar(20),
  djlb varchar(20),
  PZLB varchar(20),
  jefieldname varchar(20),
  jf varchar(20),
  jfname varchar(60),
  df varchar(20),
  dfname varchar(60),
  ID identity
);

-- 期末结转科目: the accounts each carry-forward voucher of the ledger close
-- books, in their order (by ID), with the names its lines carry (written as
-- they are, not read from the chart). pzbh is the voucher (JZ001 to JZ003 at
-- the month-end, YZ001 at the year-end) and zy its summary; fx is the side
-- of its account lines: 贷 where the account's debits are carried out
-- (expenses, cost of sales), 借 where its credits are (income). The line on
-- 321 takes the other side with their total.
create table jzkmgs (
  pzbh varchar(20),
  zy varchar(60),
  fx varchar(2),
  km_code varchar(20),
  km_name varchar(60),
  ID identity
);

insert into hbzd (mc,zsl) values ('美元',8.27),('港币',1.06);

-- Stock-in: the goods received on account, or free as a supplier's reward.
-- Stock-out: the sale at its amount and its cost at the posted cost total
-- cbje; a bonus issue is an expense at cost. Payments and receipts on the
-- documents: cash through 现金, bank through the document's account ccode.
insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values
('进仓单','正常入库','转帐凭证','zje','123','库存商品','202','应付帐款'),
('进仓单','奖励品入库','转帐凭证','zje','123','库存商品','571','营业外收入'),
('出仓单','正常出库','转帐凭证','zje','113','应收帐款','501','商品销售收入'),
('出仓单','正常出库','转帐凭证','cbje','511','商品销售成本','123','库存商品'),
('出仓单','奖励品出库','转帐凭证','cbje','517','经营费用','123','库存商品'),
('付款单','现金','付款凭证','fkje','202','应付帐款','101','现金'),
('付款单','银行存款','付款凭证','fkje','202','应付帐款','#ccode','银行存款'),
('收款单','现金','收款凭证','fkje','101','现金','113','应收帐款'),
('收款单','银行存款','收款凭证','fkje','#ccode','银行存款','113','应收帐款');

insert into jzkmgs (pzbh,zy,fx,km_code,km_name) values
('JZ001','结转费用、销售成本、外支出','贷','575','营业外支出'),
('JZ001','结转费用、销售成本、外支出','贷','517','经营费用'),
('JZ001','结转费用、销售成本、外支出','贷','551','管理费用'),
('JZ001','结转费用、销售成本、外支出','贷','555','财务费用'),
('JZ001','结转费用、销售成本、外支出','贷','556','福利费用'),
('JZ001','结转费用、销售成本、外支出','贷','511','销售成本'),
('JZ002','结转销售收入、外收入','借','571','营业外收入'),
('JZ002','结转销售收入、外收入','借','501','商品销售收入'),
('JZ003','结转销售拆扣与拆让','贷','507','销售折扣与折让'),
('YZ001','年末利润结转','贷','322001','利润分配--未分配利润');
