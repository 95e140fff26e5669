-- The pulls of orders into stock documents. Header rows (tablename the
-- receiving header table) write the source header's column xzfieldname, or
-- the default mr_data, into receiving header field xh; line rows (tablename
-- "ADD" + the receiving lines table) write the source line's column into the
-- receiving column fieldname, and those with Cxh > 0 are the columns of the
-- pick list, in Cxh order.

-- 采购单 -> 进仓单
insert into comparetable (tablename,Ctablename,xh,fieldname,xzfieldname,Cxh,cgridcaption,fieldtype,SHOW_MODULE,mr_data) values
('JCD1','cgd',3,'djlx',null,0,null,null,null,'入库单'),
('JCD1','cgd',4,'jhxs',null,0,null,null,null,'正常入库'),
('JCD1','cgd',5,'gysbm','gysbm',0,null,null,null,null),
('JCD1','cgd',6,'gysmc','gysmc',0,null,null,null,null),
('JCD1','cgd',7,'dq1','dq1',0,null,null,null,null),
('JCD1','cgd',8,'ck','ck',0,null,null,null,null),
('JCD1','cgd',9,'ywy','ywy',0,null,null,null,null),
('JCD1','cgd',16,'CGDH','dh',0,null,null,null,null),
('ADDJCD2','cgd',1,'xh','xh',1,'型号','VARCHAR(30)',null,null),
('ADDJCD2','cgd',2,'pp','pp',2,'品牌','VARCHAR(30)',null,null),
('ADDJCD2','cgd',3,'gg','gg',3,'规格','VARCHAR(40)',null,null),
('ADDJCD2','cgd',4,'sh','sh',0,null,null,null,null),
('ADDJCD2','cgd',5,'jb','jb',0,null,null,null,null),
('ADDJCD2','cgd',6,'dw','dw',0,null,null,null,null),
('ADDJCD2','cgd',7,'sl','sl',4,'数量','NUMERIC(20,2)','000',null),
('ADDJCD2','cgd',8,'dj','dj',5,'单价','NUMERIC(20,6)','010',null),
('ADDJCD2','cgd',9,'je','je',6,'金额','NUMERIC(20,2)','000',null),
('ADDJCD2','cgd',10,'bz','bz',0,null,null,null,null),
('ADDJCD2','cgd',11,'ydh','dh',0,null,null,null,null),
('ADDJCD2','cgd',12,'gysmc','gysmc',7,'供应商名称','VARCHAR(60)',null,null);

-- 销售订单 -> 出仓单
insert into comparetable (tablename,Ctablename,xh,fieldname,xzfieldname,Cxh,cgridcaption,fieldtype,SHOW_MODULE,mr_data) values
('CCD1','xsdj',3,'djlx',null,0,null,null,null,'出仓单'),
('CCD1','xsdj',4,'jhxs',null,0,null,null,null,'正常出库'),
('CCD1','xsdj',5,'khbm','khbm',0,null,null,null,null),
('CCD1','xsdj',6,'khmc','khmc',0,null,null,null,null),
('CCD1','xsdj',7,'khlb','khlb',0,null,null,null,null),
('CCD1','xsdj',8,'dq1','dq1',0,null,null,null,null),
('CCD1','xsdj',9,'ck','ck',0,null,null,null,null),
('CCD1','xsdj',10,'bm','bm',0,null,null,null,null),
('CCD1','xsdj',11,'xsyuan','xsyuan',0,null,null,null,null),
('CCD1','xsdj',19,'GDH','dh',0,null,null,null,null),
('ADDCCD2','xsdj',1,'xh','xh',1,'型号','VARCHAR(30)',null,null),
('ADDCCD2','xsdj',2,'pp','pp',2,'品牌','VARCHAR(30)',null,null),
('ADDCCD2','xsdj',3,'gg','gg',3,'规格','VARCHAR(40)',null,null),
('ADDCCD2','xsdj',4,'sh','sh',0,null,null,null,null),
('ADDCCD2','xsdj',5,'jb','jb',0,null,null,null,null),
('ADDCCD2','xsdj',6,'dw','dw',0,null,null,null,null),
('ADDCCD2','xsdj',7,'sl','sl',4,'数量','NUMERIC(20,2)','000',null),
('ADDCCD2','xsdj',8,'dj','dj',5,'单价','NUMERIC(20,6)','010',null),
('ADDCCD2','xsdj',9,'je','je',6,'金额','NUMERIC(20,2)','000',null),
('ADDCCD2','xsdj',10,'cbdj',null,0,null,null,null,'0'),
('ADDCCD2','xsdj',11,'jjfs',null,0,null,null,null,'0'),
('ADDCCD2','xsdj',12,'bz','bz',0,null,null,null,null),
('ADDCCD2','xsdj',13,'ydh','dh',0,null,null,null,null),
('ADDCCD2','xsdj',14,'khmc','khmc',7,'客户名称','VARCHAR(60)',null,null);

-- Per-document settings: one row per settings name. The two current-account
-- expense kinds have a row under the name the settings window edits (往来费用,
-- 客户往来费用) and one under the numbering name the new-line copy reads
-- (应付往来费用, 应收往来费用). Yes/no columns hold 1 or 0.
insert into setting (djmc,print1,print2,printbz1,printbz2,printbz3,printrow,pagetotal,pagetotal1,pagetotal2,pagetotal3,pagetotal4,spagetotal1,spagetotal2,spagetotal3,spagetotal4,printline,unitecol,unitecol1,unitecol2,unitecol3,unitecol4,printblankline,printcaption,entercopy,xsjg,xsjgsql,djfield,djcaption) values
('采购单','打印预览',5,null,null,null,10,1,7,9,null,null,'G','I',null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('进仓单','打印预览',5,null,null,null,10,1,7,9,null,null,'G','I',null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('销售订单','打印预览',5,null,null,null,10,1,7,9,null,null,'G','I',null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('出仓单','打印预览',5,null,null,null,10,1,7,9,null,null,'G','I',null,null,1,0,null,null,null,null,0,0,0,'历史记录','select * from CCD2','dj','单价'),
('调拨单','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('组装单','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('拆分单','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('破损单','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('报销单','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('其它收入','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('往来费用','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('客户往来费用','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('应付往来费用','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null),
('应收往来费用','打印预览',5,null,null,null,0,0,null,null,null,null,null,null,null,null,1,0,null,null,null,null,0,0,0,null,null,null,null);
