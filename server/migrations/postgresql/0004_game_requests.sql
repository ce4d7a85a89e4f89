-- SPDX-FileCopyrightText: 2026 The Morv World developers
-- SPDX-License-Identifier: GPL-3.0-or-later
--
-- The game's three requests, each one statement: a version token, a replay,
-- a record. One round trip to the database a request, and plans the
-- database keeps, where the same steps as separate statements cost a round
-- trip and a plan each, and most of a busy server's time. Each runs as its
-- own transaction; its locks are held until it ends.

-- A new token for a client unless it holds per_client pending ones already.
-- One client's tokens are counted and issued one at a time.
CREATE FUNCTION morv_issue_token(p_token TEXT, p_client TEXT, p_space INTEGER, p_lock INTEGER,
                                 p_now DOUBLE PRECISION, p_expires DOUBLE PRECISION,
                                 p_per_client BIGINT) RETURNS BOOLEAN
LANGUAGE plpgsql AS $$
BEGIN
  PERFORM pg_advisory_xact_lock(p_space, p_lock);
  IF (SELECT count(*) FROM tokens WHERE client = p_client AND expires > p_now) >= p_per_client THEN
    RETURN FALSE;
  END IF;
  INSERT INTO tokens (token, client, expires) VALUES (p_token, p_client, p_expires);
  RETURN TRUE;
END
$$;

-- A replay for a live token: 'stored', 'unknown token', 'token has a replay'
-- or 'repeat' (the same replay is stored under another token: the token is
-- marked as a repeat of that game).
CREATE FUNCTION morv_add_replay(p_token TEXT, p_now DOUBLE PRECISION, p_sha256 TEXT,
                                p_rules INTEGER, p_body BYTEA) RETURNS TEXT
LANGUAGE plpgsql AS $$
DECLARE
  v_repeat_of BIGINT;
  v_id BIGINT;
BEGIN
  -- The token's row is locked: two replays sent at once under one token
  -- are decided one after the other.
  SELECT repeat_of INTO v_repeat_of FROM tokens
    WHERE token = p_token AND expires > p_now FOR UPDATE;
  IF NOT FOUND THEN
    RETURN 'unknown token';
  END IF;
  IF v_repeat_of IS NOT NULL OR EXISTS (SELECT 1 FROM replays WHERE token = p_token) THEN
    RETURN 'token has a replay';
  END IF;
  SELECT id INTO v_id FROM replays WHERE sha256 = p_sha256;
  IF NOT FOUND THEN
    INSERT INTO replays (token, sha256, rules_version, body, received)
      VALUES (p_token, p_sha256, p_rules, p_body, p_now)
      ON CONFLICT DO NOTHING RETURNING id INTO v_id;
    IF v_id IS NOT NULL THEN
      RETURN 'stored';
    END IF;
    -- Another request stored the same content under another token between
    -- the look-up and the insert.
    SELECT id INTO v_id FROM replays WHERE sha256 = p_sha256;
    IF NOT FOUND THEN
      RETURN 'token has a replay';
    END IF;
  END IF;
  UPDATE tokens SET repeat_of = v_id WHERE token = p_token;
  RETURN 'repeat';
END
$$;

-- Takes the token and stores the score, both or neither; a replay sent under
-- the token is linked to the row and a verification job queued. 'stored',
-- 'repeat' for a game whose row exists already, NULL for a token not issued,
-- used already or expired.
CREATE FUNCTION morv_submit_record(p_token TEXT, p_now DOUBLE PRECISION, p_name TEXT,
                                   p_score INTEGER, p_country TEXT) RETURNS TEXT
LANGUAGE plpgsql AS $$
DECLARE
  v_repeat_of BIGINT;
  v_replay BIGINT;
  v_score BIGINT;
BEGIN
  DELETE FROM tokens WHERE token = p_token AND expires > p_now RETURNING repeat_of INTO v_repeat_of;
  IF NOT FOUND THEN
    RETURN NULL;
  END IF;
  IF v_repeat_of IS NOT NULL THEN
    IF EXISTS (SELECT 1 FROM scores WHERE replay_id = v_repeat_of) THEN
      RETURN 'repeat';
    END IF;
    v_replay := v_repeat_of;
  ELSE
    SELECT id INTO v_replay FROM replays WHERE token = p_token;
  END IF;
  INSERT INTO scores (name, country, score, replay_id) VALUES (p_name, p_country, p_score, v_replay)
    RETURNING id INTO v_score;
  IF v_replay IS NOT NULL THEN
    INSERT INTO jobs (score_id) VALUES (v_score);
  END IF;
  RETURN 'stored';
END
$$;
