-- The monthly limits of the expense accounts the company watches: the
-- expense claims booked to such an account may not pass its limit in one
-- calendar month (the claim's save cuts the lines that would, and says so).
-- Limits sit on leaf accounts, the accounts claim lines are booked to.
update km_code1 set kmsx=500 where CCODE='551002';
update km_code1 set kmsx=2000 where CCODE='551003';
