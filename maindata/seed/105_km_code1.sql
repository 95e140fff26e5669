-- The chart of accounts, as far as the base data reads it: the account code,
-- its name and the monthly expense limit that the expense-limit list shows
-- (an account with kmsx greater than 0 has a limit).
create table km_code1 (
  CCODE varchar(20),
  ccode_name varchar(60),
  kmsx numeric(20,2),
  ID identity
);
