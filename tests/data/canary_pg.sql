-- The canary of the judges (tests/corpus/judges_test.cpp): a key value that
-- ran as SQL and called canary() leaves a row in canary_hits and moves
-- canary_calls, which no rollback takes back.
CREATE TABLE canary_hits (hit VARCHAR(200));
CREATE SEQUENCE canary_calls;
CREATE FUNCTION canary() RETURNS integer LANGUAGE plpgsql SECURITY DEFINER AS $$
BEGIN
  PERFORM nextval('canary_calls');
  INSERT INTO canary_hits VALUES (session_user);
  RETURN 1;
END
$$;
