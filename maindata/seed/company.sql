-- The company record and the fields its window shows.
insert into company (gsmc) values ('');
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (1,'company','公司名称','gsmc','VarChar(100)',1,0,0,0);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (2,'company','地址','dz','VarChar(100)',1,0,0,0);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (3,'company','电话','dh','VarChar(50)',1,0,0,0);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (4,'company','传真','cz','VarChar(50)',1,0,0,0);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (5,'company','邮编','yb','VarChar(20)',1,0,0,0);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (6,'company','开户银行','khyh','VarChar(100)',1,0,0,0);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (7,'company','帐号','zh','VarChar(50)',1,0,0,0);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (8,'company','税号','sh','VarChar(50)',1,0,0,0);
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly) values (9,'company','联系人','lxr','VarChar(20)',1,0,0,0);
