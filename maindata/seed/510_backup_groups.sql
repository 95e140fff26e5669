-- The table groups that backup, restore, data clearing and the business
-- period close work on. A group is the tables whose gridoption rows carry
-- one login_id; each document kind is a group of its header table, lines
-- table and line layout, named after its header table, and each of the
-- payment and receipt registers is a group of its own. backuptable names
-- every group once, under 业务处理 (goods documents) or 财务管理 (expense
-- documents and the registers); the business close empties both categories
-- after its backup.
--
-- Deliberately outside every group: the stock ledger and balances (spdamx,
-- sptz), the partner openings and balances (qcys, qcyf, yfktj, ysktj), the
-- vouchers and accounts, the base data, history, backuptable, gridoption
-- and record.
--
-- A group is re-created from its gridoption rows, so every column a
-- group's table keeps must have one: the registers' voucher marks pzh and
-- pzjz get hidden rows here.

insert into gridoption (xh,formname,tablename,gridcaption,fieldname,fieldtype,vshow,appnull,onlyone,appreadonly,show_module) values
(15,null,'fkd','凭证号','pzh','VARCHAR(20)',0,0,0,1,'000'),
(16,null,'fkd','凭证结转','pzjz','INT',0,0,0,1,'000'),
(15,null,'skd','凭证号','pzh','VARCHAR(20)',0,0,0,1,'000'),
(16,null,'skd','凭证结转','pzjz','INT',0,0,0,1,'000');

update gridoption set login_id = 'cgd1' where lower(tablename) in ('cgd1', 'cgd2', 'addcgd2');
update gridoption set login_id = 'jcd1' where lower(tablename) in ('jcd1', 'jcd2', 'addjcd2');
update gridoption set login_id = 'xsdj1' where lower(tablename) in ('xsdj1', 'xsdj2', 'addxsdj2');
update gridoption set login_id = 'ccd1' where lower(tablename) in ('ccd1', 'ccd2', 'addccd2');
update gridoption set login_id = 'dbd1' where lower(tablename) in ('dbd1', 'dbd2', 'adddbd2');
update gridoption set login_id = 'zzd1' where lower(tablename) in ('zzd1', 'zzd2', 'addzzd2');
update gridoption set login_id = 'cfd1' where lower(tablename) in ('cfd1', 'cfd2', 'addcfd2');
update gridoption set login_id = 'psd1' where lower(tablename) in ('psd1', 'psd2', 'addpsd2');
update gridoption set login_id = 'bxd1' where lower(tablename) in ('bxd1', 'bxd2', 'addbxd2');
update gridoption set login_id = 'qtsr1' where lower(tablename) in ('qtsr1', 'qtsr2', 'addqtsr2');
update gridoption set login_id = 'wlfy1' where lower(tablename) in ('wlfy1', 'wlfy2', 'addwlfy2');
update gridoption set login_id = 'wlfykh1' where lower(tablename) in ('wlfykh1', 'wlfykh2', 'addwlfykh2');
update gridoption set login_id = 'fkd' where lower(tablename) = 'fkd';
update gridoption set login_id = 'skd' where lower(tablename) = 'skd';

insert into backuptable (xuanz,function_lb,function_mc,gridoption_id) values
(0,'业务处理','采购单','cgd1'),
(0,'业务处理','进仓单','jcd1'),
(0,'业务处理','销售订单','xsdj1'),
(0,'业务处理','出仓单','ccd1'),
(0,'业务处理','调拨单','dbd1'),
(0,'业务处理','组装单','zzd1'),
(0,'业务处理','拆分单','cfd1'),
(0,'业务处理','破损单','psd1'),
(0,'财务管理','报销单','bxd1'),
(0,'财务管理','其它收入','qtsr1'),
(0,'财务管理','应付往来费用','wlfy1'),
(0,'财务管理','应收往来费用','wlfykh1'),
(0,'财务管理','付款单','fkd'),
(0,'财务管理','收款单','skd');
