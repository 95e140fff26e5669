-- The lookups of posting and of the document windows: the stock balance by
-- goods model and warehouse, the stock ledger likewise, document headers and
-- lines by their number, the numbering counters by date and kind, vouchers by
-- their number, and the metadata rows by the table or document they describe.
-- The lookups that run while an operator types or picks: goods, customers,
-- suppliers and accounts by their code and in their pick lists' order; the
-- trade history of a goods model, alone or with its supplier or customer
-- (the stock-out's price from the customer's last sale reads the same); the
-- customer's price list.
-- Unnamed indexes are named from their table and columns (ix_spdamx_xh_ck).
-- A document header's number is unique in its table: two documents never
-- share one. The others are not unique: data of an existing account set
-- may hold duplicates there.
create index on spdamx (xh, ck);
create index on spda (xh);
create index on spda (pp, xh);
create index on khda (khbm);
create index on khda (lb, khbm);
create index on gysda (gysbm);
create index on bjb (khbm, xh);
create index on sptz (xh, ck);
create unique index on cgd1 (dh);
create index on cgd2 (dh);
create index on cgd2 (xh, gysbm);
create unique index on JCD1 (dh);
create index on JCD2 (dh);
create index on JCD2 (xh, gysbm);
create unique index on xsdj1 (dh);
create index on xsdj2 (dh);
create unique index on CCD1 (dh);
create index on CCD2 (dh);
create index on CCD2 (xh, khbm);
create index on maxdh (rq, lb);
create index on jzpz1 (j1);
create index on jzpz2 (j0);
create index on gridoption (tablename);
create index on comparetable (tablename, Ctablename);
create index on setting (djmc);
-- The partner balances sum the posted stock documents of every supplier and
-- customer; a partner's detail reads only that partner's documents (the
-- payments, receipts and current-account expenses are indexed by partner
-- beside their tables).
create index on JCD1 (gysbm);
create index on CCD1 (khbm);
