-- The stock count's summary voucher P001: the net surplus or loss of the
-- posted count rows, held in 待处理流动资产损溢 until it is cleared.
insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values
('库存盘点','盘盈','转帐凭证','ykje','123','库存商品','191001','待处理流动资产损溢'),
('库存盘点','盘亏','转帐凭证','ykje','191001','待处理流动资产损溢','123','库存商品');
