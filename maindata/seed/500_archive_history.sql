-- The archive history: one row per backup that a business period close
-- made. RQ is the working date of the login that closed, czy the operator,
-- FileName the backup file as typed (trimmed), BZ the remark (trimmed, null
-- when blank). A file a row names is never written over by a later close or
-- backup. The archive history window lists the rows by their field rows
-- below; ID is hidden and keeps them in the order they were written.
create table history (
  FileName varchar(255),
  RQ date,
  czy varchar(20),
  BZ varchar(100),
  ID identity
);
insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,calc,calc1,calc2,xzfieldname,xzfieldname1,mr_data,show_module,printstring) values
(1,null,'history','文件名称','FileName','VARCHAR(255)',1,1,0,1,null,null,null,null,null,null,null,'000',null),
(2,null,'history','日期','RQ','DATETIME',1,1,0,1,null,null,null,null,null,null,null,'000',null),
(3,null,'history','操作员','czy','VARCHAR(20)',1,1,0,1,null,null,null,null,null,null,null,'000',null),
(4,null,'history','备注','BZ','VARCHAR(100)',1,1,0,1,null,null,null,null,null,null,null,'000',null),
(5,null,'history','顺序号','ID','INT',0,0,0,1,null,null,null,null,null,null,null,'000',null);
