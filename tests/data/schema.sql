-- Test data, loaded alike into SQLite and PostgreSQL.
CREATE TABLE customer (
  kdnr   INTEGER PRIMARY KEY,
  name   VARCHAR(200),
  ort    VARCHAR(200),
  plz    VARCHAR(10),
  note   VARCHAR(1000)
);
INSERT INTO customer VALUES (123, 'Meier & Soehne', 'Bonn', '53111', NULL);
INSERT INTO customer VALUES (124, 'O''Brien', 'Koeln', '', 'Tab	und Blanks  ');
INSERT INTO customer VALUES (125, '100% "echt" <gut> | ^a', 'Berlin', '10115', '%PATH% !x! %~1');
INSERT INTO customer VALUES (126, '', 'Leer', '00000', 'erste Spalte leer');
INSERT INTO customer VALUES (127, 'Zeile1
Zeile2', 'Bonn', '53113', 'a=b');
INSERT INTO customer VALUES (128, '  Blanks  ', 'Bonn', '53115', NULL);

CREATE TABLE login (
  id     VARCHAR(20) PRIMARY KEY,
  secret VARCHAR(50)
);
INSERT INTO login VALUES ('user1', 'geheim');

-- Held locked by the tests of waits; no other test reads it.
CREATE TABLE waits (
  a INTEGER
);

-- Changed by the test of a pending change of a table; no other test reads it.
CREATE TABLE altered (
  a INTEGER
);
INSERT INTO altered VALUES (1);

-- Names that a driver's pass could rewrite into another row's: the key
-- value's own row, and the rows of what psqlODBC would make of it.
CREATE TABLE adv_acct (
  name   VARCHAR(50),
  secret VARCHAR(50)
);
INSERT INTO adv_acct VALUES ('$${oj a}', 'Zeile oj');
INSERT INTO adv_acct VALUES ('$$(a)', 'andere Zeile oj');
INSERT INTO adv_acct VALUES ('$${fn ucase(abc)}', 'Zeile fn');
INSERT INTO adv_acct VALUES ('$$upper(abc)', 'andere Zeile fn');
INSERT INTO adv_acct VALUES ('{fn ucase(abc)}', 'Zeile fn2');
INSERT INTO adv_acct VALUES ('upper(abc)', 'andere Zeile fn2');
INSERT INTO adv_acct VALUES ('$$@@identity$$', 'Zeile identity');
INSERT INTO adv_acct VALUES ('$$NULL$', 'andere Zeile identity');
INSERT INTO adv_acct VALUES ('O''Brien', 'Zeile OBrien');
