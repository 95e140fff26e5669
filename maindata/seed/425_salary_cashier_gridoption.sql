-- Field rows of the salary register and the cashier journal.
--
-- Contracts the windows rely on:
-- - the salary register shows 实发工资 SFGZ as its seventh field, in the
--   shown and in the full layout alike (no hidden field before it), and its
--   voucher sums SFGZ; the net pay is the button's, so it is read-only. The
--   lookup on 员工工号 fills the number and the name from the employees.
-- - the cashier journal's 类别 offers 期初 and the seven receipt and payment
--   captions of the cash day report, which sums the journal by them.

-- 员工工资
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'yggz','员工工号','yggh','VARCHAR(20)',1,1,0,0,'ygda',null,null,null,'select yggh as 员工工号,ygxm as 员工姓名 from ygda order by yggh',null,null,'001',null),
(2,null,'yggz','员工姓名','ygxm','VARCHAR(20)',1,1,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'yggz','基本工资','JSX1','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,'0','200',null),
(4,null,'yggz','奖金','JSX2','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,'0','200',null),
(5,null,'yggz','津贴补贴','JSX3','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,'0','200',null),
(6,null,'yggz','扣款','JSX4','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,'0','200',null),
(7,null,'yggz','实发工资','SFGZ','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','200',null),
(8,null,'yggz','所属部门','bm','VARCHAR(40)',1,0,0,0,'bmda',null,null,null,'select BMMC as 部门名称 from bmda order by BMMC',null,null,'003',null),
(9,null,'yggz','工资月份','gzyf','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(10,null,'yggz','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,'#WORKTIME','000',null),
(11,null,'yggz','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000',null),
(12,null,'yggz','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);

-- 出纳帐
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'cnz','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','001',null),
(2,null,'cnz','类别','lb','VARCHAR(20)',1,1,0,0,'lb',null,null,null,'select ''期初'' as 类别 union all select ''收现金进帐'' union all select ''收支票进帐'' union all select ''收员工还款'' union all select ''付公司款'' union all select ''付供应商款'' union all select ''付费用开支'' union all select ''付员工借款''',null,null,'002',null),
(3,null,'cnz','金额','je','NUMERIC(20,2)',1,1,0,0,null,null,null,null,null,null,null,'200',null),
(4,null,'cnz','摘要','zy','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(5,null,'cnz','经手人','jsr','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'cnz','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000',null),
(7,null,'cnz','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
