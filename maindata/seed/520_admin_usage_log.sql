-- The usage log's grid: the three columns of `record`, shown, captioned.
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (1,'record','日期','rectime','DATETIME',1,0,0,1);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (2,'record','使用功能','nr','VarChar(50)',1,0,0,1);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (3,'record','操作员','recworkname','VarChar(20)',1,0,0,1);
