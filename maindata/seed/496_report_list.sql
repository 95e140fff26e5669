-- The reports of the report window: one row per report, listed by category.
-- The report name (`mc`) is the key by which the window finds what to show
-- and what to recompute; the rows are in the order of the window's
-- catalogue.
create table myreport (
  lb varchar(20),
  mc varchar(40),
  bz varchar(100),
  ID identity
);

insert into myreport (lb,mc,bz) values
  ('财务报表','资产负债表','资产、负债及所有者权益的年初数与期末数'),
  ('财务报表','损益表','本期及本年累计的收入、成本与利润'),
  ('业务报表','毛利表','按品牌与部门的销售收入、成本、利润与毛利率'),
  ('财务报表','费用表','各费用科目的本期发生额'),
  ('财务报表','营业外收支表','营业外收入与营业外支出'),
  ('财务报表','其它应收款报表','其它应收款的期初、本期借贷与余额'),
  ('财务报表','其它应付款报表','其它应付款的期初、本期借贷与余额'),
  ('业务报表','分销商业绩表','经销商按品牌的销售业绩'),
  ('业务报表','门市业绩表','门市按品牌的销售业绩'),
  ('业务报表','工程业绩表','工程部按品牌的销售业绩'),
  ('业务报表','盘点表','库存盘点的帐面数与实盘数'),
  ('业务报表','积压表','积压仓库存占各仓库存的比例'),
  ('帐簿','记帐凭证汇总表','记帐凭证的科目汇总'),
  ('帐簿','总分类帐','一级科目的期初、本期发生与期末余额'),
  ('帐簿','明细分类帐','全部科目的期初、本期发生与期末余额');
