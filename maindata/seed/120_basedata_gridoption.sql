-- Field rows of the base-data tables: captions, types, rules, lookups, footer
-- totals (show_module position 1 "2") and preset query rows (position 3).
-- Shown rows come first, numbered 1..n, so slot i of the add and modify
-- windows is row i + 1.

-- 仓库档案
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'ckda','仓库编码','ckbm','VARCHAR(20)',1,1,1,0,null,null,null,null,'002',null,null),
(2,'ckda','仓库名称','CKMC','VARCHAR(40)',1,1,1,0,null,null,null,null,'001',null,null),
(3,'ckda','仓库地址','dz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null),
(4,'ckda','负责人','fzr','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(5,'ckda','联系电话','dh','VARCHAR(30)',1,0,0,0,null,null,null,null,'000',null,null),
(6,'ckda','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null);

-- 供应商档案
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'gysda','供应商编码','gysbm','VARCHAR(20)',1,1,1,0,null,null,null,null,'001',null,null),
(2,'gysda','供应商名称','gysmc','VARCHAR(60)',1,1,1,0,null,null,null,null,'002',null,null),
(3,'gysda','所属地区','dq','VARCHAR(30)',1,0,0,0,'dq','select MC as 地区名称 from dq order by MC',null,null,'000',null,null),
(4,'gysda','联系人','lxr','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(5,'gysda','联系电话','dh','VARCHAR(30)',1,0,0,0,null,null,null,null,'000',null,null),
(6,'gysda','传真','cz','VARCHAR(30)',1,0,0,0,null,null,null,null,'000',null,null),
(7,'gysda','地址','dz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null),
(8,'gysda','开户银行','khyh','VARCHAR(60)',1,0,0,0,null,null,null,null,'000',null,null),
(9,'gysda','银行帐号','zh','VARCHAR(40)',1,0,0,0,null,null,null,null,'000',null,null),
(10,'gysda','税号','sh','VARCHAR(40)',1,0,0,0,null,null,null,null,'000',null,null),
(11,'gysda','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null);

-- 客户档案
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'khda','客户类别','lb','VARCHAR(20)',1,1,0,0,null,null,null,null,'003',null,null),
(2,'khda','客户编码','khbm','VARCHAR(20)',1,1,1,0,null,null,null,null,'001',null,null),
(3,'khda','客户名称','khmc','VARCHAR(60)',1,1,1,0,null,null,null,null,'002',null,null),
(4,'khda','所属地区','dq','VARCHAR(30)',1,0,0,0,'dq','select MC as 地区名称 from dq order by MC',null,null,'000',null,null),
(5,'khda','联系人','lxr','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(6,'khda','联系电话','dh','VARCHAR(30)',1,0,0,0,null,null,null,null,'000',null,null),
(7,'khda','地址','dz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null),
(8,'khda','开户银行','khyh','VARCHAR(60)',1,0,0,0,null,null,null,null,'000',null,null),
(9,'khda','银行帐号','zh','VARCHAR(40)',1,0,0,0,null,null,null,null,'000',null,null),
(10,'khda','税号','sh','VARCHAR(40)',1,0,0,0,null,null,null,null,'000',null,null),
(11,'khda','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null);

-- 部门档案
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'bmda','部门编码','bmbm','VARCHAR(20)',1,1,1,0,null,null,null,null,'002',null,null),
(2,'bmda','部门名称','BMMC','VARCHAR(40)',1,1,1,0,null,null,null,null,'001',null,null),
(3,'bmda','负责人','fzr','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(4,'bmda','联系电话','dh','VARCHAR(30)',1,0,0,0,null,null,null,null,'000',null,null),
(5,'bmda','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null);

-- 员工档案
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'ygda','员工工号','yggh','VARCHAR(20)',1,1,1,0,null,null,null,null,'001',null,null),
(2,'ygda','员工姓名','ygxm','VARCHAR(20)',1,1,0,0,null,null,null,null,'002',null,null),
(3,'ygda','性别','xb','VARCHAR(4)',1,0,0,0,null,null,null,null,'000',null,null),
(4,'ygda','所属部门','bm','VARCHAR(40)',1,0,0,0,'bmda','select BMMC as 部门名称 from bmda order by BMMC',null,null,'003',null,null),
(5,'ygda','职务','zw','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(6,'ygda','联系电话','dh','VARCHAR(30)',1,0,0,0,null,null,null,null,'000',null,null),
(7,'ygda','入职日期','rzrq','DATETIME',1,0,0,0,null,null,null,'#WORKTIME','000',null,null),
(8,'ygda','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null);

-- 商品档案
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'spda','型号','xh','VARCHAR(30)',1,1,1,0,null,null,null,null,'001',null,null),
(2,'spda','品牌','pp','VARCHAR(30)',1,1,0,0,null,null,null,null,'002',null,null),
(3,'spda','规格','gg','VARCHAR(40)',1,0,0,0,null,null,null,null,'000',null,null),
(4,'spda','等级','jb','VARCHAR(10)',1,0,0,0,null,null,null,null,'000',null,null),
(5,'spda','色号','sh','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(6,'spda','单位','dw','VARCHAR(10)',1,0,0,0,null,null,null,null,'000',null,null),
(7,'spda','商品类别','lb','VARCHAR(30)',1,0,0,0,'splb','select MC as 类别名称 from splb order by MC',null,null,'003',null,null),
(8,'spda','供应商','gys','VARCHAR(60)',1,0,0,0,'gysda','select gysmc as 供应商名称 from gysda order by gysbm',null,null,'000',null,null),
(9,'spda','库存下限','kcxx','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','000',null,null),
(10,'spda','库存上限','kcsx','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','000',null,null),
(11,'spda','售价','sj','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','000',null,null),
(12,'spda','零售最低价','sj1','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','000',null,null),
(13,'spda','分销最低价','sj2','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','000',null,null),
(14,'spda','工程最低价','sj3','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','000',null,null),
(15,'spda','家装最低价','sj4','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','000',null,null),
(16,'spda','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null);

-- 商品类别
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'splb','类别编码','bm','VARCHAR(20)',1,1,1,0,null,null,null,null,'002',null,null),
(2,'splb','类别名称','MC','VARCHAR(30)',1,1,1,0,null,null,null,null,'001',null,null),
(3,'splb','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null);

-- 地区资料
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'dq','地区编码','bm','VARCHAR(20)',1,1,1,0,null,null,null,null,'002',null,null),
(2,'dq','地区名称','MC','VARCHAR(30)',1,1,1,0,null,null,null,null,'001',null,null),
(3,'dq','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null);

-- 报价表
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'BJB','客户编码','khbm','VARCHAR(20)',1,1,0,0,'khda','select khbm as 客户编码,khmc as 客户名称 from khda order by khbm','select khbm as 客户编码,khmc as 客户名称 from khda where khbm',null,'001',null,null),
(2,'BJB','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,'000',null,null),
(3,'BJB','品牌','pp','VARCHAR(30)',1,0,0,0,'spda','select distinct pp as 品牌 from spda order by pp',null,null,'002',null,null),
(4,'BJB','型号','xh','VARCHAR(30)',1,0,0,0,'spda','select xh as 型号 from spda order by xh',null,null,'003',null,null),
(5,'BJB','报价','dj','NUMERIC(20,2)',1,1,0,0,null,null,null,null,'000',null,null),
(6,'BJB','报价日期','rq','DATETIME',1,0,0,0,null,null,null,'#WORKTIME','000',null,null),
(7,'BJB','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,'000',null,null);

-- 常用摘要
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'zy','摘要编码','bm','VARCHAR(20)',1,1,1,0,null,null,null,null,'002',null,null),
(2,'zy','摘要内容','zy','VARCHAR(100)',1,1,1,0,null,null,null,null,'001',null,null);

-- 期初应收款
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'qcys','客户编码','khbm','VARCHAR(20)',1,1,1,0,'khda','select khbm as 客户编码,khmc as 客户名称 from khda order by khbm','select khbm as 客户编码,khmc as 客户名称 from khda where khbm',null,'001',null,null),
(2,'qcys','客户名称','khmc','VARCHAR(60)',1,0,0,1,null,null,null,null,'002',null,null),
(3,'qcys','期初金额','je','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','200',null,null),
(4,'qcys','期初返利','yffl','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','200',null,null);

-- 期初应付款
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'qcyf','供应商编码','gysbm','VARCHAR(20)',1,1,1,0,'gysda','select gysbm as 供应商编码,gysmc as 供应商名称 from gysda order by gysbm','select gysbm as 供应商编码,gysmc as 供应商名称 from gysda where gysbm',null,'001',null,null),
(2,'qcyf','供应商名称','gysmc','VARCHAR(60)',1,0,0,1,null,null,null,null,'002',null,null),
(3,'qcyf','期初金额','je','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','200',null,null),
(4,'qcyf','期初返利','yffl','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','200',null,null);
