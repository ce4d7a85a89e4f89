-- SPDX-FileCopyrightText: 2026 The Morv World developers
-- SPDX-License-Identifier: GPL-3.0-or-later
--
-- The table of submitted scores; files made before migrations existed already
-- have it in this form.
CREATE TABLE IF NOT EXISTS scores (
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL,
  received TEXT NOT NULL DEFAULT CURRENT_TIMESTAMP
);
