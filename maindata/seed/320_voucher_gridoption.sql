-- Field rows of the voucher lines, read by the voucher line query: every
-- column of jzpz2 captioned and shown; the debit and credit amounts carry
-- the footer totals; the query's four condition rows start on 凭证号, 日期,
-- 科目代码 and 摘要.

-- 记帐凭证分录
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'jzpz2','凭证号','j0','VARCHAR(20)',1,0,0,0,null,null,null,null,'001',null,null),
(2,'jzpz2','日期','rq','DATETIME',1,0,0,0,null,null,null,null,'002',null,null),
(3,'jzpz2','科目代码','km_code','VARCHAR(20)',1,0,0,0,null,null,null,null,'003',null,null),
(4,'jzpz2','科目名称','j3','VARCHAR(60)',1,0,0,0,null,null,null,null,'000',null,null),
(5,'jzpz2','摘要','j2','VARCHAR(100)',1,0,0,0,null,null,null,null,'004',null,null),
(6,'jzpz2','借方金额','j28','NUMERIC(20,4)',1,0,0,0,null,null,null,null,'200',null,null),
(7,'jzpz2','贷方金额','j29','NUMERIC(20,4)',1,0,0,0,null,null,null,null,'200',null,null),
(8,'jzpz2','数量','sl','NUMERIC(20,4)',1,0,0,0,null,null,null,null,'000',null,null),
(9,'jzpz2','单价','dj','NUMERIC(20,6)',1,0,0,0,null,null,null,null,'010',null,null),
(10,'jzpz2','币种','j4','VARCHAR(20)',1,0,0,0,null,null,null,null,'000',null,null),
(11,'jzpz2','汇率','j5','NUMERIC(20,6)',1,0,0,0,null,null,null,null,'010',null,null),
(12,'jzpz2','外币金额','ysje','NUMERIC(20,4)',1,0,0,0,null,null,null,null,'000',null,null),
(13,'jzpz2','凭证状态','flag','VARCHAR(10)',1,0,0,0,null,null,null,null,'000',null,null);
