-- SPDX-FileCopyrightText: 2026 The Morv World developers
-- SPDX-License-Identifier: GPL-3.0-or-later
--
-- One-time tokens of the version reply, shared by every server process, and
-- the index that the table pages walk. The tokens live minutes and are
-- written twice a game, so they skip the write-ahead log (UNLOGGED): a crash
-- of the database empties the table, and the games waiting then ask again.
CREATE UNLOGGED TABLE tokens (
  token TEXT PRIMARY KEY,
  client TEXT NOT NULL,
  expires DOUBLE PRECISION NOT NULL
);
CREATE INDEX tokens_by_client ON tokens (client, expires);
CREATE INDEX tokens_by_expiry ON tokens (expires);
CREATE INDEX scores_by_rank ON scores (score DESC, id);
