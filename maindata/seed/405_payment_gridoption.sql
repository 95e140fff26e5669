-- Field rows of the payment and receipt registers. 金额 is je: the voucher
-- button reads the current row's field of that caption, and it is the one
-- footer total. 结算方式 offers the settlement kinds of its table (payments
-- settle 冲应付款, receipts 冲应收款 and also 现金冲返利); a new row is 现金.
-- The partner lookup fills code and name, the account lookups code and
-- account name (one query column per following field).
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'fkd','单号','dh','VARCHAR(20)',1,1,1,0,null,null,null,null,null,null,null,'001',null),
(2,null,'fkd','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002',null),
(3,null,'fkd','供应商编码','gysbm','VARCHAR(20)',1,1,0,0,'gysda',null,null,null,'select gysbm as 供应商编码,gysmc as 供应商名称 from gysda order by gysbm','select gysbm as 供应商编码,gysmc as 供应商名称 from gysda where gysbm',null,'003',null),
(4,null,'fkd','供应商名称','gysmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'fkd','金额','je','NUMERIC(20,2)',1,1,0,0,null,null,null,null,null,null,'0','200',null),
(6,null,'fkd','结算方式','jsfs','VARCHAR(20)',1,1,0,0,'jsfs',null,null,null,'select ''现金'' as 结算方式 union all select ''银行存款'' union all select ''坏帐'' union all select ''冲应付款'' union all select ''现金冲欠款'' union all select ''银行冲返利'' union all select ''返利冲欠款'' union all select ''冲返利''',null,'现金','000',null),
(7,null,'fkd','付款科目','ccode','VARCHAR(20)',1,0,0,0,'km_code1',null,null,null,'select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 order by CCODE','select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 where CCODE',null,'000',null),
(8,null,'fkd','科目名称','kmmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'fkd','对方科目','skkm','VARCHAR(20)',1,0,0,0,'km_code1',null,null,null,'select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 order by CCODE','select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 where CCODE',null,'000',null),
(10,null,'fkd','对方科目名称','skkmmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(11,null,'fkd','票据号','pjh','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(12,null,'fkd','经办人','jbr','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(13,null,'fkd','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000',null),
(14,null,'fkd','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'skd','单号','dh','VARCHAR(20)',1,1,1,0,null,null,null,null,null,null,null,'001',null),
(2,null,'skd','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002',null),
(3,null,'skd','客户编码','khbm','VARCHAR(20)',1,1,0,0,'khda',null,null,null,'select khbm as 客户编码,khmc as 客户名称 from khda order by lb,khbm','select khbm as 客户编码,khmc as 客户名称 from khda where khbm',null,'003',null),
(4,null,'skd','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'skd','金额','je','NUMERIC(20,2)',1,1,0,0,null,null,null,null,null,null,'0','200',null),
(6,null,'skd','结算方式','jsfs','VARCHAR(20)',1,1,0,0,'jsfs',null,null,null,'select ''现金'' as 结算方式 union all select ''银行存款'' union all select ''坏帐'' union all select ''冲应收款'' union all select ''现金冲欠款'' union all select ''现金冲返利'' union all select ''银行冲返利'' union all select ''返利冲欠款'' union all select ''冲返利''',null,'现金','000',null),
(7,null,'skd','收款科目','ccode','VARCHAR(20)',1,0,0,0,'km_code1',null,null,null,'select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 order by CCODE','select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 where CCODE',null,'000',null),
(8,null,'skd','科目名称','kmmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(9,null,'skd','对方科目','skkm','VARCHAR(20)',1,0,0,0,'km_code1',null,null,null,'select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 order by CCODE','select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 where CCODE',null,'000',null),
(10,null,'skd','对方科目名称','skkmmc','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(11,null,'skd','票据号','pjh','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(12,null,'skd','经办人','jbr','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(13,null,'skd','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000',null),
(14,null,'skd','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
