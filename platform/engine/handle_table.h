// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later
//
// Engine objects by handle: 1, 2, 3 ... in order of creation, never reused,
// so that a stale handle finds nothing rather than another object.
#pragma once
#include <memory>
#include <vector>

namespace eng {

template <typename T>
class HandleTable {
 public:
  int Add(std::unique_ptr<T> item) {
    items_.push_back(std::move(item));
    return static_cast<int>(items_.size());
  }
  T* Get(int handle) const {
    if (handle <= 0 || handle > static_cast<int>(items_.size())) return nullptr;
    return items_[static_cast<size_t>(handle - 1)].get();
  }
  void Remove(int handle) {
    if (Get(handle) != nullptr) items_[static_cast<size_t>(handle - 1)].reset();
  }
  void Clear() { items_.clear(); }
  // Calls f(handle, item) for each live item, oldest first.
  template <typename F>
  void ForEach(F&& f) const {
    for (size_t i = 0; i < items_.size(); ++i)
      if (items_[i]) f(static_cast<int>(i + 1), *items_[i]);
  }

 private:
  std::vector<std::unique_ptr<T>> items_;
};

}  // namespace eng
