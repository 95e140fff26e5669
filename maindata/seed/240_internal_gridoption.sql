-- Field rows of the internal stock documents and the cost adjustment list.
-- For each document kind: the header table's rows (header slot i is the row
-- with xh = i + 1), the lines table's rows (which header fields the lines
-- carry, and the "#NN" totals that the save writes into header field NN) and
-- the line-grid layout add<lines table> (formname 单据增加; xh is the grid
-- column).
--
-- Contracts the windows and postings rely on:
-- - the first six shown columns of every lines table and layout are 型号 xh,
--   品牌 pp, 规格 gg, 色号 sh, 等级 jb, 单位 dw, followed by 数量, 单价, 金额
--   (grid columns 7, 8 and 9);
-- - the layout's first column carries the goods query over the stock of a
--   warehouse: spdamx, its columns in the line's order (数量 left as it is,
--   单价 the moving-average cost), to which the windows append the goods
--   model and the warehouse;
-- - the assembly and split headers hold the product from slot 4 on: model,
--   brand, colour number, grade, size (规格), unit, then 单位成本 DWCB,
--   the quantity ZZSL and 总金额 ZJE. The split's product lookup lists the
--   stock of the header warehouse (the window appends the warehouse) in that
--   order, through 单位成本; the assembly takes ZJE from its lines and
--   computes DWCB = ZJE / ZZSL, the split computes ZJE = DWCB x ZZSL and its
--   lines carry no amount total (the save spreads ZJE over them);
-- - the cost adjustment list (cbtz) shows every row in both select modes,
--   调整金额 tzje in column 11; its lookup on 仓库 fills the warehouse, the
--   goods, the stock quantity and the unit cost from the stock balance, and
--   单价差额 cjdj and 调整金额 tzje are computed and read-only.

-- 破损单
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'PSD1','单号','dh','VARCHAR(20)',1,1,1,1,null,null,null,null,null,null,null,'001','TA3'),
(2,null,'PSD1','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002','TD3'),
(3,null,'PSD1','仓库','ck','VARCHAR(40)',1,1,0,0,'ckda',null,null,null,'select CKMC as 仓库名称 from ckda order by CKMC','select CKMC as 仓库名称 from ckda where CKMC',null,'003','TG3'),
(4,null,'PSD1','总数量','zsl','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','000',null),
(5,null,'PSD1','总金额','zje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','000',null),
(6,null,'PSD1','原单号','ydh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000','TJ3'),
(7,null,'PSD1','入帐状态','rzzt','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未入帐','000',null),
(8,null,'PSD1','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000','BA02'),
(9,null,'PSD1','备注','djbz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000','BD02');
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'PSD2','型号','xh','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'PSD2','品牌','pp','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'PSD2','规格','gg','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'PSD2','色号','sh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(5,null,'PSD2','等级','jb','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'PSD2','单位','dw','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'PSD2','数量','sl','NUMERIC(20,2)',1,0,0,0,null,'#04',null,null,null,null,null,'200',null),
(8,null,'PSD2','单价','dj','NUMERIC(20,6)',1,0,0,0,null,null,null,null,null,null,null,'010',null),
(9,null,'PSD2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#05',null,null,null,null,null,'200',null),
(10,null,'PSD2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(11,null,'PSD2','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'003',null),
(12,null,'PSD2','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(13,null,'PSD2','仓库','ck','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(14,null,'PSD2','原单号','ydh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(15,null,'PSD2','入帐状态','rzzt','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,'单据增加','addPSD2','型号','xh','VARCHAR(30)',1,0,0,0,null,null,null,null,'select xh as 型号,pp as 品牌,GG as 规格,SH as 色号,JB as 等级,DW as 单位,null as 数量,xydj as 单价 from spdamx where 1=1',null,null,'001',null),
(2,'单据增加','addPSD2','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'002',null),
(3,'单据增加','addPSD2','规格','gg','VARCHAR(40)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,'单据增加','addPSD2','色号','sh','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,'单据增加','addPSD2','等级','jb','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,'单据增加','addPSD2','单位','dw','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,'单据增加','addPSD2','数量','sl','NUMERIC(20,2)',1,0,0,0,null,'09=07*08','#04',null,null,null,null,'000',null),
(8,'单据增加','addPSD2','单价','dj','NUMERIC(20,6)',1,0,0,0,null,'09=07*08',null,null,null,null,null,'010',null),
(9,'单据增加','addPSD2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#05',null,null,null,null,null,'000',null),
(10,'单据增加','addPSD2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);

-- 组装单
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'ZZD1','单号','dh','VARCHAR(20)',1,1,1,1,null,null,null,null,null,null,null,'001','TA3'),
(2,null,'ZZD1','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002','TD3'),
(3,null,'ZZD1','仓库','ck','VARCHAR(40)',1,1,0,0,'ckda',null,null,null,'select CKMC as 仓库名称 from ckda order by CKMC','select CKMC as 仓库名称 from ckda where CKMC',null,'003','TG3'),
(4,null,'ZZD1','成品型号','ZZXH','VARCHAR(30)',1,1,0,0,'spda',null,null,null,'select xh as 型号,pp as 品牌,sh as 色号,jb as 等级,gg as 规格,dw as 单位 from spda order by pp,xh','select xh as 型号,pp as 品牌,sh as 色号,jb as 等级,gg as 规格,dw as 单位 from spda where xh',null,'000','TA4'),
(5,null,'ZZD1','成品品牌','zzpp','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000','TD4'),
(6,null,'ZZD1','成品色号','zzsh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'ZZD1','成品等级','zzjb','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'ZZD1','成品规格','zzgg','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(9,null,'ZZD1','成品单位','ZZDw','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(10,null,'ZZD1','单位成本','DWCB','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,'0','010',null),
(11,null,'ZZD1','成品数量','ZZSL','NUMERIC(20,2)',1,1,0,0,null,'10=12/11',null,null,null,null,null,'000','TG4'),
(12,null,'ZZD1','总金额','ZJE','NUMERIC(20,2)',1,0,0,1,null,'10=12/11',null,null,null,null,'0','000','TJ4'),
(13,null,'ZZD1','原单号','ydh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000','TJ3'),
(14,null,'ZZD1','入帐状态','rzzt','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未入帐','000',null),
(15,null,'ZZD1','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000','BA02'),
(16,null,'ZZD1','备注','djbz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000','BD02');
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'ZZD2','型号','xh','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'ZZD2','品牌','pp','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'ZZD2','规格','gg','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'ZZD2','色号','sh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(5,null,'ZZD2','等级','jb','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'ZZD2','单位','dw','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'ZZD2','数量','sl','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(8,null,'ZZD2','单价','dj','NUMERIC(20,6)',1,0,0,0,null,null,null,null,null,null,null,'010',null),
(9,null,'ZZD2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#12',null,null,null,null,null,'200',null),
(10,null,'ZZD2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(11,null,'ZZD2','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'003',null),
(12,null,'ZZD2','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(13,null,'ZZD2','仓库','ck','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(14,null,'ZZD2','原单号','ydh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(15,null,'ZZD2','入帐状态','rzzt','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,'单据增加','addZZD2','型号','xh','VARCHAR(30)',1,0,0,0,null,null,null,null,'select xh as 型号,pp as 品牌,GG as 规格,SH as 色号,JB as 等级,DW as 单位,null as 数量,xydj as 单价 from spdamx where 1=1',null,null,'001',null),
(2,'单据增加','addZZD2','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'002',null),
(3,'单据增加','addZZD2','规格','gg','VARCHAR(40)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,'单据增加','addZZD2','色号','sh','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,'单据增加','addZZD2','等级','jb','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,'单据增加','addZZD2','单位','dw','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,'单据增加','addZZD2','数量','sl','NUMERIC(20,2)',1,0,0,0,null,'09=07*08',null,null,null,null,null,'000',null),
(8,'单据增加','addZZD2','单价','dj','NUMERIC(20,6)',1,0,0,0,null,'09=07*08',null,null,null,null,null,'010',null),
(9,'单据增加','addZZD2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#12',null,null,null,null,null,'000',null),
(10,'单据增加','addZZD2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);

-- 拆分单
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'CFD1','单号','dh','VARCHAR(20)',1,1,1,1,null,null,null,null,null,null,null,'001','TA3'),
(2,null,'CFD1','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002','TD3'),
(3,null,'CFD1','仓库','ck','VARCHAR(40)',1,1,0,0,'ckda',null,null,null,'select CKMC as 仓库名称 from ckda order by CKMC','select CKMC as 仓库名称 from ckda where CKMC',null,'003','TG3'),
(4,null,'CFD1','拆分型号','ZZXH','VARCHAR(30)',1,1,0,0,'spdamx',null,null,null,'select xh as 型号,pp as 品牌,SH as 色号,JB as 等级,GG as 规格,DW as 单位,xydj as 单位成本 from spdamx',null,null,'000','TA4'),
(5,null,'CFD1','拆分品牌','zzpp','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'000','TD4'),
(6,null,'CFD1','拆分色号','zzsh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'CFD1','拆分等级','zzjb','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'CFD1','拆分规格','zzgg','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(9,null,'CFD1','拆分单位','ZZDw','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(10,null,'CFD1','单位成本','DWCB','NUMERIC(20,6)',1,0,0,0,null,'12=10*11',null,null,null,null,'0','010',null),
(11,null,'CFD1','拆分数量','ZZSL','NUMERIC(20,2)',1,1,0,0,null,'12=10*11',null,null,null,null,null,'000','TG4'),
(12,null,'CFD1','总金额','ZJE','NUMERIC(20,2)',1,1,0,0,null,null,null,null,null,null,null,'000','TJ4'),
(13,null,'CFD1','原单号','ydh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000','TJ3'),
(14,null,'CFD1','入帐状态','rzzt','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未入帐','000',null),
(15,null,'CFD1','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000','BA02'),
(16,null,'CFD1','备注','djbz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000','BD02');
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'CFD2','型号','xh','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'CFD2','品牌','pp','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'CFD2','规格','gg','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'CFD2','色号','sh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(5,null,'CFD2','等级','jb','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'CFD2','单位','dw','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'CFD2','数量','sl','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(8,null,'CFD2','单价','dj','NUMERIC(20,6)',1,0,0,0,null,null,null,null,null,null,null,'010',null),
(9,null,'CFD2','金额','je','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'200',null),
(10,null,'CFD2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(11,null,'CFD2','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'003',null),
(12,null,'CFD2','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(13,null,'CFD2','仓库','ck','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(14,null,'CFD2','原单号','ydh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(15,null,'CFD2','入帐状态','rzzt','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,'单据增加','addCFD2','型号','xh','VARCHAR(30)',1,0,0,0,null,null,null,null,'select xh as 型号,pp as 品牌,GG as 规格,SH as 色号,JB as 等级,DW as 单位,null as 数量,xydj as 单价 from spdamx where 1=1',null,null,'001',null),
(2,'单据增加','addCFD2','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'002',null),
(3,'单据增加','addCFD2','规格','gg','VARCHAR(40)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,'单据增加','addCFD2','色号','sh','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,'单据增加','addCFD2','等级','jb','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,'单据增加','addCFD2','单位','dw','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,'单据增加','addCFD2','数量','sl','NUMERIC(20,2)',1,0,0,0,null,'09=07*08',null,null,null,null,null,'000',null),
(8,'单据增加','addCFD2','单价','dj','NUMERIC(20,6)',1,0,0,0,null,'09=07*08',null,null,null,null,null,'010',null),
(9,'单据增加','addCFD2','金额','je','NUMERIC(20,2)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(10,'单据增加','addCFD2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);

-- 调拨单
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'dbd1','单号','dh','VARCHAR(20)',1,1,1,1,null,null,null,null,null,null,null,'001','TA3'),
(2,null,'dbd1','日期','rq','DATETIME',1,1,0,0,null,null,null,null,null,null,'#WORKTIME','002','TD3'),
(3,null,'dbd1','调出库','ck1','VARCHAR(40)',1,1,0,0,'ckda',null,null,null,'select CKMC as 仓库名称 from ckda order by CKMC','select CKMC as 仓库名称 from ckda where CKMC',null,'003','TG3'),
(4,null,'dbd1','调入库','ck2','VARCHAR(40)',1,1,0,0,'ckda',null,null,null,'select CKMC as 仓库名称 from ckda order by CKMC','select CKMC as 仓库名称 from ckda where CKMC',null,'000','TJ3'),
(5,null,'dbd1','总数量','zsl','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','000',null),
(6,null,'dbd1','总金额','zje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,'0','000',null),
(7,null,'dbd1','入帐状态','rzzt','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未入帐','000',null),
(8,null,'dbd1','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000','BA02'),
(9,null,'dbd1','备注','djbz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000','BD02');
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'dbd2','型号','xh','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'001',null),
(2,null,'dbd2','品牌','pp','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'dbd2','规格','gg','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(4,null,'dbd2','色号','sh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(5,null,'dbd2','等级','jb','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'dbd2','单位','dw','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'dbd2','数量','sl','NUMERIC(20,2)',1,0,0,0,null,'#05',null,null,null,null,null,'200',null),
(8,null,'dbd2','单价','dj','NUMERIC(20,6)',1,0,0,0,null,null,null,null,null,null,null,'010',null),
(9,null,'dbd2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#06',null,null,null,null,null,'200',null),
(10,null,'dbd2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(11,null,'dbd2','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'003',null),
(12,null,'dbd2','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(13,null,'dbd2','调出库','ck1','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(14,null,'dbd2','调入库','ck2','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(15,null,'dbd2','入帐状态','rzzt','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,'单据增加','adddbd2','型号','xh','VARCHAR(30)',1,0,0,0,null,null,null,null,'select xh as 型号,pp as 品牌,GG as 规格,SH as 色号,JB as 等级,DW as 单位,null as 数量,xydj as 单价 from spdamx where 1=1',null,null,'001',null),
(2,'单据增加','adddbd2','品牌','pp','VARCHAR(30)',1,0,0,1,null,null,null,null,null,null,null,'002',null),
(3,'单据增加','adddbd2','规格','gg','VARCHAR(40)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(4,'单据增加','adddbd2','色号','sh','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(5,'单据增加','adddbd2','等级','jb','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(6,'单据增加','adddbd2','单位','dw','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(7,'单据增加','adddbd2','数量','sl','NUMERIC(20,2)',1,0,0,0,null,'09=07*08','#05',null,null,null,null,'000',null),
(8,'单据增加','adddbd2','单价','dj','NUMERIC(20,6)',1,0,0,0,null,'09=07*08',null,null,null,null,null,'010',null),
(9,'单据增加','adddbd2','金额','je','NUMERIC(20,2)',1,0,0,0,null,'#06',null,null,null,null,null,'000',null),
(10,'单据增加','adddbd2','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);

-- 成本调整
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'cbtz','仓库','ck','VARCHAR(40)',1,1,0,0,'spdamx',null,null,null,'select ck as 仓库,pp as 品牌,xh as 型号,GG as 规格,SH as 色号,JB as 等级,DW as 单位,xysl as 现有数量,xydj as 现有单价 from spdamx order by ck,pp,xh',null,null,'001',null),
(2,null,'cbtz','品牌','pp','VARCHAR(30)',1,0,0,0,null,null,null,null,null,null,null,'002',null),
(3,null,'cbtz','型号','xh','VARCHAR(30)',1,1,0,0,null,null,null,null,null,null,null,'003',null),
(4,null,'cbtz','规格','gg','VARCHAR(40)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(5,null,'cbtz','色号','sh','VARCHAR(20)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(6,null,'cbtz','等级','jb','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(7,null,'cbtz','单位','dw','VARCHAR(10)',1,0,0,0,null,null,null,null,null,null,null,'000',null),
(8,null,'cbtz','数量','xysl','NUMERIC(20,2)',1,1,0,0,null,null,null,null,null,null,null,'000',null),
(9,null,'cbtz','原单价','ydj','NUMERIC(20,6)',1,1,0,0,null,null,null,null,null,null,null,'010',null),
(10,null,'cbtz','新单价','xydj','NUMERIC(20,6)',1,1,0,0,null,'12=10-09','11=08*12',null,null,null,null,'010',null),
(11,null,'cbtz','调整金额','tzje','NUMERIC(20,2)',1,0,0,1,null,null,null,null,null,null,null,'000',null),
(12,null,'cbtz','单价差额','cjdj','NUMERIC(20,6)',1,0,0,1,null,null,null,null,null,null,null,'010',null),
(13,null,'cbtz','入帐状态','rzzt','VARCHAR(10)',1,0,0,1,null,null,null,null,null,null,'未入帐','000',null),
(14,null,'cbtz','日期','rq','DATETIME',1,0,0,0,null,null,null,null,null,null,'#WORKTIME','000',null),
(15,null,'cbtz','制单人','zdr','VARCHAR(20)',1,0,0,1,null,null,null,null,null,null,'#WORKNAME','000',null),
(16,null,'cbtz','备注','bz','VARCHAR(100)',1,0,0,0,null,null,null,null,null,null,null,'000',null);
