-- The canary of the judges (tests/corpus/judges_test.cpp): a key value that
-- ran as SQL and called canary() leaves a row in canary_hits, a table
-- without transactions, which no rollback takes back.
CREATE TABLE canary_hits (hit VARCHAR(200)) ENGINE=MyISAM;
DELIMITER //
CREATE FUNCTION canary() RETURNS INT MODIFIES SQL DATA SQL SECURITY DEFINER
BEGIN
  INSERT INTO canary_hits VALUES (SESSION_USER());
  RETURN 1;
END//
DELIMITER ;
