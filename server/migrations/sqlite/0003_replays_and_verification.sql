-- SPDX-FileCopyrightText: 2026 The Morv World developers
-- SPDX-License-Identifier: GPL-3.0-or-later
-- Replays sent beside the records, the verification state of each record and
-- the queue of verification jobs that the workers take.
CREATE TABLE replays (
  id INTEGER PRIMARY KEY,
  token TEXT NOT NULL UNIQUE,
  sha256 TEXT NOT NULL UNIQUE,
  rules_version INTEGER NOT NULL,
  body BLOB NOT NULL,
  received REAL NOT NULL
);
ALTER TABLE scores ADD COLUMN status TEXT NOT NULL DEFAULT 'unverified';
ALTER TABLE scores ADD COLUMN reason TEXT NOT NULL DEFAULT '';
ALTER TABLE scores ADD COLUMN replay_id INTEGER REFERENCES replays (id);
-- One game, one row: a replay belongs to one record at most.
CREATE UNIQUE INDEX scores_by_replay ON scores (replay_id);
CREATE INDEX scores_by_status_rank ON scores (status, score DESC, id);
-- A token whose replay was refused as one stored before: the game is being
-- sent again, and its record is taken as a repeat of that replay's.
ALTER TABLE tokens ADD COLUMN repeat_of INTEGER;
CREATE TABLE jobs (
  id INTEGER PRIMARY KEY,
  score_id INTEGER NOT NULL UNIQUE REFERENCES scores (id),
  state TEXT NOT NULL DEFAULT 'queued',
  lease_owner TEXT NOT NULL DEFAULT '',
  lease_until REAL NOT NULL DEFAULT 0,
  attempts INTEGER NOT NULL DEFAULT 0,
  verifications INTEGER NOT NULL DEFAULT 0
);
CREATE INDEX jobs_open ON jobs (state, id);
