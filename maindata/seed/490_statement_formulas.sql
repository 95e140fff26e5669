-- The statements' formulas: the formula items (cwgs) and the lines of the
-- balance sheet (负债表) and the income statement (损益表) for the chart of
-- 105_km_code1.sql.
--
-- A formula item is a two-character code and an expression over the
-- balance columns of one account (numbers, x1 to x6, + - * /, parentheses,
-- coalesce or isnull of a column and 0); a statement formula names it
-- before the account code (E1K571). Y1 to Y6 are built into the evaluator
-- and have no row. The digit 3 of an item is a debit balance or movement,
-- 4 a credit one: C at the start of the year, D at the end of last month,
-- F at the end of this month, E the movement of this month (the closes
-- keep x3/x4 up to this month and x5/x6 up to last month). The ledger
-- statements use D3, D4, E1 to E4 and F3; the balance sheet C3, C4, F3
-- and F4, exact whatever the sign of a column.
create table cwgs (
  xm varchar(2),
  xm_fieldname varchar(200),
  bz varchar(60),
  ID identity
);

insert into cwgs (xm,xm_fieldname,bz) values
('C3','x1-x2','年初借方余额'),
('C4','x2-x1','年初贷方余额'),
('D3','x1-x2+x5-x6','上月末借方余额'),
('D4','x2-x1+x6-x5','上月末贷方余额'),
('E1','x3-x5','本月借方发生额'),
('E2','x4-x6','本月贷方发生额'),
('E3','x3-x5','本月借方发生额'),
('E4','x4-x6','本月贷方发生额'),
('F3','x1-x2+x3-x4','本月末借方余额'),
('F4','x2-x1+x4-x3','本月末贷方余额');

-- The formula items window adds and modifies the items through these rows,
-- by caption: a code of exactly two characters, unique, and an expression.
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,null,'cwgs','项目','xm','VARCHAR(2)',1,1,1,0,null,null,null,null,'000',null,2),
(2,null,'cwgs','公式','xm_fieldname','VARCHAR(200)',1,1,0,0,null,null,null,null,'000',null,null),
(3,null,'cwgs','内容','bz','VARCHAR(60)',1,0,0,0,null,null,null,null,'000',null,null);

-- The balance sheet: an asset line and a liability or equity line side by
-- side on each row, in statement order by ID, the totals on the last row.
-- Asset lines read debit balances (C3 at the start of the year, F3 at the
-- end of the period), the others credit balances (C4, F4); a contra
-- account (坏帐准备, 累计折旧) is shown on its own line by its credit
-- balance and added into its net line by its (negative) debit balance.
-- A total repeats the terms of its lines. Every account of the chart
-- outside the profit and loss class is on exactly one line of each side's
-- total, so a balanced ledger gives equal totals; the profit and loss
-- accounts are left out: the month-end close carries them into 本年利润.
create table 负债表 (
  资产 varchar(40),
  年初数公式1 varchar(400),
  年初数1 numeric(20,4),
  期末数公式1 varchar(400),
  期末数1 numeric(20,4),
  负债及损益 varchar(40),
  年初数公式2 varchar(400),
  年初数2 numeric(20,4),
  期末数公式2 varchar(400),
  期末数2 numeric(20,4),
  ID identity
);

insert into 负债表 (资产,年初数公式1,期末数公式1,负债及损益,年初数公式2,期末数公式2) values
('流动资产：',null,null,'流动负债：',null,null),
('现金及银行存款','C3K101+C3K102+C3K109','F3K101+F3K102+F3K109','短期借款','C4K201','F4K201'),
('短期投资','C3K111','F3K111','应付票据','C4K204','F4K204'),
('应收票据','C3K112','F3K112','应付帐款','C4K202','F4K202'),
('应收帐款','C3K113','F3K113','预收帐款','C4K203','F4K203'),
('减：坏帐准备','C4K114','F4K114','应付工资','C4K205','F4K205'),
('应收帐款净额','C3K113+C3K114','F3K113+F3K114','应付福利费','C4K206','F4K206'),
('预付帐款','C3K115','F3K115','应交税金','C4K207','F4K207'),
('其他应收款','C3K129','F3K129','其他应交款','C4K208','F4K208'),
('存货','C3K123+C3K125+C3K401+C3K405','F3K123+F3K125+F3K401+F3K405','其他应付款','C4K211','F4K211'),
('待摊费用','C3K131','F3K131','预提费用','C4K209','F4K209'),
('待处理财产损溢','C3K191','F3K191','流动负债合计','C4K201+C4K204+C4K202+C4K203+C4K205+C4K206+C4K207+C4K208+C4K211+C4K209','F4K201+F4K204+F4K202+F4K203+F4K205+F4K206+F4K207+F4K208+F4K211+F4K209'),
('流动资产合计','C3K101+C3K102+C3K109+C3K111+C3K112+C3K113+C3K114+C3K115+C3K129+C3K123+C3K125+C3K401+C3K405+C3K131+C3K191','F3K101+F3K102+F3K109+F3K111+F3K112+F3K113+F3K114+F3K115+F3K129+F3K123+F3K125+F3K401+F3K405+F3K131+F3K191','长期借款','C4K221','F4K221'),
('长期投资','C3K151','F3K151','长期应付款','C4K231','F4K231'),
('固定资产原价','C3K161','F3K161','负债合计','C4K201+C4K204+C4K202+C4K203+C4K205+C4K206+C4K207+C4K208+C4K211+C4K209+C4K221+C4K231','F4K201+F4K204+F4K202+F4K203+F4K205+F4K206+F4K207+F4K208+F4K211+F4K209+F4K221+F4K231'),
('减：累计折旧','C4K165','F4K165','所有者权益：',null,null),
('固定资产净值','C3K161+C3K165','F3K161+F3K165','实收资本','C4K301','F4K301'),
('固定资产清理','C3K166','F3K166','资本公积','C4K311','F4K311'),
('在建工程','C3K169','F3K169','盈余公积','C4K313','F4K313'),
('无形资产','C3K171','F3K171','本年利润','C4K321','F4K321'),
('长期待摊费用','C3K181','F3K181','利润分配','C4K322','F4K322'),
(null,null,null,'所有者权益合计','C4K301+C4K311+C4K313+C4K321+C4K322','F4K301+F4K311+F4K313+F4K321+F4K322'),
('资产总计','C3K101+C3K102+C3K109+C3K111+C3K112+C3K113+C3K114+C3K115+C3K129+C3K123+C3K125+C3K401+C3K405+C3K131+C3K191+C3K151+C3K161+C3K165+C3K166+C3K169+C3K171+C3K181','F3K101+F3K102+F3K109+F3K111+F3K112+F3K113+F3K114+F3K115+F3K129+F3K123+F3K125+F3K401+F3K405+F3K131+F3K191+F3K151+F3K161+F3K165+F3K166+F3K169+F3K171+F3K181','负债及所有者权益总计','C4K201+C4K204+C4K202+C4K203+C4K205+C4K206+C4K207+C4K208+C4K211+C4K209+C4K221+C4K231+C4K301+C4K311+C4K313+C4K321+C4K322','F4K201+F4K204+F4K202+F4K203+F4K205+F4K206+F4K207+F4K208+F4K211+F4K209+F4K221+F4K231+F4K301+F4K311+F4K313+F4K321+F4K322');

-- The income statement, one line per row in statement order by ID. The
-- month-end close carries every profit and loss group into 本年利润, so a
-- group's balance is 0 after it: the lines read the movements instead,
-- the credits of the income accounts and the debits of the others; this
-- period is the month the last close rolled (E1, E2), the year up to it
-- the turnover up to this month (Y3, Y4).
create table 损益表 (
  项目 varchar(40),
  本期数公式 varchar(400),
  本期数 numeric(20,4),
  本年累计数公式 varchar(400),
  本年累计数 numeric(20,4),
  ID identity
);

insert into 损益表 (项目,本期数公式,本年累计数公式) values
('一、商品销售收入','E2K501','Y4K501'),
('减：销售折扣与折让','E1K507','Y3K507'),
('二、商品销售净收入','E2K501-E1K507','Y4K501-Y3K507'),
('减：商品销售成本','E1K511','Y3K511'),
('经营费用','E1K517','Y3K517'),
('三、商品销售利润','E2K501-E1K507-E1K511-E1K517','Y4K501-Y3K507-Y3K511-Y3K517'),
('减：管理费用','E1K551','Y3K551'),
('财务费用','E1K555','Y3K555'),
('福利费用','E1K556','Y3K556'),
('四、营业利润','E2K501-E1K507-E1K511-E1K517-E1K551-E1K555-E1K556','Y4K501-Y3K507-Y3K511-Y3K517-Y3K551-Y3K555-Y3K556'),
('加：营业外收入','E2K571','Y4K571'),
('减：营业外支出','E1K575','Y3K575'),
('五、利润总额','E2K501-E1K507-E1K511-E1K517-E1K551-E1K555-E1K556+E2K571-E1K575','Y4K501-Y3K507-Y3K511-Y3K517-Y3K551-Y3K555-Y3K556+Y4K571-Y3K575');
