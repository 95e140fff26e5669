-- The voucher types that the voucher windows offer and store in a voucher's
-- header (jzpz1.LB): the three the generated vouchers carry, and with them
-- every type the voucher templates name. The list window shows, adds and
-- modifies them through the field rows below.
create table pzlb (
  mc varchar(20),
  ID identity
);

insert into pzlb (mc) values ('收款凭证'),('付款凭证'),('转帐凭证');

-- 凭证类别
insert into gridoption (xh,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,xz,xzfieldname,xzfieldname1,mr_data,show_module,someonly,bmlength) values
(1,'pzlb','凭证类别','mc','VARCHAR(20)',1,1,1,0,null,null,null,null,'000',null,null);
