-- The sheet columns of printed grids: the n-th row names the column of the
-- n-th printed grid column. Every print reads them in this order, so a grid
-- prints at most as many columns as there are rows here.
create table xlsreport (
  ID identity,
  mc varchar(10)
);
insert into xlsreport (mc) values ('A');
insert into xlsreport (mc) values ('B');
insert into xlsreport (mc) values ('C');
insert into xlsreport (mc) values ('D');
insert into xlsreport (mc) values ('E');
insert into xlsreport (mc) values ('F');
insert into xlsreport (mc) values ('G');
insert into xlsreport (mc) values ('H');
insert into xlsreport (mc) values ('I');
insert into xlsreport (mc) values ('J');
insert into xlsreport (mc) values ('K');
insert into xlsreport (mc) values ('L');
insert into xlsreport (mc) values ('M');
insert into xlsreport (mc) values ('N');
insert into xlsreport (mc) values ('O');
insert into xlsreport (mc) values ('P');
insert into xlsreport (mc) values ('Q');
insert into xlsreport (mc) values ('R');
insert into xlsreport (mc) values ('S');
insert into xlsreport (mc) values ('T');
insert into xlsreport (mc) values ('U');
insert into xlsreport (mc) values ('V');
insert into xlsreport (mc) values ('W');
insert into xlsreport (mc) values ('X');
insert into xlsreport (mc) values ('Y');
insert into xlsreport (mc) values ('Z');
insert into xlsreport (mc) values ('AA');
insert into xlsreport (mc) values ('AB');
insert into xlsreport (mc) values ('AC');
insert into xlsreport (mc) values ('AD');
insert into xlsreport (mc) values ('AE');
insert into xlsreport (mc) values ('AF');
insert into xlsreport (mc) values ('AG');
insert into xlsreport (mc) values ('AH');
insert into xlsreport (mc) values ('AI');
insert into xlsreport (mc) values ('AJ');
insert into xlsreport (mc) values ('AK');
insert into xlsreport (mc) values ('AL');
insert into xlsreport (mc) values ('AM');
insert into xlsreport (mc) values ('AN');
insert into xlsreport (mc) values ('AO');
insert into xlsreport (mc) values ('AP');
insert into xlsreport (mc) values ('AQ');
insert into xlsreport (mc) values ('AR');
insert into xlsreport (mc) values ('AS');
insert into xlsreport (mc) values ('AT');
insert into xlsreport (mc) values ('AU');
insert into xlsreport (mc) values ('AV');
insert into xlsreport (mc) values ('AW');
insert into xlsreport (mc) values ('AX');
insert into xlsreport (mc) values ('AY');
insert into xlsreport (mc) values ('AZ');
