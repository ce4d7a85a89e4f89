-- SPDX-FileCopyrightText: 2026 The Morv World developers
-- SPDX-License-Identifier: GPL-3.0-or-later
--
-- The table of submitted scores.
CREATE TABLE scores (
  id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,
  name TEXT NOT NULL,
  country TEXT NOT NULL,
  score INTEGER NOT NULL,
  received TIMESTAMPTZ NOT NULL DEFAULT now()
);
