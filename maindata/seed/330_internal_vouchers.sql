-- Voucher templates of the internal stock documents, on the accounts the
-- trade templates use.
-- Damage: the goods written off at the document's line amounts (header
-- total zje) are an operating expense.
-- Cost adjustments: one summary voucher CB001 for the net change of the
-- stock value, against the cost of goods sold; the makers of one amount take
-- the amount from the list and read the accounts literally.
insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values
('破损单','破损单','转帐凭证','zje','517','经营费用','123','库存商品'),
('成本调整','价格调高','转帐凭证','tzje','123','库存商品','511','商品销售成本'),
('成本调整','价格调底','转帐凭证','tzje','511','商品销售成本','123','库存商品');
