-- Voucher templates of the payment and receipt registers (besides 现金 and
-- 银行存款, which the stock documents' payments share): one row per
-- settlement kind, read by the registers' summary vouchers F001 and S001
-- against a group row (jsfs, ccode, skkm, fkje) and by the stock documents'
-- payment vouchers against their header; "#" names only ccode, which both
-- carry.
-- Payments settle the supplier's balance 应付帐款: a bad debt is written off
-- to 营业外收入, an offset goes to the row's account, a rebate lowers the
-- cost of goods sold.
insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values
('付款单','坏帐','转帐凭证','fkje','202','应付帐款','571','营业外收入'),
('付款单','冲应付款','转帐凭证','fkje','202','应付帐款','#ccode','应收帐款'),
('付款单','现金冲欠款','付款凭证','fkje','202','应付帐款','101','现金'),
('付款单','银行冲返利','付款凭证','fkje','202','应付帐款','#ccode','银行存款'),
('付款单','返利冲欠款','转帐凭证','fkje','202','应付帐款','511','商品销售成本'),
('付款单','冲返利','转帐凭证','fkje','202','应付帐款','511','商品销售成本');

-- Receipts settle the customer's balance 应收帐款: a bad debt against 坏帐准备,
-- an offset against the row's account, a rebate granted as 销售折扣与折让.
insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values
('收款单','坏帐','转帐凭证','fkje','114','坏帐准备','113','应收帐款'),
('收款单','冲应收款','转帐凭证','fkje','#ccode','应付帐款','113','应收帐款'),
('收款单','现金冲欠款','收款凭证','fkje','101','现金','113','应收帐款'),
('收款单','现金冲返利','收款凭证','fkje','101','现金','113','应收帐款'),
('收款单','银行冲返利','收款凭证','fkje','#ccode','银行存款','113','应收帐款'),
('收款单','返利冲欠款','转帐凭证','fkje','507','销售折扣与折让','113','应收帐款'),
('收款单','冲返利','转帐凭证','fkje','507','销售折扣与折让','113','应收帐款');

-- Salaries: one summary voucher G001 of the net pay, the wages owed to the
-- employees as a selling expense.
insert into jzpzgs (form_name,djlb,PZLB,jefieldname,jf,jfname,df,dfname) values
('员工工资','员工工资','转帐凭证','SFGZ','517003','工资','205','应付工资');
