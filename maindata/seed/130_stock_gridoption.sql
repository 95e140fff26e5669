-- Field rows of the stock balance and the stock ledger. appreadonly of the
-- spdamx rows QCSL and QCDJ is also the system-started flag: the start sets it
-- and the add and modify windows then lock the opening quantity and cost.
-- The spdamx rows begin with ck and xh, and ck + xh is the composite key.

-- 库存余额: 每个仓库和型号一行, 期初数在期初库存窗口录入
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'spdamx','仓库','ck','VARCHAR(40)',1,1,0,0,'ckda','select CKMC as 仓库名称 from ckda order by CKMC',null,null,'001','0102',null),
(2,'spdamx','型号','xh','VARCHAR(30)',1,1,0,0,'spda','select xh as 型号,pp as 品牌,gg as 规格,sh as 色号,jb as 等级,dw as 单位 from spda order by pp,xh','select xh as 型号,pp as 品牌,gg as 规格,sh as 色号,jb as 等级,dw as 单位 from spda where xh',null,'002',null,null),
(3,'spdamx','品牌','pp','VARCHAR(30)',1,0,0,0,null,null,null,null,'003',null,null),
(4,'spdamx','规格','GG','VARCHAR(40)',1,0,0,0,null,null,null,null,'000',null,null),
(5,'spdamx','色号','SH','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(6,'spdamx','等级','JB','VARCHAR(10)',1,0,0,0,null,null,null,null,'000',null,null),
(7,'spdamx','单位','DW','VARCHAR(10)',1,0,0,0,null,null,null,null,'000',null,null),
(8,'spdamx','期初数量','QCSL','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','200',null,null),
(9,'spdamx','期初单价','QCDJ','NUMERIC(20,6)',1,0,0,0,null,null,null,'0','010',null,null),
(10,'spdamx','期初金额','qcje','NUMERIC(20,2)',1,0,0,0,null,null,null,'0','200',null,null),
(11,'spdamx','现有数量','xysl','NUMERIC(20,2)',1,0,0,1,null,null,null,'0','200',null,null),
(12,'spdamx','现有单价','xydj','NUMERIC(20,6)',1,0,0,1,null,null,null,'0','010',null,null),
(13,'spdamx','现有金额','xyje','NUMERIC(20,2)',1,0,0,1,null,null,null,'0','200',null,null),
(14,'spdamx','库存下限','KCXX','NUMERIC(20,2)',0,0,0,0,null,null,null,null,'000',null,null),
(15,'spdamx','库存上限','KCSX','NUMERIC(20,2)',0,0,0,0,null,null,null,null,'000',null,null),
(16,'spdamx','供应商','GYS','VARCHAR(60)',0,0,0,0,null,null,null,null,'000',null,null),
(17,'spdamx','备注','BZ','VARCHAR(100)',0,0,0,0,null,null,null,null,'000',null,null),
(18,'spdamx','本期入库数量','sl1','NUMERIC(20,2)',0,0,0,0,null,null,null,null,'000',null,null),
(19,'spdamx','本期入库金额','je1','NUMERIC(20,2)',0,0,0,0,null,null,null,null,'000',null,null),
(20,'spdamx','本期出库数量','sl2','NUMERIC(20,2)',0,0,0,0,null,null,null,null,'000',null,null),
(21,'spdamx','本期出库金额','je2','NUMERIC(20,2)',0,0,0,0,null,null,null,null,'000',null,null),
(22,'spdamx','最后变动日期','rq','DATETIME',0,0,0,0,null,null,null,null,'000',null,null),
(23,'spdamx','盘点标记','flag','VARCHAR(1)',0,0,0,0,null,null,null,null,'000',null,null);
-- 期初金额 (field 10) is 期初数量 (8) x 期初单价 (9), rounded "0.00", as the
-- document lines compute their 金额; the add and modify windows compute it
-- when they save, so the system start books the stock at its worth.
update gridoption set calc='10=08*09' where tablename='spdamx' and fieldname in ('QCSL','QCDJ');

-- 库存台帐: 每笔进出一行, id 为记帐顺序
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'sptz','仓库','ck','VARCHAR(40)',1,0,0,0,null,null,null,null,'001',null,null),
(2,'sptz','摘要','zy','VARCHAR(20)',1,0,0,0,null,null,null,null,'003',null,null),
(3,'sptz','单号','dh','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(4,'sptz','源单号','ydh','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(5,'sptz','型号','xh','VARCHAR(30)',1,0,0,0,null,null,null,null,'002',null,null),
(6,'sptz','数量','sl','NUMERIC(20,2)',1,0,0,0,null,null,null,null,'000',null,null),
(7,'sptz','单价','dj','NUMERIC(20,6)',1,0,0,0,null,null,null,null,'010',null,null),
(8,'sptz','金额','je','NUMERIC(20,2)',1,0,0,0,null,null,null,null,'000',null,null),
(9,'sptz','结存数量','jcsl','NUMERIC(20,2)',1,0,0,0,null,null,null,null,'000',null,null),
(10,'sptz','结存单价','JCDj','NUMERIC(20,6)',1,0,0,0,null,null,null,null,'010',null,null),
(11,'sptz','结存金额','jcje','NUMERIC(20,2)',1,0,0,0,null,null,null,null,'000',null,null),
(12,'sptz','来源行','xh_id','INT',0,0,0,0,null,null,null,null,'000',null,null),
(13,'sptz','成本单价','cbdj','NUMERIC(20,6)',0,0,0,0,null,null,null,null,'010',null,null),
(14,'sptz','反入帐','frz','INT',0,0,0,0,null,null,null,null,'000',null,null);
