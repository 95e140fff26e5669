-- 员工工资: one row per employee and pay period. JSX1, JSX2 and JSX3 are
-- the pay items added to the net pay, JSX4 the deduction; SFGZ, the net pay,
-- is written by the net-pay button (JSX1 + JSX2 + JSX3 - JSX4, an empty
-- item counting as 0) and summed by the salary voucher G001.
-- pzh: the summary voucher that last summed the row; pzjz: 1 once that
-- voucher, closed into the balances, was replaced (never summed again).
create table yggz (
  yggh varchar(20),
  ygxm varchar(20),
  JSX1 numeric(20,2),
  JSX2 numeric(20,2),
  JSX3 numeric(20,2),
  JSX4 numeric(20,2),
  SFGZ numeric(20,2),
  bm varchar(40),
  gzyf varchar(10),
  rq date,
  zdr varchar(20),
  bz varchar(100),
  ID identity,
  pzh varchar(20),
  pzjz integer
);

-- 出纳帐: one row per cash movement. lb is 期初 for an opening balance,
-- otherwise one of the cash day report's receipt (收...) or payment (付...)
-- captions; je is positive in both directions, the category gives it.
create table cnz (
  rq date,
  lb varchar(20),
  je numeric(20,2),
  zy varchar(100),
  jsr varchar(20),
  zdr varchar(20),
  bz varchar(100),
  ID identity
);
-- The cash day report reads the journal by day.
create index on cnz (rq);
