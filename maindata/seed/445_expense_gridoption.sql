-- Field rows of the expense and income documents (报销单, 其它收入, 应付往来费用,
-- 应收往来费用). For each kind: the header table's rows (header slot i is the
-- row with xh = i + 1), the lines table's rows (the header fields the lines
-- carry, and the "#NN" total that the save writes into header field NN, the
-- total zje) and the line-grid layout add<lines table> (formname 单据增加;
-- xh is the grid column).
--
-- Contracts the windows, the save and the voucher rely on:
-- - every header holds 单号 dh, 日期 rq and 凭证状态 PZZT (read-only, default
--   未转入), the balancing account ZZCODE / ZZNAME (the voucher's other side,
--   chosen from the chart) and the read-only total zje;
-- - the lines and the layout begin with 科目代码 km_code, 费用项目 km_name and
--   费用类别 fylb, then 金额 je; the layout's first column carries the account
--   lookup over the chart, a SELECT ending in a WHERE clause to which the
--   window appends the typed code; its columns fill the line by position;
-- - the partner headers (应付往来费用, 应收往来费用) name the supplier or the
--   customer right after the date, the typed code bringing the name; the
--   partner lookups return the code and the name only, since the balancing
--   account follows them and their columns fill the fields by position.
--   Account sets made before take these lookups at their login
--   (metadata/template_upgrade: lookups_corrected_in_template).

-- 报销单
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'BXD1','单号','dh','VARCHAR(20)',1,1,1,1,null,null,null,null,null,null,null,'001','TA3'),
(2,null,'BXD1','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002','TD3'),
(3,null,'BXD1','结算科目代码','ZZCODE','VARCHAR(20)',1,1,0,0,'km_code1',null,null,null,'select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 order by CCODE','select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 where CCODE','101','000','TG3'),
(4,null,'BXD1','结算科目名称','ZZNAME','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,'现金','000','TJ3'),
(5,null,'BXD1','总金额','zje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','000','BA02'),
(6,null,'BXD1','凭证状态','PZZT','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未转入','000',null),
(7,null,'BXD1','经手人','jsr','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000','BD02'),
(8,null,'BXD1','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000','BG02'),
(9,null,'BXD1','备注','djbz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000','BA03');
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'BXD2','科目代码','km_code','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'BXD2','费用项目','km_name','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'BXD2','费用类别','fylb','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'BXD2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#05',null,null,null,null,null,'200',null),
(5,null,'BXD2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'BXD2','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'003',null),
(7,null,'BXD2','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'BXD2','凭证状态','PZZT','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,'单据增加','addBXD2','科目代码','km_code','VARCHAR(20)',1,0,0,0,null,null,null,null,'select CCODE as 科目代码,ccode_name as 费用项目 from km_code1 where 1=1',null,null,'001',null),
(2,'单据增加','addBXD2','费用项目','km_name','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'002',null),
(3,'单据增加','addBXD2','费用类别','fylb','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,'单据增加','addBXD2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#05',null,null,null,null,null,'000',null),
(5,'单据增加','addBXD2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);

-- 其它收入
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'qtsr1','单号','dh','VARCHAR(20)',1,1,1,1,null,null,null,null,null,null,null,'001','TA3'),
(2,null,'qtsr1','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002','TD3'),
(3,null,'qtsr1','收款科目代码','ZZCODE','VARCHAR(20)',1,1,0,0,'km_code1',null,null,null,'select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 order by CCODE','select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 where CCODE','101','000','TG3'),
(4,null,'qtsr1','收款科目名称','ZZNAME','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,'现金','000','TJ3'),
(5,null,'qtsr1','总金额','zje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','000','BA02'),
(6,null,'qtsr1','凭证状态','PZZT','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未转入','000',null),
(7,null,'qtsr1','经手人','jsr','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000','BD02'),
(8,null,'qtsr1','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000','BG02'),
(9,null,'qtsr1','备注','djbz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000','BA03');
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'qtsr2','科目代码','km_code','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'qtsr2','费用项目','km_name','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'qtsr2','费用类别','fylb','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'qtsr2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#05',null,null,null,null,null,'200',null),
(5,null,'qtsr2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'qtsr2','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'003',null),
(7,null,'qtsr2','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'qtsr2','凭证状态','PZZT','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,'单据增加','addqtsr2','科目代码','km_code','VARCHAR(20)',1,0,0,0,null,null,null,null,'select CCODE as 科目代码,ccode_name as 费用项目 from km_code1 where 1=1',null,null,'001',null),
(2,'单据增加','addqtsr2','费用项目','km_name','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'002',null),
(3,'单据增加','addqtsr2','费用类别','fylb','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,'单据增加','addqtsr2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#05',null,null,null,null,null,'000',null),
(5,'单据增加','addqtsr2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);

-- 应付往来费用
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'WLFY1','单号','dh','VARCHAR(20)',1,1,1,1,null,null,null,null,null,null,null,'001','TA3'),
(2,null,'WLFY1','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002','TD3'),
(3,null,'WLFY1','供应商编码','gysbm','VARCHAR(20)',1,1,0,0,'gysda',null,null,null,'select gysbm as 供应商编码,gysmc as 供应商名称 from gysda order by gysbm','select gysbm as 供应商编码,gysmc as 供应商名称 from gysda where gysbm',null,'000','TA4'),
(4,null,'WLFY1','供应商名称','gysmc','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'000','TD4'),
(5,null,'WLFY1','结算科目代码','ZZCODE','VARCHAR(20)',1,1,0,0,'km_code1',null,null,null,'select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 order by CCODE','select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 where CCODE','202','000','TG3'),
(6,null,'WLFY1','结算科目名称','ZZNAME','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,'应付帐款','000','TJ3'),
(7,null,'WLFY1','总金额','zje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','000','BA02'),
(8,null,'WLFY1','凭证状态','PZZT','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未转入','000',null),
(9,null,'WLFY1','经手人','jsr','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000','BD02'),
(10,null,'WLFY1','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000','BG02'),
(11,null,'WLFY1','备注','djbz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000','BA03');
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'WLFY2','科目代码','km_code','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'WLFY2','费用项目','km_name','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'WLFY2','费用类别','fylb','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'WLFY2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#07',null,null,null,null,null,'200',null),
(5,null,'WLFY2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'WLFY2','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'003',null),
(7,null,'WLFY2','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'WLFY2','凭证状态','PZZT','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,'单据增加','addWLFY2','科目代码','km_code','VARCHAR(20)',1,0,0,0,null,null,null,null,'select CCODE as 科目代码,ccode_name as 费用项目 from km_code1 where 1=1',null,null,'001',null),
(2,'单据增加','addWLFY2','费用项目','km_name','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'002',null),
(3,'单据增加','addWLFY2','费用类别','fylb','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,'单据增加','addWLFY2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#07',null,null,null,null,null,'000',null),
(5,'单据增加','addWLFY2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);

-- 应收往来费用
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'WLFYkh1','单号','dh','VARCHAR(20)',1,1,1,1,null,null,null,null,null,null,null,'001','TA3'),
(2,null,'WLFYkh1','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002','TD3'),
(3,null,'WLFYkh1','客户编码','khbm','VARCHAR(20)',1,1,0,0,'khda',null,null,null,'select khbm as 客户编码,khmc as 客户名称 from khda order by khbm','select khbm as 客户编码,khmc as 客户名称 from khda where khbm',null,'000','TA4'),
(4,null,'WLFYkh1','客户名称','khmc','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'000','TD4'),
(5,null,'WLFYkh1','结算科目代码','ZZCODE','VARCHAR(20)',1,1,0,0,'km_code1',null,null,null,'select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 order by CCODE','select CCODE as 科目代码,ccode_name as 科目名称 from km_code1 where CCODE','113','000','TG3'),
(6,null,'WLFYkh1','结算科目名称','ZZNAME','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,'应收帐款','000','TJ3'),
(7,null,'WLFYkh1','总金额','zje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','000','BA02'),
(8,null,'WLFYkh1','凭证状态','PZZT','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未转入','000',null),
(9,null,'WLFYkh1','经手人','jsr','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000','BD02'),
(10,null,'WLFYkh1','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000','BG02'),
(11,null,'WLFYkh1','备注','djbz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000','BA03');
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'WLFYkh2','科目代码','km_code','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'WLFYkh2','费用项目','km_name','VARCHAR(60)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'WLFYkh2','费用类别','fylb','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'WLFYkh2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#07',null,null,null,null,null,'200',null),
(5,null,'WLFYkh2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'WLFYkh2','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'003',null),
(7,null,'WLFYkh2','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'WLFYkh2','凭证状态','PZZT','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,'单据增加','addWLFYkh2','科目代码','km_code','VARCHAR(20)',1,0,0,0,null,null,null,null,'select CCODE as 科目代码,ccode_name as 费用项目 from km_code1 where 1=1',null,null,'001',null),
(2,'单据增加','addWLFYkh2','费用项目','km_name','VARCHAR(60)',1,0,0,1,null,null,null,null,null,null,null,'002',null),
(3,'单据增加','addWLFYkh2','费用类别','fylb','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,'单据增加','addWLFYkh2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#07',null,null,null,null,null,'000',null),
(5,'单据增加','addWLFYkh2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
