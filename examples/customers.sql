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
