// SPDX-FileCopyrightText: 2026 The Morv World developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "menus/records.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <mutex>
#include <system_error>

#include "menus/game_state.h"
#include "platform/engine_constants.h"
#include "platform/paths.h"

TSettings Settings = DefaultSettings();
TSettings SettingsEdit = DefaultSettings();
THighScoreTable HighScoreTable = DefaultHighScoreTable();
TRestartRecord RestartRecord{};

namespace {

constexpr const char* kSettingsFile = "data\\settings.dat";
constexpr const char* kRecordsFile = "data\\records.dat";
constexpr const char* kRestartFile = "data\\boss.dat";

// Writers may run on the engine thread and on the user-interface thread; one
// at a time, so that two writers never share a temporary file and the
// restart record's in-memory copy is changed whole.
std::mutex g_write_mutex;

// The display mode of this run (-1: as the settings say) and the one the
// settings file holds. Set at start, before any other thread runs.
int g_run_display = -1;
// A usable restart record was read and is still on disk.
std::atomic<bool> g_record_to_finish{false};
uint8_t g_stored_display = 1;

enum class ReadResult { Ok, Missing, Bad };

// Reads exactly `size` bytes from a file of exactly that size.
ReadResult ReadWhole(const std::string& path, void* data, size_t size, std::string& why) {
  const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    if (errno == ENOENT) return ReadResult::Missing;
    why = std::system_category().message(errno);
    return ReadResult::Bad;
  }
  ReadResult result = ReadResult::Ok;
  struct stat st {};
  if (fstat(fd, &st) != 0) {
    why = std::system_category().message(errno);
    result = ReadResult::Bad;
  } else if (!S_ISREG(st.st_mode) || static_cast<uint64_t>(st.st_size) != size) {
    why = "it holds " + std::to_string(st.st_size) + " bytes instead of " + std::to_string(size);
    result = ReadResult::Bad;
  } else {
    auto* p = static_cast<char*>(data);
    size_t done = 0;
    while (done < size) {
      const ssize_t n = read(fd, p + done, size - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        why = n < 0 ? std::system_category().message(errno) : std::string("it ends early");
        result = ReadResult::Bad;
        break;
      }
      done += static_cast<size_t>(n);
    }
  }
  close(fd);
  return result;
}

[[noreturn]] void ThrowFileError(const std::string& what, const std::string& path) {
  throw std::system_error(errno, std::system_category(), what + " " + path);
}

// Writes the whole record to a temporary file beside `path`, flushes it to
// the disk and renames it over the old file, so that a crash never leaves a
// torn record behind.
void WriteWhole(const std::string& path, const void* data, size_t size) {
  const std::string temp = path + ".tmp";
  const int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) ThrowFileError("cannot create", temp);
  const auto* p = static_cast<const char*>(data);
  size_t done = 0;
  while (done < size) {
    const ssize_t n = write(fd, p + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = n < 0 ? errno : EIO;
      close(fd);
      unlink(temp.c_str());
      errno = err;
      ThrowFileError("cannot write", temp);
    }
    done += static_cast<size_t>(n);
  }
  if (fsync(fd) != 0) {
    const int err = errno;
    close(fd);
    unlink(temp.c_str());
    errno = err;
    ThrowFileError("cannot flush", temp);
  }
  if (close(fd) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    errno = err;
    ThrowFileError("cannot close", temp);
  }
  if (rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    unlink(temp.c_str());
    errno = err;
    ThrowFileError("cannot replace", path);
  }
  // Make the rename itself durable.
  const size_t slash = path.rfind('/');
  if (slash != std::string::npos) {
    const int dir = open(path.substr(0, slash).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
      fsync(dir);
      close(dir);
    }
  }
}

// Short strings the game stores hold at most their maximum number of
// characters, each a printable ASCII character (names and countries are typed
// as letters).
template <int N>
std::string CheckShortString(const ShortString<N>& s, const char* what) {
  if (s.Length > N)
    return std::string(what) + " has " + std::to_string(s.Length) + " characters (at most " +
           std::to_string(N) + ")";
  for (int i = 0; i < s.Length; ++i) {
    const auto c = static_cast<unsigned char>(s.Chars[i]);
    if (c < 0x20 || c > 0x7e) return std::string(what) + " holds the character code " + std::to_string(c);
  }
  return {};
}

std::string CheckFlag(uint8_t value, const char* what) {
  if (value <= 1) return {};
  return std::string(what) + " is " + std::to_string(value) + " (0 or 1)";
}

// The keys the options menu lets the player choose as the boss key (digits,
// letters and the row around them, F1-F12).
bool ChoosableBossKey(uint16_t code) {
  return (code >= 2 && code <= 27) || (code >= 30 && code <= 38) || (code >= 44 && code <= 50) ||
         (code >= 59 && code <= 69) || code == 87 || code == 88;
}

// The front end's states (game_state.h).
bool FrontEndState(uint8_t s) {
  switch (s) {
    case gsPlaying:
    case gsMainMenu:
    case gsOptions:
    case gsHelp:
    case gsOptionsCountry:
    case gsOptionsBossKey:
    case gsConfirmQuit:
    case gsHighScores:
    case gsConfirmClearTable:
    case gsPaused:
    case gsConfirmExitToMenu:
    case gsLevelStart:
    case gsNameEntry:
    case gsNameEntryName:
    case gsNameEntryCountry:
    case gsConfirmSubmit:
    case gsGameOver:
    case gsSubmitting:
    case gsSubmitFailed:
    case gsWatchReplay: return true;
    default: return false;
  }
}

// Start-up read of one record file: a missing file gets its defaults written;
// a damaged one (wrong size, unreadable, a value out of range) is reported
// and replaced by its defaults. The game starts even when the defaults cannot
// be written (the error is reported).
template <typename Record>
void ReadOrCreate(const char* game_name, Record& record, const Record& defaults,
                  std::string (*check)(const Record&)) {
  const std::string path = UserFile(game_name);
  std::string why;
  Record read{};
  ReadResult r = ReadWhole(path, &read, sizeof read, why);
  if (r == ReadResult::Ok) {
    why = check(read);
    if (why.empty()) {
      record = read;
      return;
    }
    r = ReadResult::Bad;
  }
  if (r == ReadResult::Bad)
    std::fprintf(stderr, "MorvWorld: %s cannot be read (%s); it is replaced by its defaults.\n", path.c_str(),
                 why.c_str());
  record = defaults;
  try {
    std::lock_guard<std::mutex> lock(g_write_mutex);
    WriteWhole(path, &record, sizeof record);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "MorvWorld: %s\n", e.what());
  }
}

}  // namespace

TSettings DefaultSettings() {
  TSettings s{};
  s.Display = 1;
  s.Sound = 1;
  s.Music = 1;
  s.Country.Length = 0;
  s.BossKey = KEY_F12;
  return s;
}

THighScoreTable DefaultHighScoreTable() {
  THighScoreTable t{};
  for (int place = 1; place <= 10; ++place) {
    THighScoreEntry& e = t.Entries[place - 1];
    e.Name.assign("Anonymous");
    e.Score = 1100 - 100 * place;
  }
  return t;
}

std::string CheckSettings(const TSettings& s) {
  std::string why = CheckFlag(s.Display, "Display");
  if (why.empty()) why = CheckFlag(s.Sound, "Sound");
  if (why.empty()) why = CheckFlag(s.Music, "Music");
  if (why.empty()) why = CheckShortString(s.Country, "the country");
  if (why.empty() && !ChoosableBossKey(s.BossKey))
    why = "the boss key " + std::to_string(s.BossKey) + " is not one the options offer";
  if (why.empty()) why = CheckFlag(s.BossKeyShift, "BossKeyShift");
  if (why.empty()) why = CheckFlag(s.BossKeyAlt, "BossKeyAlt");
  if (why.empty()) why = CheckFlag(s.BossKeyCtrl, "BossKeyCtrl");
  return why;  // the fill byte carries nothing
}

std::string CheckHighScoreTable(const THighScoreTable& t) {
  for (int i = 0; i < 10; ++i) {
    const THighScoreEntry& e = t.Entries[i];
    const std::string place = "place " + std::to_string(i + 1);
    std::string why = CheckShortString(e.Name, (place + "'s name").c_str());
    if (!why.empty()) return why;
    if (e.Score < 0 || e.Score > kScoreCap)
      return place + " has the score " + std::to_string(e.Score) + " (0 to " + std::to_string(kScoreCap) +
             ")";
    if (i > 0 && e.Score > t.Entries[i - 1].Score) return place + " scores more than the place above it";
  }
  return {};
}

std::string CheckRestartRecord(const TRestartRecord& r) {
  std::string why = CheckFlag(r.StartMode, "the start mode");
  if (why.empty() && !FrontEndState(r.SavedGameState))
    why = "the state " + std::to_string(r.SavedGameState) + " is not one of the front end";
  if (why.empty()) why = CheckFlag(r.SavedInMenus, "InMenus");
  if (why.empty()) why = CheckFlag(r.OpenHomePage, "the home-page request");
  if (why.empty()) why = CheckFlag(r.OpenScorePage, "the score-page request");
  return why;  // byte 3 is ignored when read
}

void SetRunDisplay(int display) { g_run_display = display; }

void ApplyRunDisplay(TSettings& settings) {
  g_stored_display = settings.Display;
  if (g_run_display >= 0) settings.Display = static_cast<uint8_t>(g_run_display);
}

TSettings SettingsToStore(const TSettings& settings) {
  TSettings stored = settings;
  if (g_run_display >= 0 && settings.Display == g_run_display) stored.Display = g_stored_display;
  return stored;
}

bool ReadStartupFiles(bool take_restart_record) {
  ReadOrCreate(kSettingsFile, Settings, DefaultSettings(), &CheckSettings);
  ApplyRunDisplay(Settings);  // --windowed or --fullscreen, this run only
  ReadOrCreate(kRecordsFile, HighScoreTable, DefaultHighScoreTable(), &CheckHighScoreTable);
  if (!take_restart_record) {
    RestartRecord.RestartedFlag = 0;
    return false;
  }

  const std::string path = UserFile(kRestartFile);
  TRestartRecord record{};
  std::string why;
  ReadResult r = ReadWhole(path, &record, sizeof record, why);
  if (r == ReadResult::Missing) {
    RestartRecord.RestartedFlag = 0;
    return false;
  }
  if (r == ReadResult::Ok) {
    why = CheckRestartRecord(record);
    if (!why.empty()) r = ReadResult::Bad;
  }
  if (r == ReadResult::Bad) {
    // A record that cannot be used acts at once: it goes.
    unlink(path.c_str());
    std::fprintf(stderr, "MorvWorld: %s cannot be read (%s); the game starts as usual.\n", path.c_str(),
                 why.c_str());
    RestartRecord.RestartedFlag = 0;
    return false;
  }
  RestartRecord = record;
  GameState = RestartRecord.SavedGameState;
  InMenus = RestartRecord.SavedInMenus;
  RestartRecord.RestartedFlag = 1;
  // A usable record stays on disk until the game it names is back
  // (FinishRestartRecord): a process that dies before that leaves it to the
  // next start.
  g_record_to_finish = true;
  return true;
}

void FinishRestartRecord() {
  if (!g_record_to_finish.exchange(false)) return;
  std::lock_guard<std::mutex> lock(g_write_mutex);
  unlink(UserFile(kRestartFile).c_str());
}

void WriteSettings(const TSettings& settings) {
  const TSettings copy = SettingsToStore(settings);
  std::lock_guard<std::mutex> lock(g_write_mutex);
  WriteWhole(UserFile(kSettingsFile), &copy, sizeof copy);
}

void WriteFileWhole(const std::string& path, const void* data, size_t size) {
  std::lock_guard<std::mutex> lock(g_write_mutex);
  WriteWhole(path, data, size);
}

void WriteHighScoreTable() {
  const THighScoreTable copy = HighScoreTable;
  std::lock_guard<std::mutex> lock(g_write_mutex);
  WriteWhole(UserFile(kRecordsFile), &copy, sizeof copy);
}

void WriteRestartRecord(uint8_t start_mode) {
  std::lock_guard<std::mutex> lock(g_write_mutex);
  RestartRecord.StartMode = start_mode;
  RestartRecord.SavedGameState = GameState;
  RestartRecord.SavedInMenus = InMenus;
  WriteWhole(UserFile(kRestartFile), &RestartRecord, sizeof RestartRecord);
}

void WriteRestartRecordForWebPage(bool score_page) {
  std::lock_guard<std::mutex> lock(g_write_mutex);
  RestartRecord.SavedGameState = GameState;
  RestartRecord.SavedInMenus = 1;
  if (score_page)
    RestartRecord.OpenScorePage = 1;
  else
    RestartRecord.OpenHomePage = 1;
  WriteWhole(UserFile(kRestartFile), &RestartRecord, sizeof RestartRecord);
}
