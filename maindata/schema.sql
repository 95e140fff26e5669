-- Tables of every database of the system (the main database and each
-- account set are made from the same template). Column types are the
-- neutral ones: identity, integer, numeric(p,s), varchar(n), text, date.

-- Account sets, maintained by the server manager in the main database.
create table ztgl (
  ID identity,
  mc varchar(50),
  apppath varchar(255),
  datamc varchar(50),
  flag varchar(1)
);

-- The one record of the user's company.
create table company (
  ID identity,
  gsmc varchar(100),
  dz varchar(100),
  dh varchar(50),
  cz varchar(50),
  yb varchar(20),
  khyh varchar(100),
  zh varchar(50),
  sh varchar(50),
  lxr varchar(20)
);

-- Rights: the function catalogue, the granted rows per user and the work
-- copy. One layout and no identity: rows pass between them with inserts
-- that name no columns.
create table qxsz (
  x0 varchar(40), x1 varchar(40), x2 varchar(40), x3 varchar(40), x4 varchar(40), x5 varchar(40),
  bm varchar(20), password varchar(20)
);
create table qxszmx (
  x0 varchar(40), x1 varchar(40), x2 varchar(40), x3 varchar(40), x4 varchar(40), x5 varchar(40),
  bm varchar(20), password varchar(20)
);
create table qxsztemp (
  x0 varchar(40), x1 varchar(40), x2 varchar(40), x3 varchar(40), x4 varchar(40), x5 varchar(40),
  bm varchar(20), password varchar(20)
);

-- Usage log: one row per granted function.
create table record (
  ID identity,
  rectime date,
  nr varchar(50),
  recworkname varchar(20)
);

-- Field metadata of every metadata-driven window and table.
create table gridoption (
  xh integer,
  formname varchar(20),
  gridname varchar(20),
  tablename varchar(30),
  gridcaption varchar(40),
  fieldname varchar(20),
  fieldtype varchar(15),
  vshow integer,
  appnull integer,
  onlyone integer,
  appreadonly integer,
  xz varchar(50),
  calc varchar(150),
  calc1 varchar(150),
  calc2 varchar(150),
  xzfieldname varchar(255),
  xzfieldname1 varchar(200),
  mr_data varchar(50),
  show_module varchar(8),
  printstring varchar(10),
  appoption varchar(10),
  bmlength integer,
  someonly varchar(10),
  somewhere varchar(10),
  login_id varchar(20),
  id identity
);

-- Table groups for backup, restore, data clearing and the period close.
create table backuptable (
  xuanz integer,
  function_lb varchar(40),
  function_mc varchar(40),
  gridoption_id varchar(20),
  time1 date,
  time2 date,
  id identity
);
