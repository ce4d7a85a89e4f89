// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// CRC-32 (the one of zip and PNG: reflected, polynomial 0xEDB88320), the
// check of the snapshot's commit file and of replay files.
#pragma once
#include <cstddef>
#include <cstdint>

uint32_t Crc32(const uint8_t* data, size_t size);
