-- The example database of the demo: a few customers.
CREATE TABLE customer (
  kdnr   INTEGER PRIMARY KEY,
  name   VARCHAR(100),
  street VARCHAR(100),
  plz    VARCHAR(10),
  ort    VARCHAR(100)
);
INSERT INTO customer VALUES (123, 'Meier & Soehne GmbH', 'Rheinweg 5', '53111', 'Bonn');
INSERT INTO customer VALUES (124, 'Baeckerei O''Brien', 'Domplatz 1', '50667', 'Koeln');
INSERT INTO customer VALUES (125, 'Rabatt 100% <sofort>', 'Ring 2', '10115', 'Berlin');
-- Values that a job must use quoted or with delayed expansion: " & ^ % ! and
-- umlauts (written with char() so that this file stays ASCII).
INSERT INTO customer VALUES (126, 'Schreinerei "Holz & Form"', 'Am Markt 3', '04109', 'Leipzig');
INSERT INTO customer VALUES (127, 'Hallo Welt! ^_^ e.V.', 'Gasse 7^3', '80331', 'Muenchen');
INSERT INTO customer VALUES (128, 'M' || char(252) || 'ller ' || char(38) || ' S' || char(246) || 'hne!', 'Stra' || char(223) || 'e 1', '20095', 'Hamburg');
